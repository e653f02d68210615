"""The page as a phone, a screen reader and a keyboard user meet it, in the
same headless chromium as page_test.py, which runs these with its own
helpers (`t`: check, wait_for_frame, type_keys, wait_until) and the oracle
of its first visit, whose snapshots 4 to 8 are the prompt, 241's LOCAL
screen, the prompt, 555's answer and the prompt.

The desktop checks run under the strict Content-Security-Policy a host may
send, so they also show that the page keeps its style and runs under it."""

import base64
import json
import os
import time

from devtools import STRICT_CSP, Browser, Server

PHONE_AGENT = ("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 "
               "(KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36")
AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                   "node_modules", "axe-core", "axe.min.js")

# Phone viewports: upright at the narrow, the common and the wide end, and on
# its side.
PHONE_SIZES = [(320, 640), (390, 844), (430, 932), (844, 390)]

LAYOUT = """(() => {
  const box = e => { const r = e.getBoundingClientRect();
                     return [r.left, r.top, r.right, r.bottom]; };
  const canvas = document.getElementById('screen');
  return {width: innerWidth, height: innerHeight,
          scrollWidth: document.documentElement.scrollWidth,
          canvas: box(canvas), rendering: getComputedStyle(canvas).imageRendering,
          keypad: !document.getElementById('keypad').hidden,
          keys: Array.from(document.querySelectorAll('#keypad button'), box)};
})()"""

# The page's answer to keys it is sent: whether it kept each from the browser.
KEY_TAKEN = """((key, code, ctrl, alt, shift) => {
  const e = new KeyboardEvent('keydown', {key, code, ctrlKey: ctrl, altKey: alt,
                                          shiftKey: shift, bubbles: true, cancelable: true});
  return !document.getElementById('typing').dispatchEvent(e);
})(%s)"""

# (name, key, code, ctrl, alt, shift), each with whether the page takes it.
# The program's keys (typed at the prompt and rubbed out again) are taken;
# the browser's reload, address bar, find, print, bookmark, tabs, history,
# full screen, developer tools and zoom are not.
KEYS = [
    ("7", "7", "Digit7", 0, 0, 0, True), ("Backspace", "Backspace", "Backspace", 0, 0, 0, True),
    ("k", "k", "KeyK", 0, 0, 0, True), ("Left", "ArrowLeft", "ArrowLeft", 0, 0, 0, True),
    ("Right", "ArrowRight", "ArrowRight", 0, 0, 0, True),
    ("Del", "Delete", "Delete", 0, 0, 0, True), ("Backspace", "Backspace", "Backspace", 0, 0, 0, True),
    ("Space", " ", "Space", 0, 0, 0, True), ("Backspace", "Backspace", "Backspace", 0, 0, 0, True),
    ("Tab", "Tab", "Tab", 0, 0, 0, False), ("Shift+Tab", "Tab", "Tab", 0, 0, 1, False),
    ("F5", "F5", "F5", 0, 0, 0, False), ("Ctrl+R", "r", "KeyR", 1, 0, 0, False),
    ("Ctrl+Shift+R", "R", "KeyR", 1, 0, 1, False), ("Ctrl+L", "l", "KeyL", 1, 0, 0, False),
    ("Ctrl+F", "f", "KeyF", 1, 0, 0, False), ("Ctrl+P", "p", "KeyP", 1, 0, 0, False),
    ("Ctrl+D", "d", "KeyD", 1, 0, 0, False), ("Ctrl+T", "t", "KeyT", 1, 0, 0, False),
    ("Ctrl+W", "w", "KeyW", 1, 0, 0, False), ("Ctrl+N", "n", "KeyN", 1, 0, 0, False),
    ("Ctrl+V", "v", "KeyV", 1, 0, 0, False), ("Alt+Left", "ArrowLeft", "ArrowLeft", 0, 1, 0, False),
    ("Alt+Right", "ArrowRight", "ArrowRight", 0, 1, 0, False), ("F11", "F11", "F11", 0, 0, 0, False),
    ("F12", "F12", "F12", 0, 0, 0, False), ("Ctrl+Shift+I", "I", "KeyI", 1, 0, 1, False),
    ("Ctrl+Plus", "=", "Equal", 1, 0, 0, False), ("Ctrl+Minus", "-", "Minus", 1, 0, 0, False),
    ("Ctrl+0", "0", "Digit0", 1, 0, 0, False), ("Up", "ArrowUp", "ArrowUp", 0, 0, 0, False),
    ("PgDn", "PageDown", "PageDown", 0, 0, 0, False),
]

