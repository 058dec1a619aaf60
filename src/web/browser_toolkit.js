// The page side of the browser's toolkit: the canvas that fills the page at its size in device
// pixels, the frames from requestAnimationFrame, the keys that type a character, and what the
// page says when the program has ended or cannot draw.

var VorlinBrowserPage = {
  $VorlinPage: {
    element: null,
    running: false,
    framesDrawn: 0,
    frameMilliseconds: 0,  // time spent in the program's frames, summed
    pointerX: 0,
    pointerY: 0,

    canvas: function() {
      if (!VorlinPage.element) {
        VorlinPage.element = document.getElementById('vorlin-canvas');
        if (!VorlinPage.element) {
          VorlinPage.element = document.createElement('canvas');
          VorlinPage.element.id = 'vorlin-canvas';
          document.body.appendChild(VorlinPage.element);
        }
        VorlinPage.fit();
      }
      return VorlinPage.element;
    },

    // The drawing buffer follows the canvas's size on the page, in device pixels.
    fit: function() {
      var canvas = VorlinPage.element;
      var ratio = window.devicePixelRatio || 1;
      var width = Math.round(canvas.clientWidth * ratio);
      var height = Math.round(canvas.clientHeight * ratio);
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
    },

    say: function(text, state) {
      var message = document.getElementById('vorlin-message');
      if (!message) {
        message = document.createElement('p');
        message.id = 'vorlin-message';
        document.body.appendChild(message);
      }
      message.textContent = text;
      message.hidden = false;
      document.documentElement.setAttribute('data-vorlin', state);
    },

    stop: function() {
      VorlinPage.running = false;
      window.removeEventListener('keydown', VorlinPage.onKey);
    },

    // What the program's exit(0) becomes here: the frames stop and the page says so. Any other
    // error is one, and goes on to the page.
    handle: function(error) {
      if (error instanceof ExitStatus) {
        VorlinPage.stop();
        VorlinPage.say('Vorlin has ended. Reload the page to start it again.', 'ended');
        return;
      }
      VorlinPage.stop();
      VorlinPage.say('Vorlin stopped on an error: ' + error, 'failed');
      throw error;
    },

    // GLUT's keyboard callback takes the keys that deliver a character: printable ones, and
    // Backspace, Tab, Enter, Escape and Delete. Arrows, function keys and modifiers alone do not.
    // With Ctrl, Alt or Meta held a key is the browser's (reload, close the tab, ...) and is
    // left to it.
    characterOf: function(event) {
      if (event.ctrlKey || event.altKey || event.metaKey) return -1;
      if (event.key.length === 1) return event.key.charCodeAt(0) & 0xff;
      var controls = {Backspace: 8, Tab: 9, Enter: 13, Escape: 27, Delete: 127};
      return controls.hasOwnProperty(event.key) ? controls[event.key] : -1;
    },

    onKey: null,
    onPointer: function(event) {
      var box = VorlinPage.element.getBoundingClientRect();
      var ratio = window.devicePixelRatio || 1;
      VorlinPage.pointerX = Math.round((event.clientX - box.left) * ratio);
      VorlinPage.pointerY = Math.round((event.clientY - box.top) * ratio);
    },
  },

  vorlin_page_set_title__deps: ['$VorlinPage'],
  vorlin_page_set_title: function(title) {
    document.title = UTF8ToString(title);
  },

  vorlin_page_canvas_width__deps: ['$VorlinPage'],
  vorlin_page_canvas_width: function() {
    return VorlinPage.canvas().width;
  },

  vorlin_page_canvas_height__deps: ['$VorlinPage'],
  vorlin_page_canvas_height: function() {
    return VorlinPage.canvas().height;
  },

  vorlin_page_say_no_webgl__deps: ['$VorlinPage'],
  vorlin_page_say_no_webgl: function() {
    VorlinPage.say('Vorlin needs WebGL 2, which this browser does not offer or has turned off. ' +
                   'Try a current Firefox, Chrome or Safari with hardware acceleration or WebGL ' +
                   'enabled.', 'no-webgl');
  },

  // Calls `frame` once for every animation frame of the browser, and `key` with (character,
  // x, y) for every key that types one, until the program ends.
  vorlin_page_start_frames__deps: ['$VorlinPage'],
  vorlin_page_start_frames: function(frame, key) {
    VorlinPage.running = true;
    document.documentElement.setAttribute('data-vorlin', 'running');
    window.addEventListener('pointermove', VorlinPage.onPointer);
    VorlinPage.onKey = function(event) {
      var character = VorlinPage.characterOf(event);
      if (character < 0 || !VorlinPage.running) return;
      event.preventDefault();
      try {
        {{{ makeDynCall('viii', 'key') }}}(character, VorlinPage.pointerX, VorlinPage.pointerY);
      } catch (error) {
        VorlinPage.handle(error);
      }
    };
    window.addEventListener('keydown', VorlinPage.onKey);
    function tick() {
      if (!VorlinPage.running) return;
      VorlinPage.fit();
      var start = performance.now();
      try {
        {{{ makeDynCall('v', 'frame') }}}();
      } catch (error) {
        VorlinPage.handle(error);
        return;
      }
      VorlinPage.frameMilliseconds += performance.now() - start;
      VorlinPage.framesDrawn += 1;
      requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
  },

  vorlin_page_keep_running__deps: ['$runtimeKeepalivePush'],
  vorlin_page_keep_running: function() {
    {{{ runtimeKeepalivePush() }}}
    throw 'unwind';
  },

  // A millisecond counter whose origin is the wall clock at page load, so every load seeds a
  // new path, and which then runs on the monotonic clock, so it never steps back with the wall
  // clock. Taken modulo 2^32 like any 32-bit counter.
  vorlin_page_milliseconds: function() {
    return Math.floor(performance.timeOrigin + performance.now()) % 4294967296;
  },
};

mergeInto(LibraryManager.library, VorlinBrowserPage);
