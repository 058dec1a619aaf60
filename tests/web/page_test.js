// The page in headless Chromium: a pink ribbon on black that moves; a canvas that follows the
// page's size in device pixels and survives a size of zero; arrows change nothing and a
// character key ends the program with no error on the page; without WebGL a message naming it.
//
// Usage: node page_test.js BUILD_WEB_DIR SCREENSHOT_FOLDER
'use strict';
const path = require('path');
const {serve, launch, open} = require('./browser');
const {readPicture, statistics, changedPixels} = require('../lib/pictures');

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

const state = (page) => page.evaluate(() => document.documentElement.getAttribute('data-vorlin'));
const frames = (page) => page.evaluate(() => VorlinPage.framesDrawn);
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
    const {page, problems} = await open(browser, url, 400, 300);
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
    const message = await page.evaluate(() => document.getElementById('vorlin-message').textContent);
    check(/has ended/.test(message) &&
          await page.evaluate(() => !document.getElementById('vorlin-message').hidden),
          `the page says so: "${message}"`);
    const framesAtEnd = await frames(page);
    await page.waitForTimeout(500);
    check((await frames(page)) === framesAtEnd, 'no frame is drawn after the end');
    const ended1 = await shot(page, folder, 'ended1');
    await page.waitForTimeout(500);
    const ended2 = await shot(page, folder, 'ended2');
    check(changedPixels(ended1.image, ended2.image) === 0, 'the picture stands still after the end');
    check(problems.length === 0, `no page error and no console error${problems.length ? ': ' + problems.join('; ') : ''}`);

    // A browser whose WebGL 2 context fails to be made.
    const refused = await browser.newContext({viewport: {width: 400, height: 300}});
    await refused.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    const refusedPage = await refused.newPage();
    const refusedProblems = [];
    refusedPage.on('pageerror', (error) => refusedProblems.push(error.message));
    await refusedPage.goto(url);
    await noWebGLMessage(refusedPage, refusedProblems, 'a context that fails');
    await refused.close();
  } finally {
    await browser.close();
  }
}

async function noWebGLMessage(page, problems, how) {
  await page.waitForFunction(() => document.documentElement.getAttribute('data-vorlin') !== 'loading',
                             null, {timeout: 10000}).catch(() => {});
  const message = await page.evaluate(() => {
    const element = document.getElementById('vorlin-message');
    return element.hidden ? '' : element.textContent;
  });
  check(await state(page) === 'no-webgl' && /WebGL/.test(message),
        `${how}: the page says "${message}"`);
  check(problems.length === 0, `${how}: no page error${problems.length ? ': ' + problems.join('; ') : ''}`);
}

async function withoutWebGL(url) {
  const browser = await launch({webgl: false});
  try {
    const {page, problems} = await open(browser, url, 400, 300);
    await noWebGLMessage(page, problems, 'WebGL turned off');
  } finally {
    await browser.close();
  }
}

async function main() {
  const [folder, shots] = process.argv.slice(2);
  const server = await serve(folder);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    await withWebGL(url, shots);
    await withoutWebGL(url);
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
