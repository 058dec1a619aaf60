// The page side of the browser's toolkit: the canvas that fills the page at its size in device
// pixels, the frames from requestAnimationFrame while the picture moves (none while it stands
// still), the graphics lost and found again, and what the page says when the program has ended,
// cannot draw or has lost its graphics. The keys are page_keys.js's; the ways of a page left on
// a screen for a long time (controls, full screen, pause, the screen kept on, reduced motion)
// page_ambient.js's; the message box is the page's own (page_message.js).

var VorlinBrowserToolkit = {
  $VorlinPage__deps: ['$VorlinClock', '$VorlinGL', '$VorlinDrawingBuffer', '$VorlinKeys', '$VorlinAmbient'],
  $VorlinPage: {
    element: null,
    devicePixels: null,    // [width, height] of the canvas's box in device pixels, as laid out
    running: false,
    frame: null,           // runs one of the program's frames
    frameAsked: false,     // an animation frame is on its way
    sizeObserver: null,    // the ResizeObserver that watches the canvas drawn on, if the browser has one

    canvas: function() {
      if (!VorlinPage.element) {
        var canvas = document.getElementById('vorlin-canvas');
        if (!canvas) {
          canvas = document.createElement('canvas');
          canvas.id = 'vorlin-canvas';
          document.body.appendChild(canvas);
        }
        VorlinPage.adopt(canvas);
      }
      return VorlinPage.element;
    },

    // Draws on CANVAS from now on (the page's own, or a new one after the graphics were lost)
    // and watches the size of its box in device pixels as the browser lays it out, where the
    // browser says: at zoom levels such as 150 % the box's size in whole page pixels times the
    // pixel ratio is a device pixel off, and the picture would be scaled by it. The canvas it
    // replaces is watched no more, so that nothing keeps it. A new size is drawn at once, even
    // while the picture stands still.
    adopt: function(canvas) {
      VorlinPage.element = canvas;
      VorlinPage.devicePixels = null;
      if (typeof ResizeObserver === 'function') {
        var observer = VorlinPage.sizeObserver;
        if (observer) {
          observer.disconnect();
        } else {
          observer = VorlinPage.sizeObserver = new ResizeObserver(function(entries) {
            var entry = entries[entries.length - 1];
            var box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
            VorlinPage.devicePixels = box ? [box.inlineSize, box.blockSize] : null;
            VorlinPage.askFrame();
          });
        }
        try {
          observer.observe(canvas, {box: 'device-pixel-content-box'});
        } catch (error) {
          observer.observe(canvas);  // a browser without the box: the estimate below
        }
      }
      VorlinPage.fit();
    },

    // The drawing buffer follows the canvas's box in device pixels, up to the most pixels the
    // page draws (drawing_buffer_cap.js), of the box's shape. The browser's own figure counts
    // where it agrees with the box's size in page pixels times the pixel ratio to a pixel: the
    // device emulation of Chromium's and Firefox's developer tools reports the box in page
    // pixels there. The browser may make the drawing buffer smaller still; the program is told
    // the drawing buffer's size.
    fit: function() {
      var canvas = VorlinPage.element;
      var box = canvas.getBoundingClientRect();
      var ratio = window.devicePixelRatio || 1;
      var width = Math.round(box.width * ratio);
      var height = Math.round(box.height * ratio);
      var exact = VorlinPage.devicePixels;
      if (exact && Math.abs(exact[0] - box.width * ratio) <= 1 &&
          Math.abs(exact[1] - box.height * ratio) <= 1) {
        width = exact[0];
        height = exact[1];
      }
      var most = VorlinDrawingBuffer.mostPixels;
      if (width * height > most) {
        var scale = Math.sqrt(most / (width * height));
        width = Math.max(1, Math.floor(width * scale));
        height = Math.max(1, Math.floor(height * scale));
      }
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
    },

    // The ribbon moves: the program runs, is not paused, has its graphics, on a page shown.
    moving: function() {
      return VorlinPage.running && !VorlinAmbient.paused && !!VorlinGL.gl && !document.hidden;
    },

    // One frame more, for something that changes what is shown (a new size, the graphics back,
    // Play); while the ribbon moves the frames ask for the next themselves.
    askFrame: function() {
      if (!VorlinPage.running || VorlinPage.frameAsked) return;
      VorlinPage.frameAsked = true;
      requestAnimationFrame(VorlinPage.tick);
    },

    tick: function() {
      VorlinPage.frameAsked = false;
      if (!VorlinPage.running) return;
      VorlinPage.fit();
      try {
        VorlinPage.frame();
      } catch (error) {
        VorlinPage.handle(error);
        return;
      }
      if (VorlinPage.moving()) VorlinPage.askFrame();
    },

    // Whether the ribbon moves has changed: the screen kept on or let go, the frames on or off.
    motionChanged: function() {
      VorlinAmbient.keepScreenOn();
      if (VorlinPage.moving()) VorlinPage.askFrame();
    },

    // Once the program has stopped nothing on the page is left to use: no field, no controls,
    // no frames, no wake lock.
    stop: function() {
      VorlinPage.running = false;
      VorlinKeys.stop();
      VorlinAmbient.stop();
    },

    // What the program's exit(0) becomes here: the frames stop and the page says so. Any other
    // error stops it too, said in plain words, and goes on to the browser's console.
    handle: function(error) {
      VorlinPage.stop();
      if (error instanceof ExitStatus) {
        vorlinSay('Vorlin has ended. Reload the page to start it again.', 'ended');
        return;
      }
      vorlinSay('Vorlin stopped because of an error in the page. Reload the page to start ' +
                'it again; if that keeps happening, try another browser.', 'failed',
                String(error && error.stack || error));
      throw error;
    },

    // Hands CHARACTER to the program's keyboard callback (set when the frames start).
    deliver: function(character) {},

    // The one entry for the page's graphics (browser_gl.js): 'lost' when the browser takes
    // the context away, 'restored' when it gives it back or a new one is made, 'refused' when it
    // makes none. While they are lost the picture stands still (the page's clock with it, so
    // the ribbon comes back where it was), the page says so on black and holds no wake lock.
    graphics: function(what, details) {
      if (!VorlinPage.running) return;
      VorlinClock.standStill('graphics-lost', what !== 'restored');
      if (what === 'restored') {
        vorlinUnsay('running');
        VorlinPage.askFrame();
      } else if (what === 'lost') {
        vorlinSay('The browser has taken the graphics away from this page, as it does when ' +
                  'many pages draw at once or the graphics driver restarts. Vorlin draws ' +
                  'again when the browser gives them back, if it does, or when you click ' +
                  'or tap the page.', 'graphics-lost');
      } else {
        // After its graphics have failed twice Chromium blocks them for the site until the
        // reader reloads the page with the browser's own reload (a reload from the page does
        // not lift it), and after a few more failures until the browser starts again.
        vorlinSay('The browser no longer lets this page draw, since its graphics have ' +
                  'failed. Reload the page with the browser\'s own reload button or key (F5 ' +
                  'or Ctrl+R, \u2318R on a Mac) to draw again; a reload from within the page ' +
                  'is not enough. If it still does not draw, restart the browser.',
                  'graphics-lost', details);
      }
      VorlinPage.motionChanged();
    },

    // A context the browser took away to make room for others (Chromium does when too many are
    // open) it does not give back. When the reader clicks the page or comes back to its tab,
    // and the browser has had a moment to give it back, the page draws on a new canvas with a
    // new context instead; the browser then takes the room from another page.
    drawAgain: function(event) {
      if (VorlinGL.gl || !VorlinGL.context || !VorlinPage.running || document.hidden) return;
      if (performance.now() - VorlinGL.lostAt < 1000) return;
      // A press on a control is the control's.
      if (event && event.target && event.target.closest && event.target.closest('button')) return;
      var old = VorlinPage.canvas();
      var canvas = old.cloneNode(false);
      old.replaceWith(canvas);
      VorlinPage.adopt(canvas);
      if (VorlinGL.attach(canvas)) VorlinPage.graphics('restored');
      else VorlinPage.graphics('refused', VorlinGL.refusal);
    },
  },

  vorlin_page_set_title__deps: ['$VorlinPage'],
  vorlin_page_set_title: function(title) {
    document.title = UTF8ToString(title);
  },

  vorlin_page_say_no_webgl__deps: ['$VorlinPage', '$VorlinGL'],
  vorlin_page_say_no_webgl: function() {
    vorlinSay('Vorlin needs WebGL 2 to draw, which this browser does not offer or has ' +
              'turned off. If Vorlin drew here before, the browser may have turned it off ' +
              'after its graphics failed: then reload the page with the browser\'s own ' +
              'reload button or key (F5), or restart the browser. Otherwise try a current ' +
              'Firefox, Chrome, Edge or Safari, with hardware acceleration or WebGL turned ' +
              'on in its settings.', 'no-webgl', VorlinGL.refusal);
  },

  // Calls `frame` once for every animation frame of the browser while the ribbon moves, and
  // `key` with (character, x, y) for every key or committed text that types one, until the
  // program ends.
  vorlin_page_start_frames__deps: ['$VorlinPage', '$VorlinClock', '$VorlinGL', '$VorlinKeys', '$VorlinAmbient'],
  vorlin_page_start_frames: function(frame, key) {
    VorlinPage.running = true;
    vorlinUnsay('running');
    VorlinPage.deliver = function(character) {
      if (!VorlinPage.running) return;
      try {
        {{{ makeDynCall('viii', 'key') }}}(character, VorlinKeys.pointerX, VorlinKeys.pointerY);
      } catch (error) {
        VorlinPage.handle(error);
      }
    };
    var runFrame = function() {
      {{{ makeDynCall('v', 'frame') }}}();
    };
    // Who asked for reduced motion gets the ribbon still, as it is after half a minute: the
    // first frame runs half a minute of the program's own time in frames of 1/60 s, not drawn,
    // the ribbon at its full length of 30 s.
    var stillFirst = VorlinAmbient.start();
    VorlinPage.frame = function() {
      if (stillFirst) {
        stillFirst = false;
        VorlinGL.withoutDrawing(function() {
          for (var i = 0; i < 1800; ++i) {
            VorlinClock.skip(1000 / 60);
            runFrame();
          }
        });
      }
      runFrame();
    };
    VorlinKeys.start();
    window.addEventListener('pointerup', VorlinPage.drawAgain);
    document.addEventListener('visibilitychange', function() {
      VorlinPage.drawAgain();
      VorlinPage.motionChanged();
    });
    window.addEventListener('resize', VorlinPage.askFrame);
    VorlinAmbient.keepScreenOn();
    // The first picture is drawn however it goes on.
    VorlinPage.askFrame();
  },

  vorlin_page_keep_running__deps: ['$runtimeKeepalivePush'],
  vorlin_page_keep_running: function() {
    {{{ runtimeKeepalivePush() }}}
    throw 'unwind';
  },
};

mergeInto(LibraryManager.library, VorlinBrowserToolkit);
