// Reads the 8-bit RGB and RGBA PNG files that the browser's and ImageMagick's screenshots are,
// into {width, height, rgb}: three bytes per pixel, rows from the top.
'use strict';
const fs = require('fs');
const zlib = require('zlib');

function readPng(file) {
  const data = fs.readFileSync(file);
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
        throw new Error(`${file}: only 8-bit RGB or RGBA without interlace is read here`);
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

// A pixel is lit when any channel reaches 24 of 255, as in the X picture tests.
const litThreshold = 24;

function isLit(image, i) {
  const r = image.rgb[i * 3], g = image.rgb[i * 3 + 1], b = image.rgb[i * 3 + 2];
  return Math.max(r, g, b) >= litThreshold;
}

// Black pixels, lit pixels, the mean colour of the lit ones, and the lit bounding box.
function statistics(image) {
  let black = 0, lit = 0, red = 0, green = 0, blue = 0;
  let minX = Infinity, maxX = -1, minY = Infinity, maxY = -1;
  for (let i = 0; i < image.width * image.height; ++i) {
    const r = image.rgb[i * 3], g = image.rgb[i * 3 + 1], b = image.rgb[i * 3 + 2];
    if (r + g + b === 0) ++black;
    if (!isLit(image, i)) continue;
    ++lit;
    red += r; green += g; blue += b;
    const x = i % image.width, y = Math.floor(i / image.width);
    minX = Math.min(minX, x); maxX = Math.max(maxX, x);
    minY = Math.min(minY, y); maxY = Math.max(maxY, y);
  }
  const mean = lit ? [red / lit, green / lit, blue / lit] : [0, 0, 0];
  return {pixels: image.width * image.height, black, lit, mean, box: [minX, maxX, minY, maxY]};
}

module.exports = {readPng, isLit, statistics, litThreshold};
