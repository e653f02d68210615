// Failures the page can see, shown on the page with a Reload button instead
// of a frozen or black canvas: an abort of the module, a script error, a
// module that could not be fetched or compiled, and a page opened from a
// file, where the browser fetches nothing. Loaded before the module, so its
// handlers also see the module's own start.
(function() {
  var shown = [];  // the messages shown, for the tests and for a second failure

  function whenBody(run) {
    if (document.body) run();
    else document.addEventListener('DOMContentLoaded', run);
  }

  function box() {
    var existing = document.getElementById('failure');
    if (existing) return existing;
    var element = document.createElement('div');
    element.id = 'failure';
    element.setAttribute('role', 'alert');
    var heading = document.createElement('p');
    heading.className = 'failure-text';
    var detail = document.createElement('p');
    detail.className = 'failure-detail';
    var reload = document.createElement('button');
    reload.type = 'button';
    reload.id = 'failure-reload';
    reload.textContent = 'Reload';
    reload.addEventListener('click', function() { location.reload(); });
    element.append(heading, detail, reload);
    document.body.prepend(element);
    return element;
  }

  // One message at a time: the first failure is the cause, later ones follow
  // from it (a page opened as a file also fails to fetch its module).
  var first = null;
  function show(text, detail) {
    shown.push(text + (detail ? ' (' + detail + ')' : ''));
    if (first) return;
    first = {text: text, detail: detail || ''};
    whenBody(function() {
      var element = box();
      element.dataset.shown = '1';
      element.querySelector('.failure-text').textContent = first.text;
      element.querySelector('.failure-detail').textContent = first.detail;
    });
  }

  function describe(reason) {
    if (reason && reason.message) return reason.message;
    return String(reason);
  }

  window.zdFailures = {
    shown: shown,
    show: show,
    aborted: function(what) {
      show('The program stopped with an internal error.', describe(what));
    },
    moduleUnavailable: function(reason) {
      show('The program could not be loaded.', describe(reason));
    },
  };

  // Seen in the capture phase, so a script that could not be loaded counts too.
  window.addEventListener('error', function(event) {
    var target = event.target;
    if (target && target !== window) {
      if (target.tagName === 'SCRIPT') show('The page could not load one of its scripts.', target.src);
      return;
    }
    show('The page stopped with a script error.', event.message);
  }, true);
  window.addEventListener('unhandledrejection', function(event) {
    show('The page stopped with a script error.', describe(event.reason));
  });

  if (location.protocol === 'file:') {
    show('This page cannot run from a file: serve the page over http, for example with ' +
         'scripts/web --serve.');
  }
})();
