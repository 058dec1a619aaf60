// The page's keys and the pointer's place, for the keyboard callback: the keys and texts that
// type a character end the program, Enter and Space press the control that has the focus or
// that the arrow keys, which type nothing, have chosen. The page's field for keys keeps the
// focus, so that an input method's text arrives.

var VorlinPageKeys = {
  $VorlinKeys__deps: ['$VorlinPage', '$VorlinAmbient'],
  $VorlinKeys: {
    pointerX: 0,
    pointerY: 0,

    // The page's text field for keys, out of sight: it holds the focus so that an input method
    // (Chinese, Japanese, Korean and other scripts) composes there and commits its text, which
    // a page without a text field never receives. Tab does not stop at it: the focus that
    // arrives from a host page goes to a control, which shows.
    field: function() {
      var field = document.getElementById('vorlin-keys');
      if (!field) {
        field = document.createElement('textarea');
        field.id = 'vorlin-keys';
        field.tabIndex = -1;
        field.setAttribute('aria-label', 'Vorlin: type any character to end it');
        field.setAttribute('autocomplete', 'off');
        field.setAttribute('autocapitalize', 'off');
        field.setAttribute('spellcheck', 'false');
        var look = {position: 'fixed', left: '0', top: '0', width: '1px', height: '1px', padding: '0',
                    border: '0', opacity: '0', resize: 'none', pointerEvents: 'none'};
        for (var name in look) field.style[name] = look[name];
        document.body.appendChild(field);
      }
      return field;
    },

    // The focus back in the field, for an input method's text.
    refocus: function() {
      if (VorlinPage.running) VorlinKeys.field().focus({preventScroll: true});
    },

    // The key rule. A key that types a character ends the program: a character of any script,
    // an emoji, one typed with AltGr (which Chrome on Windows reports as Ctrl+Alt) or with
    // Option on a Mac, and Backspace, Tab, Enter, Escape and Delete, which GLUT hands on as
    // characters too. Arrows, function keys and modifiers alone type none. Keys held with Ctrl
    // or Meta, and Alt on the key's own letter or digit, are the browser's shortcuts (reload,
    // close the tab, switch tabs, the menus) and are left to it. While an input method composes,
    // its keys type nothing yet: its text arrives when it is committed (see start).
    // Returns the character for the callback, or -1.
    typedCharacter: function(event) {
      if (event.isComposing || event.keyCode === 229) return -1;
      var text = VorlinKeys.isText(event.key) ? event.key : null;
      if (event.metaKey) return -1;
      if (event.ctrlKey && !event.altKey) return -1;
      if (event.altKey && (text === null || VorlinKeys.isKeysOwn(text, event.code))) return -1;
      if (text !== null) return VorlinKeys.characterOf(text);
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
        VorlinKeys.pointerX = Math.round((event.clientX - box.left) * canvas.width / box.width);
        VorlinKeys.pointerY = Math.round((event.clientY - box.top) * canvas.height / box.height);
      }
    },

    onKey: function(event) {
      if (!VorlinPage.running) return;
      // In full screen Escape leaves it, as browsers have it, and does not end the page.
      if (event.key === 'Escape' && VorlinAmbient.fullScreenElement()) {
        event.preventDefault();
        VorlinAmbient.toggleFullScreen();
        return;
      }
      // Enter and Space press the control that has the focus, as on any page, or the one the
      // arrows chose.
      var plain = !event.ctrlKey && !event.altKey && !event.metaKey;
      if ((event.key === 'Enter' || event.key === ' ') && plain) {
        if (VorlinAmbient.focusedControl()) return;
        var chosen = VorlinAmbient.chosenControl();
        if (chosen) {
          event.preventDefault();
          if (!event.repeat) chosen.click();
          return;
        }
      }
      // The arrows, which type nothing, are how a keyboard or a television's remote reaches the
      // controls.
      var step = {ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1}[event.key];
      if (step && plain && !event.shiftKey) {
        if (VorlinAmbient.moveFocus(step)) event.preventDefault();
        return;
      }
      var character = VorlinKeys.typedCharacter(event);
      if (character < 0) return;
      event.preventDefault();
      VorlinPage.deliver(character);
    },

    start: function() {
      window.addEventListener('pointermove', VorlinKeys.onPointer);
      window.addEventListener('pointerdown', VorlinKeys.onPointer);
      window.addEventListener('keydown', VorlinKeys.onKey);
      // Text that arrives without a key that typed it: committed by an input method, or sent by
      // a phone's on-screen keyboard. Pasted or dropped text is not typed.
      var field = VorlinKeys.field();
      field.addEventListener('compositionend', function(event) {
        if (event.data) VorlinPage.deliver(VorlinKeys.characterOf(event.data));
      });
      field.addEventListener('input', function(event) {
        var typed = event.inputType === 'insertText' || event.inputType === 'insertCompositionText';
        if (typed && !event.isComposing && event.data) {
          VorlinPage.deliver(VorlinKeys.characterOf(event.data));
        }
        if (!event.isComposing) field.value = '';
      });
      // The field keeps the focus: a press on the page, or on a control, would take it (on a
      // touch screen the tap's emulated mouse press comes after everything else), so it does
      // not; a click gives it back in case something else took it. A tap does not, since a
      // phone would bring up its keyboard for it: a tap shows the controls.
      window.addEventListener('mousedown', function(event) {
        if (VorlinPage.running) event.preventDefault();
      });
      window.addEventListener('pointerup', function(event) {
        if (event.pointerType !== 'touch') VorlinKeys.refocus();
      });
      // The focus that comes to the page lands in the field, unless it came to a control (Tab
      // from a host page), which then shows with its focus ring. Firefox tells the window
      // before the control has it.
      window.addEventListener('focus', function() {
        setTimeout(function() {
          if (!VorlinAmbient.focusedControl()) VorlinKeys.refocus();
        }, 0);
      });
      // Inside another page (an iframe) the focus stays the host page's until the reader
      // clicks into this one.
      if (window.self === window.top) VorlinKeys.refocus();
    },

    // After the end nothing is left to type into.
    stop: function() {
      var field = document.getElementById('vorlin-keys');
      if (field) field.disabled = true;
    },
  },
};

mergeInto(LibraryManager.library, VorlinPageKeys);
