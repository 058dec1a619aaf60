// What the page says when the program cannot start: the browser has no WebAssembly, the
// program's files cannot be loaded (missing on the site, the served page opened from disk, a
// sandboxed frame, a policy that forbids fetching them) or will not run, or the site's security
// policy forbids WebAssembly. From start-up on the program's own page code (browser_toolkit.js)
// speaks. Runs in the page's head after page_message.js, before anything else. Also registers
// the served page's service worker, which lets it start offline after one visit.
'use strict';
document.documentElement.setAttribute('data-vorlin', 'loading');

// The one-file page opened from disk shows the icon it holds, wherever it is.
(function () {
  var icon = document.querySelector('link[rel="icon"][data-inside]');
  if (icon && location.protocol === 'file:') icon.href = icon.getAttribute('data-inside');
})();

var vorlinTryAgain = ' Reload the page to try again; if that does not help, try a current ' +
                     'Firefox, Chrome, Edge or Safari.';

// The served page's files are fetched from beside it, which a browser does not do for a page
// opened from disk; the one-file page holds them (Module.wasmBinary).
function vorlinOpenedFromDisk() {
  return location.protocol === 'file:' && !(window.Module && Module.wasmBinary);
}

// A frame sandboxed without allow-same-origin has an origin of its own, which may not fetch
// the program's files from the site.
function vorlinSandboxed() {
  return window.origin === 'null' && location.protocol !== 'file:';
}

// The advice that fits where loading the program failed, or null for none known.
function vorlinLoadingAdvice() {
  if (vorlinOpenedFromDisk()) {
    return 'Vorlin cannot start: this page was opened from disk, and the browser does not let ' +
           'it load its program from the files beside it. Open the one-file page (index.html ' +
           'of the build, not the one in served/) instead, or serve this folder from a web ' +
           'server, for example with "python3 -m http.server".';
  }
  if (vorlinSandboxed()) {
    return 'Vorlin cannot start in this frame: the page around it sandboxes it without ' +
           'allow-same-origin, so it may not load its program from its own site. The page ' +
           'around it has to allow that (sandbox="allow-scripts allow-same-origin"), or open ' +
           'Vorlin in a tab of its own.';
  }
  return null;
}

// Says TEXT with the browser's DETAILS, for a start that failed. The first word stands, since
// later errors follow from it; only the policy's, which comes late, replaces the general one it
// caused, and the advice that fits the case replaces the general advice.
function vorlinCouldNotStart(text, details, state) {
  var fitting = state !== 'blocked' && vorlinLoadingAdvice();
  if (fitting) {
    text = fitting;
    state = 'cannot-load';
  }
  var now = document.documentElement.getAttribute('data-vorlin');
  var replaces = (now === 'failed' && state === 'cannot-load') ||
                 ((now === 'failed' || now === 'cannot-load') && state === 'blocked');
  if (now !== 'loading' && !replaces) return;
  vorlinSay(text, state || 'failed', details);
}

// The words for a page without scripts go where scripts run, even if the style sheet, which
// hides them, was not allowed.
document.addEventListener('DOMContentLoaded', function () {
  var without = document.getElementById('vorlin-without-scripts');
  if (without) without.remove();
  if (!getComputedStyle(document.documentElement).getPropertyValue('--vorlin-styled')) vorlinLookWithoutStyles();
});

// A site's policy that allows no style sheet (style-src 'none') leaves the page as the browser
// draws bare markup: the canvas 300 x 150 in a corner, the controls' buttons white and never
// fading. The policy does not cover the script's own settings of an element's style, so the
// canvas fills the page and the message box stands in its middle; the controls, which cannot
// fade without the sheet, stay away (keys, a double click and the browser's own full screen
// still work).
function vorlinLookWithoutStyles() {
  var set = function (element, look) {
    if (element) for (var name in look) element.style[name] = look[name];
  };
  set(document.documentElement, {height: '100%', overflow: 'hidden', background: '#000'});
  set(document.body, {margin: '0', height: '100%', overflow: 'hidden', background: '#000', color: '#f3dde6',
                      fontFamily: 'system-ui, sans-serif'});
  set(document.getElementById('vorlin-canvas'), {display: 'block', width: '100vw', height: '100vh'});
  set(document.getElementById('vorlin-message'), {
    position: 'fixed', left: '50%', top: '50%', transform: 'translate(-50%, -50%)', boxSizing: 'border-box',
    maxWidth: 'min(36em, calc(100% - 1em))', maxHeight: 'calc(100% - 1em)', overflow: 'auto',
    textAlign: 'center', padding: '0 1em', background: 'rgba(40, 20, 30, 0.9)',
  });
  var controls = document.getElementById('vorlin-controls');
  if (controls) controls.remove();
}

