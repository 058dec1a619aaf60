// Debian's Firefox ESR for the browser tests, headed on the X display of DISPLAY (headless
// Firefox has no WebGL here), in kiosk mode with a fresh profile, driven through WebDriver
// BiDi, which Firefox speaks itself (Playwright's driver for it asks for commands this Firefox
// lacks), behind the page interface browser.js gives Chromium. The mouse, Escape, Enter and the zoom
// keys go in through the X server with xdotool, as a person's: Firefox grants full screen only
// to those, and leaves it on that Escape. Other keys and touches go through BiDi. Every page
// runs the probe (page_probe.js) first. Needs Node's WebSocket (node --experimental-websocket).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync, spawn} = require('child_process');
const {readPicture} = require('../../lib/pictures');

const probe = fs.readFileSync(path.join(__dirname, 'page_probe.js'), 'utf8');

// A profile that skips the first run's pages, makes no network requests and, where asked,
// prefers reduced motion (firefox_test.sh's too).
function writeProfile(folder, reducedMotion) {
  const prefs = {
    'browser.shell.checkDefaultBrowser': false,
    'browser.startup.homepage_override.mstone': '"ignore"',
    'browser.aboutwelcome.enabled': false,
    'browser.sessionstore.resume_from_crash': false,
    'browser.tabs.warnOnClose': false,
    'datareporting.policy.dataSubmissionEnabled': false,
    'datareporting.policy.firstRunURL': '""',
    'datareporting.healthreport.uploadEnabled': false,
    'toolkit.telemetry.reportingpolicy.firstRun': false,
    'app.update.enabled': false,
    'app.normandy.enabled': false,
    'extensions.update.enabled': false,
    'network.captive-portal-service.enabled': false,
    'network.connectivity-service.enabled': false,
    'browser.safebrowsing.malware.enabled': false,
    'browser.safebrowsing.phishing.enabled': false,
    // Full screen at once, without the animation into it.
    'full-screen-api.transition-duration.enter': '"0 0"',
    'full-screen-api.transition-duration.leave': '"0 0"',
    'full-screen-api.warning.timeout': 0,
  };
  if (reducedMotion) prefs['ui.prefersReducedMotion'] = 1;
  const lines = Object.entries(prefs).map(([name, value]) => `user_pref("${name}", ${value});`);
  fs.writeFileSync(path.join(folder, 'user.js'), lines.join('\n') + '\n');
}

