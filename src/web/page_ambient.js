// The ways of a page left on a screen for a long time: the controls (Pause/Play, full screen,
// End), which show when the pointer moves, the screen is tapped or a key reaches them, and fade
// with the pointer a few seconds after it rests; full screen; the pause; the screen kept on
// while the ribbon moves; and reduced motion.

var VorlinPageAmbient = {
  $VorlinAmbient__deps: ['$VorlinPage', '$VorlinClock', '$VorlinKeys'],
  $VorlinAmbient: {
    paused: false,         // the picture stands still: the page's clock with it
    lastPointer: '',       // where the pointer was last seen, to tell a movement from a repeat
    idleTimer: 0,
    pressedFaded: false,   // the pointer's press began while the controls were faded out
    wakeLock: null,        // the screen wake lock, while one is held or was last held
    wakeLockAsked: false,

    controls: function() {
      return document.getElementById('vorlin-controls');
    },

    // The controls can be seen: shown, and not faded (they stay while the picture is paused).
    controlsSeen: function() {
      var controls = VorlinAmbient.controls();
      var root = document.documentElement;
      return !!controls && !controls.hidden && (!root.hasAttribute('data-idle') || VorlinAmbient.paused);
    },

    // The shown control that has the focus, if any.
    focusedControl: function() {
      var controls = VorlinAmbient.controls();
      var active = document.activeElement;
      return controls && !controls.hidden && active && active !== controls && controls.contains(active) ? active : null;
    },

    // The pointer moved, the screen was touched or a key reached the controls: they and the
    // pointer show, and go again after three seconds of rest, taking the focus or the choice
    // of a control with them, so that no key presses a control that cannot be seen.
    stirred: function() {
      if (!VorlinPage.running) return;
      var root = document.documentElement;
      root.removeAttribute('data-idle');
      clearTimeout(VorlinAmbient.idleTimer);
      VorlinAmbient.idleTimer = setTimeout(function() {
        if (!VorlinPage.running) return;
        root.setAttribute('data-idle', '');
        if (VorlinAmbient.paused) return;
        VorlinAmbient.choose(null);
        if (VorlinAmbient.focusedControl()) VorlinKeys.refocus();
      }, 3000);
    },

    onPointerMove: function(event) {
      var at = event.clientX + ',' + event.clientY;
      if (at === VorlinAmbient.lastPointer) return;  // browsers repeat a resting pointer's place
      VorlinAmbient.lastPointer = at;
      VorlinAmbient.stirred();
    },

    // The control the arrows have chosen, while the controls can be seen. The focus stays in
    // the page's field for keys, so that typed text still arrives there; the chosen control
    // shows a ring as a focused one does, and Enter or Space presses it.
    chosenControl: function() {
      var chosen = document.querySelector('#vorlin-controls [data-chosen]');
      return chosen && VorlinAmbient.controlsSeen() ? chosen : null;
    },

    choose: function(control) {
      var before = document.querySelector('#vorlin-controls [data-chosen]');
      if (before) before.removeAttribute('data-chosen');
      if (control) control.setAttribute('data-chosen', '');
      var field = document.getElementById('vorlin-keys');
      if (field) {
        if (control) field.setAttribute('aria-activedescendant', control.id);
        else field.removeAttribute('aria-activedescendant');
      }
    },

    // Moves STEP controls on from the one focused or chosen, or to the first, and shows them:
    // the focus moves where a control has it (Tab from a host page), the choice otherwise.
    // False where there are none to show.
    moveFocus: function(step) {
      var controls = VorlinAmbient.controls();
      if (!controls || controls.hidden) return false;
      var shown = Array.prototype.filter.call(controls.querySelectorAll('button'), function(button) {
        return !button.hidden;
      });
      if (!shown.length) return false;
      var focused = VorlinAmbient.focusedControl();
      var at = shown.indexOf(focused || VorlinAmbient.chosenControl());
      var next = shown[at < 0 ? 0 : (at + step + shown.length) % shown.length];
      VorlinAmbient.stirred();
      if (focused) next.focus({preventScroll: true});
      else VorlinAmbient.choose(next);
      return true;
    },

    fullScreenElement: function() {
      return document.fullscreenElement || document.webkitFullscreenElement || null;
    },

    // In or out of full screen. A browser may refuse (no click to ask for it, an iframe that
    // does not allow it): then nothing changes.
    toggleFullScreen: function() {
      var root = document.documentElement;
      var asked;
      if (VorlinAmbient.fullScreenElement()) {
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
      VorlinAmbient.paused = paused;
      VorlinClock.standStill('paused', paused);
      var root = document.documentElement;
      if (paused) root.setAttribute('data-paused', ''); else root.removeAttribute('data-paused');
      var button = document.getElementById('vorlin-motion');
      if (button) button.textContent = paused ? 'Play' : 'Pause';
      VorlinPage.motionChanged();
    },

    // The screen stays on exactly while the ribbon moves on a page that is shown. The lock goes
    // when the page ends, is paused, hidden or loses its graphics, and is asked for again when
    // the ribbon moves again, and whenever the browser lets it go meanwhile. A browser without
    // the API, or one that refuses the lock (an iframe that does not allow it), leaves the
    // screen to its settings.
    keepScreenOn: function() {
      var wanted = VorlinPage.moving();
      var lock = VorlinAmbient.wakeLock;
      if (!wanted) {
        if (lock && !lock.released) lock.release().catch(function() {});
        return;
      }
      if ((lock && !lock.released) || VorlinAmbient.wakeLockAsked) return;
      if (!navigator.wakeLock || typeof navigator.wakeLock.request !== 'function') return;
      VorlinAmbient.wakeLockAsked = true;
      navigator.wakeLock.request('screen').then(function(granted) {
        VorlinAmbient.wakeLockAsked = false;
        VorlinAmbient.wakeLock = granted;
        granted.addEventListener('release', function() {
          if (granted === VorlinAmbient.wakeLock) VorlinAmbient.keepScreenOn();
        });
        VorlinAmbient.keepScreenOn();  // which lets it go again if the page stopped meanwhile
      }, function() {
        VorlinAmbient.wakeLockAsked = false;
      });
    },

    // A control acts only while it can be seen: a press that began on faded controls only
    // shows them. A key's press (Enter, Space) comes to a control that has the focus, which
    // shows. Returns the handler for a control's click.
    whenSeen: function(action) {
      return function(event) {
        if (event.detail > 0 && VorlinAmbient.pressedFaded) return;
        action();
      };
    },

    // The controls in the page's corner, the pointer's watch and reduced motion, once the
    // program runs. Returns whether the picture stands still from the start (reduced motion).
    start: function() {
      var root = document.documentElement;
      // Seen before the press shows them (listened to on the way down, before anything else).
      window.addEventListener('pointerdown', function() {
        VorlinAmbient.pressedFaded = !VorlinAmbient.controlsSeen();
        VorlinAmbient.stirred();
      }, true);
      window.addEventListener('pointermove', VorlinAmbient.onPointerMove);
      window.addEventListener('dblclick', function(event) {
        if (VorlinPage.running && !(event.target.closest && event.target.closest('button'))) {
          VorlinAmbient.toggleFullScreen();
        }
      });
      var controls = VorlinAmbient.controls();
      if (controls) {
        var full = document.getElementById('vorlin-full-screen');
        full.hidden = !(document.fullscreenEnabled || document.webkitFullscreenEnabled);
        var label = function() {
          full.textContent = VorlinAmbient.fullScreenElement() ? 'Leave full screen' : 'Full screen';
        };
        document.addEventListener('fullscreenchange', label);
        document.addEventListener('webkitfullscreenchange', label);
        full.addEventListener('click', VorlinAmbient.whenSeen(VorlinAmbient.toggleFullScreen));
        document.getElementById('vorlin-motion').addEventListener('click', VorlinAmbient.whenSeen(function() {
          VorlinAmbient.setPaused(!VorlinAmbient.paused);
        }));
        // As the key Escape would outside full screen: End is the way to end it on a touch
        // screen.
        document.getElementById('vorlin-end').addEventListener('click', VorlinAmbient.whenSeen(function() {
          VorlinPage.deliver(27);
        }));
        // A control that gets the focus (Tab from a host page, the arrows) shows, with its ring.
        controls.addEventListener('focusin', VorlinAmbient.stirred);
        controls.hidden = false;
      }
      // The pointer rests from the start, so the controls show only once it moves.
      root.setAttribute('data-idle', '');

      // Who asked for reduced motion gets the ribbon still, and the controls with Play; the
      // same when they ask for it while it moves.
      var reduced = window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)');
      if (reduced && reduced.addEventListener) {
        reduced.addEventListener('change', function(event) {
          if (event.matches && VorlinPage.running && !VorlinAmbient.paused) VorlinAmbient.setPaused(true);
        });
      }
      var stillFirst = !!(reduced && reduced.matches);
      if (stillFirst) VorlinAmbient.setPaused(true);
      return stillFirst;
    },

    // Once the program has stopped: no controls, no wake lock.
    stop: function() {
      var controls = VorlinAmbient.controls();
      if (controls) controls.hidden = true;
      clearTimeout(VorlinAmbient.idleTimer);
      document.documentElement.removeAttribute('data-idle');
      VorlinAmbient.keepScreenOn();
    },
  },
};

mergeInto(LibraryManager.library, VorlinPageAmbient);
