// What the page says when the program cannot start: the browser has no WebAssembly, will not
// load or run the program, or the site's security policy forbids WebAssembly. From start-up on
// the program's own page code (browser_toolkit.js) speaks. Runs in the page's head, before
// anything else.
'use strict';
document.documentElement.setAttribute('data-vorlin', 'loading');

var vorlinTryAgain = ' Reload the page to try again; if that does not help, try a current ' +
                     'Firefox, Chrome, Edge or Safari.';

// Says TEXT in the message box, with what the browser said, if anything, folded away under it.
// The first word stands, since later errors follow from it; only the policy's, which comes
// late, replaces the general one it caused.
function vorlinCouldNotStart(text, details, state) {
  var now = document.documentElement.getAttribute('data-vorlin');
  if (now !== 'loading' && !(state === 'blocked' && now === 'failed')) return;
  var message = document.getElementById('vorlin-message');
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
  document.documentElement.setAttribute('data-vorlin', state || 'failed');
  document.title = 'Vorlin (stopped)';
}

// The words for a page without scripts go where scripts run, even if the style sheet, which
// hides them, was not allowed.
document.addEventListener('DOMContentLoaded', function () {
  var without = document.getElementById('vorlin-without-scripts');
  if (without) without.remove();
});

if (typeof WebAssembly !== 'object') {
  document.addEventListener('DOMContentLoaded', function () {
    vorlinCouldNotStart('Vorlin cannot run in this browser: it needs WebAssembly, which this ' +
                        'browser does not offer or has turned off.' + vorlinTryAgain);
  });
}

// A policy without 'wasm-unsafe-eval' forbids compiling the program. The browser rejects the
// program first and reports the policy after, so this replaces the message about loading.
document.addEventListener('securitypolicyviolation', function (event) {
  if (event.blockedURI !== 'wasm-eval') return;
  vorlinCouldNotStart('Vorlin cannot start here: this site\'s security policy does not allow ' +
                      'WebAssembly, which Vorlin runs in. Reloading or another browser will ' +
                      'not help; the site has to allow it.',
                      'The policy "' + event.originalPolicy + '" has no \'wasm-unsafe-eval\' ' +
                      'in ' + event.effectiveDirective + '.', 'blocked');
});

window.addEventListener('error', function (event) {
  vorlinCouldNotStart('Vorlin could not start: this browser would not run its program.' +
                      vorlinTryAgain, String(event.message || event.error));
});
window.addEventListener('unhandledrejection', function (event) {
  vorlinCouldNotStart('Vorlin could not start: this browser would not run its program.' +
                      vorlinTryAgain, String(event.reason));
});

var Module = {
  onAbort: function (what) {
    vorlinCouldNotStart('Vorlin could not start: this browser would not load its program.' +
                        vorlinTryAgain, String(what));
  },
};
