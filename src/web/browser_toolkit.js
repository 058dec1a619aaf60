// The page side of the browser's toolkit: the canvas that fills the page at its size in device
// pixels, the frames from requestAnimationFrame, the keys and texts that type a character, the
// controls (pause, full screen, end) and the ways of a page left on a screen for a long time
// (the pointer hidden while it rests, the screen kept on, reduced motion), and what the page
// says when the program has ended, cannot draw or has lost its graphics.

var VorlinBrowserToolkit = {
  $VorlinPage__deps: ['$VorlinClock', '$VorlinGL', '$VorlinDrawingBuffer'],
  $VorlinPage: {
    element: null,
    devicePixels: null,    // [width, height] of the canvas's box in device pixels, as laid out
    running: false,
    paused: false,         // the picture stands still: the page's clock with it
    pointerX: 0,
    pointerY: 0,
    lastPointer: '',       // where the pointer was last seen, to tell a movement from a repeat
    idleTimer: 0,
    wakeLock: null,        // the screen wake lock, while one is held or was last held
    wakeLockAsked: false,
    deliver: null,         // hands a character to the program's keyboard callback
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
    // replaces is watched no more, so that nothing keeps it.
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

    // The page's text field for keys, out of sight: it holds the focus so that an input method
    // (Chinese, Japanese, Korean and other scripts) composes there and commits its text, which
    // a page without a text field never receives.
    keys: function() {
      var field = document.getElementById('vorlin-keys');
      if (!field) {
        field = document.createElement('textarea');
        field.id = 'vorlin-keys';
        field.setAttribute('aria-label', 'Vorlin: type any character to end it');
        field.setAttribute('autocomplete', 'off');
        field.setAttribute('autocapitalize', 'off');
        field.setAttribute('spellcheck', 'false');
        field.style.cssText = 'position: fixed; left: 0; top: 0; width: 1px; height: 1px; ' +
                              'padding: 0; border: 0; opacity: 0; resize: none; pointer-events: none';
        document.body.appendChild(field);
      }
      return field;
    },

    // Says TEXT in the page's message box, kept inside the page however small it is, with the
    // browser's own words, if any, folded away under it for a bug report. STATE goes to the
    // data-vorlin attribute of the page; a page that has stopped says so in its title too. The
    // box is the page's status region, so screen readers read out what it says.
    say: function(text, state, details) {
      var message = document.getElementById('vorlin-message');
      if (!message) {
        message = document.createElement('div');
        message.id = 'vorlin-message';
        message.setAttribute('role', 'status');
        document.body.appendChild(message);
      }
      var root = document.documentElement;
      // Said again (a click that finds no graphics again), it stands, and is not read out again.
      if (root.getAttribute('data-vorlin') === state && message.getAttribute('data-said') === text) return;
      message.textContent = '';
      message.setAttribute('data-said', text);
      var line = document.createElement('p');
      line.textContent = text;
      message.appendChild(line);
      if (details) {
        var more = document.createElement('details');
        var summary = document.createElement('summary');
        summary.textContent = 'What the browser said';
        var said = document.createElement('pre');
        said.textContent = details;
        more.appendChild(summary);
        more.appendChild(said);
        message.appendChild(more);
      }
      root.setAttribute('data-vorlin', state);
      if (state === 'ended') document.title = 'Vorlin (ended)';
      else if (state !== 'running' && state !== 'graphics-lost') document.title = 'Vorlin (stopped)';
    },

    unsay: function(state) {
      var message = document.getElementById('vorlin-message');
      if (message) {
        message.textContent = '';
        message.removeAttribute('data-said');
      }
      document.documentElement.setAttribute('data-vorlin', state);
    },

    // Once the program has stopped nothing on the page is left to use: no field, no controls.
    stop: function() {
      VorlinPage.running = false;
      VorlinPage.keys().disabled = true;
      var controls = document.getElementById('vorlin-controls');
      if (controls) controls.hidden = true;
      clearTimeout(VorlinPage.idleTimer);
      document.documentElement.removeAttribute('data-idle');
      VorlinPage.keepScreenOn();
    },

    // What the program's exit(0) becomes here: the frames stop and the page says so. Any other
    // error stops it too, said in plain words, and goes on to the browser's console.
    handle: function(error) {
      VorlinPage.stop();
      if (error instanceof ExitStatus) {
        VorlinPage.say('Vorlin has ended. Reload the page to start it again.', 'ended');
        return;
      }
      VorlinPage.say('Vorlin stopped because of an error in the page. Reload the page to start ' +
                     'it again; if that keeps happening, try another browser.', 'failed',
                     String(error && error.stack || error));
      throw error;
    },

    graphicsLost: function() {
      if (!VorlinPage.running) return;
      VorlinPage.say('The browser has taken the graphics away from this page, as it does when ' +
                     'many pages draw at once or the graphics driver restarts. Vorlin goes on ' +
                     'and draws again as soon as the browser gives them back, or when you click ' +
                     'or tap the page.', 'graphics-lost');
    },

    // The browser will not make the page a new context either: after its graphics have failed
    // twice Chromium blocks them for the site until the reader reloads the page with the
    // browser's own reload (a reload from the page does not lift it), and after a few more
    // failures until the browser starts again.
    graphicsRefused: function(details) {
      if (!VorlinPage.running) return;
      VorlinPage.say('The browser no longer lets this page draw, since its graphics have ' +
                     'failed. Reload the page with the browser\'s own reload button or key (F5 ' +
                     'or Ctrl+R, \u2318R on a Mac) to draw again; a reload from within the page ' +
                     'is not enough. If it still does not draw, restart the browser.',
                     'graphics-lost', details);
    },

    graphicsRestored: function() {
      if (VorlinPage.running) VorlinPage.unsay('running');
    },

    // The key rule. A key that types a character ends the program: a character of any script,
    // an emoji, one typed with AltGr (which Chrome on Windows reports as Ctrl+Alt) or with
    // Option on a Mac, and Backspace, Tab, Enter, Escape and Delete, which GLUT hands on as
    // characters too. Arrows, function keys and modifiers alone type none. Keys held with Ctrl
    // or Meta, and Alt on the key's own letter or digit, are the browser's shortcuts (reload,
    // close the tab, switch tabs, the menus) and are left to it. While an input method composes,
    // its keys type nothing yet: its text arrives when it is committed (see start_frames).
    // Returns the character for the callback, or -1.
    typedCharacter: function(event) {
      if (event.isComposing || event.keyCode === 229) return -1;
      var text = VorlinPage.isText(event.key) ? event.key : null;
      if (event.metaKey) return -1;
      if (event.ctrlKey && !event.altKey) return -1;
      if (event.altKey && (text === null || VorlinPage.isKeysOwn(text, event.code))) return -1;
      if (text !== null) return VorlinPage.characterOf(text);
      var controls = {Backspace: 8, Tab: 9, Enter: 13, Escape: 27, Delete: 127};
      return controls.hasOwnProperty(event.key) ? controls[event.key] : -1;
    },

    // A key value that is text, not the name of a key: names are a capital and more letters or
    // digits ("Enter", "ArrowLeft", "F2", "Dead", "Process", "Unidentified").
    isText: function(key) {
      return typeof key === 'string' && key.length > 0 && !/^[A-Z][A-Za-z0-9]+$/.test(key);
    },

    // The key's own letter or digit, as it types without modifiers on a Latin layout.
    isKeysOwn: function(text, code) {
      var own = /^(?:Key|Digit|Numpad)(.)$/.exec(code || '');
      return own !== null && text.toLowerCase() === own[1].toLowerCase();
    },

    // The character the keyboard callback's unsigned char is given for a typed TEXT: the
    // character itself where it is one Latin-1 character, else '?' standing in for it (other
    // scripts, the euro sign, emoji, a text of several characters).
    characterOf: function(text) {
      var characters = Array.from(text.normalize('NFC'));
      var code = characters.length === 1 ? characters[0].codePointAt(0) : -1;
      return code >= 0 && code <= 255 ? code : 63;
    },

    // The pointer in the window's pixels, which are the drawing buffer's.
    onPointer: function(event) {
      var canvas = VorlinPage.element;
      var box = canvas.getBoundingClientRect();
      if (box.width > 0 && box.height > 0) {
        VorlinPage.pointerX = Math.round((event.clientX - box.left) * canvas.width / box.width);
        VorlinPage.pointerY = Math.round((event.clientY - box.top) * canvas.height / box.height);
      }
      var at = event.clientX + ',' + event.clientY;
      if (at === VorlinPage.lastPointer) return;  // browsers repeat a resting pointer's place
      VorlinPage.lastPointer = at;
      VorlinPage.stirred();
    },

    // The pointer moved or the screen was touched: the controls and the pointer show, and go
    // again after three seconds of rest.
    stirred: function() {
      if (!VorlinPage.running) return;
      var root = document.documentElement;
      root.removeAttribute('data-idle');
      clearTimeout(VorlinPage.idleTimer);
      VorlinPage.idleTimer = setTimeout(function() {
        if (VorlinPage.running) root.setAttribute('data-idle', '');
      }, 3000);
    },

    fullScreenElement: function() {
      return document.fullscreenElement || document.webkitFullscreenElement || null;
    },

    // In or out of full screen. A browser may refuse (no click to ask for it, an iframe that
    // does not allow it): then nothing changes.
    toggleFullScreen: function() {
      var root = document.documentElement;
      var asked;
      if (VorlinPage.fullScreenElement()) {
        asked = (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      } else if (root.requestFullscreen) {
        asked = root.requestFullscreen({navigationUI: 'hide'});
      } else if (root.webkitRequestFullscreen) {
        asked = root.webkitRequestFullscreen();
      }
      if (asked && asked.catch) asked.catch(function() {});
    },

    // Pausing stops the page's clock, so the picture stands still and goes on from there.
    setPaused: function(paused) {
      VorlinPage.paused = paused;
      VorlinClock.standStill('paused', paused);
      var root = document.documentElement;
      if (paused) root.setAttribute('data-paused', ''); else root.removeAttribute('data-paused');
      var button = document.getElementById('vorlin-motion');
      if (button) button.textContent = paused ? 'Play' : 'Pause';
      VorlinPage.keepScreenOn();
    },

    // The screen stays on while the ribbon moves on a page that is shown; the lock goes when the
    // page ends, is paused or hidden (the browser lets it go then by itself) and is asked for
    // again when the page is shown. A browser without the API, or one that refuses the lock,
    // leaves the screen to its settings.
    keepScreenOn: function() {
      var wanted = VorlinPage.running && !VorlinPage.paused && !document.hidden;
      var lock = VorlinPage.wakeLock;
      if (!wanted) {
        if (lock && !lock.released) lock.release().catch(function() {});
        return;
      }
      if ((lock && !lock.released) || VorlinPage.wakeLockAsked) return;
      if (!navigator.wakeLock || typeof navigator.wakeLock.request !== 'function') return;
      VorlinPage.wakeLockAsked = true;
      navigator.wakeLock.request('screen').then(function(granted) {
        VorlinPage.wakeLockAsked = false;
        VorlinPage.wakeLock = granted;
        VorlinPage.keepScreenOn();  // which lets it go again if the page stopped meanwhile
      }, function() {
        VorlinPage.wakeLockAsked = false;
      });
    },

    // The controls in the page's corner; without them (a page of other markup) nothing shows.
    showControls: function() {
      var controls = document.getElementById('vorlin-controls');
      if (!controls) return;
      var full = document.getElementById('vorlin-full-screen');
      var canFullScreen = document.fullscreenEnabled || document.webkitFullscreenEnabled;
      full.hidden = !canFullScreen;
      var label = function() {
        full.textContent = VorlinPage.fullScreenElement() ? 'Leave full screen' : 'Full screen';
      };
      document.addEventListener('fullscreenchange', label);
      document.addEventListener('webkitfullscreenchange', label);
      full.addEventListener('click', VorlinPage.toggleFullScreen);
      document.getElementById('vorlin-motion').addEventListener('click', function() {
        VorlinPage.setPaused(!VorlinPage.paused);
      });
      // As the key Escape would outside full screen: End is the way to end it on a touch screen.
      document.getElementById('vorlin-end').addEventListener('click', function() {
        VorlinPage.deliver(27);
      });
      controls.hidden = false;
    },
  },

  vorlin_page_set_title__deps: ['$VorlinPage'],
  vorlin_page_set_title: function(title) {
    document.title = UTF8ToString(title);
  },

  vorlin_page_say_no_webgl__deps: ['$VorlinPage', '$VorlinGL'],
  vorlin_page_say_no_webgl: function() {
    VorlinPage.say('Vorlin needs WebGL 2 to draw, which this browser does not offer or has ' +
                   'turned off. If Vorlin drew here before, the browser may have turned it off ' +
                   'after its graphics failed: then reload the page with the browser\'s own ' +
                   'reload button or key (F5), or restart the browser. Otherwise try a current ' +
                   'Firefox, Chrome, Edge or Safari, with hardware acceleration or WebGL turned ' +
                   'on in its settings.', 'no-webgl', VorlinGL.refusal);
  },

  // Calls `frame` once for every animation frame of the browser, and `key` with (character,
  // x, y) for every key or committed text that types one, until the program ends.
  vorlin_page_start_frames__deps: ['$VorlinPage', '$VorlinClock', '$VorlinGL'],
  vorlin_page_start_frames: function(frame, key) {
    VorlinPage.running = true;
    var root = document.documentElement;
    root.setAttribute('data-vorlin', 'running');
    VorlinPage.deliver = function(character) {
      if (!VorlinPage.running) return;
      try {
        {{{ makeDynCall('viii', 'key') }}}(character, VorlinPage.pointerX, VorlinPage.pointerY);
      } catch (error) {
        VorlinPage.handle(error);
      }
    };
    window.addEventListener('pointermove', VorlinPage.onPointer);
    window.addEventListener('pointerdown', function(event) {
      VorlinPage.onPointer(event);
      VorlinPage.stirred();
    });
    window.addEventListener('keydown', function(event) {
      // In full screen Escape leaves it, as browsers have it, and does not end the page.
      if (event.key === 'Escape' && VorlinPage.fullScreenElement()) {
        event.preventDefault();
        VorlinPage.toggleFullScreen();
        return;
      }
      var character = VorlinPage.typedCharacter(event);
      if (character < 0 || !VorlinPage.running) return;
      event.preventDefault();
      VorlinPage.deliver(character);
    });
    // Text that arrives without a key that typed it: committed by an input method, or sent by
    // a phone's on-screen keyboard. Pasted or dropped text is not typed.
    var field = VorlinPage.keys();
    field.addEventListener('compositionend', function(event) {
      if (event.data) VorlinPage.deliver(VorlinPage.characterOf(event.data));
    });
    field.addEventListener('input', function(event) {
      var typed = event.inputType === 'insertText' || event.inputType === 'insertCompositionText';
      if (typed && !event.isComposing && event.data) {
        VorlinPage.deliver(VorlinPage.characterOf(event.data));
      }
      if (!event.isComposing) field.value = '';
    });
    // The field keeps the focus: a press on the page, or on a control, would take it (on a
    // touch screen the tap's emulated mouse press comes after everything else), so it does
    // not; a click gives it back in case something else took it. A tap does not,
    // since a phone would bring up its keyboard for it: a tap shows the controls.
    window.addEventListener('mousedown', function(event) {
      if (VorlinPage.running) event.preventDefault();
    });
    var refocus = function() { if (VorlinPage.running) field.focus({preventScroll: true}); };
    window.addEventListener('pointerup', function(event) {
      if (event.pointerType !== 'touch') refocus();
    });
    window.addEventListener('focus', refocus);
    // Inside another page (an iframe) the focus stays the host page's until the reader clicks
    // into this one.
    if (window.self === window.top) refocus();
    window.addEventListener('dblclick', function(event) {
      if (VorlinPage.running && !(event.target.closest && event.target.closest('button'))) {
        VorlinPage.toggleFullScreen();
      }
    });
    document.addEventListener('visibilitychange', VorlinPage.keepScreenOn);
    VorlinPage.showControls();
    // The pointer rests from the start, so the controls show only once it moves.
    root.setAttribute('data-idle', '');

    // Who asked for reduced motion gets the ribbon still, as it is after half a minute, and
    // the controls with Play; the same when they ask for it while it moves.
    var reduced = window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)');
    var stillFirst = !!(reduced && reduced.matches);
    if (reduced && reduced.addEventListener) {
      reduced.addEventListener('change', function(event) {
        if (event.matches && VorlinPage.running && !VorlinPage.paused) VorlinPage.setPaused(true);
      });
    }
    if (stillFirst) VorlinPage.setPaused(true);
    VorlinPage.keepScreenOn();

    function runFrame() {
      {{{ makeDynCall('v', 'frame') }}}();
    }
    function tick() {
      if (!VorlinPage.running) return;
      VorlinPage.fit();
      try {
        if (stillFirst) {
          // Half a minute of the program's own time in frames of 1/60 s, not drawn: the
          // ribbon at its full length of 30 s.
          stillFirst = false;
          VorlinGL.withoutDrawing(function() {
            for (var i = 0; i < 1800; ++i) {
              VorlinClock.skip(1000 / 60);
              runFrame();
            }
          });
        }
        runFrame();
      } catch (error) {
        VorlinPage.handle(error);
        return;
      }
      requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
  },

  vorlin_page_keep_running__deps: ['$runtimeKeepalivePush'],
  vorlin_page_keep_running: function() {
    {{{ runtimeKeepalivePush() }}}
    throw 'unwind';
  },
};

mergeInto(LibraryManager.library, VorlinBrowserToolkit);
