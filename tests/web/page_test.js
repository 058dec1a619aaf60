// The page in headless Chromium: a pink ribbon on black that moves; a canvas that follows the
// page's size in device pixels and survives a size of zero; a viewport that is the drawing
// buffer's where the browser caps it; a lost WebGL context said on the page and drawn again when
// the browser gives it back; the graphics process crashed twice, after which Chromium makes the
// page no context, and the reload the page then offers; arrows change nothing and a character
// key ends the program with no error on the page; the key rule, row by row; the one-file page
// opened from disk; a background tab hidden for longer than the ribbon's 30 s keeps its ribbon,
// and its screen wake lock goes and comes back; and where the page cannot run, a message in
// plain words that stays inside a small page. The page is the served one (served/ of the build)
// but from disk. The frames and keys are the probe's (page_probe.js).
//
// Usage: node page_test.js BUILD_WEB_DIR SCREENSHOT_FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const {serve, launch, launchDevTools, open, probe, state, messageOf, frames, recordWakeLocks,
       wakeLockCounts} = require('./browser');
const {readPicture, isLit, statistics, changedPixels} = require('../../lib/pictures');

let failures = 0;
let passes = 0;
function check(condition, what) {
  console.log(`${condition ? 'ok' : 'FAIL'}: ${what}`);
  if (condition) ++passes; else ++failures;
}

async function shot(page, folder, name) {
  const file = path.join(folder, name + '.png');
  await page.screenshot({path: file});
  return {file, image: readPicture(file)};
}

const running = (page) => page.waitForFunction(() => document.documentElement.getAttribute('data-vorlin') === 'running');
// The character last handed to the program's keyboard callback, -1 before any.
const lastKey = (page) => page.evaluate(() => (window.vorlinProbe.keys.length ? window.vorlinProbe.keys.slice(-1)[0] : -1));
const canvasSize = (page) => page.evaluate(() => {
  const canvas = document.getElementById('vorlin-canvas');
  return [canvas.width, canvas.height];
});

function describe(name, s) {
  return `${name}: lit ${s.lit} of ${s.pixels}, black ${s.black}, mean lit colour ` +
         `${s.mean.map((v) => v.toFixed(1)).join(' ')}, lit x ${s.box[0]}..${s.box[1]} y ${s.box[2]}..${s.box[3]}`;
}

