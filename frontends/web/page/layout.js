// The page's layout, run in the module after pre.js: the canvas sized to the
// room, and the keypad and the compact layout on a small touch screen.
(function(page) {
  var canvas = document.getElementById('screen');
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
    var small = compact();
    root.classList.toggle('compact', small);
    var keypad = document.getElementById('keypad');
    if (keypad) keypad.hidden = !small;
    var box = document.getElementById('screen-box');
    var beside = small && window.innerWidth > window.innerHeight;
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
})(Module.zdPage);
