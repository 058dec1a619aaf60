// The page as a person leaves it on a screen for an evening, and what real browsers do to it,
// the same rows in headless Chromium and in headed Firefox ESR (browser.js, firefox.js):
// - under Content-Security-Policies a site sets, from its headers: the served page runs where
//   the policy allows WebAssembly and says that the policy forbids it where not; the one-file
//   page runs where inline scripts are allowed, with no error from a data: address, and says
//   on black, not a blank white page, why it cannot start where they are not;
// - a lost context leaves the page black behind the message; where no context can be made
//   again, the page says to reload it with the browser's own reload, and that works;
// - in an iframe the host page keeps its focus until the reader clicks into Vorlin;
// - printed, a sheet with a line of text, not the picture stretched or a black sheet;
// - at zoom levels the drawing buffer is the canvas's box in device pixels exactly;
// - a double click or the control goes to full screen and Escape leaves it, not ending it;
// - the pointer and the controls go after a few seconds at rest and come back on movement;
// - the screen wake lock held while the ribbon moves on a shown page, let go when paused,
//   hidden or ended, and asked for again; none and no error where the browser has no API;
// - with reduced motion, a still picture of the whole ribbon and Play to start it;
// - the drawing buffer capped at 3840 x 2160 pixels of the canvas's shape;
// - a text alternative for the picture, the status region there from the start, nothing left
//   to focus after the end;
// - a tap on a touch screen shows the controls and leaves the focus where a keyboard's text
//   arrives, and End ends it.
//
// Usage: node ambient_test.js chromium|firefox BUILD_WEB_DIR SCREENSHOT_FOLDER
//   BUILD_WEB_DIR holds the one-file page (index.html) and the served one (served/).
'use strict';
const fs = require('fs');
const path = require('path');
const {serve, launchDriver, state, messageOf, frames, recordWakeLocks, wakeLockCounts} = require('./browser');
const {statistics, changedPixels} = require('../../lib/pictures');
const {readSheet} = require('./pdf_sheet');

const [browserName, build, shots] = process.argv.slice(2);
let failures = 0;
let passes = 0;
function check(condition, what) {
  console.log(`${condition ? 'ok' : 'FAIL'}: ${browserName}: ${what}`);
  if (condition) ++passes; else ++failures;
}

const running = (page, milliseconds = 15000) =>
  page.waitFor(() => document.documentElement.getAttribute('data-vorlin') === 'running', undefined, milliseconds);
const graphicsLost = (page) =>
  page.waitFor(() => document.documentElement.getAttribute('data-vorlin') === 'graphics-lost');
const keysHanded = (page) => page.evaluate(() => window.vorlinProbe.keys);
const shot = (page, name) => page.shot(path.join(shots, `${browserName}-${name}.png`));
const listProblems = (problems) => (problems.length ? ': ' + problems.join('; ').slice(0, 400) : '');
// Where a control is on the page, to click it.
const centreOf = (page, id) => page.evaluate((name) => {
  const box = document.getElementById(name).getBoundingClientRect();
  return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];
}, id);

// The words of a developer's console, which a reader is not shown.
const plainWords = (text) => !/[A-Z][a-z]+Error|Abort|ASSERTIONS|wasm|exception|undefined|0x/.test(text);
const pinkRibbon = (s) => s.lit >= 300 && s.mean[0] > s.mean[2] && s.mean[2] > s.mean[1];

// The statistics of the page's picture once it shows a grown pink ribbon, or of the last picture
// taken when none came within the limit: a young ribbon under load is still small after a
// fixed wait.
async function grownRibbon(page, name, milliseconds = 15000) {
  const until = Date.now() + milliseconds;
  let s = statistics(await shot(page, name));
  while (!pinkRibbon(s) && Date.now() < until) {
    await page.wait(500);
    s = statistics(await shot(page, name));
  }
  return s;
}

const wakeLocks = (page) => page.evaluate(wakeLockCounts);
// Until the page holds a wake lock that has not been let go.
const lockHeld = (page) => page.waitFor(() => window.wakeLockLog.locks.some((lock) => !lock.released), undefined, 5000);

// Content-Security-Policies of a careful site, and what the page does under each.
const policyRows = [
  {what: "the served page under default-src 'self'; script-src 'self' 'wasm-unsafe-eval'", served: true,
   policy: "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'", runs: true},
  {what: "the one-file page under default-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'", served: false,
   policy: "default-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'", runs: true},
  {what: "the served page under default-src 'self', which forbids WebAssembly", served: true,
   policy: "default-src 'self'", says: 'blocked'},
  {what: "the one-file page under default-src 'self' 'unsafe-inline', which forbids WebAssembly",
   served: false, policy: "default-src 'self' 'unsafe-inline'", says: 'blocked'},
  {what: "the one-file page under default-src 'self', which forbids its inline scripts", served: false,
   policy: "default-src 'self'", says: 'without-scripts', advice: /serve the page whose scripts are files beside it/},
  {what: "the served page under script-src 'none', as with JavaScript off", served: true,
   policy: "default-src 'self'; script-src 'none'", says: 'without-scripts', notAdvice: /files beside it/},
  {what: "the served page under style-src 'none'", served: true, unstyled: true,
   policy: "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'none'", runs: true},
];

// The page as it looks without its style sheet: the canvas over the whole page, no control shown.
const unstyledLook = (page) => page.evaluate(() => {
  const canvas = document.getElementById('vorlin-canvas');
  const box = canvas.getBoundingClientRect();
  const buttons = Array.from(document.querySelectorAll('button')).filter((b) => b.getClientRects().length > 0);
  return {canvas: `${Math.round(box.width)}x${Math.round(box.height)}`, page: `${innerWidth}x${innerHeight}`,
          buttons: buttons.length};
});

