// The held-clock program in headless Chromium: opens its page at the given size with the given
// clock, waits for the clock to stop and then for a few more frames (the probe's count,
// page_probe.js), and saves the canvas.
//
// Usage: node picture_web.js BUILD_WEB_DIR START STEP FRAMES WIDTH HEIGHT OUTPUT_PNG
'use strict';
const {serve, launch, probe} = require('./browser');

async function main() {
  const [folder, start, step, frames, width, height, output] = process.argv.slice(2);
  const server = await serve(folder);
  const browser = await launch();
  try {
    const query = [start, step, frames].map((value) => 'argument=' + value).join('&');
    const url = `http://127.0.0.1:${server.address().port}/tests/held_clock.html?${query}`;
    const context = await browser.newContext({viewport: {width: Number(width), height: Number(height)},
                                              deviceScaleFactor: 1});
    await context.addInitScript(probe);
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    const held = new Promise((resolve) => page.on('console', (message) => {
      if (/^held at frame/.test(message.text())) resolve(message.text());
    }));
    await page.goto(url);
    const line = await Promise.race([held, page.waitForTimeout(120000).then(() => null)]);
    if (!line) throw new Error('the clock did not stop within 120 s');
    const framesAtHold = await page.evaluate(() => window.vorlinProbe.frames);
    await page.waitForFunction((at) => window.vorlinProbe.frames >= at + 5, framesAtHold);
    await page.screenshot({path: output});
    console.log(`browser: ${line}`);
    if (problems.length) throw new Error('page errors: ' + problems.join('; '));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.log('FAIL: ' + (error.stack || error));
  process.exit(1);
});
