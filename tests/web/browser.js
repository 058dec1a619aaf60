// Shared by the browser tests: a static file server on the loopback address for the built page,
// and Debian's Chromium, headless, driven by playwright-core.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const {execFileSync} = require('child_process');
const {chromium} = require('playwright-core');

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

// Serves the files of `folder` on 127.0.0.1 at a port the system picks; resolves to the server.
function serve(relativeFolder) {
  const folder = path.resolve(relativeFolder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumOnPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (error) {
      // try the next name
    }
  }
  return null;
}

// Headless, with WebGL through SwiftShader unless `webgl` is false, and none of the browser's
// own network traffic, which this machine's closed network would refuse.
async function launch({webgl = true, extraArgs = []} = {}) {
  const executablePath = chromiumOnPath();
  if (!executablePath) throw new Error('no chromium on PATH');
  const args = [
    '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-default-apps',
    '--disable-extensions', '--metrics-recording-only', '--no-default-browser-check',
  ];
  if (webgl) {
    args.push('--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist');
  } else {
    args.push('--disable-webgl', '--disable-3d-apis');
  }
  args.push(...extraArgs);
  return chromium.launch({executablePath, headless: true, args, timeout: 60000});
}

// Opens the page at the given size in device pixels and collects its errors and console errors.
async function open(browser, url, width, height, deviceScaleFactor = 1) {
  const context = await browser.newContext({viewport: {width, height}, deviceScaleFactor});
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push('page error: ' + error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push('console error: ' + message.text());
  });
  page.setDefaultTimeout(30000);
  await page.goto(url);
  return {page, problems};
}

module.exports = {serve, launch, open, chromiumOnPath};