async function policies(driver) {
  for (const row of policyRows) {
    const server = await serve(row.served ? path.join(build, 'served') : build,
                               {headers: {'Content-Security-Policy': row.policy}});
    const page = await driver.open(`http://127.0.0.1:${server.address().port}/`);
    try {
      if (row.runs) {
        await running(page);
        const s = await grownRibbon(page, 'policy-runs');
        check(pinkRibbon(s), `${row.what}: it draws the pink ribbon (${s.lit} lit pixels)`);
        // The browser reports the style it refused; nothing else may go wrong.
        const problems = page.problems.filter((problem) => !(row.unstyled && /style/i.test(problem)));
        check(problems.length === 0, `${row.what}: no page or console error${listProblems(problems)}`);
        if (row.unstyled) {
          const look = await unstyledLook(page);
          check(look.canvas === look.page && look.buttons === 0,
                `${row.what}: the picture fills the page, no bare buttons: ${JSON.stringify(look)}`);
        }
        continue;
      }
      if (row.says === 'blocked') {
        await page.waitFor(() => document.documentElement.getAttribute('data-vorlin') === 'blocked');
        const text = await messageOf(page);
        check(await state(page) === 'blocked' && /security policy/.test(text) && /WebAssembly/.test(text) &&
              plainWords(text) && !/try a current/.test(text),
              `${row.what}: it says that the site's policy forbids it, not to try another browser: "${text}"`);
      } else {
        await page.wait(1500);
        const shown = await page.evaluate(() => {
          const element = document.getElementById('vorlin-without-scripts');
          return element && element.getClientRects().length > 0 ? element.textContent.replace(/\s+/g, ' ') : '';
        });
        check(/security policy/.test(shown) && /reload/i.test(shown) && plainWords(shown) &&
              (!row.advice || row.advice.test(shown)) && !(row.notAdvice && row.notAdvice.test(shown)),
              `${row.what}: it says why, in plain words, with advice that fits: "${shown}"`);
      }
      const s = statistics(await shot(page, 'policy-says'));
      check(s.nearWhite * 5 <= s.pixels && s.lit >= 100,
            `${row.what}: the words on black, not a white page: ${s.nearWhite} of ${s.pixels} pixels near white, ${s.lit} lit`);
    } finally {
      await page.close();
      server.close();
    }
  }
}

// Pixels of the page, outside the message box, that are not black.
const notBlackOutsideMessage = async (page, picture) => {
  const [left, top, right, bottom, pageWidth] = await page.evaluate(() => {
    const box = document.getElementById('vorlin-message').getBoundingClientRect();
    return [box.left, box.top, box.right, box.bottom, window.innerWidth];
  });
  const scale = picture.width / pageWidth;
  let count = 0;
  let outside = 0;
  for (let y = 0; y < picture.height; ++y) {
    for (let x = 0; x < picture.width; ++x) {
      if (x >= left * scale - 2 && x <= right * scale + 2 && y >= top * scale - 2 && y <= bottom * scale + 2) continue;
      ++outside;
      const i = (y * picture.width + x) * 3;
      if (Math.max(picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]) > 12) ++count;
    }
  }
  return [count, outside];
};

const loseContext = (page) => page.evaluate(() => {
  window.loseContext = document.getElementById('vorlin-canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
  window.loseContext.loseContext();
});

// The context lost: black behind the message, then the ribbon again when it comes back.
async function lostContext(driver, url) {
  const page = await driver.open(url);
  try {
    await running(page);
    await page.wait(2000);
    await loseContext(page);
    await graphicsLost(page);
    await page.wait(500);
    const picture = await shot(page, 'lost');
    const [bright, outside] = await notBlackOutsideMessage(page, picture);
    check(await state(page) === 'graphics-lost' && bright <= outside / 1000,
          `with the context lost the page is black behind the message: ${bright} of ${outside} pixels not black`);
    await page.evaluate(() => window.loseContext.restoreContext());
    await running(page, 5000);
    await page.wait(1000);
    const back = statistics(await shot(page, 'restored'));
    check(await state(page) === 'running' && back.lit >= 300,
          `given back, the ribbon is drawn again: ${await state(page)}, ${back.lit} lit pixels`);
    check(page.problems.length === 0, `lost and given back: no page or console error${listProblems(page.problems)}`);
  } finally {
    await page.close();
  }
}

// A context lost and not given back (as Chromium does to make room for others): coming back to
// the page's tab draws again on a new context, as a click does. Where the driver can hide a
// page (Firefox's: a second tab).
async function backToTab(driver, url) {
  const page = await driver.open(url);
  try {
    if (!page.hide) return;
    await running(page);
    await page.wait(1000);
    await loseContext(page);
    await graphicsLost(page);
    await page.wait(1200);
    await page.hide();
    await page.waitFor(() => document.hidden, undefined, 5000);
    await page.show();
    const back = await running(page, 5000);
    await page.wait(1000);
    const s = statistics(await shot(page, 'back-to-tab'));
    check(back && pinkRibbon(s), `lost and not given back, the tab shown again draws on a new context: ` +
          `${await state(page)}, ${s.lit} lit pixels`);
  } finally {
    await page.close();
  }
}

// A browser that makes the page no context again once it lost one, as Chromium does after its
// graphics failed twice: a click tries, the page then says to reload it with the browser's own
// reload, and that draws again.
const refusesSecondContext = () => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  let first = null;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    if (kind === 'webgl2' && first === null) first = this;
    if (kind === 'webgl2' && this !== first) {
      this.dispatchEvent(new WebGLContextEvent('webglcontextcreationerror',
                                               {statusMessage: 'Web page caused context loss and was blocked'}));
      return null;
    }
    return getContext.call(this, kind, ...rest);
  };
};

async function refusedContext(driver, url) {
  const page = await driver.open(url, {init: [refusesSecondContext]});
  try {
    await running(page);
    await page.wait(1000);
    await loseContext(page);
    await graphicsLost(page);
    await page.wait(1500);
    await page.click(100, 80);
    await page.wait(500);
    const text = await messageOf(page);
    check(/browser's own reload/.test(text) && /restart the browser/.test(text) && plainWords(text),
          `no context made again after a click: the page says what helps: "${text}"`);
    await page.evaluate(() => { window.beforeTheReload = true; });
    await page.reload();
    await running(page, 5000);
    await page.wait(500);
    const reloaded = await page.evaluate(() => !window.beforeTheReload);
    check(reloaded && await state(page) === 'running' && (await frames(page)) > 0,
          `reloaded with the browser's own reload, it draws: reloaded ${reloaded}, ${await state(page)}`);
  } finally {
    await page.close();
  }
}

// Vorlin in an iframe of another page whose text field has the focus from the start.
const hostPage = '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Host</title>' +
  '<link rel="icon" href="icon.svg"></head>' +
  '<body><input id="host-input" autofocus><br>' +
  '<iframe id="vorlin" src="/" width="400" height="240" allow="fullscreen; screen-wake-lock"></iframe></body></html>';

