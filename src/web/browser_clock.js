// The page's millisecond counter. Its origin is the wall clock at page load, so every load
// seeds a new path; from there it runs on the monotonic clock, so it never steps back with the
// wall clock. It stands still while the page is hidden (a background tab, a minimised window):
// the browser runs no frames then, and a clock that ran on would find the whole ribbon expired
// on the way back. So the page comes back where it was, like a paused video. Taken modulo 2^32
// like any 32-bit counter.

var VorlinBrowserClock = {
  $VorlinClock: {
    watching: false,
    hiddenSince: -1,  // performance.now() when the page was hidden, -1 while it is shown
    hiddenTotal: 0,   // milliseconds the page has been hidden before that

    watch: function() {
      VorlinClock.watching = true;
      if (document.hidden) VorlinClock.hiddenSince = performance.now();
      document.addEventListener('visibilitychange', function() {
        var now = performance.now();
        if (document.hidden) {
          if (VorlinClock.hiddenSince < 0) VorlinClock.hiddenSince = now;
        } else if (VorlinClock.hiddenSince >= 0) {
          VorlinClock.hiddenTotal += now - VorlinClock.hiddenSince;
          VorlinClock.hiddenSince = -1;
        }
      });
    },
  },

  vorlin_page_milliseconds__deps: ['$VorlinClock'],
  vorlin_page_milliseconds: function() {
    if (!VorlinClock.watching) VorlinClock.watch();
    var now = VorlinClock.hiddenSince >= 0 ? VorlinClock.hiddenSince : performance.now();
    return Math.floor(performance.timeOrigin + (now - VorlinClock.hiddenTotal)) % 4294967296;
  },
};

mergeInto(LibraryManager.library, VorlinBrowserClock);
