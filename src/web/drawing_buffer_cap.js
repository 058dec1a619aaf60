// The most pixels the page's drawing buffer has: those of a 3840 x 2160 screen. A larger canvas
// in device pixels (a 4K television at a pixel ratio of 2 asks for 7680 x 4320, an 8K one at 1
// for as many) is drawn at this many pixels, of its shape, and the browser scales the picture up
// to the canvas: a soft ribbon on black loses nothing to see, and the frames stay smooth where
// the graphics are slow (software draws the full 7680 x 4320 at about 11 frames a second).
var VorlinDrawingBufferCap = {
  $VorlinDrawingBuffer: {
    mostPixels: 3840 * 2160,
  },
};

mergeInto(LibraryManager.library, VorlinDrawingBufferCap);
