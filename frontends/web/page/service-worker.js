// Keeps the page's files, so a reload without a network still reaches the
// prompt. The network comes first while there is one (a new build is seen at
// once, and its files replace the kept ones); the kept copy answers when the
// network fails. The build fills in the list of the page's files.
var CACHE = 'zonedial-page';
var PAGE_FILES = [@ZONEDIAL_PAGE_FILES@];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return cache.addAll(PAGE_FILES);
  }).then(function() {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(self.clients.claim());
});

// Kept under its address without the settings (?count_us=), so each file
// of the page is kept once.
function keep(request, response) {
  if (response.ok && response.type === 'basic') {
    var copy = response.clone();
    var address = new URL(request.url);
    address.search = '';
    caches.open(CACHE).then(function(cache) { return cache.put(address.href, copy); });
  }
  return response;
}

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function(response) {
    return keep(request, response);
  }, function(error) {
    // The address's settings (?count_us=) do not change the files.
    return caches.match(request, {ignoreSearch: true}).then(function(kept) {
      if (kept) return kept;
      throw error;
    });
  }));
});