async function inFrame(driver, servedFolder) {
  const server = await serve(servedFolder, {pages: {'/host.html': hostPage}});
  const page = await driver.open(`http://127.0.0.1:${server.address().port}/host.html`);
  try {
    const started = await page.waitFor(() => {
      const frame = document.getElementById('vorlin').contentDocument;
      return frame && frame.documentElement.getAttribute('data-vorlin') === 'running';
    });
    await page.wait(500);
    await page.type('abc');
    await page.wait(500);
    const [typed, framed, keys] = await page.evaluate(() => {
      const frame = document.getElementById('vorlin').contentWindow;
      return [document.getElementById('host-input').value,
              frame.document.documentElement.getAttribute('data-vorlin'), frame.vorlinProbe.keys];
    });
    check(started && typed === 'abc' && framed === 'running' && keys.length === 0,
          `in an iframe it leaves the host page's focus: the host's field got "${typed}", Vorlin is ${framed}, ` +
          `its keyboard callback had ${JSON.stringify(keys)}`);
    const [x, y] = await page.evaluate(() => {
      const box = document.getElementById('vorlin').getBoundingClientRect();
      return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];
    });
    await page.click(x, y);
    await page.wait(300);
    await page.press('q');
    await page.wait(500);
    const after = await page.evaluate(() => {
      const frame = document.getElementById('vorlin').contentWindow;
      return [frame.document.documentElement.getAttribute('data-vorlin'), frame.vorlinProbe.keys];
    });
    check(after[0] === 'ended' && String(after[1]) === '113',
          `clicked into, the iframe takes the keys: q ends it: ${JSON.stringify(after)}`);
    check(page.problems.length === 0, `in an iframe: no page or console error${listProblems(page.problems)}`);
  } finally {
    await page.close();
    server.close();
  }
}

// Printed to PDF: a sheet with a line of text, without the canvas's picture or black over it.
async function printed(driver, url) {
  const page = await driver.open(url);
  try {
    await running(page);
    await page.wait(2000);
    const pdf = path.join(shots, `${browserName}-printed.pdf`);
    await page.print(pdf);
    const sheet = readSheet(pdf);
    check(sheet.textShown > 0 && sheet.images === 0 && sheet.darkFraction < 0.05,
          `printed, a sheet of text, not the picture or black: ${JSON.stringify(sheet)}`);
  } finally {
    await page.close();
  }
}

// The drawing buffer at zoom levels: the canvas's box in device pixels exactly.
async function zoomed(driver, url) {
  if (driver.realZoom) {
    // Firefox's own zoom, step by step, as its keys do it: the page fills the window (kiosk), so
    // its box is the window's inside, as the X server has it.
    const page = await driver.open(url);
    try {
      await running(page);
      const seen = [];
      for (let step = 0; step < 16 && !(seen.length && Number(seen[seen.length - 1].ratio) >= 3); ++step) {
        await page.zoom('in');
        await page.wait(700);
        const [width, height, ratio] = await page.evaluate(() => {
          const canvas = document.getElementById('vorlin-canvas');
          return [canvas.width, canvas.height, window.devicePixelRatio];
        });
        const [windowWidth, windowHeight] = page.windowSize();
        seen.push({ratio: ratio.toFixed(3), canvas: `${width}x${height}`, window: `${windowWidth}x${windowHeight}`,
                   right: width === windowWidth && height === windowHeight});
      }
      check(seen.every((row) => row.right),
            `zoomed in step by step to 300 %, the drawing buffer is the window's device pixels: ${JSON.stringify(seen)}`);
    } finally {
      await page.zoom('reset');
      await page.close();
    }
    return;
  }
  // Chromium's emulation of pixel ratios, with the canvas's box made 1000 x 600 device pixels,
  // as a window of that size is at the zoom level of the ratio: 666.67 page pixels wide at 150 %.
  const seen = [];
  for (const ratio of [1.25, 1.5, 1.75, 2, 2.5, 3]) {
    const page = await driver.open(url, {width: 700, height: 500, ratio});
    try {
      await running(page);
      await page.evaluate((r) => {
        const canvas = document.getElementById('vorlin-canvas');
        canvas.style.width = `${1000 / r}px`;
        canvas.style.height = `${600 / r}px`;
      }, ratio);
      await page.wait(400);
      const size = await page.evaluate(() => {
        const canvas = document.getElementById('vorlin-canvas');
        return `${canvas.width}x${canvas.height}`;
      });
      seen.push(`${ratio}: ${size}`);
    } finally {
      await page.close();
    }
  }
  check(seen.every((row) => row.endsWith(': 1000x600')),
        `a box of 1000x600 device pixels at ratios 1.25 to 3 has a drawing buffer of 1000x600: ${seen.join(', ')}`);
}

const fullScreenNow = (page) => page.evaluate(() => !!document.fullscreenElement);

// Full screen by a double click and by the control; Escape leaves it and Vorlin runs on.
async function fullScreen(driver, url) {
  const page = await driver.open(url);
  try {
    await running(page);
    await page.doubleClick(200, 150);
    const entered = await page.waitFor(() => !!document.fullscreenElement, undefined, 5000);
    check(entered && await state(page) === 'running', `a double click goes to full screen: ${entered}`);
    await page.press('Escape');
    const left = await page.waitFor(() => !document.fullscreenElement, undefined, 5000);
    await page.wait(500);
    check(left && await state(page) === 'running' && (await keysHanded(page)).length === 0,
          `Escape leaves full screen and Vorlin runs on: left ${left}, ${await state(page)}`);
    await page.move(150, 120);
    await page.move(160, 130);
    await page.wait(700);
    const [x, y] = await centreOf(page, 'vorlin-full-screen');
    await page.click(x, y);
    const again = await page.waitFor(() => !!document.fullscreenElement, undefined, 5000);
    await page.wait(300);
    const label = await page.evaluate(() => document.getElementById('vorlin-full-screen').textContent);
    check(again && label === 'Leave full screen', `the control goes to full screen and says "${label}"`);
    const [x2, y2] = await centreOf(page, 'vorlin-full-screen');
    await page.move(x2 - 5, y2);
    await page.click(x2, y2);
    const out = await page.waitFor(() => !document.fullscreenElement, undefined, 5000);
    check(out && !(await fullScreenNow(page)) && await state(page) === 'running', `and leaves it again: ${out}`);
    await page.press('q');
    await page.wait(500);
    check(await state(page) === 'ended', `a key ends it as before: ${await state(page)}`);
    check(page.problems.length === 0, `full screen: no page or console error${listProblems(page.problems)}`);
  } finally {
    await page.close();
  }
}

const pointerLooks = (page) => page.evaluate(() => [
  getComputedStyle(document.getElementById('vorlin-canvas')).cursor,
  Number(getComputedStyle(document.getElementById('vorlin-controls')).opacity),
  document.getElementById('vorlin-controls').hidden,
]);

