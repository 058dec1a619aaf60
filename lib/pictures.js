// The one definition of a lit pixel, and the picture statistics every picture check reads: the
// shell tests through the command below (lib/xserver.sh), the browser tests by require.
//
// Reads 8-bit PNG files, RGB or RGBA and not interlaced (the browser's screenshots), and binary
// PPM and PGM files of depth 8 (what ImageMagick makes of any screenshot with
// `convert FILE -depth 8 ppm:OUT`), into {width, height, rgb}: three bytes a pixel, rows from the
// top. A PGM's grey is all three channels.
//
// Usage: node pictures.js stats FILE
//          width height black_pixels lit_pixels mean_red mean_green mean_blue pink_ordered
//          near_white lit_min_x lit_max_x lit_min_y lit_max_y (the means over the lit pixels;
//          pink_ordered counts lit pixels with red >= blue >= green, near_white those with red
//          230 or more and green and blue 200 or more; without lit pixels the means and counts
//          are 0 and the box -1)
//        node pictures.js lit-fraction FILE
//        node pictures.js changed FILE_A FILE_B [LEVEL]
//          pixels in which some channel differs by more than LEVEL of 255 (0 unless given), and
//          their fraction: "count fraction"
//        node pictures.js correlation FILE_A FILE_B
//          correlation of the two pictures' red (a PGM's grey) values, pixel by pixel: 1 for the
//          same pattern, near 0 for unrelated ones; "nan" for pictures of different sizes
'use strict';
const fs = require('fs');
const zlib = require('zlib');

// A pixel is lit when its brightest channel is above 10 %, 26 of 255 or more: black and the
// ribbon's faded oldest end are below it.
const litLevel = 26;

function readPng(data, file) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const compressed = [];
  while (offset < data.length) {
    const length = data.readUInt32BE(offset);
    const type = data.toString('latin1', offset + 4, offset + 8);
    const body = data.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colourType = body[9], interlace = body[12];
      channels = {2: 3, 6: 4}[colourType];
      if (depth !== 8 || !channels || interlace !== 0) {
        throw new Error(`${file}: only 8-bit RGB or RGBA PNG without interlace is read here`);
      }
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? rows[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rows[y * stride + x] = value & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    rows.copy(rgb, i * 3, i * channels, i * channels + 3);
  }
  return {width, height, rgb};
}

// P6 (RGB) or P5 (grey), maximum 255: a header of four fields separated by white space, with
// comments from # to the end of a line, then one white-space byte and the samples.
function readNetpbm(data, file) {
  const fields = [];
  let offset = 0;
  while (fields.length < 4) {
    while (offset < data.length && /\s/.test(String.fromCharCode(data[offset]))) ++offset;
    if (data[offset] === 0x23) {
      while (offset < data.length && data[offset] !== 0x0a) ++offset;
      continue;
    }
    const start = offset;
    while (offset < data.length && !/\s/.test(String.fromCharCode(data[offset]))) ++offset;
    if (start === offset) throw new Error(`${file}: the PPM header ends early`);
    fields.push(data.toString('latin1', start, offset));
  }
  ++offset;
  const [magic, width, height, maximum] = [fields[0], Number(fields[1]), Number(fields[2]), Number(fields[3])];
  const channels = magic === 'P6' ? 3 : magic === 'P5' ? 1 : 0;
  if (!channels || maximum !== 255) {
    throw new Error(`${file}: only binary PPM or PGM of depth 8 is read here, not ${magic} to ${maximum}`);
  }
  const samples = data.subarray(offset, offset + width * height * channels);
  if (samples.length !== width * height * channels) {
    throw new Error(`${file}: ${samples.length} bytes of samples, ${width}x${height} needs ${width * height * channels}`);
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    for (let c = 0; c < 3; ++c) rgb[i * 3 + c] = samples[i * channels + (channels === 3 ? c : 0)];
  }
  return {width, height, rgb};
}

function readPicture(file) {
  const data = fs.readFileSync(file);
  if (data.length >= 8 && data.readUInt32BE(0) === 0x89504e47) return readPng(data, file);
  if (data[0] === 0x50 && (data[1] === 0x36 || data[1] === 0x35)) return readNetpbm(data, file);
  throw new Error(`${file}: neither a PNG nor a binary PPM or PGM`);
}

function isLit(image, i) {
  const r = image.rgb[i * 3], g = image.rgb[i * 3 + 1], b = image.rgb[i * 3 + 2];
  return Math.max(r, g, b) >= litLevel;
}

