// Frames per second of the page in headless Chromium at 400 x 400 over five seconds, and the
// time the program's own frames take in them (simulation, GL calls and WebGL submission, not the
// browser's compositing): once as a visitor's browser runs it, frames paced by the display's
// 60 Hz, and once with that pacing turned off, as fast as SwiftShader draws. Fails if the paced
// page draws fewer than LEAST frames per second.
//
// Usage: node frame_rate.js BUILD_WEB_DIR LEAST
'use strict';
const {serve, launch, open} = require('./browser');

async function measure(folder, label, extraArgs) {
  const server = await serve(folder);
  const browser = await launch({extraArgs});
  try {
    const {page, problems} = await open(browser, `http://127.0.0.1:${server.address().port}/`, 400, 400);
    await page.waitForFunction(() => document.documentElement.getAttribute('data-vorlin') === 'running');
    await page.waitForTimeout(2000);
    const read = () => page.evaluate(() => [VorlinPage.framesDrawn, VorlinPage.frameMilliseconds,
                                            performance.now()]);
    const [frames0, work0, time0] = await read();
    await page.waitForTimeout(5000);
    const [frames1, work1, time1] = await read();
    const seconds = (time1 - time0) / 1000;
    const perSecond = (frames1 - frames0) / seconds;
    const workPerFrame = (work1 - work0) / (frames1 - frames0);
    console.log(`${label}, 400x400: ${frames1 - frames0} frames in ${seconds.toFixed(2)} s, ` +
                `${perSecond.toFixed(1)} frames per second; the program's own frame ` +
                `${workPerFrame.toFixed(3)} ms`);
    if (problems.length) throw new Error(problems.join('; '));
    return perSecond;
  } finally {
    await browser.close();
    server.close();
  }
}

async function main() {
  const [folder, least] = process.argv.slice(2);
  const paced = await measure(folder, 'paced by the display', []);
  await measure(folder, 'unpaced', ['--disable-gpu-vsync', '--disable-frame-rate-limit']);
  if (!(paced >= Number(least))) throw new Error(`fewer than ${least} frames per second`);
}

main().catch((error) => {
  console.log('FAIL: ' + (error.stack || error));
  process.exit(1);
});
