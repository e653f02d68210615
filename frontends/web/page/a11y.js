// For a screen reader, run in the module after pre.js: the program's lines
// in the page's live log, the screen's words as the canvas's label.
(function(page) {
  var canvas = document.getElementById('screen');

  // The teletype's lines of what the program writes, appended to the log
  // (a partial line is completed by the next words); the oldest go.
  var log = document.getElementById('lines');
  var openLine = null;
  var kKeptLines = 200;
  page.say = function(text, screenWords) {
    var words = screenWords.replace(/\s+/g, ' ').trim();
    canvas.setAttribute('aria-label', words ? 'The screen: ' + words : "The program's screen");
    if (!log || !text) return;
    var parts = text.split('\n');
    parts.forEach(function(part, i) {
      var last = i === parts.length - 1;
      if (openLine) {
        openLine.textContent += part;
      } else if (part.trim() !== '') {
        openLine = document.createElement('p');
        openLine.textContent = part;
        log.appendChild(openLine);
      }
      if (!last) openLine = null;
    });
    while (log.childNodes.length > kKeptLines) log.removeChild(log.firstChild);
  };
})(Module.zdPage);