async function withWebGL(url, folder) {
  const browser = await launch();
  try {
    // The viewport the page asks WebGL for, before WebGL clamps it to what it can do, and the
    // elements its ResizeObservers watch.
    const {page, problems} = await open(browser, url, 400, 300, 1, () => {
      const viewport = WebGL2RenderingContext.prototype.viewport;
      WebGL2RenderingContext.prototype.viewport = function (...box) {
        window.viewportAsked = box;
        return viewport.apply(this, box);
      };
      const watching = new Map();
      const {observe, unobserve, disconnect} = ResizeObserver.prototype;
      ResizeObserver.prototype.observe = function (target, options) {
        observe.call(this, target, options);
        if (!watching.has(this)) watching.set(this, new Set());
        watching.get(this).add(target);
      };
      ResizeObserver.prototype.unobserve = function (target) {
        unobserve.call(this, target);
        if (watching.has(this)) watching.get(this).delete(target);
      };
      ResizeObserver.prototype.disconnect = function () {
        disconnect.call(this);
        watching.delete(this);
      };
      window.watchedForSize = () => [...watching.values()].flatMap((targets) => [...targets]);
    });
    await page.waitForFunction(() => document.documentElement.getAttribute('data-vorlin') === 'running');
    check(await page.title() === 'Vorlin', 'the page is titled Vorlin');
    check(String(await canvasSize(page)) === '400,300', `the canvas fills the 400x300 page: ${await canvasSize(page)}`);

    // The ribbon grows from nothing, so give it a few seconds of its own time.
    await page.waitForTimeout(5000);
    const first = await shot(page, folder, 'first');
    const firstStats = statistics(first.image);
    console.log(describe('after 5 s', firstStats));
    const [r, g, b] = firstStats.mean;
    check(firstStats.black * 2 >= firstStats.pixels, 'at least half the page is black');
    check(firstStats.lit >= 300, `a ribbon is drawn: ${firstStats.lit} lit pixels`);
    check(r > b && b > g && r - g >= 8, `the ribbon is pink: red > blue > green (${r.toFixed(1)} ${g.toFixed(1)} ${b.toFixed(1)})`);

    await page.waitForTimeout(1500);
    const second = await shot(page, folder, 'second');
    const changed = changedPixels(first.image, second.image);
    check(changed >= 100, `the picture moves: ${changed} pixels changed in 1.5 s`);

    await drawingBufferSize(page);

    // Device pixels: at a device pixel ratio of 2 the canvas has twice the page's size.
    const sharp = await open(browser, url, 200, 150, 2);
    await sharp.page.waitForFunction(() => document.documentElement.getAttribute('data-vorlin') === 'running');
    await sharp.page.waitForTimeout(300);
    check(String(await canvasSize(sharp.page)) === '400,300',
          `at 2 device pixels per page pixel a 200x150 page has a 400x300 canvas: ${await canvasSize(sharp.page)}`);
    check(sharp.problems.length === 0, 'no error on the sharper page');
    await sharp.page.context().close();

    // Resized: the canvas follows, and the ribbon stays about the centre with square pixels
    // (the smaller dimension spans the same world units).
    await page.setViewportSize({width: 900, height: 200});
    await page.waitForTimeout(500);
    check(String(await canvasSize(page)) === '900,200', `resized to 900x200, the canvas follows: ${await canvasSize(page)}`);
    const wide = statistics((await shot(page, folder, 'wide')).image);
    console.log(describe('900x200', wide));
    check(wide.lit >= 50 && wide.box[0] >= 200 && wide.box[1] <= 700,
          'in a 900x200 page the ribbon stays in the band 200..700 about the centre');

    // A canvas of no size: every frame is only cleared, then drawing resumes at full size.
    await page.setViewportSize({width: 400, height: 300});
    const framesBefore = await frames(page);
    await page.evaluate(() => { document.getElementById('vorlin-canvas').style.height = '0px'; });
    await page.waitForTimeout(500);
    check(String(await canvasSize(page)) === '400,0', `a canvas 0 pixels high: ${await canvasSize(page)}`);
    const framesWhileEmpty = await frames(page);
    await page.evaluate(() => { document.getElementById('vorlin-canvas').style.height = ''; });
    await page.waitForTimeout(800);
    const restored = statistics((await shot(page, folder, 'restored')).image);
    check(framesWhileEmpty > framesBefore && restored.lit >= 300,
          `frames went on at size zero (${framesWhileEmpty - framesBefore}) and the ribbon is back: ${restored.lit} lit pixels`);

    // Its clicks show the controls, which would be in the pictures above.
    await lostAndRestored(page, folder);

    // Keys that type no character change nothing; a character ends the program.
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('F2');
    await page.keyboard.press('Shift');
    await page.keyboard.press('Control+b');
    const beforeKey = await frames(page);
    await page.waitForTimeout(300);
    check(await state(page) === 'running' && (await frames(page)) > beforeKey,
          'arrows, a function key, Shift and a key with Ctrl (the browser\'s) leave it running');

    await page.keyboard.press('q');
    await page.waitForFunction(() => document.documentElement.getAttribute('data-vorlin') !== 'running',
                               null, {timeout: 5000}).catch(() => {});
    check(await state(page) === 'ended', `q ends it: the page's state is ${await state(page)}`);
    const message = await messageOf(page);
    check(/has ended/.test(message) &&
          await page.evaluate(() => document.getElementById('vorlin-message').getClientRects().length > 0),
          `the page says so: "${message}"`);
    const framesAtEnd = await frames(page);
    await page.waitForTimeout(500);
    check((await frames(page)) === framesAtEnd, 'no frame is drawn after the end');
    const ended1 = await shot(page, folder, 'ended1');
    await page.waitForTimeout(500);
    const ended2 = await shot(page, folder, 'ended2');
    check(changedPixels(ended1.image, ended2.image) === 0, 'the picture stands still after the end');
    check(problems.length === 0, `no page error and no console error${problems.length ? ': ' + problems.join('; ') : ''}`);

  } finally {
    await browser.close();
  }
}

