// The page's message box, the one writer of what the page says: before the program runs
// (page_start.js) and from the program (browser_toolkit.js). A plain script in the page's head,
// before the others.
'use strict';

// Says TEXT in the message box (#vorlin-message, the page's status region, so screen readers
// read it out), kept inside the page however small it is, with the browser's own words, if any,
// folded away under "What the browser said" for a bug report. STATE goes to the data-vorlin
// attribute of <html>; a page that has stopped says so in its title too. Said again (a click
// that finds no graphics again) it stands, and is not read out again.
function vorlinSay(text, state, details) {
  var root = document.documentElement;
  var message = document.getElementById('vorlin-message');
  if (!message) {
    message = document.createElement('div');
    message.id = 'vorlin-message';
    message.setAttribute('role', 'status');
    (document.body || root).appendChild(message);
  }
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
}

// The box empty again, and the page in STATE.
function vorlinUnsay(state) {
  var message = document.getElementById('vorlin-message');
  if (message) {
    message.textContent = '';
    message.removeAttribute('data-said');
  }
  document.documentElement.setAttribute('data-vorlin', state);
}
