// The page side of the browser's toolkit: the canvas that fills the page at its size in device
// pixels, the frames from requestAnimationFrame, the keys and texts that type a character, and
// what the page says when the program has ended, cannot draw or has lost its graphics.

var VorlinBrowserToolkit = {
  $VorlinPage: {
    element: null,
    running: false,
    framesDrawn: 0,
    frameMilliseconds: 0,  // time spent in the program's frames, summed
    lastKey: -1,           // the character last handed to the keyboard callback
    pointerX: 0,
    pointerY: 0,
    deliver: null,         // hands a character to the program's keyboard callback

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

    // The canvas follows its size on the page, in device pixels. The browser may make the
    // drawing buffer smaller; the program is told the drawing buffer's size.
    fit: function() {
      var canvas = VorlinPage.element;
      var ratio = window.devicePixelRatio || 1;
      var width = Math.round(canvas.clientWidth * ratio);
      var height = Math.round(canvas.clientHeight * ratio);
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
    // data-vorlin attribute of the page; a page that has stopped says so in its title too.
    say: function(text, state, details) {
      var message = document.getElementById('vorlin-message');
      if (!message) {
        message = document.createElement('div');
        message.id = 'vorlin-message';
        document.body.appendChild(message);
      }
      message.textContent = '';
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
      message.hidden = false;
      document.documentElement.setAttribute('data-vorlin', state);
      if (state === 'ended') document.title = 'Vorlin (ended)';
      else if (state !== 'running' && state !== 'graphics-lost') document.title = 'Vorlin (stopped)';
    },

    unsay: function(state) {
      var message = document.getElementById('vorlin-message');
      if (message) message.hidden = true;
      document.documentElement.setAttribute('data-vorlin', state);
    },

    stop: function() {
      VorlinPage.running = false;
      VorlinPage.keys().disabled = true;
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
                     'the page.', 'graphics-lost');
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

  vorlin_page_say_no_webgl__deps: ['$VorlinPage'],
  vorlin_page_say_no_webgl: function() {
    VorlinPage.say('Vorlin needs WebGL 2 to draw, which this browser does not offer or has ' +
                   'turned off. Try a current Firefox, Chrome, Edge or Safari, with hardware ' +
                   'acceleration or WebGL turned on in its settings.', 'no-webgl');
  },

  // Calls `frame` once for every animation frame of the browser, and `key` with (character,
  // x, y) for every key or committed text that types one, until the program ends.
  vorlin_page_start_frames__deps: ['$VorlinPage'],
  vorlin_page_start_frames: function(frame, key) {
    VorlinPage.running = true;
    document.documentElement.setAttribute('data-vorlin', 'running');
    VorlinPage.deliver = function(character) {
      if (!VorlinPage.running) return;
      VorlinPage.lastKey = character;
      try {
        {{{ makeDynCall('viii', 'key') }}}(character, VorlinPage.pointerX, VorlinPage.pointerY);
      } catch (error) {
        VorlinPage.handle(error);
      }
    };
    window.addEventListener('pointermove', VorlinPage.onPointer);
    window.addEventListener('keydown', function(event) {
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
    // A click on the page takes the focus from the field; it goes back, so the next text
    // arrives there again.
    var refocus = function() { if (VorlinPage.running) field.focus({preventScroll: true}); };
    window.addEventListener('pointerup', refocus);
    window.addEventListener('focus', refocus);
    refocus();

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
};

mergeInto(LibraryManager.library, VorlinBrowserToolkit);