const keyCodes = {Escape: '\uE00C', Enter: '\uE007', Tab: '\uE004', Space: ' ', ArrowLeft: '\uE012',
                  ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', F2: '\uE032'};
// Through the X server, as a person's: Escape, which Firefox leaves full screen on only so, and
// Enter, which BiDi does not carry into a frame of another origin (its own process).
const xKeys = {Escape: 'Escape', Enter: 'Return'};

async function launch({reducedMotion = false} = {}) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlin-firefox-'));
  const profile = path.join(home, 'profile');
  fs.mkdirSync(profile);
  writeProfile(profile, reducedMotion);
  // The window fills the X screen, as full screen does: with no window manager to resize it,
  // Firefox's full screen would overhang a smaller window.
  const [screenWidth, screenHeight] = execFileSync('xdotool', ['getdisplaygeometry']).toString().trim().split(/\s+/);
  const child = spawn('firefox-esr', ['--remote-debugging-port=0', '--no-remote', '--new-instance', '--kiosk',
                                      '-width', screenWidth, '-height', screenHeight,
                                      '--profile', profile, 'about:blank'],
                      {stdio: ['ignore', 'pipe', 'pipe'],
                       env: {...process.env, HOME: home, MOZ_CRASHREPORTER_DISABLE: '1'}});
  const exited = new Promise((resolve) => child.on('exit', resolve));
  const address = await new Promise((resolve, reject) => {
    let said = '';
    const timer = setTimeout(() => reject(new Error('Firefox did not start its WebDriver BiDi within 30 s')), 30000);
    const listen = (chunk) => {
      said += chunk;
      const found = /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(said);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    };
    child.stdout.on('data', listen);
    child.stderr.on('data', listen);
  });
  const socket = new WebSocket(address + '/session');
  await new Promise((resolve, reject) => {
    socket.onopen = resolve;
    socket.onerror = () => reject(new Error('no WebDriver BiDi connection to Firefox'));
  });
  const waiting = new Map();
  const listeners = [];
  let lastId = 0;
  socket.onmessage = (message) => {
    const data = JSON.parse(message.data);
    if (data.id !== undefined && waiting.has(data.id)) {
      waiting.get(data.id)(data);
      waiting.delete(data.id);
    } else if (data.type === 'event') {
      for (const listener of listeners) listener(data);
    }
  };
  function send(method, params = {}) {
    return new Promise((resolve, reject) => {
      const id = ++lastId;
      waiting.set(id, (answer) => {
        if (answer.type === 'error') reject(new Error(`${method}: ${answer.error}: ${answer.message}`));
        else resolve(answer.result);
      });
      socket.send(JSON.stringify({id, method, params}));
    });
  }
  await send('session.new', {capabilities: {}});
  await send('session.subscribe', {events: ['log.entryAdded']});
  const window = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--pid', String(child.pid)])
    .toString().trim().split('\n')[0];

  function xdotool(...args) {
    execFileSync('xdotool', args, {stdio: ['ignore', 'ignore', 'ignore']});
  }

  // A value from the page: FN's source called with ARG, its result passed back as JSON.
  async function evaluateIn(context, fn, arg) {
    const result = await send('script.callFunction', {
      functionDeclaration: `async (arg) => JSON.stringify(await (${fn.toString()})(arg === undefined ? arg : JSON.parse(arg)))`,
      arguments: [arg === undefined ? {type: 'undefined'} : {type: 'string', value: JSON.stringify(arg)}],
      target: {context}, awaitPromise: true, userActivation: false,
    });
    if (result.type === 'exception') throw new Error(`in the page: ${result.exceptionDetails.text}`);
    const text = result.result.value;
    return text === undefined ? undefined : JSON.parse(text);
  }

  // Each page in a tab of its own, the size of the window or WIDTH x HEIGHT at RATIO. The tab
  // Firefox opened with stays, so that closing a page never closes the window.
  async function open(url, {width, height, ratio = 1, init = []} = {}) {
    const {context} = await send('browsingContext.create', {type: 'tab'});
    await send('browsingContext.activate', {context});
    // The probe and then INIT (functions, or sources) before the page's own scripts.
    const scripts = [];
    for (const item of [probe, ...init]) {
      const source = typeof item === 'function' ? `(${item})();` : item;
      const {script} = await send('script.addPreloadScript', {functionDeclaration: `() => {${source}\n}`,
                                                              contexts: [context]});
      scripts.push(script);
    }
    if (width) await send('browsingContext.setViewport', {context, viewport: {width, height}, devicePixelRatio: ratio});
    const problems = [];
    const listener = (event) => {
      if (event.method === 'log.entryAdded' && event.params.source.context === context &&
          event.params.level === 'error') {
        problems.push('console error: ' + event.params.text);
      }
    };
    listeners.push(listener);
    const page = {
      problems,
      goto: (address) => send('browsingContext.navigate', {context, url: address, wait: 'complete'}),
      reload: () => send('browsingContext.reload', {context, wait: 'complete'}),
      evaluate: (fn, arg) => evaluateIn(context, fn, arg),
      async frameEvaluate(fn, arg) {
        const {contexts} = await send('browsingContext.getTree', {root: context});
        return evaluateIn(contexts[0].children[0].context, fn, arg);
      },
      async waitFor(fn, arg, milliseconds = 10000) {
        for (const end = Date.now() + milliseconds; Date.now() < end;) {
          if (await evaluateIn(context, fn, arg)) return true;
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        return false;
      },
      wait: (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds)),
      async shot(file) {
        const {data} = await send('browsingContext.captureScreenshot', {context});
        fs.writeFileSync(file, Buffer.from(data, 'base64'));
        return readPicture(file);
      },
      async print(file) {
        const {data} = await send('browsingContext.print', {context, background: true});
        fs.writeFileSync(file, Buffer.from(data, 'base64'));
      },
      pointer: (type, actions) => send('input.performActions', {context, actions: [
        {type: 'pointer', id: type, parameters: {pointerType: type}, actions}]}),
      // The mouse through the X server, at the page's own pixels (kiosk: the window is the page).
      async move(x, y) {
        xdotool('mousemove', '--window', window, String(x), String(y));
      },
      async click(x, y) {
        xdotool('mousemove', '--window', window, String(x), String(y));
        xdotool('click', '1');
      },
      tap(x, y) {
        return page.pointer('touch', [{type: 'pointerMove', x, y}, {type: 'pointerDown', button: 0},
                                      {type: 'pointerUp', button: 0}]);
      },
      // As a person's double click: Firefox grants full screen to that.
      async doubleClick(x, y) {
        xdotool('mousemove', '--window', window, String(x), String(y));
        xdotool('click', '--repeat', '2', '--delay', '80', '1');
      },
      async press(key) {
        if (xKeys[key]) {
          xdotool('key', '--window', window, xKeys[key]);
          return;
        }
        const value = keyCodes[key] || key;
        await send('input.performActions', {context, actions: [{type: 'key', id: 'keyboard', actions: [
          {type: 'keyDown', value}, {type: 'keyUp', value}]}]});
      },
      type: (text) => send('input.performActions', {context, actions: [{type: 'key', id: 'keyboard',
        actions: Array.from(text).flatMap((value) => [{type: 'keyDown', value}, {type: 'keyUp', value}])}]}),
      // The browser's zoom, one step in or back to 100 %, as its keys do it.
      zoom: (step) => xdotool('key', '--window', window, step === 'reset' ? 'ctrl+0' : 'ctrl+plus'),
      // The window's inside in device pixels, as the X server has it: in kiosk mode the page's.
      windowSize() {
        const geometry = execFileSync('xdotool', ['getwindowgeometry', window]).toString();
        const [, w, h] = /Geometry: (\d+)x(\d+)/.exec(geometry);
        return [Number(w), Number(h)];
      },
      // Another tab in front hides the page, as a person's would.
      async hide() {
        const {context: other} = await send('browsingContext.create', {type: 'tab'});
        page.other = other;
      },
      async show() {
        await send('browsingContext.activate', {context});
        if (page.other) await send('browsingContext.close', {context: page.other});
        page.other = null;
      },
      async close() {
        listeners.splice(listeners.indexOf(listener), 1);
        for (const script of scripts) await send('script.removePreloadScript', {script});
        await send('browsingContext.close', {context});
      },
    };
    if (url) await page.goto(url);
    return page;
  }

  async function close() {
    await send('browser.close').catch(() => {});
    const timer = setTimeout(() => child.kill('SIGKILL'), 10000);
    await exited;
    clearTimeout(timer);
    socket.close();
    // Firefox may leave a mount of its own document portal in the home folder, busy a moment.
    try {
      fs.rmSync(home, {recursive: true, force: true, maxRetries: 5});
    } catch (error) {
      console.log(`note: ${home} not removed: ${error.message}`);
    }
  }

  return {name: 'Firefox ESR', realZoom: true, open, close};
}

module.exports = {launch, writeProfile};
