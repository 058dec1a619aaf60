// What the browser tests read of the page, from outside it: run in the page before its own
// scripts (Playwright's init script, DevTools' or WebDriver BiDi's script for new documents), it
// watches every call the page makes into the program through the program's function table, as
// the shipped page makes them. The program's frame takes no arguments and its keyboard callback
// three (character, x, y): window.vorlinProbe counts the frames that returned and the time spent
// in them, and lists the characters handed to the keyboard callback, in order.
(() => {
  const probe = {frames: 0, frameMilliseconds: 0, keys: []};
  Object.defineProperty(window, 'vorlinProbe', {value: probe});
  const get = WebAssembly.Table.prototype.get;
  const watched = new Map();
  WebAssembly.Table.prototype.get = function (index) {
    const entry = get.call(this, index);
    if (typeof entry !== 'function' || (entry.length !== 0 && entry.length !== 3)) return entry;
    if (!watched.has(entry)) {
      watched.set(entry, entry.length === 0
        ? function () {
          const start = performance.now();
          const result = entry();
          probe.frameMilliseconds += performance.now() - start;
          probe.frames += 1;
          return result;
        }
        : function (character, x, y) {
          probe.keys.push(character);
          return entry(character, x, y);
        });
    }
    return watched.get(entry);
  };
})();
