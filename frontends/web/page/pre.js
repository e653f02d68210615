// The page side of the web front-end, run inside the module before main:
// the canvas, the keyboard (keys, a phone's keyboard, the keypad, a paste),
// the lines for a screen reader, the audio, and the working directory on
// IndexedDB. The C++ side reaches these through Module.zdPage.
(function() {
  var dir = '/home/web/zonedial';
  var params = new URLSearchParams(location.search);
  var page = {
    dir: dir,
    waiting: false,  // the program waits for a key or a timer
    wake: null,      // ends the current wait
    frames: 0,       // frames put on the canvas
    syncs: 0,        // finished copies to IndexedDB
    syncing: false,
    syncAgain: false,
    ended: null,     // the exit status once the program ended
    audio: null,
    tones: new Set(),
    images: [null, null],  // the blink's off and on pictures of the screen shown
    firstFrameAt: null,  // milliseconds from navigation to the first frame
    startAgain: null,  // while the program has ended: runs it again
    lines: 0,          // lines in the log so far
  };
  Module.zdPage = page;

  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', {alpha: false});
  var typing = document.getElementById('typing');
  var root = document.documentElement;

  // A small screen that is touched gets the keypad and the compact layout;
  // asked of the device, never of its name.
  function compact() {
    return navigator.maxTouchPoints > 0 && Math.min(window.innerWidth, window.innerHeight) <= 600;
  }

  // Whole-number scaling with crisp pixels where the room allows 1 or more;
  // below that the screen shrinks smoothly to the width (and, on its side,
  // to the height too), so no part of it is out of reach.
  function fit() {
    root.classList.toggle('compact', compact());
    var keypad = document.getElementById('keypad');
    if (keypad) keypad.hidden = !root.classList.contains('compact');
    var box = document.getElementById('screen-box');
    var beside = root.classList.contains('compact') && window.innerWidth > window.innerHeight;
    var width = box ? box.clientWidth : window.innerWidth;
    var height = window.innerHeight - 8;
    if (!beside) {
      ['title', 'controls'].forEach(function(id) {
        var element = document.getElementById(id);
        if (element) height -= element.offsetHeight;
      });
    }
    var scale = Math.min(width / 640, height / 400);
    if (scale >= 1) scale = Math.floor(scale);
    else scale = beside ? scale : Math.min(1, width / 640);
    canvas.classList.toggle('smooth', scale < 1);
    canvas.style.width = 640 * scale + 'px';
    canvas.style.height = 400 * scale + 'px';
  }
  page.fit = fit;
  window.addEventListener('resize', fit);
  fit();

  // The teletype's lines of what the program writes, for a screen reader:
  // appended to the log (a partial line is completed by the next words),
  // and the screen's words as the canvas's label.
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
        page.lines++;
      }
      if (!last) openLine = null;
    });
    while (log.childNodes.length > kKeptLines) log.removeChild(log.firstChild);
  };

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

  // Browsers let a page make sound only after a key or a click.
  function startAudio() {
    if (page.startAudio) page.startAudio();
  }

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
  // are copied by its fsync. One copy at a time; requests during a copy make
  // one more afterwards.
  page.requestSync = function() {
    if (page.syncing) {
      page.syncAgain = true;
      return;
    }
    page.syncing = true;
    FS.syncfs(false, function(error) {
      if (error) console.error('zonedial: saving the files failed', error);
      page.syncing = false;
      page.syncs++;
      if (page.syncAgain) {
        page.syncAgain = false;
        page.requestSync();
      }
    });
  };

  page.programEnded = function(status) {
    page.ended = status;
    var notice = document.getElementById('ended');
    if (notice) notice.hidden = false;
    fit();
  };

  page.programStarted = function() {
    page.ended = null;
    var notice = document.getElementById('ended');
    if (notice) notice.hidden = true;
    fit();
    typing.focus();
  };

  // The page's other controls keep their keys; the typing input and the
  // page itself give theirs to the program.
  function isControl(target) {
    return target && target !== typing && (target.tagName === 'INPUT' ||
        target.tagName === 'BUTTON' || target.tagName === 'SELECT' || target.tagName === 'A');
  }

  function writeKeyText(key, code) {
    var at = Module._zdKeyText();
    var used = stringToUTF8(key, at, 64);
    stringToUTF8(code, at + used + 1, 63);
  }

  // One key for the program, through the one table of keys (dom_keys.cpp);
  // returns that table's bits (1 taken, 2 full screen, 4 copy the screen).
  function keyDown(key, code, ctrl, alt, shift, meta) {
    startAudio();
    writeKeyText(key, code);
    var bits = (ctrl ? 1 : 0) | (alt ? 2 : 0) | (shift ? 4 : 0) | (meta ? 8 : 0);
    var result = Module._zdKeyDown(bits);
    if ((result & 2) && canvas.requestFullscreen) {
      if (document.fullscreenElement) document.exitFullscreen(); else canvas.requestFullscreen();
    }
    if (result & 4) page.copyScreen();
    if (page.wake) page.wake();
    return result;
  }
  page.keyDown = keyDown;

  // Text as the window's paste types it: its first line.
  function typeText(text) {
    if (!text) return;
    startAudio();
    stringToUTF8(text.split(/[\r\n]/)[0], Module._zdPasteText(), Module._zdPasteTextSize());
    Module._zdPaste();
    if (page.wake) page.wake();
  }
  page.typeText = typeText;

  document.addEventListener('keydown', function(event) {
    if (isControl(event.target)) return;
    // A phone's keyboard sends 229 (or composes); its text comes as input.
    if (event.isComposing || event.keyCode === 229) return;
    var result = keyDown(event.key, event.code, event.ctrlKey, event.altKey, event.shiftKey,
                         event.metaKey);
    if (result & 1) event.preventDefault();
  });

  // What a phone's keyboard, dictation or Input.insertText puts in the input
  // is typed, and the input stays empty.
  typing.addEventListener('beforeinput', function(event) {
    var kind = event.inputType || '';
    if (kind === 'insertFromPaste') return;  // the paste handler takes it
    if (kind === 'deleteContentBackward') {
      keyDown('Backspace', 'Backspace');
    } else if (kind === 'insertLineBreak' || kind === 'insertParagraph') {
      keyDown('Enter', 'Enter');
    } else if (kind.indexOf('insert') === 0 && event.data) {
      typeText(event.data);
    } else {
      return;
    }
    if (event.cancelable) event.preventDefault();
  });
  // Composed text cannot be refused before it lands: it is taken afterwards.
  typing.addEventListener('input', function() {
    if (typing.value) typeText(typing.value);
    typing.value = '';
  });
  document.addEventListener('paste', function(event) {
    if (isControl(event.target)) return;
    var data = event.clipboardData && event.clipboardData.getData('text/plain');
    event.preventDefault();
    typeText(data);
  });

  // A tap on the screen lands on the input over it (for a phone's keyboard);
  // a click elsewhere on the page that takes no focus of its own gives it back.
  document.addEventListener('mousedown', startAudio);
  document.addEventListener('click', function(event) {
    if (!isControl(event.target) && !window.getSelection().toString()) typing.focus();
  });

  // The on-page keypad types as its keys; it keeps the focus on the input,
  // so a tap does not close a phone's keyboard.
  var keypad = document.getElementById('keypad');
  if (keypad) {
    keypad.addEventListener('mousedown', function(event) { event.preventDefault(); });
    keypad.addEventListener('click', function(event) {
      var button = event.target.closest('button[data-key]');
      if (!button) return;
      var key = button.getAttribute('data-key');
      keyDown(key, /^[0-9]$/.test(key) ? 'Digit' + key : (/^[A-Z]$/.test(key) ? 'Key' + key : key));
    });
  }

  // The 80x25 text of the screen to the clipboard (Ctrl+Shift+C, or the button).
  page.copied = null;  // the text last copied, or the reason it was not
  page.copyScreen = function() {
    var text = UTF8ToString(Module._zdScreenText());
    var status = document.getElementById('file-status');
    var done = function(message) {
      if (status) status.textContent = message;
    };
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      page.copied = 'no clipboard';
      done('This browser gives the page no clipboard.');
      return;
    }
    navigator.clipboard.writeText(text).then(function() {
      page.copied = text;
      done('The screen is on the clipboard.');
    }, function(error) {
      page.copied = String(error);
      done('The screen could not be copied: ' + error.message);
    });
  };

  var copyButton = document.getElementById('copy-screen');
  if (copyButton) copyButton.addEventListener('click', page.copyScreen);
  var again = document.getElementById('start-again');
  if (again) {
    again.addEventListener('click', function() {
      if (page.startAgain) page.startAgain();
    });
  }
  typing.focus();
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
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
    addRunDependency('zonedial-files');
    FS.syncfs(true, function(error) {
      if (error) console.error('zonedial: reading the saved files failed', error);
      removeRunDependency('zonedial-files');
    });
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