def axe_violations(browser):
    """axe-core's violations on the page as it is, one line each."""
    with open(AXE, encoding="utf-8") as f:
        browser.evaluate(f.read() + ";0")
    found = browser.evaluate("axe.run(document).then(r => r.violations.map(v => "
                             "v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', ')))")
    return found


def spoken(browser):
    """What the accessibility tree gives a screen reader: the log's lines and
    the screen image's name."""
    browser.call("Accessibility.enable")
    nodes = browser.call("Accessibility.getFullAXTree")["nodes"]
    by_id = {n["nodeId"]: n for n in nodes}

    def text(node):
        own = node.get("name", {}).get("value", "") if node.get("role", {}).get(
            "value") == "StaticText" else ""
        return own + "\n".join(text(by_id[c]) for c in node.get("childIds", []) if c in by_id)

    log = [n for n in nodes if n.get("role", {}).get("value") == "log"]
    image = [n for n in nodes if n.get("role", {}).get("value") == "image"]
    live = log and {p["name"]: p["value"].get("value") for p in log[0].get("properties", [])}
    return (text(log[0]) if log else "", image[0].get("name", {}).get("value", "") if image else "",
            live and live.get("live"))


def check_heard(t, browser, keys, words):
    """After `keys` at the prompt, each of `words` is in the log and in the
    screen's name within 500 ms."""
    t.type_keys(browser, keys)
    deadline = time.monotonic() + 0.5
    log, name, _ = spoken(browser)
    while time.monotonic() < deadline and not all(w in log and w in name for w in words):
        time.sleep(0.02)
        log, name, _ = spoken(browser)
    for w in words:
        t.check(w in log, "after %r the log holds no %r: ...%r" % (keys, w, log[-300:]))
        t.check(w in name, "after %r the screen's name holds no %r: %r" % (keys, w, name))


def check_screen_reader(t, browser, oracle):
    t.check(browser.evaluate("document.documentElement.lang === 'en' && !!document.title && "
                             "!!document.querySelector('h1')"), "no lang, title or heading")
    t.check(browser.evaluate("document.activeElement.id") == "typing",
            "the typing input has no focus on load")
    _, _, live = spoken(browser)
    t.check(live == "polite", "the log is not a polite live region: %r" % live)
    check_heard(t, browser, "241\r", ["241 is in Santa Ana"])
    log, _, _ = spoken(browser)
    for line in ("(a short tune plays)", "LOCAL, in large letters"):
        t.check(line in log, "the log holds no %r" % line)
    t.wait_for_frame(browser, oracle, 6)
    check_heard(t, browser, "255\r", ["255 is not in your calling district!"])
    t.wait_for_frame(browser, oracle, 6)


def press(browser, key, code, vk, modifiers=0, **down):
    """A key pressed and let go, as the browser's input gives it (`down`: more of the press)."""
    browser.call("Input.dispatchKeyEvent", type="keyDown", key=key, code=code,
                 windowsVirtualKeyCode=vk, modifiers=modifiers, **down)
    browser.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                 windowsVirtualKeyCode=vk, modifiers=modifiers)


