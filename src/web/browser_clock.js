// The page's millisecond counter. Its origin is the wall clock at page load, so every load
// seeds a new path; from there it runs on the monotonic clock, so it never steps back with the
// wall clock. It stands still while the page is hidden (a background tab, a minimised window):
// the browser runs no frames then, and a clock that ran on would find the whole ribbon expired
// on the way back. So the page comes back where it was, like a paused video. It stands still
// while the reader has paused the picture, too, and the page can move it on while it stands
// (the still picture for reduced motion). Taken modulo 2^32 like any 32-bit counter.

var VorlinBrowserClock = {
  $VorlinClock: {
    watching: false,
    still: {},        // why the clock stands still: {hidden: true, paused: true}
    stillSince: -1,   // performance.now() when it last began to stand still, -1 while it runs
    stillTotal: 0,    // milliseconds it stood still before that, less any it was moved on

    watch: function() {
      if (VorlinClock.watching) return;
      VorlinClock.watching = true;
      VorlinClock.standStill('hidden', document.hidden);
      document.addEventListener('visibilitychange', function() {
        VorlinClock.standStill('hidden', document.hidden);
      });
    },

    // The clock stands still while any REASON holds (the page hidden, the picture paused).
    standStill: function(reason, holds) {
      VorlinClock.watch();
      var wasStill = VorlinClock.stillSince >= 0;
      VorlinClock.still[reason] = holds;
      var isStill = false;
      for (var name in VorlinClock.still) isStill = isStill || VorlinClock.still[name];
      var now = performance.now();
      if (isStill && !wasStill) {
        VorlinClock.stillSince = now;
      } else if (!isStill && wasStill) {
        VorlinClock.stillTotal += now - VorlinClock.stillSince;
        VorlinClock.stillSince = -1;
      }
    },

    // Moves the clock on by MILLISECONDS at once; it never steps back.
    skip: function(milliseconds) {
      VorlinClock.stillTotal -= milliseconds;
    },
  },

  vorlin_page_milliseconds__deps: ['$VorlinClock'],
  vorlin_page_milliseconds: function() {
    VorlinClock.watch();
    var now = VorlinClock.stillSince >= 0 ? VorlinClock.stillSince : performance.now();
    return Math.floor(performance.timeOrigin + (now - VorlinClock.stillTotal)) % 4294967296;
  },
};

mergeInto(LibraryManager.library, VorlinBrowserClock);