// The pointer and the controls: shown on movement, gone after three seconds at rest.
async function restingPointer(driver, url) {
  const page = await driver.open(url);
  try {
    await running(page);
    await page.move(100, 100);
    await page.move(120, 110);
    await page.wait(800);
    const moving = await pointerLooks(page);
    check(moving[0] !== 'none' && moving[1] === 1 && !moving[2],
          `moved, the pointer and the controls show: cursor ${moving[0]}, controls' opacity ${moving[1]}`);
    await page.wait(3800);
    const resting = await pointerLooks(page);
    check(resting[0] === 'none' && resting[1] === 0,
          `after 3 s at rest both are gone: cursor ${resting[0]}, controls' opacity ${resting[1]}`);
    await page.move(140, 120);
    await page.wait(800);
    const again = await pointerLooks(page);
    check(again[0] !== 'none' && again[1] === 1, `moved again, both come back: cursor ${again[0]}, opacity ${again[1]}`);
  } finally {
    await page.close();
  }
}

// The screen wake lock: held while it moves on a shown page, let go and asked for again.
async function wakeLock(driver, url) {
  const page = await driver.open(url, {init: [recordWakeLocks]});
  try {
    await running(page);
    await lockHeld(page);
    let locks = await wakeLocks(page);
    check(locks.requests === 1 && locks.held === 1, `running, the page holds a screen wake lock: ${JSON.stringify(locks)}`);
    await page.move(100, 100);
    await page.move(110, 105);
    await page.wait(300);
    const [x, y] = await centreOf(page, 'vorlin-motion');
    await page.click(x, y);
    await page.wait(500);
    locks = await wakeLocks(page);
    const paused = await page.evaluate(() => document.documentElement.hasAttribute('data-paused'));
    check(paused && locks.held === 0, `paused, it lets the lock go: paused ${paused}, ${JSON.stringify(locks)}`);
    await page.click(x, y);
    await lockHeld(page);
    locks = await wakeLocks(page);
    check(locks.requests === 2 && locks.held === 1, `played again, it asks for it again: ${JSON.stringify(locks)}`);
    if (page.hide) {
      await page.hide();
      await page.waitFor(() => document.hidden, undefined, 5000);
      await page.wait(500);
      const hidden = await wakeLocks(page);
      await page.show();
      await page.waitFor(() => !document.hidden, undefined, 5000);
      await lockHeld(page);
      locks = await wakeLocks(page);
      check(hidden.held === 0 && locks.requests === 3 && locks.held === 1,
            `hidden it holds none (${JSON.stringify(hidden)}), shown again it asks again: ${JSON.stringify(locks)}`);
    }
    await page.press('q');
    await page.wait(500);
    locks = await wakeLocks(page);
    check(await state(page) === 'ended' && locks.held === 0, `ended, it holds none: ${JSON.stringify(locks)}`);
    check(page.problems.length === 0, `wake lock: no page or console error${listProblems(page.problems)}`);
  } finally {
    await page.close();
  }
  // A browser without the API: Vorlin runs as ever.
  const without = await driver.open(url, {init: [() => { delete Navigator.prototype.wakeLock; }]});
  try {
    await running(without);
    const before = await frames(without);
    await without.wait(1000);
    check((await frames(without)) > before && without.problems.length === 0,
          `without the wake lock API it runs, with no error${listProblems(without.problems)}`);
  } finally {
    await without.close();
  }
}

// Reduced motion: the whole ribbon, still, with Play; Play starts it.
async function reducedMotion(driver, url) {
  const page = await driver.open(url, {reducedMotion: true, init: [recordWakeLocks, countDraws]});
  try {
    await running(page);
    await page.wait(1500);
    const first = await shot(page, 'still-1');
    const [frames0, draws0] = await drawnSoFar(page);
    await page.wait(4000);
    const [frames1, draws1] = await drawnSoFar(page);
    const second = await shot(page, 'still-2');
    const s = statistics(second);
    const changed = changedPixels(first, second);
    const [paused, label, opacity] = await page.evaluate(() => [
      document.documentElement.hasAttribute('data-paused'),
      document.getElementById('vorlin-motion').textContent,
      Number(getComputedStyle(document.getElementById('vorlin-controls')).opacity)]);
    check(paused && pinkRibbon(s) && changed === 0,
          `with reduced motion the ribbon stands still at its full length: ${s.lit} lit pixels, ${changed} changed in 4 s`);
    check(label === 'Play' && opacity === 1, `and Play is there to start it after 5 s: "${label}", opacity ${opacity}`);
    check(frames1 === frames0 && draws1 === draws0,
          `with reduced motion the still page draws nothing: ${frames1 - frames0} frames, ${draws1 - draws0} clears and draws in 4 s`);
    check((await wakeLocks(page)).held === 0, 'a still picture keeps no wake lock');
    const [x, y] = await centreOf(page, 'vorlin-motion');
    await page.click(x, y);
    await page.wait(1000);
    const third = await shot(page, 'played-1');
    await page.wait(1500);
    const fourth = await shot(page, 'played-2');
    const moved = changedPixels(third, fourth);
    check(moved >= 100 && (await wakeLocks(page)).held === 1,
          `Play starts it: ${moved} pixels changed in 1.5 s, wake lock ${JSON.stringify(await wakeLocks(page))}`);
    check(page.problems.length === 0, `reduced motion: no page or console error${listProblems(page.problems)}`);
  } finally {
    await page.close();
  }
}

// The cap: at most 3840 x 2160 pixels, of the canvas's shape; the program draws all of them.
const askedViewport = () => {
  const viewport = WebGL2RenderingContext.prototype.viewport;
  WebGL2RenderingContext.prototype.viewport = function (...box) {
    window.viewportAsked = box;
    return viewport.apply(this, box);
  };
};

async function capped(driver, url) {
  for (const [width, height, ratio, expected] of [[2560, 1440, 2, 'capped'], [1920, 1080, 2, '3840x2160']]) {
    const page = await driver.open(url, {width, height, ratio, init: [askedViewport]});
    try {
      await running(page);
      await page.wait(1000);
      const [w, h, viewport] = await page.evaluate(() => {
        const canvas = document.getElementById('vorlin-canvas');
        return [canvas.width, canvas.height, String(window.viewportAsked)];
      });
      const right = expected === 'capped'
        ? w * h <= 3840 * 2160 && w * h >= 3840 * 2160 * 0.998 && Math.abs(w / h - width / height) < 0.002
        : `${w}x${h}` === expected;
      check(right && viewport === `0,0,${w},${h}`,
            `a ${width}x${height} page at ratio ${ratio} draws ${w}x${h} (${expected}), the viewport ${viewport}`);
    } finally {
      await page.close();
    }
  }
}

