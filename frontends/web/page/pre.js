// The page side of the web front-end, run inside the module before main:
// the canvas, the audio, the program's end and start, and the working
// directory on IndexedDB. The C++ side reaches these through Module.zdPage,
// which layout.js (the screen's size), a11y.js (the lines for a screen
// reader) and input.js (keys, a phone's keyboard, the keypad, a paste, the
// copy) fill in further.
(function() {
  var dir = '/home/web/zonedial';
  var params = new URLSearchParams(location.search);
  var page = {
    dir: dir,
    waiting: false,  // the program waits for a key or a timer
    wake: null,      // ends the current wait
    frames: 0,       // frames put on the canvas
    ended: null,     // the exit status once the program ended
    audio: null,
    tones: new Set(),
    images: [null, null],  // the blink's off and on pictures of the screen shown
    firstFrameAt: null,  // milliseconds from navigation to the first frame
    startAgain: null,  // while the program has ended: runs it again
  };
  Module.zdPage = page;
  page.storage = new Module.zdStorage(page);

  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', {alpha: false});

  // One picture per blink phase, kept until the screen changes, so the
  // blink's toggles only put a picture already made.
  page.showFrame = function(words, width, height, phase) {
    if (!page.images[phase]) page.images[phase] = context.createImageData(width, height);
    var image = page.images[phase];
    var out = new Uint32Array(image.data.buffer);
    for (var i = 0; i < out.length; i++) {
      var v = words[i];
      out[i] = 0xFF000000 | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >>> 16) & 0xFF);
    }
    page.showKept(phase);
  };

  page.showKept = function(phase) {
    context.putImageData(page.images[phase], 0, 0);
    if (page.frames++ === 0) page.firstFrameAt = performance.now();
  };

  page.scheduleTone = function(frequency, delay, seconds) {
    var audio = page.audio;
    if (!audio || frequency <= 0) return;
    var at = audio.currentTime + delay;
    var oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    var gain = audio.createGain();
    gain.gain.value = 0.08;
    oscillator.connect(gain);
    gain.connect(audio.destination);
    oscillator.onended = function() { page.tones.delete(oscillator); };
    page.tones.add(oscillator);
    oscillator.start(at);
    oscillator.stop(at + seconds);
  };

  page.stopTones = function() {
    page.tones.forEach(function(oscillator) {
      try { oscillator.stop(); } catch (e) {}
    });
    page.tones.clear();
  };

  // For the files the page writes itself (uploads); the program's own writes
  // are saved by its fsync (storage.js).
  page.requestSync = function() {
    page.storage.save(page.storage.mount, function() {});
  };
  page.saving = function() { return page.storage.saving(); };

  page.programEnded = function(status) {
    page.ended = status;
    var notice = document.getElementById('ended');
    if (notice) notice.hidden = false;
    page.fit();
    // The one thing left to do, for the keyboard and a screen reader.
    var again = document.getElementById('start-again');
    if (again) again.focus();
  };

  page.programStarted = function() {
    page.ended = null;
    var notice = document.getElementById('ended');
    if (notice) notice.hidden = true;
    page.fit();
    document.getElementById('typing').focus();
  };

  // Where the browser allows sound from the start, it starts at once and the
  // notice goes; otherwise the first key or click starts it. Resumed within
  // the key or click, the context runs a moment later; tones scheduled
  // meanwhile keep their places on its clock.
  (function() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    var audio = new Context();
    var use = function() {
      if (page.audio) return;
      page.audio = audio;
      var notice = document.getElementById('sound-notice');
      if (notice) notice.hidden = true;
    };
    audio.onstatechange = function() {
      if (audio.state === 'running') use();
    };
    if (audio.state === 'running') use();
    page.startAudio = function() {
      if (page.audio) return;
      audio.resume();
      use();
    };
  })();

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    // A few settings of the native program come from the address: ?count_us=N.
    var count = params.get('count_us');
    if (count !== null) ENV.ZONEDIAL_COUNT_US = count;
    // The program starts once this tab holds the files (never in a second tab).
    addRunDependency('zonedial-files');
    page.storage.open(dir, function() { removeRunDependency('zonedial-files'); });
  });
})();

// The message files below the canvas: download one the notepad wrote, or
// upload one into the working directory, bytes as they are.
(function(page) {
  function path(name) { return page.dir + '/' + name; }

  page.download = function(name) {
    var bytes;
    try {
      bytes = FS.readFile(path(name));
    } catch (e) {
      return 'There is no file called ' + name + '.';
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
    link.download = name;
    link.click();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 1000);
    return '';
  };

  page.upload = function(name, bytes) {
    if (!/^[^\/\\:*?"<>|+,;=\[\]]+$/.test(name)) return 'That name cannot be a message file.';
    FS.writeFile(path(name), new Uint8Array(bytes));
    page.requestSync();
    return name + ' is in the working directory.';
  };

  function wire() {
    var nameBox = document.getElementById('file-name');
    var status = document.getElementById('file-status');
    var picker = document.getElementById('file-upload');
    if (!nameBox || !status || !picker) return;
    document.getElementById('file-download').addEventListener('click', function() {
      status.textContent = page.download(nameBox.value.trim());
    });
    picker.addEventListener('change', function() {
      var file = picker.files[0];
      if (!file) return;
      file.arrayBuffer().then(function(bytes) {
        status.textContent = page.upload(file.name, bytes);
        picker.value = '';
      });
    });
  }
  wire();
})(Module.zdPage);
