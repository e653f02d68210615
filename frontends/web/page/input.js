// What the page types to the program, run in the module after pre.js: the
// keys the program reads (the rest stay the browser's), a phone's keyboard
// through the typing input over the canvas, the on-page keypad, a paste,
// the screen's text to the clipboard, and Start again.
(function(page) {
  var canvas = document.getElementById('screen');
  var typing = document.getElementById('typing');

  // Browsers let a page make sound only after a key or a click.
  function startAudio() {
    if (page.startAudio) page.startAudio();
  }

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
})(Module.zdPage);