// Focusable elements of the page that a reader could reach.
const focusable = (page) => page.evaluate(() => Array.from(
  document.querySelectorAll('a[href], button, input, select, textarea, summary, [tabindex]'))
  .filter((element) => !element.disabled && element.getClientRects().length > 0)
  .map((element) => element.id || element.tagName));

async function accessible(driver, url) {
  const atStart = () => {
    document.addEventListener('DOMContentLoaded', () => {
      const region = document.getElementById('vorlin-message');
      window.statusAtStart = region ? [region.getAttribute('role'), getComputedStyle(region).display,
                                       region.textContent] : null;
    });
  };
  const page = await driver.open(url, {init: [atStart]});
  try {
    await running(page);
    const [role, label, status] = await page.evaluate(() => [
      document.getElementById('vorlin-canvas').getAttribute('role'),
      document.getElementById('vorlin-canvas').getAttribute('aria-label'), window.statusAtStart]);
    check(role === 'img' && /ribbon/.test(label || ''), `the picture has a text alternative: ${role}, "${label}"`);
    check(status && status[0] === 'status' && status[1] !== 'none' && status[2] === '',
          `the status region is there, empty and shown, from the start: ${JSON.stringify(status)}`);
    await page.press('q');
    await page.wait(500);
    const [where, active] = await page.evaluate(() => [
      document.querySelector('[role="status"]').textContent, document.activeElement === document.body]);
    const left = await focusable(page);
    check(/has ended/.test(where) && left.length === 0 && active,
          `after the end the status region says so and nothing is left to focus: ${JSON.stringify(left)}, ` +
          `the focus on the page's body ${active}`);
  } finally {
    await page.close();
  }
}

// A tap on a touch screen (Chromium: a phone's, emulated): the controls show, the keys' field
// keeps the focus, so a keyboard's text still ends it, and so does End.
async function tapped(driver, url) {
  const options = driver.name === 'Chromium' ? {mobile: true, width: 390, height: 700, ratio: 3} : {};
  const page = await driver.open(url, options);
  try {
    await running(page);
    await page.tap(150, 200);
    await page.wait(700);
    const [focus, opacity] = await page.evaluate(() => {
      const controls = document.getElementById('vorlin-controls');
      return [document.activeElement.id, controls && Number(getComputedStyle(controls).opacity)];
    });
    check(focus === 'vorlin-keys', `tapped, the keys' field keeps the focus: "${focus}"`);
    check(opacity === 1, `tapped, the controls show: opacity ${opacity}`);
    await page.type('ш');
    await page.wait(500);
    check(await state(page) === 'ended' && String(await keysHanded(page)) === '63',
          `then a keyboard's ш ends it: ${await state(page)}, ${JSON.stringify(await keysHanded(page))}`);
  } finally {
    await page.close();
  }
  const second = await driver.open(url, options);
  try {
    await running(second);
    await second.tap(150, 200);
    await second.wait(500);
    const [x, y] = await centreOf(second, 'vorlin-end');
    await second.tap(x, y);
    await second.wait(500);
    check(await state(second) === 'ended' && String(await keysHanded(second)) === '27',
          `a tap on End ends it: ${await state(second)}, ${JSON.stringify(await keysHanded(second))}`);
    check(second.problems.length === 0, `touch: no page or console error${listProblems(second.problems)}`);
  } finally {
    await second.close();
  }
}

// Every failure to start says so within a few seconds, with advice that fits the case and none
// that cannot help. `frame` rows open the page in a host page's iframe and read the frame.
const sandboxHost = '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Host</title>' +
  '<link rel="icon" href="data:,"></head><body>' +
  '<iframe id="vorlin" src="/" width="400" height="240" sandbox="allow-scripts"></iframe></body></html>';
const startFailureRows = [
  // Firefox lets a page from disk fetch the files beside it, and runs it.
  {what: 'the served page opened from disk', disk: true, says: /one-file page/, not: /try a current|Reload the page/,
   runsIn: /Firefox/},
  {what: 'the served page in a frame sandboxed without allow-same-origin', frame: sandboxHost,
   says: /allow-same-origin/, not: /try a current|Reload the page/},
  {what: 'the served page whose vorlin.js the site lacks', missing: ['/vorlin.js'], says: /vorlin\.js/,
   not: /try a current/},
  {what: 'the served page whose vorlin.wasm the site lacks', missing: ['/vorlin.wasm'], says: /did not load from the site/,
   not: /try a current/},
  {what: "the served page under a policy that forbids fetching its WebAssembly (connect-src 'none')",
   policy: "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'none'",
   says: /security policy/, not: /try a current|Reload the page/},
];

async function startFailures(driver) {
  for (const row of startFailureRows) {
    const server = await serve(path.join(build, 'served'), {
      missing: row.missing || [], pages: row.frame ? {'/host.html': row.frame} : {},
      headers: row.policy ? {'Content-Security-Policy': row.policy} : {}});
    const address = row.disk ? 'file://' + path.resolve(build, 'served', 'index.html')
      : `http://127.0.0.1:${server.address().port}/${row.frame ? 'host.html' : ''}`;
    const page = await driver.open(address);
    const read = (fn) => (row.frame ? page.frameEvaluate(fn) : page.evaluate(fn));
    try {
      if (row.runsIn && row.runsIn.test(driver.name)) {
        const runs = await running(page);
        await page.wait(2000);
        const s = statistics(await shot(page, 'runs-from-disk'));
        check(runs && pinkRibbon(s), `${row.what}: ${driver.name} runs it: ${s.lit} lit pixels`);
        continue;
      }
      const start = Date.now();
      let said = ['', ''];
      while (Date.now() - start < 12000) {
        said = await read(() => [document.documentElement.getAttribute('data-vorlin'),
                                 (document.querySelector('#vorlin-message p') || {}).textContent || '']).catch(() => ['', '']);
        if (said[1]) break;
        await page.wait(200);
      }
      const seconds = ((Date.now() - start) / 1000).toFixed(1);
      const [now, text] = said;
      check(text !== '' && Number(seconds) <= 10 && now !== 'running' && now !== 'loading',
            `${row.what}: it says so within ${seconds} s (state ${now})`);
      check(row.says.test(text) && !(row.not && row.not.test(text)) && plainWords(text),
            `${row.what}: advice that fits: "${text}"`);
    } finally {
      await page.close();
      server.close();
    }
  }
}