// A canvas wider than the browser's drawing buffers can be (SwiftShader's are 8192 pixels wide at
// most, Firefox's 16384): the program is told the drawing buffer's size, so the viewport it asks
// for is the drawing buffer, not the canvas.
async function drawingBufferSize(page) {
  await page.evaluate(() => {
    const canvas = document.getElementById('vorlin-canvas');
    canvas.style.width = '9000px';
    canvas.style.height = '30px';
  });
  await page.waitForTimeout(300);
  const [canvasWidth, bufferWidth, bufferHeight, viewport] = await page.evaluate(() => {
    const canvas = document.getElementById('vorlin-canvas');
    const gl = canvas.getContext('webgl2');
    return [canvas.width, gl.drawingBufferWidth, gl.drawingBufferHeight, window.viewportAsked];
  });
  check(bufferWidth < canvasWidth, `the browser caps the drawing buffer: ${bufferWidth} for a canvas ${canvasWidth} wide`);
  check(String(viewport) === String([0, 0, bufferWidth, bufferHeight]),
        `the viewport asked for is the drawing buffer's ${bufferWidth}x${bufferHeight}: ${viewport}`);
  await page.evaluate(() => {
    const canvas = document.getElementById('vorlin-canvas');
    canvas.style.width = '';
    canvas.style.height = '';
  });
}

