// Writes the page twice from the same files, at build time:
// - the served page, SERVED_DIR: the page's files (PAGE_FILE...) as they are here, beside vorlin.js
//   and vorlin.wasm, which the link put there, and service_worker.js with the list of them all
//   and a version made of their contents. A site with a strict Content-Security-Policy serves
//   this folder; it installs as an app and starts offline after one visit. The PNG icons are
//   drawn from icon.svg once, by a browser, and kept here as they are.
// - the one-file page, ONE_FILE_PAGE if not empty: index.html with the style, the scripts, the icon
//   and the WebAssembly written into it (the WebAssembly as base64, handed to the program as
//   Module.wasmBinary, so nothing is fetched), without the manifest and the touch icon, which
//   would be files of their own, and icon.svg beside it for a site. It opens from disk, where a
//   browser would not fetch a separate .wasm.
// Both are the same bytes for the same inputs: no dates, no paths, files in a fixed order.
//
// Usage: node write_pages.js SOURCE_DIR SERVED_DIR ONE_FILE_PAGE|'' PAGE_FILE...
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [source, served, oneFile, ...pageFiles] = process.argv.slice(2);

function fail(text) {
  console.error('write_pages.js: ' + text);
  process.exit(1);
}

function write(file, bytes) {
  fs.writeFileSync(file, bytes);
}

function replaceOnce(text, what, by) {
  const at = text.indexOf(what);
  if (at < 0 || text.indexOf(what, at + 1) >= 0) fail(`${what} must be there once`);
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

// The worker keeps every file of the served page, and the folder itself, which is the page.
const kept = [...pageFiles, 'vorlin.js', 'vorlin.wasm'].sort();
const version = crypto.createHash('sha256');
for (const name of kept) version.update(name + '\0').update(fs.readFileSync(path.join(served, name)));
let worker = fs.readFileSync(path.join(source, 'service_worker.js'), 'utf8');
worker = replaceOnce(worker, 'VORLIN_PAGE_VERSION', JSON.stringify(version.digest('hex').slice(0, 16)));
worker = replaceOnce(worker, 'VORLIN_PAGE_FILES', JSON.stringify(['./', ...kept]));
write(path.join(served, 'service_worker.js'), worker);

if (oneFile) {
  let page = fs.readFileSync(path.join(source, 'index.html'), 'utf8');
  page = replaceOnce(page, '<link rel="stylesheet" href="page.css">',
                     '<style>\n' + inline(path.join(source, 'page.css'), '</style') + '</style>');
  for (const script of ['page_message.js', 'page_start.js']) {
    page = replaceOnce(page, `<script src="${script}"></script>`,
                       '<script>\n' + inline(path.join(source, script), '</script') + '</script>');
  }
  const icon = fs.readFileSync(path.join(source, 'icon.svg')).toString('base64');
  // Opened from disk it shows the icon it holds (page_start.js); from a site icon.svg beside it,
  // since a site's policy may forbid images from data: addresses.
  page = replaceOnce(page, '<link rel="icon" href="icon.svg" type="image/svg+xml">',
                     `<link rel="icon" href="icon.svg" type="image/svg+xml" data-inside="data:image/svg+xml;base64,${icon}">`);
  page = replaceOnce(page, '<link rel="apple-touch-icon" href="icon-180.png">\n', '');
  page = replaceOnce(page, '<link rel="manifest" href="manifest.webmanifest">\n', '');
  // Its own scripts are inline: a policy has to allow those, or it serves the other page.
  page = replaceOnce(page, 'the site has to allow the scripts.</p>',
                     'the site has to allow the scripts, or serve the page whose scripts are files beside it.</p>');
  const wasm = fs.readFileSync(path.join(served, 'vorlin.wasm')).toString('base64');
  page = replaceOnce(page, '<script src="vorlin.js"></script>',
                     '<script>\nModule.wasmBinary = Uint8Array.from(atob(\'' + wasm + '\'), ' +
                     'function (c) { return c.charCodeAt(0); });\n</script>\n' +
                     '<script>\n' + inline(path.join(served, 'vorlin.js'), '</script') + '\n</script>');
  write(oneFile, page);
  write(path.join(path.dirname(oneFile), 'icon.svg'), fs.readFileSync(path.join(source, 'icon.svg')));
}
