// What a printed sheet holds, read from the PDF a browser prints (Chromium's and Firefox's): its
// content streams walked with the graphics state's transform, for the text it shows, the images
// it holds and the part of the sheet that dark rectangles fill. Enough for the print test: a
// page that prints its canvas holds an image, and one that prints black fills the sheet dark.
// Reads uncompressed and Flate streams; the first page's size is the sheet's.
'use strict';
const fs = require('fs');
const zlib = require('zlib');

function contentStreams(data) {
  const streams = [];
  const text = data.toString('latin1');
  const pattern = /<<((?:(?!>>\s*stream)[\s\S])*)>>\s*stream\r?\n/g;
  for (let match = pattern.exec(text); match; match = pattern.exec(text)) {
    const start = match.index + match[0].length;
    const end = text.indexOf('endstream', start);
    if (end < 0) break;
    const body = data.subarray(start, end);
    const dictionary = match[1];
    let bytes = body;
    if (/\/FlateDecode/.test(dictionary)) {
      try {
        bytes = zlib.inflateSync(body);
      } catch (error) {
        continue;  // not a stream this reader can open (a font program, an image)
      }
    }
    streams.push({dictionary, text: bytes.toString('latin1')});
  }
  return streams;
}

function multiply(a, b) {
  return [a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],
          a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3],
          a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]];
}

// {width, height} of the first page, text operators, images drawn, and the fraction of the
// sheet under dark fills (colour channels all below 0.3), rectangles only, overlaps counted
// twice.
function readSheet(file) {
  const data = fs.readFileSync(file);
  const streams = contentStreams(data);
  // The objects themselves, some of them packed in streams of objects.
  const objects = [data.toString('latin1'), ...streams.map((stream) => stream.text)].join('\n');
  const box = /\/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\]/.exec(objects);
  if (!box) throw new Error(`${file}: no page size`);
  const width = Number(box[3]) - Number(box[1]);
  const height = Number(box[4]) - Number(box[2]);
  const images = (objects.match(/\/Subtype\s*\/Image/g) || []).length;
  let textShown = 0;
  let darkArea = 0;
  // The page's content and the forms it draws, each from the sheet's own units: the browsers'
  // forms set their scale themselves.
  for (const stream of streams) {
    if (/\/Subtype\s*\/Image|\/Length1|\/FontFile|\/Type\s*\/(ObjStm|XRef)/.test(stream.dictionary)) continue;
    const tokens = stream.text.match(/\((?:\\.|[^\\)])*\)|<[0-9A-Fa-f\s]*>|\[|\]|\/[^\s/[\]()<>]+|[^\s/[\]()<>]+/g) || [];
    let transform = [1, 0, 0, 1, 0, 0];
    const saved = [];
    let fill = [0, 0, 0];
    let operands = [];
    const rectangles = [];
    for (const token of tokens) {
      if (/^[-+.\d]/.test(token) || token.startsWith('/') || token.startsWith('(') || token.startsWith('<') ||
          token === '[' || token === ']') {
        operands.push(token);
        continue;
      }
      const numbers = operands.map(Number);
      switch (token) {
        case 'q': saved.push({transform, fill}); break;
        case 'Q': ({transform, fill} = saved.pop() || {transform, fill}); break;
        case 'cm': transform = multiply(numbers.slice(-6), transform); break;
        case 'rg': fill = numbers.slice(-3); break;
        case 'g': fill = [numbers[numbers.length - 1], numbers[numbers.length - 1], numbers[numbers.length - 1]]; break;
        case 'k': {
          const [c, m, y, black] = numbers.slice(-4);
          fill = [(1 - c) * (1 - black), (1 - m) * (1 - black), (1 - y) * (1 - black)];
          break;
        }
        case 're': {
          const [w, h] = numbers.slice(-2);
          rectangles.push(Math.abs(w * h * (transform[0] * transform[3] - transform[1] * transform[2])));
          break;
        }
        case 'f': case 'F': case 'f*': case 'B': case 'B*': case 'b': case 'b*':
          if (Math.max(...fill) < 0.3) for (const area of rectangles) darkArea += area;
          rectangles.length = 0;
          break;
        case 'n': case 'S': case 's':
          rectangles.length = 0;
          break;
        case 'Tj': case 'TJ': case "'": case '"': ++textShown; break;
        default: break;
      }
      operands = [];
    }
  }
  return {width, height, textShown, images, darkFraction: darkArea / (width * height)};
}

module.exports = {readSheet};