if (typeof WebAssembly !== 'object') {
  document.addEventListener('DOMContentLoaded', function () {
    vorlinCouldNotStart('Vorlin cannot run in this browser: it needs WebAssembly, which this ' +
                        'browser does not offer or has turned off.' + vorlinTryAgain);
  });
}

// A policy without 'wasm-unsafe-eval' forbids compiling the program; one that forbids fetching
// from the site (connect-src) keeps the program from loading its WebAssembly. The browser
// rejects the program first and reports the policy after, so this replaces the message about
// loading. Reloading or another browser cannot help either.
document.addEventListener('securitypolicyviolation', function (event) {
  var said = 'The policy "' + event.originalPolicy + '" ';
  if (event.blockedURI === 'wasm-eval') {
    vorlinCouldNotStart('Vorlin cannot start here: this site\'s security policy does not allow ' +
                        'WebAssembly, which Vorlin runs in. Reloading or another browser will ' +
                        'not help; the site has to allow it.',
                        said + 'has no \'wasm-unsafe-eval\' in ' + event.effectiveDirective + '.', 'blocked');
  } else if (/\.wasm$/.test(event.blockedURI) || /^(connect|script)-src/.test(event.effectiveDirective)) {
    vorlinCouldNotStart('Vorlin cannot start here: this site\'s security policy does not let the ' +
                        'page load its own program. Reloading or another browser will not help; ' +
                        'the site has to allow it.',
                        said + 'forbids ' + event.blockedURI + ' (' + event.effectiveDirective + ').',
                        'blocked');
  }
});

// A file of the page's that does not load (its program, vorlin.js) reports only to the element
// itself: caught on the way down.
window.addEventListener('error', function (event) {
  var element = event.target;
  if (element && element !== window && element.tagName === 'SCRIPT') {
    vorlinCouldNotStart('Vorlin could not start: its program, ' + element.getAttribute('src') +
                        ', did not load from the site. Reload the page to try again; if that ' +
                        'does not help, the site is missing the file.',
                        'No ' + element.src + ' could be loaded.');
  }
}, true);

// The program's WebAssembly did not come (missing on the site, a download dropped): another
// browser would not help, a reload may.
function vorlinNotLoaded(details) {
  return /failed to load wasm binary|fetching of the wasm failed|Failed to fetch|NetworkError/i.test(details);
}

// What went wrong in the browser's words, said in plain ones.
function vorlinFailed(verb, details) {
  if (vorlinNotLoaded(details)) {
    vorlinCouldNotStart('Vorlin could not start: part of its program did not load from the site. ' +
                        'Check the connection and reload the page; if that does not help, the site ' +
                        'is missing one of the page\'s files.', details);
  } else {
    vorlinCouldNotStart('Vorlin could not start: this browser would not ' + verb + ' its program.' +
                        vorlinTryAgain, details);
  }
}

window.addEventListener('error', function (event) {
  vorlinFailed('run', String(event.message || event.error));
});
window.addEventListener('unhandledrejection', function (event) {
  vorlinFailed('run', String(event.reason));
});

// Whatever else keeps it from starting, the page does not stay black and silent: some time
// after everything has loaded, a page still loading says so.
window.addEventListener('load', function () {
  setTimeout(function () {
    vorlinCouldNotStart('Vorlin has not started: its program did not load or did not run.' +
                        vorlinTryAgain, 'Still loading 8 s after the page loaded.');
  }, 8000);
});

var Module = {
  onAbort: function (what) {
    vorlinFailed('load', String(what));
  },
};

// The served page, which names its manifest, works offline after one visit; the one-file page
// needs no worker, and a page from disk or in a sandboxed frame may have none.
window.addEventListener('load', function () {
  if (!document.querySelector('link[rel="manifest"]') || !navigator.serviceWorker) return;
  if (location.protocol === 'file:' || vorlinSandboxed()) return;
  navigator.serviceWorker.register('service_worker.js').catch(function () {});
});