// The controls faded out: a tap where one sits only shows them; a second tap, on the control
// now seen, presses it.
const touchOptions = (driver) => (driver.name === 'Chromium' ? {mobile: true, width: 390, height: 700, ratio: 3} : {});
const controlsOpacity = () => Number(getComputedStyle(document.getElementById('vorlin-controls')).opacity);
const fadedTapRows = [
  {control: 'vorlin-end', pressed: async (page) => (await state(page)) === 'ended' && String(await keysHanded(page)) === '27'},
  {control: 'vorlin-motion', pressed: (page) => page.evaluate(() => document.documentElement.hasAttribute('data-paused'))},
  {control: 'vorlin-full-screen', pressed: (page) => fullScreenNow(page)},
];

async function fadedTaps(driver, url) {
  for (const row of fadedTapRows) {
    const page = await driver.open(url, touchOptions(driver));
    try {
      await running(page);
      const faded = await page.waitFor(() => Number(getComputedStyle(document.getElementById('vorlin-controls')).opacity) === 0,
                                       undefined, 9000);
      const [x, y] = await centreOf(page, row.control);
      await page.tap(x, y);
      await page.wait(800);
      const after = {state: await state(page), keys: await keysHanded(page), pressed: await row.pressed(page),
                     opacity: await page.evaluate(controlsOpacity)};
      check(faded && after.state === 'running' && after.keys.length === 0 && !after.pressed && after.opacity === 1,
            `a tap on the faded ${row.control} only shows the controls: ${JSON.stringify(after)}`);
      await page.tap(x, y);
      let pressed = false;
      for (let tries = 0; tries < 30 && !pressed; ++tries) {
        await page.wait(100);
        pressed = await row.pressed(page);
      }
      check(pressed, `a second tap, on the ${row.control} now seen, presses it`);
      check(page.problems.length === 0, `faded taps: no page or console error${listProblems(page.problems)}`);
    } finally {
      await page.close();
    }
  }
}

// Keys on the controls: the arrows, which type nothing, show them and choose one, with a ring;
// Enter and Space press it; at rest the choice goes with them; any character still ends it.
const looksOfControls = () => {
  const chosen = document.querySelector('#vorlin-controls [data-chosen]') ||
    (document.activeElement && document.activeElement.tagName === 'BUTTON' ? document.activeElement : null);
  const look = chosen ? getComputedStyle(chosen) : null;
  return {chosen: chosen ? chosen.id : '', focus: document.activeElement ? document.activeElement.id : '',
          ring: !!look && look.outlineStyle !== 'none' && parseFloat(look.outlineWidth) >= 1,
          opacity: Number(getComputedStyle(document.getElementById('vorlin-controls')).opacity),
          paused: document.documentElement.hasAttribute('data-paused'),
          state: document.documentElement.getAttribute('data-vorlin'), keys: window.vorlinProbe.keys};
};
const controlKeyRows = [
  {keys: ['ArrowRight'], expect: (l) => l.chosen === 'vorlin-motion' && l.ring && l.opacity === 1 && l.focus === 'vorlin-keys' &&
   !l.paused, what: 'an arrow shows the controls and chooses Pause, with a ring, the focus kept for typing'},
  {keys: ['Enter'], expect: (l) => l.paused && l.state === 'running', what: 'Enter presses it: paused, not ended'},
  {keys: ['ArrowRight', 'ArrowLeft'], expect: (l) => l.chosen === 'vorlin-motion' && l.ring,
   what: 'the arrows move on and back'},
  {keys: ['Space'], expect: (l) => !l.paused && l.state === 'running', what: 'Space presses it: playing again'},
  {wait: 4000, expect: (l) => l.chosen === '' && l.opacity === 0 && l.state === 'running',
   what: 'at rest the controls fade and the choice goes with them'},
  {keys: ['Enter'], expect: (l) => l.state === 'ended' && String(l.keys) === '13',
   what: 'then Enter, with no control chosen, ends it as before'},
];

async function keysOnControls(driver, url) {
  const page = await driver.open(url);
  try {
    await running(page);
    for (const row of controlKeyRows) {
      for (const key of row.keys || []) await page.press(key);
      await page.wait(row.wait || 800);
      const looks = await page.evaluate(looksOfControls);
      check(row.expect(looks) && looks.keys.length <= 1, `keys on the controls: ${row.what}: ${JSON.stringify(looks)}`);
    }
    const second = await driver.open(url);
    try {
      await running(second);
      await second.press('ArrowRight');
      await second.wait(300);
      await second.type('q');
      await second.wait(500);
      const looks = await second.evaluate(looksOfControls);
      check(looks.state === 'ended' && String(looks.keys) === '113',
            `keys on the controls: with one chosen a character still ends it: ${JSON.stringify(looks)}`);
    } finally {
      await second.close();
    }
    check(page.problems.length === 0, `keys on the controls: no page or console error${listProblems(page.problems)}`);
  } finally {
    await page.close();
  }
}

// Tab from a host page into Vorlin in an iframe of another origin: the control it lands on
// shows, with its ring.
async function tabFromHost(driver, servedFolder) {
  const inner = await serve(servedFolder);
  const host = '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Host</title>' +
    '<link rel="icon" href="data:,"></head><body><input id="host-input" autofocus><br>' +
    `<iframe id="vorlin" src="http://localhost:${inner.address().port}/" width="400" height="240"></iframe></body></html>`;
  const outer = await serve(servedFolder, {pages: {'/host.html': host}});
  const page = await driver.open(`http://127.0.0.1:${outer.address().port}/host.html`);
  try {
    let started = false;
    for (let tries = 0; tries < 100 && !started; ++tries) {
      started = await page.frameEvaluate(() => document.documentElement.getAttribute('data-vorlin') === 'running').catch(() => false);
      if (!started) await page.wait(100);
    }
    await page.wait(500);
    await page.press('Tab');
    await page.wait(800);
    const looks = await page.frameEvaluate(looksOfControls);
    check(started && looks.focus === 'vorlin-motion' && looks.ring && looks.opacity === 1 && looks.state === 'running',
          `Tab from a host page focuses a control that shows, with its ring: ${JSON.stringify(looks)}`);
    await page.press('Enter');
    await page.wait(500);
    const pressed = await page.frameEvaluate(looksOfControls);
    check(pressed.paused && pressed.state === 'running', `and Enter presses it: ${JSON.stringify(pressed)}`);
  } finally {
    await page.close();
    inner.close();
    outer.close();
  }
}