def check_keys(t, browser):
    """The keys table, then Tab really moving the focus on and back."""
    taken = {}
    for name, key, code, ctrl, alt, shift, want in KEYS:
        args = json.dumps([key, code, bool(ctrl), bool(alt), bool(shift)])[1:-1]
        taken[name] = browser.evaluate(KEY_TAKEN % args)
        t.check(taken[name] == want, "%s is %s" % (name, "taken" if taken[name] else "let go"))
    print("keys taken: %s" % " ".join(n for n, v in taken.items() if v))
    print("keys left to the browser: %s" % " ".join(n for n, v in taken.items() if not v))
    active = "document.activeElement.id"
    press(browser, "Tab", "Tab", 9)
    moved = browser.evaluate(active)
    t.check(moved not in ("typing", ""), "Tab left the focus on %r" % moved)
    press(browser, "Tab", "Tab", 9, modifiers=8)
    t.check(browser.evaluate(active) == "typing", "Shift+Tab did not come back to the input")


def check_paste_and_copy(t, browser, oracle, url):
    """A paste of two lines types the first; Copy screen and Ctrl+Shift+C put
    the screen's 25 lines on the clipboard."""
    browser.call("Browser.grantPermissions", origin=url.rstrip("/"), session=False,
                 permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
    browser.evaluate("navigator.clipboard.writeText('241\\nnot this line')")
    press(browser, "v", "KeyV", 86, modifiers=2, commands=["paste"])
    t.type_keys(browser, "\r")
    t.wait_for_frame(browser, oracle, 5)
    browser.evaluate("document.getElementById('copy-screen').click()")
    copied = "Module.zdPage.copied"
    t.check(t.wait_until(browser, copied + " !== null"), "Copy screen copied nothing")
    text = browser.evaluate("navigator.clipboard.readText()") or ""
    lines = text.splitlines()
    t.check(len(lines) == 25 and "241 is in Santa Ana" in text,
            "Copy screen gave %d lines: %r" % (len(lines), text[:200]))
    t.wait_for_frame(browser, oracle, 6)
    browser.evaluate("navigator.clipboard.writeText(''); Module.zdPage.copied = null")
    press(browser, "C", "KeyC", 67, modifiers=2 | 8)
    t.check(t.wait_until(browser, copied + " !== null"), "Ctrl+Shift+C copied nothing")
    text = browser.evaluate("navigator.clipboard.readText()") or ""
    t.check("What are the first 3 digits?" in text, "Ctrl+Shift+C gave %r" % text[:200])


def check_break_and_start_again(t, browser, oracle):
    """Ctrl+C ends with *Break*; Start again brings the prompt back, with the
    settings still read from the files, and no reload."""
    browser.evaluate("window.zdNotReloaded = true")
    press(browser, "c", "KeyC", 67, modifiers=2)
    t.check(t.wait_until(browser, "Module.zdPage.ended !== null && "
                                  "!document.getElementById('ended').hidden"),
            "Ctrl+C did not end the program")
    t.check("*Break*" in spoken(browser)[0], "the log holds no *Break*")
    t.check(browser.evaluate("document.activeElement.id") == "start-again",
            "the ended page does not focus Start again")
    violations = axe_violations(browser)
    t.check(not violations, "axe-core on the ended page: %s" % violations)
    browser.evaluate("document.getElementById('start-again').click()")
    t.wait_for_frame(browser, oracle, 4, timeout=30)
    t.check(browser.evaluate("window.zdNotReloaded === true && Module.zdPage.ended === null && "
                             "document.getElementById('ended').hidden && "
                             "document.activeElement.id === 'typing'"),
            "Start again did not restart the program in the same page")


def check_styled(t, browser):
    """Under the strict policy the style sheet applies and nothing is refused."""
    style = browser.evaluate("""(() => {
      const s = e => getComputedStyle(document.getElementById(e));
      return [getComputedStyle(document.body).backgroundColor, s('screen').imageRendering,
              s('typing').opacity, s('lines').position, window.zdViolations];
    })()""")
    t.check(style == ["rgb(0, 0, 0)", "pixelated", "0", "absolute", []],
            "under the strict policy the page is styled %r" % style)


def test_desktop(t, build_web, oracle):
    with Server(build_web, csp=STRICT_CSP) as server, \
            Browser() as browser:
        browser.call("Page.enable")
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=t.RECORD_VIOLATIONS)
        browser.call("Page.navigate", url=server.url)
        if not t.wait_for_frame(browser, oracle, 4, timeout=30):
            return
        check_styled(t, browser)
        t.check(browser.evaluate("document.getElementById('keypad').hidden"),
                "the keypad shows on a desktop")
        violations = axe_violations(browser)
        print("axe-core at the prompt: %d violations %s" % (len(violations), violations))
        t.check(not violations, "axe-core at the prompt: %s" % violations)
        check_screen_reader(t, browser, oracle)
        check_keys(t, browser)
        check_paste_and_copy(t, browser, oracle, server.url)
        check_break_and_start_again(t, browser, oracle)


