// Frames per second of the page in headless Chromium, and the time the program's own frames
// take in them (simulation, GL calls and WebGL submission, not the browser's compositing), as
// the probe (page_probe.js) counts them:
// - at 400 x 400 over five seconds, once as a visitor's browser runs it, frames paced by the
//   display's 60 Hz, and once with that pacing turned off, as fast as SwiftShader draws; fails
//   if the paced page draws fewer than LEAST frames per second;
// - at 1920 x 1080 and 3840 x 2160, at pixel ratios 1 and 2, paced, over three seconds, with the
//   drawing buffer's cap (the served page) and without it (the test build in tests/uncapped/).
//
// Usage: node frame_rate.js BUILD_WEB_DIR LEAST
'use strict';
const path = require('path');
const {serve, launch, open} = require('./browser');

async function measure(browser, url, label, width, height, ratio, warm, seconds) {
  const {page, problems} = await open(browser, url, width, height, ratio);
  try {
    await page.waitForFunction(() => document.documentElement.getAttribute('data-vorlin') === 'running');
    await page.waitForTimeout(warm);
    const read = () => page.evaluate(() => [window.vorlinProbe.frames, window.vorlinProbe.frameMilliseconds,
                                            performance.now()]);
    const [frames0, work0, time0] = await read();
    await page.waitForTimeout(seconds * 1000);
    const [frames1, work1, time1] = await read();
    const [bufferWidth, bufferHeight] = await page.evaluate(() => {
      const canvas = document.getElementById('vorlin-canvas');
      return [canvas.width, canvas.height];
    });
    const elapsed = (time1 - time0) / 1000;
    const perSecond = (frames1 - frames0) / elapsed;
    const workPerFrame = (work1 - work0) / (frames1 - frames0);
    console.log(`${label}, ${width}x${height} at ratio ${ratio}, drawing ${bufferWidth}x${bufferHeight}: ` +
                `${frames1 - frames0} frames in ${elapsed.toFixed(2)} s, ${perSecond.toFixed(1)} frames per ` +
                `second; the program's own frame ${workPerFrame.toFixed(3)} ms`);
    if (problems.length) throw new Error(problems.join('; '));
    return perSecond;
  } finally {
    await page.context().close();
  }
}

async function main() {
  const [folder, least] = process.argv.slice(2);
  const served = await serve(path.join(folder, 'served'));
  const uncapped = await serve(path.join(folder, 'tests', 'uncapped'));
  const url = (server) => `http://127.0.0.1:${server.address().port}/`;
  try {
    const browser = await launch();
    let paced = 0;
    try {
      paced = await measure(browser, url(served), 'paced by the display', 400, 400, 1, 2000, 5);
      for (const [width, height] of [[1920, 1080], [3840, 2160]]) {
        for (const ratio of [1, 2]) {
          await measure(browser, url(served), 'with the cap', width, height, ratio, 1000, 3);
          await measure(browser, url(uncapped), 'without the cap', width, height, ratio, 1000, 3);
        }
      }
    } finally {
      await browser.close();
    }
    const unpaced = await launch({extraArgs: ['--disable-gpu-vsync', '--disable-frame-rate-limit']});
    try {
      await measure(unpaced, url(served), 'unpaced', 400, 400, 1, 2000, 5);
    } finally {
      await unpaced.close();
    }
    if (!(paced >= Number(least))) throw new Error(`fewer than ${least} frames per second`);
  } finally {
    served.close();
    uncapped.close();
  }
}

main().catch((error) => {
  console.log('FAIL: ' + (error.stack || error));
  process.exit(1);
});
