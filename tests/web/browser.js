// Shared by the browser tests: a static file server on the loopback address for the built page,
// and Debian's Chromium, headless, driven by playwright-core or, where Playwright's emulation is
// in the way, directly through the DevTools protocol. Every page the tests open runs the probe
// first (page_probe.js), through which they count its frames and see its keys.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {execFileSync, spawn} = require('child_process');
const {chromium} = require('playwright-core');
const {readPicture} = require('../../lib/pictures');

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.css': 'text/css', '.svg': 'image/svg+xml', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json'};

// The script the tests run in every page before the page's own (page_probe.js).
const probe = fs.readFileSync(path.join(__dirname, 'page_probe.js'), 'utf8');

// Serves the files of `folder` on 127.0.0.1 at a port the system picks; resolves to the server.
// `headers` go with every answer (a Content-Security-Policy, as a site sets it); `pages` maps
// further addresses to the HTML they answer with; the addresses in `missing` answer 404, as a
// site that lacks the file.
function serve(relativeFolder, {headers = {}, pages = {}, missing = []} = {}) {
  const folder = path.resolve(relativeFolder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (pages[name] !== undefined) {
      response.writeHead(200, {'Content-Type': 'text/html', ...headers});
      response.end(pages[name]);
      return;
    }
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (missing.includes(name) || !file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                             ...headers});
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

// WebGL through SwiftShader unless `webgl` is false, and none of the browser's own network
// traffic, which this machine's closed network would refuse.
function chromiumArgs(webgl) {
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
  return args;
}

// Headless Chromium for playwright-core.
async function launch({webgl = true, extraArgs = []} = {}) {
  const executablePath = chromiumOnPath();
  if (!executablePath) throw new Error('no chromium on PATH');
  const args = [...chromiumArgs(webgl), ...extraArgs];
  return chromium.launch({executablePath, headless: true, args, timeout: 60000});
}

// Headless Chromium driven through the DevTools protocol over a pipe, with no Playwright: its
// focus emulation keeps every page it drives visible, so a page in a background tab would never
// be hidden. One tab of WIDTH x HEIGHT on about:blank. Resolves to {send(method, params,
// session), events, close()}; `events` collects the protocol's events.
async function launchDevTools(width, height) {
  const executablePath = chromiumOnPath();
  if (!executablePath) throw new Error('no chromium on PATH');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlin-chromium-'));
  const args = ['--headless', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
                `--window-size=${width},${height}`, ...chromiumArgs(true), 'about:blank'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const child = spawn(executablePath, args, {stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe']});
  const toBrowser = child.stdio[3];
  const fromBrowser = child.stdio[4];
  toBrowser.on('error', () => {});  // written to after the browser ended: the answer says so
  const waiting = new Map();
  // A browser that ends answers nothing more.
  const exited = new Promise((resolve) => child.on('exit', () => {
    for (const answer of waiting.values()) answer({error: {message: 'Chromium has ended'}});
    waiting.clear();
    resolve();
  }));
  const events = [];
  let lastId = 0;
  let pending = '';
  fromBrowser.on('data', (chunk) => {
    pending += chunk;
    for (let end = pending.indexOf('\0'); end >= 0; end = pending.indexOf('\0')) {
      const message = JSON.parse(pending.slice(0, end));
      pending = pending.slice(end + 1);
      if (message.id !== undefined && waiting.has(message.id)) {
        waiting.get(message.id)(message);
        waiting.delete(message.id);
      } else if (message.method) {
        events.push(message);
      }
    }
  });
  function send(method, params = {}, sessionId = undefined) {
    const message = {id: ++lastId, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      waiting.set(message.id, (answer) => {
        if (answer.error) reject(new Error(`${method}: ${answer.error.message}`));
        else resolve(answer.result);
      });
      toBrowser.write(JSON.stringify(message) + '\0');
    });
  }
  async function close() {
    await send('Browser.close').catch(() => {});
    const timer = setTimeout(() => child.kill('SIGKILL'), 10000);
    await exited;
    clearTimeout(timer);
    fs.rmSync(profile, {recursive: true, force: true});
  }
  // The first tab is there once the browser answers with it.
  for (let tries = 0; tries < 100; ++tries) {
    const {targetInfos} = await send('Target.getTargets');
    if (targetInfos.some((target) => target.type === 'page')) return {send, events, close};
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  await close();
  throw new Error('Chromium opened no tab within 10 s');
}

// Read from a page of Playwright's or of either driver's: the page's state (its data-vorlin
// attribute), the line its message box says ('' for none) and the frames the program has drawn.
const state = (page) => page.evaluate(() => document.documentElement.getAttribute('data-vorlin'));
const messageOf = (page) => page.evaluate(() => {
  const line = document.querySelector('#vorlin-message p');
  return line ? line.textContent : '';
});
const frames = (page) => page.evaluate(() => window.vorlinProbe.frames);

// Run in the page before its own scripts: the screen wake locks the page asks for and those it
// is given, in window.wakeLockLog, through the browser's own API where it has one.
function recordWakeLocks() {
  const log = {requests: 0, locks: []};
  Object.defineProperty(window, 'wakeLockLog', {value: log});
  if (!navigator.wakeLock) return;
  const request = WakeLock.prototype.request;
  WakeLock.prototype.request = function (...rest) {
    log.requests += 1;
    return request.apply(this, rest).then((lock) => {
      log.locks.push(lock);
      return lock;
    });
  };
}

// Run in the page: of the screen wake locks recordWakeLocks saw, those asked for, those given
// and those of them still held.
function wakeLockCounts() {
  const log = window.wakeLockLog;
  return {requests: log.requests, given: log.locks.length, held: log.locks.filter((lock) => !lock.released).length};
}

// Opens the page at the given size in device pixels and collects its errors and console errors;
// the probe (page_probe.js) and then `init`, if given, run in the page before the page's own
// scripts.
async function open(browser, url, width, height, deviceScaleFactor = 1, init = undefined) {
  const context = await browser.newContext({viewport: {width, height}, deviceScaleFactor});
  await context.addInitScript(probe);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const problems = watch(page);
  page.setDefaultTimeout(30000);
  await page.goto(url);
  return {page, problems};
}

// The page's errors and console errors, as they come.
function watch(page) {
  const problems = [];
  page.on('pageerror', (error) => problems.push('page error: ' + error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push('console error: ' + message.text());
  });
  return problems;
}

// Headless Chromium behind the page interface that firefox.js gives Firefox, for the tests that
// run in both (ambient_test.js). Chromium's own: `mobile` (a phone's screen and touch) and
// `reducedMotion`; it cannot hide a page or zoom it as a person does.
async function launchDriver() {
  const browser = await launch();
  async function openPage(url, {width = 400, height = 300, ratio = 1, init = [], mobile = false,
                                reducedMotion = false} = {}) {
    const context = await browser.newContext({
      viewport: {width, height}, deviceScaleFactor: ratio, isMobile: mobile, hasTouch: mobile,
      reducedMotion: reducedMotion ? 'reduce' : 'no-preference',
    });
    for (const source of [probe, ...init]) await context.addInitScript(source);
    const page = await context.newPage();
    page.setDefaultTimeout(30000);
    const problems = watch(page);
    const driven = {
      problems,
      page,
      goto: (address) => page.goto(address),
      reload: () => page.reload(),
      evaluate: (fn, arg) => page.evaluate(fn, arg),
      waitFor: (fn, arg, milliseconds = 10000) =>
        page.waitForFunction(fn, arg, {timeout: milliseconds}).then(() => true, () => false),
      wait: (milliseconds) => page.waitForTimeout(milliseconds),
      async shot(file) {
        await page.screenshot({path: file});
        return readPicture(file);
      },
      print: (file) => page.pdf({path: file, format: 'A4'}),
      move: (x, y) => page.mouse.move(x, y),
      click: (x, y) => page.mouse.click(x, y),
      doubleClick: (x, y) => page.mouse.dblclick(x, y),
      tap: (x, y) => page.touchscreen.tap(x, y),
      press: (key) => page.keyboard.press(key),
      type: (text) => page.keyboard.type(text),
      close: () => context.close(),
      // FN with ARG in the page's first frame (an iframe), whatever its origin.
      frameEvaluate: (fn, arg) => page.mainFrame().childFrames()[0].evaluate(fn, arg),
      // The network gone, for this page alone, or back.
      offline: (off) => context.setOffline(off),
      devtools: () => context.newCDPSession(page),
    };
    if (url) await page.goto(url);
    return driven;
  }
  return {name: 'Chromium', open: openPage, close: () => browser.close()};
}

module.exports = {serve, launch, launchDevTools, launchDriver, open, probe, chromiumOnPath, state, messageOf, frames,
                  recordWakeLocks, wakeLockCounts};