def phone(browser, width, height):
    browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=3, mobile=True)


def check_layout(t, browser, width, height):
    """Nothing off the page: no sideways scroll, the whole screen in view,
    the keypad's keys in view and at least 44 px, the screen smooth below 1x."""
    phone(browser, width, height)
    t.wait_until(browser, "innerWidth === %d" % width, timeout=5)
    time.sleep(0.1)
    got = browser.evaluate(LAYOUT)
    size = "%dx%d" % (width, height)
    t.check(got["scrollWidth"] == width, "%s scrolls %d px wide" % (size, got["scrollWidth"]))
    left, top, right, bottom = got["canvas"]
    t.check(left >= 0 and top >= 0 and right <= width and bottom <= height,
            "%s shows the screen at %r" % (size, got["canvas"]))
    t.check(right - left < 640 and got["rendering"] == "auto",
            "%s shows the screen %g px wide, %s" % (size, right - left, got["rendering"]))
    t.check(got["keypad"], "%s shows no keypad" % size)
    for key in got["keys"]:
        t.check(key[2] - key[0] >= 44 and key[3] - key[1] >= 44, "%s: a key is %r" % (size, key))
        t.check(key[0] >= 0 and key[2] <= width and key[3] <= height,
                "%s: a key at %r is out of view" % (size, key))
    print("%s: screen at x %g, %g px wide (%.3fx)" % (size, left, right - left,
                                                       (right - left) / 640))
    shots = os.environ.get("ZONEDIAL_WEB_SHOTS")
    if shots:  # a directory to look at the layouts in
        shot = browser.call("Page.captureScreenshot", format="png")["data"]
        with open(os.path.join(shots, "phone-%s.png" % size), "wb") as f:
            f.write(base64.b64decode(shot))


def tap(browser, selector):
    at = browser.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                          " return [r.left + r.width / 2, r.top + r.height / 2]; })()"
                          % json.dumps(selector))
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": at[0], "y": at[1]}])
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def test_phone(t, build_web, oracle):
    with Server(build_web) as server, Browser() as browser:
        browser.call("Page.enable")
        phone(browser, 390, 844)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        browser.call("Emulation.setUserAgentOverride", userAgent=PHONE_AGENT)
        browser.call("Page.navigate", url=server.url)
        if not t.wait_for_frame(browser, oracle, 4, timeout=30):
            return
        for width, height in PHONE_SIZES:
            check_layout(t, browser, width, height)
        phone(browser, 390, 844)
        violations = axe_violations(browser)
        t.check(not violations, "axe-core on a phone: %s" % violations)
        for key in ("2", "4", "1", "Enter"):
            tap(browser, "#keypad [data-key=%s]" % json.dumps(key))
        t.wait_for_frame(browser, oracle, 5)
        t.wait_for_frame(browser, oracle, 6)
        # A phone's keyboard gives text, not keys: a tap on the screen, then text.
        browser.evaluate("document.activeElement.blur()")
        tap(browser, "#screen")
        t.check(browser.evaluate("document.activeElement.id") == "typing",
                "a tap on the screen does not focus the typing input")
        browser.call("Input.insertText", text="555")
        tap(browser, "#keypad [data-key=Enter]")
        t.wait_for_frame(browser, oracle, 7)


def run(t, build_web, oracle):
    test_desktop(t, build_web, oracle)
    test_phone(t, build_web, oracle)
