// How the page gets its program: the module compiled while it streams in
// (the page's <link rel=preload> has started the same fetch already), a
// failure to fetch or compile it said on the page, and the service worker
// that keeps the page's files for a visit without a network.
(function() {
  var MODULE_FILE = 'zonedial.wasm';

  function failures() {
    return window.zdFailures || {aborted: function() {}, moduleUnavailable: function() {}};
  }

  function explain(error) {
    var text = error && error.message ? error.message : String(error);
    if (/unsafe-eval|Content.Security.Policy/i.test(text)) {
      return "the page's Content-Security-Policy must allow 'wasm-unsafe-eval' (" + text + ')';
    }
    return text;
  }

  function compileWhole(response, imports) {
    return response.arrayBuffer().then(function(bytes) { return WebAssembly.instantiate(bytes, imports); });
  }

  function compile(response, imports) {
    if (!WebAssembly.instantiateStreaming) return compileWhole(response, imports);
    var copy = response.clone();
    return WebAssembly.instantiateStreaming(response, imports).catch(function(error) {
      // A server that does not call it application/wasm: compile it whole.
      if (!(error instanceof TypeError)) throw error;
      return compileWhole(copy, imports);
    });
  }

  Module.instantiateWasm = function(imports, receive) {
    fetch(MODULE_FILE, {credentials: 'same-origin'}).then(function(response) {
      if (!response.ok) throw new Error('fetching ' + MODULE_FILE + ' gave HTTP ' + response.status);
      return compile(response, imports);
    }, function(error) {
      throw new Error('cannot fetch ' + MODULE_FILE + ': ' + error.message);
    }).then(function(result) {
      receive(result.instance, result.module);
    }).catch(function(error) {
      failures().moduleUnavailable(explain(error));
    });
    return {};  // the exports come later, through `receive`
  };

  Module.onAbort = function(what) {
    failures().aborted(what);
  };

  // Registered once the page has loaded, so it does not compete with the start.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('service-worker.js').catch(function(error) {
        console.warn('zonedial: no offline copy of the page:', error);
      });
    });
  }
})();