// The context lost and given back (WEBGL_lose_context, as a driver restart does it): a message
// while it is lost, no frames meanwhile, and the ribbon drawn again once the browser gives it
// back.
async function lostAndRestored(page, folder) {
  await page.evaluate(() => {
    window.loseContext = document.getElementById('vorlin-canvas').getContext('webgl2')
                             .getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  await page.waitForFunction(() => document.documentElement.getAttribute('data-vorlin') !== 'running',
                             null, {timeout: 5000}).catch(() => {});
  const message = await messageOf(page);
  check(await state(page) === 'graphics-lost' && /graphics/.test(message),
        `with the context lost the page says "${message}"`);
  await page.waitForTimeout(200);
  const lostFrames = await frames(page);
  await page.waitForTimeout(500);
  check((await frames(page)) === lostFrames, 'no frames run while the context is lost: the picture stands');
  await page.evaluate(() => window.loseContext.restoreContext());
  await page.waitForFunction(() => document.documentElement.getAttribute('data-vorlin') === 'running',
                             null, {timeout: 5000}).catch(() => {});
  await page.waitForTimeout(1000);
  const back = statistics((await shot(page, folder, 'restored-context')).image);
  check(await state(page) === 'running' && await messageOf(page) === '' && back.lit >= 300,
        `given back, the message goes and the ribbon is drawn again: ${await state(page)}, ${back.lit} lit pixels`);

  // Too many contexts: Chromium takes the oldest, the page's, and never gives it back; a click
  // on the page draws again, on a new context.
  await page.evaluate(() => {
    window.otherContexts = [];
    for (let i = 0; i < 16; ++i) window.otherContexts.push(document.createElement('canvas').getContext('webgl2'));
  });
  await page.waitForFunction(() => document.documentElement.getAttribute('data-vorlin') !== 'running',
                             null, {timeout: 5000}).catch(() => {});
  check(await state(page) === 'graphics-lost', `16 more contexts take the page's away: ${await state(page)}`);
  await page.waitForTimeout(1500);
  check(await state(page) === 'graphics-lost', 'and the browser does not give it back');
  await page.mouse.click(200, 150);
  await page.waitForTimeout(1000);
  const again = statistics((await shot(page, folder, 'evicted-context')).image);
  check(await state(page) === 'running' && await messageOf(page) === '' && again.lit >= 300,
        `a click on the page draws again: ${await state(page)}, ${again.lit} lit pixels`);
  const watched = await page.evaluate(() => window.watchedForSize().map((element) => {
    if (element === document.getElementById('vorlin-canvas')) return 'the canvas';
    return (element.isConnected ? '' : 'a detached ') + element.tagName;
  }));
  check(String(watched) === 'the canvas',
        `on the new canvas the page watches its size alone, not the canvas it replaced: ${watched.join(', ')}`);
  await page.evaluate(() => { delete window.otherContexts; });
}

// Chromium's graphics process crashed twice (DevTools' Browser.crashGpuProcess): after the first
// it gives the context back; after the second it makes the page none. A click then finds no
// context to be had, and the page says what helps: the browser's own reload, which draws again
// (a reload the page itself started would not: Chromium still refuses the site a context then).
async function graphicsCrashes(url, folder) {
  const browser = await launch();
  try {
    const {page, problems} = await open(browser, url, 400, 300);
    await running(page);
    await page.waitForTimeout(1500);
    const devtools = await browser.newBrowserCDPSession();
    await devtools.send('Browser.crashGpuProcess').catch(() => {});  // answered by a process that is gone
    await page.waitForFunction(() => document.documentElement.getAttribute('data-vorlin') === 'running',
                               null, {timeout: 10000}).catch(() => {});
    await page.waitForTimeout(2000);
    const once = statistics((await shot(page, folder, 'crashed-once')).image);
    check(await state(page) === 'running' && once.lit >= 300,
          `after one crash of the graphics process it draws again: ${await state(page)}, ${once.lit} lit pixels`);
    await devtools.send('Browser.crashGpuProcess').catch(() => {});
    await page.waitForFunction(() => document.documentElement.getAttribute('data-vorlin') === 'graphics-lost',
                               null, {timeout: 10000}).catch(() => {});
    await page.waitForTimeout(2000);
    await page.mouse.click(200, 150);
    await page.waitForTimeout(500);
    const said = await messageOf(page);
    check(/browser's own reload/.test(said) && /F5/.test(said) && /restart the browser/.test(said),
          `after a second crash a click finds no context, and the page says what helps: "${said}"`);
    // The browser's own reload, as F5 is: Chromium lifts its block for the site on that alone.
    await page.reload();
    await running(page);
    await page.waitForTimeout(2500);
    const after = statistics((await shot(page, folder, 'crashed-reloaded')).image);
    check(await state(page) === 'running' && after.lit >= 300,
          `reloaded so, it draws again: ${await state(page)}, ${after.lit} lit pixels`);
    const unexpected = problems.filter((problem) => !/WebGL|GPU|context/i.test(problem));
    check(unexpected.length === 0, `graphics crashes: no page error${unexpected.length ? ': ' + unexpected.join('; ') : ''}`);
  } finally {
    await browser.close();
  }
}

// The page as a file opened from disk, with no server.
async function fromDisk(url, folder) {
  const browser = await launch();
  try {
    const {page, problems} = await open(browser, url, 400, 300);
    await running(page);
    await page.waitForTimeout(4000);
    const s = statistics((await shot(page, folder, 'from-disk')).image);
    console.log(describe('from disk after 4 s', s));
    const [r, g, b] = s.mean;
    check(s.lit >= 300 && r > b && b > g, `opened from disk (${url}) it draws a pink ribbon: ${s.lit} lit pixels`);
    check(problems.length === 0, `from disk no page error and no console error${problems.length ? ': ' + problems.join('; ') : ''}`);
  } finally {
    await browser.close();
  }
}

// The key rule, one row per way of typing, each on a fresh page: the keys as the browser's input
// pipeline hands them to the page (DevTools' Input domain), with the modifiers Alt 1, Ctrl 2.
// `character` is what the keyboard callback must be given; no character, the page runs on.
const keyRows = [
  {what: 'ж, a letter outside Latin-1', key: {key: 'ж', code: 'Semicolon', text: 'ж'}, character: '?'},
  {what: '€, AltGr+E on a German layout (Linux)', key: {key: '€', code: 'KeyE', text: '€'}, character: '?'},
  {what: 'an emoji', key: {key: '😀', text: '😀'}, character: '?'},
  {what: 'é, a Latin-1 letter', key: {key: 'é', code: 'Digit2', text: 'é'}, character: 'é'},
  {what: "Ctrl+Alt+'@', AltGr+Q on a German layout (Chrome on Windows)",
   key: {key: '@', code: 'KeyQ', text: '@', modifiers: 3}, character: '@'},
  {what: 'Ctrl+q, the browser\'s', key: {key: 'q', code: 'KeyQ', modifiers: 2, windowsVirtualKeyCode: 81}},
  {what: 'Alt+f, the browser\'s menu', key: {key: 'f', code: 'KeyF', modifiers: 1, windowsVirtualKeyCode: 70}},
  {what: 'ß, Option+s on a Mac', key: {key: 'ß', code: 'KeyS', text: 'ß', modifiers: 1}, character: 'ß'},
  {what: '漢字 composed by an input method', compose: ['かんじ', '漢字'], character: '?'},
  {what: 'ш as text alone, as a phone\'s on-screen keyboard sends it', text: 'ш', character: '?'},
];

async function keyTable(url) {
  const browser = await launch();
  try {
    const {page, problems} = await open(browser, url, 400, 300);
    const devtools = await page.context().newCDPSession(page);
    for (const row of keyRows) {
      await page.reload();
      await running(page);
      if (row.key) {
        await devtools.send('Input.dispatchKeyEvent', {type: 'keyDown', ...row.key});
        await devtools.send('Input.dispatchKeyEvent', {type: 'keyUp', ...row.key});
      } else if (row.text) {
        await devtools.send('Input.insertText', {text: row.text});
      } else {
        // An input method's keys arrive as "Process"; its text, composed and then committed.
        const [composing, committed] = row.compose;
        await devtools.send('Input.dispatchKeyEvent', {type: 'keyDown', key: 'Process', windowsVirtualKeyCode: 229});
        await devtools.send('Input.imeSetComposition', {text: composing, selectionStart: composing.length,
                                                        selectionEnd: composing.length});
        await page.waitForTimeout(200);
        check(await state(page) === 'running', `${row.what}: still running while it is composed`);
        await devtools.send('Input.insertText', {text: committed});
      }
      const framesAfter = await frames(page);
      await page.waitForTimeout(300);
      const [now, last] = [await state(page), await lastKey(page)];
      if (row.character) {
        const code = row.character.codePointAt(0);
        check(now === 'ended' && last === code,
              `${row.what}: ends it, the callback given ${code} ('${row.character}'): ${now}, ${last}`);
      } else {
        check(now === 'running' && last === -1 && (await frames(page)) > framesAfter,
              `${row.what}: left to the browser, it runs on: ${now}, ${last}`);
      }
    }
    check(problems.length === 0, `keys: no page error and no console error${problems.length ? ': ' + problems.join('; ') : ''}`);
  } finally {
    await browser.close();
  }
}

// A background tab for longer than the ribbon's 30 s: the page's clock stands still while it is
// hidden, so the ribbon is there when the tab is shown again. A second tab hides the page as a
// person's would. The time skipped meanwhile is the page's own monotonic clock
// (performance.now) moved on by 40 s, which keeps the test short.
async function hiddenTab(url, folder) {
  const devtools = await launchDevTools(400, 300);
  const {send, events} = devtools;
  try {
    const {targetInfos} = await send('Target.getTargets');
    const tab = targetInfos.find((target) => target.type === 'page');
    const {sessionId} = await send('Target.attachToTarget', {targetId: tab.targetId, flatten: true});
    const evaluate = async (expression) => {
      const answer = await send('Runtime.evaluate', {expression, returnByValue: true}, sessionId);
      if (answer.exceptionDetails) throw new Error(`${expression}: ${answer.exceptionDetails.text}`);
      return answer.result.value;
    };
    const picture = async (name) => {
      const {data} = await send('Page.captureScreenshot', {format: 'png'}, sessionId);
      const file = path.join(folder, name + '.png');
      fs.writeFileSync(file, Buffer.from(data, 'base64'));
      return readPicture(file);
    };
    // A document on its way in (the navigation not yet done) may have no element to ask yet.
    const waitFor = async (expression, what) => {
      for (let tries = 0; tries < 100; ++tries) {
        if (await evaluate(expression).catch(() => false)) return true;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      throw new Error(`${what} within 10 s`);
    };
    await send('Runtime.enable', {}, sessionId);
    await send('Page.enable', {}, sessionId);
    // The screen wake locks the page is given and holds, as "given held".
    const wakeLocks = async () => {
      const {given, held} = await evaluate(`(${wakeLockCounts})()`);
      return `${given} ${held}`;
    };
    await send('Page.addScriptToEvaluateOnNewDocument', {source: probe}, sessionId);
    await send('Page.addScriptToEvaluateOnNewDocument', {source: `(${recordWakeLocks})();`}, sessionId);
    await send('Page.addScriptToEvaluateOnNewDocument', {source: `
      (() => {
        const now = performance.now.bind(performance);
        let skipped = 0;
        performance.now = () => now() + skipped;
        window.skipTime = (milliseconds) => { skipped += milliseconds; };
      })();`}, sessionId);
    await send('Page.navigate', {url}, sessionId);
    await waitFor(`document.documentElement.getAttribute('data-vorlin') === 'running'`, 'the page did not run');
    await new Promise((resolve) => setTimeout(resolve, 4000));
    const before = await picture('before-hidden');
    const shown = statistics(before);
    const locksShown = await wakeLocks();

    const other = await send('Target.createTarget', {url: 'about:blank', newWindow: false});
    await waitFor('document.hidden', 'a second tab did not hide the page');
    const hiddenFrames = await evaluate('vorlinProbe.frames');
    await evaluate('skipTime(40000), 0');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    check(await evaluate('vorlinProbe.frames') === hiddenFrames, 'a hidden page draws no frames');
    const locksHidden = await wakeLocks();

    await send('Target.activateTarget', {targetId: tab.targetId});
    await send('Target.closeTarget', {targetId: other.targetId});
    await waitFor('!document.hidden', 'the page was not shown again');
    await new Promise((resolve) => setTimeout(resolve, 500));
    const locksBack = await wakeLocks();
    // Given and held / let go / given again: locks given in all, of them held.
    check(locksShown === '1 1' && locksHidden === '1 0' && locksBack === '2 1',
          `the screen wake lock, given and held: shown ${locksShown}, hidden ${locksHidden}, shown again ${locksBack}`);
    const after = await picture('after-hidden');
    const back = statistics(after);
    let both = 0;
    for (let i = 0; i < before.width * before.height; ++i) {
      if (isLit(before, i) && isLit(after, i)) ++both;
    }
    console.log(describe('before hidden', shown));
    console.log(describe('back after 41 s hidden', back));
    check(back.lit * 2 >= shown.lit && both * 2 >= shown.lit,
          `back after 41 s hidden the ribbon is where it was: ${back.lit} lit pixels of ${shown.lit} before, ` +
          `${both} lit in both`);
    const errors = events.filter((event) => event.sessionId === sessionId &&
      (event.method === 'Runtime.exceptionThrown' ||
       (event.method === 'Runtime.consoleAPICalled' && event.params.type === 'error')));
    check(errors.length === 0, `hidden tab: no page error and no console error${errors.length ? ': ' + JSON.stringify(errors[0].params).slice(0, 300) : ''}`);
  } finally {
    await devtools.close();
  }
}

// Where the page cannot run, it says what happened and what the reader can do, in plain words,
// inside a page of 300 x 300; what the browser said is folded away under it.
const cannotRunRows = [
  {what: 'a browser that will not run the WebAssembly', state: 'failed', init: () => {
    WebAssembly.instantiate = () => Promise.reject(new RangeError('WebAssembly.instantiate(): Out of memory'));
    WebAssembly.instantiateStreaming = () => Promise.reject(new RangeError('WebAssembly.instantiateStreaming(): Out of memory'));
  }},
  {what: 'a WebGL 2 context that fails to be made', state: 'no-webgl', init: () => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  }},
  {what: 'an error in a frame', state: 'failed', init: () => {
    let draws = 0;
    const drawElements = WebGL2RenderingContext.prototype.drawElements;
    WebGL2RenderingContext.prototype.drawElements = function (...rest) {
      if (++draws === 20) throw new Error('drawElements: an error of the browser\'s own');
      return drawElements.apply(this, rest);
    };
  }},
];

async function plainMessage(page, how, expectedState) {
  await page.waitForFunction((expected) => document.documentElement.getAttribute('data-vorlin') === expected,
                             expectedState, {timeout: 10000}).catch(() => {});
  const message = await messageOf(page);
  const box = await page.evaluate(() => {
    const element = document.getElementById('vorlin-message');
    const r = element.getBoundingClientRect();
    return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, scrolls: element.scrollWidth > element.clientWidth,
            width: innerWidth, height: innerHeight};
  });
  check(await state(page) === expectedState && message !== '', `${how}: the page says "${message}"`);
  // The words of a developer's console: "RuntimeError", "Aborted(...)", "-s ASSERTIONS", "wasm".
  check(!/[A-Z][a-z]+Error|Abort|ASSERTIONS|wasm|exception|undefined|0x/.test(message) && /reload|try/i.test(message),
        `${how}: in plain words, with what to do`);
  check(box.left >= 0 && box.top >= 0 && box.right <= box.width && box.bottom <= box.height && !box.scrolls,
        `${how}: inside the ${box.width}x${box.height} page: x ${box.left.toFixed(0)}..${box.right.toFixed(0)}, ` +
        `y ${box.top.toFixed(0)}..${box.bottom.toFixed(0)}`);
}

async function cannotRun(url) {
  const browser = await launch();
  try {
    for (const row of cannotRunRows) {
      const context = await browser.newContext({viewport: {width: 300, height: 300}});
      await context.addInitScript(row.init);
      const page = await context.newPage();
      await page.goto(url);
      await plainMessage(page, row.what, row.state);
      await context.close();
    }
  } finally {
    await browser.close();
  }
  const withoutWebGL = await launch({webgl: false});
  try {
    const {page, problems} = await open(withoutWebGL, url, 300, 300);
    await plainMessage(page, 'WebGL turned off', 'no-webgl');
    check(problems.length === 0, `WebGL turned off: no page error${problems.length ? ': ' + problems.join('; ') : ''}`);
  } finally {
    await withoutWebGL.close();
  }
}

async function main() {
  const [folder, shots] = process.argv.slice(2);
  const server = await serve(path.join(folder, 'served'));
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    await withWebGL(url, shots);
    await graphicsCrashes(url, shots);
    await fromDisk('file://' + path.resolve(folder, 'index.html'), shots);
    await keyTable(url);
    await hiddenTab(url, shots);
    await cannotRun(url);
  } finally {
    server.close();
  }
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log('FAIL: ' + (error.stack || error));
  process.exit(1);
});
