// Writes the page twice from the same files, at build time:
// - the served page, SERVED_DIR: index.html, page.css, page_start.js and icon.svg as they are
//   here, beside vorlin.js and vorlin.wasm, which the link put there. A site with a strict
//   Content-Security-Policy serves this folder.
// - the one-file page, ONE_FILE_PAGE if given: index.html with the style, both scripts and the
//   WebAssembly written into it (the WebAssembly as base64, handed to the program as
//   Module.wasmBinary, so nothing is fetched), and icon.svg beside it. It opens from disk, where
//   a browser would not fetch a separate .wasm.
// Both are the same bytes for the same inputs: no dates, no paths, files in a fixed order.
//
// Usage: node write_pages.js SOURCE_DIR SERVED_DIR [ONE_FILE_PAGE]
'use strict';
const fs = require('fs');
const path = require('path');

const [source, served, oneFile] = process.argv.slice(2);
const pageFiles = ['index.html', 'page.css', 'page_start.js', 'icon.svg'];

function fail(text) {
  console.error('write_pages.js: ' + text);
  process.exit(1);
}

function write(file, bytes) {
  fs.writeFileSync(file, bytes);
}

function replaceOnce(text, what, by) {
  const at = text.indexOf(what);
  if (at < 0 || text.indexOf(what, at + 1) >= 0) fail(`index.html must hold ${what} once`);
  return text.slice(0, at) + by + text.slice(at + what.length);
}

// A text written inside <script> or <style> must not close it early.
function inline(file, closing) {
  const text = fs.readFileSync(file, 'utf8');
  if (text.toLowerCase().includes(closing)) fail(`${path.basename(file)} holds ${closing}`);
  return text;
}

for (const name of pageFiles) write(path.join(served, name), fs.readFileSync(path.join(source, name)));
for (const name of ['vorlin.js', 'vorlin.wasm']) {
  if (!fs.existsSync(path.join(served, name))) fail(`no ${name} in ${served}`);
}

if (oneFile) {
  let page = fs.readFileSync(path.join(source, 'index.html'), 'utf8');
  page = replaceOnce(page, '<link rel="stylesheet" href="page.css">',
                     '<style>\n' + inline(path.join(source, 'page.css'), '</style') + '</style>');
  page = replaceOnce(page, '<script src="page_start.js"></script>',
                     '<script>\n' + inline(path.join(source, 'page_start.js'), '</script') + '</script>');
  const wasm = fs.readFileSync(path.join(served, 'vorlin.wasm')).toString('base64');
  page = replaceOnce(page, '<script src="vorlin.js"></script>',
                     '<script>\nModule.wasmBinary = Uint8Array.from(atob(\'' + wasm + '\'), ' +
                     'function (c) { return c.charCodeAt(0); });\n</script>\n' +
                     '<script>\n' + inline(path.join(served, 'vorlin.js'), '</script') + '\n</script>');
  write(oneFile, page);
  write(path.join(path.dirname(oneFile), 'icon.svg'), fs.readFileSync(path.join(source, 'icon.svg')));
}