// Black pixels, lit pixels, the mean colour of the lit ones, how many of them are ordered as the
// ribbon's pink is and how many near white, and the lit bounding box.
function statistics(image) {
  let black = 0, lit = 0, red = 0, green = 0, blue = 0, pinkOrdered = 0, nearWhite = 0;
  let minX = -1, maxX = -1, minY = -1, maxY = -1;
  for (let i = 0; i < image.width * image.height; ++i) {
    const r = image.rgb[i * 3], g = image.rgb[i * 3 + 1], b = image.rgb[i * 3 + 2];
    if (r + g + b === 0) ++black;
    if (!isLit(image, i)) continue;
    ++lit;
    red += r; green += g; blue += b;
    if (r >= b && b >= g) ++pinkOrdered;
    if (r >= 230 && g >= 200 && b >= 200) ++nearWhite;
    const x = i % image.width, y = Math.floor(i / image.width);
    if (lit === 1) {
      minX = maxX = x;
      minY = maxY = y;
    }
    minX = Math.min(minX, x); maxX = Math.max(maxX, x);
    minY = Math.min(minY, y); maxY = Math.max(maxY, y);
  }
  const mean = lit ? [red / lit, green / lit, blue / lit] : [0, 0, 0];
  return {width: image.width, height: image.height, pixels: image.width * image.height, black, lit, mean,
          pinkOrdered, nearWhite, box: [minX, maxX, minY, maxY]};
}

function sameSize(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
}

// Pixels in which some channel differs by more than `level` of 255.
function changedPixels(a, b, level = 0) {
  sameSize(a, b);
  let changed = 0;
  for (let i = 0; i < a.width * a.height; ++i) {
    for (let c = 0; c < 3; ++c) {
      if (Math.abs(a.rgb[i * 3 + c] - b.rgb[i * 3 + c]) > level) {
        ++changed;
        break;
      }
    }
  }
  return changed;
}

// Pearson's correlation of the red channels; 0 when either picture is flat, NaN for different
// sizes or no pixels.
function correlation(a, b) {
  if (a.width !== b.width || a.height !== b.height || a.width * a.height === 0) return NaN;
  const n = a.width * a.height;
  let sumA = 0, sumB = 0;
  for (let i = 0; i < n; ++i) {
    sumA += a.rgb[i * 3];
    sumB += b.rgb[i * 3];
  }
  const meanA = sumA / n, meanB = sumB / n;
  let cross = 0, squareA = 0, squareB = 0;
  for (let i = 0; i < n; ++i) {
    const da = a.rgb[i * 3] - meanA, db = b.rgb[i * 3] - meanB;
    cross += da * db;
    squareA += da * da;
    squareB += db * db;
  }
  if (squareA === 0 || squareB === 0) return 0;
  return cross / Math.sqrt(squareA * squareB);
}

function main(args) {
  const [command, ...files] = args;
  if (command === 'stats' && files.length === 1) {
    const s = statistics(readPicture(files[0]));
    const means = s.mean.map((value) => value.toFixed(1));
    console.log([s.width, s.height, s.black, s.lit, ...means, s.pinkOrdered, s.nearWhite, ...s.box].join(' '));
  } else if (command === 'lit-fraction' && files.length === 1) {
    const s = statistics(readPicture(files[0]));
    console.log(String(s.pixels ? s.lit / s.pixels : 0));
  } else if (command === 'changed' && (files.length === 2 || files.length === 3)) {
    const a = readPicture(files[0]), b = readPicture(files[1]);
    const changed = changedPixels(a, b, files.length === 3 ? Number(files[2]) : 0);
    console.log(`${changed} ${a.width * a.height ? changed / (a.width * a.height) : 0}`);
  } else if (command === 'correlation' && files.length === 2) {
    const value = correlation(readPicture(files[0]), readPicture(files[1]));
    console.log(Number.isNaN(value) ? 'nan' : value.toFixed(3));
  } else {
    throw new Error('usage: pictures.js stats FILE | lit-fraction FILE | changed A B [LEVEL] | correlation A B');
  }
}

if (require.main === module) {
  try {
    main(process.argv.slice(2));
  } catch (error) {
    console.error(`pictures.js: ${error.message}`);
    process.exit(2);
  }
}

module.exports = {litLevel, readPicture, isLit, statistics, changedPixels, correlation};
