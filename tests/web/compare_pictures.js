// Compares the native picture with the browser's at the same scripted time: how far the lit
// masks coincide (pixels lit in both over pixels lit in either) and the mean lit colours.
//
// Usage: node compare_pictures.js NATIVE_PNG BROWSER_PNG LEAST_OVERLAP LARGEST_COLOUR_DIFFERENCE
//        LARGEST_SHARE_OFF
// The colour difference is per channel, as a fraction of the native mean. The share off is that
// of the pixels lit in either picture where some channel differs by more than 8 of 255.
'use strict';
const {readPicture, isLit, statistics} = require('../../lib/pictures');

function compare(native, browser) {
  if (native.width !== browser.width || native.height !== browser.height) {
    throw new Error(`sizes differ: ${native.width}x${native.height} and ${browser.width}x${browser.height}`);
  }
  let both = 0, either = 0, off = 0;
  for (let i = 0; i < native.width * native.height; ++i) {
    const a = isLit(native, i), b = isLit(browser, i);
    if (a && b) ++both;
    if (!a && !b) continue;
    ++either;
    for (let c = 0; c < 3; ++c) {
      if (Math.abs(native.rgb[i * 3 + c] - browser.rgb[i * 3 + c]) > 8) {
        ++off;
        break;
      }
    }
  }
  const nativeStats = statistics(native), browserStats = statistics(browser);
  const colourDifference = nativeStats.mean.map(
    (value, channel) => Math.abs(browserStats.mean[channel] - value) / value);
  return {overlap: either ? both / either : 0, shareOff: either ? off / either : 1, nativeStats, browserStats, colourDifference};
}

function main() {
  const [nativeFile, browserFile, leastOverlap, largestDifference, largestShareOff] =
    process.argv.slice(2);
  const result = compare(readPicture(nativeFile), readPicture(browserFile));
  const show = (s) => `lit ${s.lit}, mean ${s.mean.map((v) => v.toFixed(2)).join(' ')}`;
  console.log(`native:  ${show(result.nativeStats)}`);
  console.log(`browser: ${show(result.browserStats)}`);
  console.log(`lit-mask overlap ${result.overlap.toFixed(4)} (least ${leastOverlap}); mean colour ` +
              `differs by ${result.colourDifference.map((d) => (100 * d).toFixed(2) + '%').join(' ')} ` +
              `(largest ${100 * Number(largestDifference)}%); ${(100 * result.shareOff).toFixed(2)}% ` +
              `of lit pixels more than 8 levels off (largest ${100 * Number(largestShareOff)}%)`);
  const ok = result.nativeStats.lit >= 1000 && result.overlap >= Number(leastOverlap) &&
             result.colourDifference.every((d) => d <= Number(largestDifference)) &&
             result.shareOff <= Number(largestShareOff);
  console.log(ok ? 'the pictures agree' : 'FAIL: the pictures differ beyond the bounds');
  process.exit(ok ? 0 : 1);
}

if (require.main === module) main();
module.exports = {compare};