// A still page draws nothing until something changes what is shown: no frames and no WebGL
// calls in 2 s, then a frame for a new size or the graphics back.
const countDraws = () => {
  window.drawCalls = 0;
  for (const name of ['clear', 'drawElements']) {
    const original = WebGL2RenderingContext.prototype[name];
    WebGL2RenderingContext.prototype[name] = function (...rest) {
      window.drawCalls += 1;
      return original.apply(this, rest);
    };
  }
};
const drawnSoFar = (page) => page.evaluate(() => [window.vorlinProbe.frames, window.drawCalls]);
const resizeCanvas = (page) => page.evaluate(() => { document.getElementById('vorlin-canvas').style.width = '90vw'; });
const pauseByControl = async (page) => {
  await page.move(100, 100);
  await page.move(110, 105);
  await page.wait(300);
  const [x, y] = await centreOf(page, 'vorlin-motion');
  await page.click(x, y);
};
const stillRows = [
  {what: 'paused', make: pauseByControl, change: resizeCanvas, changed: 'a new size',
   after: async (page) => { const [x, y] = await centreOf(page, 'vorlin-motion'); await page.click(x, y); }, moves: true},
  {what: 'with the context lost', make: loseContext, change: (page) => page.evaluate(() => window.loseContext.restoreContext()),
   changed: 'the context given back', moves: true},
  {what: 'ended', make: (page) => page.press('q')},
];

async function stillPage(driver, url) {
  for (const row of stillRows) {
    const page = await driver.open(url, {init: [countDraws]});
    try {
      await running(page);
      await page.wait(1500);
      await row.make(page);
      await page.wait(1000);
      const [frames0, draws0] = await drawnSoFar(page);
      await page.wait(2000);
      const [frames1, draws1] = await drawnSoFar(page);
      check(frames1 === frames0 && draws1 === draws0,
            `${row.what}, the page draws nothing: ${frames1 - frames0} frames, ${draws1 - draws0} clears and draws in 2 s`);
      if (!row.change) continue;
      await row.change(page);
      await page.wait(1000);
      const [frames2, draws2] = await drawnSoFar(page);
      if (row.after) await row.after(page);
      await page.wait(1000);
      const [frames3] = await drawnSoFar(page);
      check(frames2 > frames1 && draws2 > draws1 && (!row.moves || frames3 > frames2 + 10),
            `${row.what}, ${row.changed} is drawn (${frames2 - frames1} frames, ${draws2 - draws1} calls), ` +
            `and it moves again (${frames3 - frames2} frames in 1 s)`);
      check(page.problems.length === 0, `${row.what}: no page or console error${listProblems(page.problems)}`);
    } finally {
      await page.close();
    }
  }
}

// The processor time of the browser (every process it runs, children of this one) in one run:
// a blank page, the moving page and the paused page, each alone for 5 s. A still page costs
// about what a blank one does.
function browserSeconds() {
  const parents = new Map();
  const seconds = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), Number(fields[1]));
      seconds.set(Number(name), (Number(fields[11]) + Number(fields[12])) / 100);
    } catch (error) {
      // a process that has gone
    }
  }
  let total = 0;
  for (const [pid, time] of seconds) {
    for (let at = parents.get(pid); at; at = parents.get(at)) {
      if (at === process.pid) {
        total += time;
        break;
      }
    }
  }
  return total;
}

async function stillCost(driver, url) {
  const blankServer = await serve(path.join(build, 'served'), {pages: {'/blank.html':
    '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Blank</title><link rel="icon" href="data:,"></head>' +
    '<body bgcolor="#000000"></body></html>'}});
  const cases = [
    {what: 'blank', address: `http://127.0.0.1:${blankServer.address().port}/blank.html`},
    {what: 'moving', address: url},
    {what: 'still (paused)', address: url, make: pauseByControl},
  ];
  const cost = {};
  try {
    for (const row of cases) {
      const page = await driver.open(row.address);
      try {
        if (row.address === url) await running(page);
        if (row.make) await row.make(page);
        await page.wait(2000);
        const before = browserSeconds();
        await page.wait(5000);
        cost[row.what] = (browserSeconds() - before) / 5;
      } finally {
        await page.close();
      }
    }
  } finally {
    blankServer.close();
  }
  const percent = (value) => `${Math.round(value * 100)}%`;
  const [blank, moving, still] = [cost.blank, cost.moving, cost['still (paused)']];
  console.log(`processor time of ${browserName}'s processes, of one core: blank ${percent(blank)}, moving ` +
              `${percent(moving)}, still ${percent(still)} (load ${require('os').loadavg()[0].toFixed(1)})`);
  check(still - blank <= Math.max(0.1, (moving - blank) / 4),
        `a still page costs about what a blank one does: still ${percent(still)}, blank ${percent(blank)}, moving ${percent(moving)}`);
}

// The wake lock while the graphics are lost: none while the page shows only text, asked for
// again when they come back; and asked for again when the browser lets it go while it moves.
async function wakeLockLost(driver, url) {
  const page = await driver.open(url, {init: [recordWakeLocks]});
  try {
    await running(page);
    await lockHeld(page);
    await page.evaluate(() => window.wakeLockLog.locks.find((lock) => !lock.released).release());
    const again = await lockHeld(page);
    let locks = await wakeLocks(page);
    check(again && locks.requests === 2 && locks.held === 1,
          `a lock the browser lets go while it moves is asked for again: ${JSON.stringify(locks)}`);
    await loseContext(page);
    await graphicsLost(page);
    await page.wait(500);
    locks = await wakeLocks(page);
    check(locks.held === 0, `with the context lost it holds none: ${JSON.stringify(locks)}`);
    await page.evaluate(() => window.loseContext.restoreContext());
    await running(page, 5000);
    await lockHeld(page);
    locks = await wakeLocks(page);
    check(locks.requests === 3 && locks.held === 1, `given back, it asks again: ${JSON.stringify(locks)}`);
  } finally {
    await page.close();
  }
  const refused = await driver.open(url, {init: [recordWakeLocks, refusesSecondContext]});
  try {
    await running(refused);
    await lockHeld(refused);
    await loseContext(refused);
    await graphicsLost(refused);
    await refused.wait(1500);
    await refused.click(100, 80);
    await refused.wait(800);
    const locks = await wakeLocks(refused);
    check(locks.held === 0 && /browser's own reload/.test(await messageOf(refused)),
          `no context made again: it holds none: ${JSON.stringify(locks)}`);
  } finally {
    await refused.close();
  }
}

