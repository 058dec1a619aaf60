// Compares two simulation traces (native and browser) value for value. Every value must have
// the same bit pattern, except those that go through the platform's sine and cosine, whose last
// bit may differ between the C libraries: those are measured and held to bounds.
//
// Usage: node compare_simulation.js NATIVE_TRACE BROWSER_TRACE
'use strict';
const fs = require('fs');

// Bounds, set from what was measured: sine and cosine themselves differ by at most one unit in
// the last place; the side vector and the normal, of unit length, by at most 1.5 x 2^-52 (bound
// 2 x 2^-52); a vertex, the path point plus 16 side vectors, by 16 times the side vector's bound
// and its own rounding (one unit in its last place).
const sideBound = 2 * 2 ** -52;
const bounds = {
  sin: {ulps: () => 1},
  cos: {ulps: () => 1},
  side: {absolute: () => sideBound},
  normal: {absolute: () => sideBound},
  vertex: {absolute: (value) => 16 * sideBound + ulpOf(value)},
};

function ulpOf(value) {
  const magnitude = Math.abs(value);
  return magnitude === 0 ? 0 : 2 ** (Math.floor(Math.log2(magnitude)) - 52);
}

function asDouble(hex) {
  const view = new DataView(new ArrayBuffer(8));
  view.setBigUint64(0, BigInt('0x' + hex));
  return view.getFloat64(0);
}

// Distance in units in the last place, counting across zero.
function ulpsBetween(hexA, hexB) {
  const ordered = (hex) => {
    const bits = BigInt('0x' + hex);
    return bits >> 63n ? -(bits & ((1n << 63n) - 1n)) : bits;
  };
  const difference = ordered(hexA) - ordered(hexB);
  return Number(difference < 0n ? -difference : difference);
}

function compare(nativeText, browserText) {
  const nativeLines = nativeText.split('\n');
  const browserLines = browserText.split('\n');
  const failures = [];
  const measured = {};
  let exact = 0;
  let bounded = 0;
  if (nativeLines.length !== browserLines.length) {
    failures.push(`${nativeLines.length} native lines, ${browserLines.length} browser lines`);
  }
  const count = Math.min(nativeLines.length, browserLines.length);
  for (let i = 0; i < count; ++i) {
    const [label, nativeHex] = nativeLines[i].split(' ');
    const [browserLabel, browserHex] = browserLines[i].split(' ');
    if (label !== browserLabel || (label === 'run' && nativeLines[i] !== browserLines[i])) {
      failures.push(`line ${i + 1}: "${nativeLines[i]}" against "${browserLines[i]}"`);
      continue;
    }
    if (label === '' || label === 'run') continue;
    const kind = Object.keys(bounds).find((prefix) => label.startsWith(prefix));
    if (!kind) {
      ++exact;
      if (nativeHex !== browserHex) failures.push(`${label}: ${nativeHex} native, ${browserHex} browser`);
      continue;
    }
    ++bounded;
    const ulps = ulpsBetween(nativeHex, browserHex);
    const absolute = Math.abs(asDouble(nativeHex) - asDouble(browserHex));
    const seen = measured[kind] || (measured[kind] = {values: 0, differing: 0, ulps: 0, absolute: 0});
    seen.values += 1;
    if (ulps !== 0) seen.differing += 1;
    seen.ulps = Math.max(seen.ulps, ulps);
    seen.absolute = Math.max(seen.absolute, absolute);
    const bound = bounds[kind];
    const value = Math.max(Math.abs(asDouble(nativeHex)), Math.abs(asDouble(browserHex)));
    if ((bound.ulps !== undefined && ulps > bound.ulps(value)) ||
        (bound.absolute !== undefined && absolute > bound.absolute(value))) {
      failures.push(`${label}: ${nativeHex} native, ${browserHex} browser, ${ulps} ulps apart`);
    }
  }
  return {failures, measured, exact, bounded};
}

function main() {
  const [nativeFile, browserFile] = process.argv.slice(2);
  const result = compare(fs.readFileSync(nativeFile, 'utf8'), fs.readFileSync(browserFile, 'utf8'));
  console.log(`${result.exact} values compared exactly, ${result.bounded} through sine and cosine`);
  for (const [kind, seen] of Object.entries(result.measured)) {
    console.log(`${kind}: ${seen.differing} of ${seen.values} differ; largest ${seen.ulps} ulps, ` +
                `${(seen.absolute / 2 ** -52).toFixed(2)} x 2^-52`);
  }
  for (const failure of result.failures.slice(0, 20)) console.log('FAIL: ' + failure);
  if (result.failures.length > 0) {
    console.log(`${result.failures.length} values differ beyond their bounds`);
    process.exit(1);
  }
  if (result.exact === 0) {
    console.log('FAIL: nothing was compared');
    process.exit(1);
  }
  console.log('every value equal, the sine and cosine ones within their bounds');
}

if (require.main === module) main();
module.exports = {compare, ulpsBetween};
