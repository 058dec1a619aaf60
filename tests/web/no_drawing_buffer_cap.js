// In place of the page's drawing_buffer_cap.js in the test build of the page without the cap
// (tests/uncapped/ of the browser build): the drawing buffer is the canvas's box in device
// pixels up to the largest a browser makes (Firefox's, 16384 pixels a side), as the benchmark's
// rows without the cap measure it.
var VorlinDrawingBufferCap = {
  $VorlinDrawingBuffer: {
    mostPixels: 16384 * 16384,
  },
};

mergeInto(LibraryManager.library, VorlinDrawingBufferCap);