// Installable: the manifest as the browser reads it, its icons, the worker; with the network
// gone, a reload starts from what the worker kept. The one-file page has its icon inside itself.
async function installable(driver) {
  const server = await serve(path.join(build, 'served'));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const page = await driver.open(url);
  try {
    await running(page);
    const registered = await page.waitFor(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !!(registration && registration.active && navigator.serviceWorker.controller);
    }, undefined, 15000);
    check(registered, 'the served page registers its service worker, which takes charge of it');
    if (page.devtools) {
      const devtools = await page.devtools();
      const manifest = await devtools.send('Page.getAppManifest', {});
      const parsed = JSON.parse(manifest.data || '{}');
      const icons = (parsed.icons || []).map((icon) => `${icon.src} ${icon.sizes} ${icon.purpose || 'any'}`);
      check(manifest.errors.length === 0 && parsed.name === 'Vorlin' && /fullscreen|standalone/.test(parsed.display) &&
            parsed.theme_color === '#000000' && icons.some((icon) => /png 512x512 maskable/.test(icon)) &&
            icons.some((icon) => /192\.png 192x192/.test(icon)),
            `Chromium reads the manifest without errors (${JSON.stringify(manifest.errors)}): ${parsed.display}, ` +
            `${parsed.theme_color}, ${icons.join('; ')}`);
      // Playwright's browser contexts are like incognito windows, where Chromium installs nothing.
      const {installabilityErrors} = await devtools.send('Page.getInstallabilityErrors', {});
      const errors = installabilityErrors.filter((error) => error.errorId !== 'in-incognito');
      check(errors.length === 0, `Chromium finds nothing else against installing it: ${JSON.stringify(installabilityErrors)}`);
    }
    // The network gone: the server ends and, where the browser can, the page is offline too.
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
    if (page.offline) await page.offline(true);
    await page.evaluate(() => { window.beforeTheReload = true; });
    await page.reload();
    await running(page);
    const before = await frames(page);
    const s = await grownRibbon(page, 'offline');
    const reloaded = await page.evaluate(() => !window.beforeTheReload);
    check(reloaded && (await frames(page)) > before && pinkRibbon(s),
          `reloaded with the network gone, it runs: ${await state(page)}, ${s.lit} lit pixels`);
  } finally {
    await page.close();
  }
  // The one-file page alone in a folder, from disk: its icon is inside it.
  const alone = fs.mkdtempSync(path.join(require('os').tmpdir(), 'vorlin-one-file-'));
  fs.copyFileSync(path.join(build, 'index.html'), path.join(alone, 'index.html'));
  const single = await driver.open('file://' + path.join(alone, 'index.html'));
  try {
    await running(single);
    const icon = await single.evaluate(async () => {
      const link = document.querySelector('link[rel="icon"]');
      const image = new Image();
      image.src = link.href;
      try {
        await image.decode();
        return `${link.href.slice(0, 26)} ${image.naturalWidth}x${image.naturalHeight}`;
      } catch (error) {
        return `${link.href.slice(0, 26)} not drawn`;
      }
    });
    check(/^data:image\/svg\+xml/.test(icon) && !/not drawn/.test(icon), `the one-file page alone has its icon: ${icon}`);
  } finally {
    await single.close();
    fs.rmSync(alone, {recursive: true, force: true});
  }
}

// The controls sized for the screen they are on: on a television as on a desk, a share of the
// screen's height; on a phone a finger's size; always inside the page.
const sizeRows = [
  {what: 'a 3840x2160 television at ratio 1', width: 3840, height: 2160, ratio: 1, share: 0.025},
  {what: 'a 4K screen, 1920x1080 at ratio 2', width: 1920, height: 1080, ratio: 2, share: 0.025},
  {what: 'a laptop, 1280x720', width: 1280, height: 720, ratio: 1, share: 0.025},
  {what: 'a phone, 390x700 at ratio 3', width: 390, height: 700, ratio: 3, mobile: true, pagePixels: 44},
  {what: 'a small frame, 320x200', width: 320, height: 200, ratio: 1, pagePixels: 20},
];

async function controlSizes(driver, url) {
  for (const row of sizeRows) {
    const page = await driver.open(url, row);
    try {
      await running(page);
      await page.move(100, 100);
      await page.move(110, 105);
      await page.wait(800);
      const end = await page.evaluate(() => {
        const box = document.getElementById('vorlin-end').getBoundingClientRect();
        const all = document.getElementById('vorlin-controls').getBoundingClientRect();
        return {height: box.height, inside: all.left >= 0 && all.top >= 0 && all.right <= innerWidth && all.bottom <= innerHeight,
                ratio: devicePixelRatio, screenHeight: innerHeight};
      });
      const least = row.share ? row.share * row.height : row.pagePixels;
      check(end.inside && end.height >= least,
            `on ${row.what} End is ${end.height.toFixed(1)} page pixels high (at least ${least.toFixed(0)}), inside the page: ${end.inside}`);
    } finally {
      await page.close();
    }
  }
}

async function main() {
  const drivers = {
    chromium: () => launchDriver(),
    firefox: (options) => require('./firefox').launch(options),
  };
  const server = await serve(path.join(build, 'served'));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const rows = [policies, startFailures, lostContext, backToTab, refusedContext, (driver) => inFrame(driver, path.join(build, 'served')),
                (driver) => tabFromHost(driver, path.join(build, 'served')), printed, zoomed, fullScreen,
                restingPointer, wakeLock, wakeLockLost, stillPage, capped, accessible, tapped, fadedTaps,
                keysOnControls, installable, stillCost];
  if (browserName === 'chromium') rows.push(controlSizes);
  // A row that throws fails, and the rows after it still run.
  const run = async (row, driver) => {
    try {
      await row(driver, url);
    } catch (error) {
      check(false, `${row.name || 'in an iframe'}: ${error.message.split('\n')[0]}`);
    }
  };
  const driver = await drivers[browserName]();
  try {
    for (const row of rows) await run(row, driver);
    if (driver.name === 'Chromium') await run(reducedMotion, driver);
  } finally {
    await driver.close();
  }
  if (browserName === 'firefox') {
    // Reduced motion is a setting of Firefox's profile: a Firefox of its own.
    const still = await drivers.firefox({reducedMotion: true});
    try {
      await run(reducedMotion, still);
    } finally {
      await still.close();
    }
  }
  server.close();
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log('FAIL: ' + (error.stack || error));
  process.exit(1);
});
