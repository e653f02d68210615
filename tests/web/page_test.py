#!/usr/bin/env python3
"""The web page in a real browser (Debian's chromium, headless), against the
native program: every checked screen of the canvas must equal, pixel for
pixel, the window's frame of the same screen from the native program
(zd_frame_oracle, which runs the shell entries as the page does), and the
page's oscillators must play the native tone device's notes. A message
written in the page must still be there after a reload, the setup dialogue
must run in the page, and Reconfigure must come back in graphics mode.
Then the page as a phone, a screen reader and a keyboard user meet it
(access_checks.py).

Usage: page_test.py BUILD_WEB_DIR ORACLE_PROGRAM SETUP_PROGRAM"""

import base64
import hashlib
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import access_checks  # noqa: E402
from devtools import Browser, Server  # noqa: E402

WIDTH, HEIGHT = 640, 400
FAILURES = []

# Keys of the first visit, each step with the oracle snapshots it must show
# (the last one is where the page then waits).
FIRST_VISIT = [
    ("", [4]),                      # the text prompt after the titles
    ("241\r", [5, 6]),              # the text LOCAL screen, then the prompt
    ("555\r", [7, 8]),              # not local
    ("99\r", [9]),                  # the options menu
    ("H\r", [10]), (" ", [11]), ("\r", [12]),  # the two help pages, back
    ("N\r", [13]), ("1\r", [14]), ("MSG.TXT\r", [15]),
    ("hello from the page\r", [16]), ("END\r", [17]), ("4\r", [18]),
]
# The step after which one line of the message is written and the notepad
# still takes more.
ONE_LINE_WRITTEN = 10

# The bytes of a file as IndexedDB holds them (what a reload will find).
STORED_FILE = """(async () => {
  const db = await new Promise((ok, fail) => {
    const r = indexedDB.open('/home/web/zonedial'); r.onsuccess = () => ok(r.result);
    r.onerror = () => fail(r.error); });
  const entry = await new Promise((ok, fail) => {
    const r = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA')
        .get('/home/web/zonedial/%s');
    r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); });
  db.close();
  return entry && entry.contents ? Array.from(entry.contents) : null;
})()"""
# After the reload: the message read back, the uploaded file read, the
# notepad's shell entry (its one line, then back to the menu on a key).
SECOND_VISIT = [
    ("", [4]),
    ("99\r", [5]), ("N\r", [6]), ("2\r", [7]), ("MSG.TXT\r", [8]),
    ("\r", [9]), ("2\r", [10]), ("UP.TXT\r", [11]), ("\r", [12]),
    ("3\r", [13]), (" ", [14]),
    ("4\r", [15]),
]
# Reconfigure: the setup dialogue in the page, each answer once its question
# shows (keys typed ahead do not cross a hand-over in a real-time front-end).
SETUP = [("R\r", [1]), ("E\r", [2]), ("I\r", [3]), ("Y\r", [])]
UPLOADED = b'"uploaded line"\r\n'

PAGE_DREW = "typeof Module !== 'undefined' && !!Module.zdPage && Module.zdPage.frames > 0"
# The program waits (its own file syncs are done by then) and no save of the page's is under way.
IDLE = "Module.zdPage.waiting && !Module.zdPage.saving()"
# Run before the page's scripts: what its Content-Security-Policy refuses, in window.zdViolations.
RECORD_VIOLATIONS = """window.zdViolations = [];
document.addEventListener('securitypolicyviolation',
  e => window.zdViolations.push(e.effectiveDirective + ' ' + e.blockedURI));"""

CANVAS_HASH = """(async () => {
  const c = document.getElementById('screen');
  if (!c) return null;  // the page not parsed yet (a navigation just begun)
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const h = new Uint8Array(await crypto.subtle.digest('SHA-256', d));
  return Array.from(h, b => b.toString(16).padStart(2, '0')).join('');
})()"""

CANVAS_PIXELS = """(() => {
  const c = document.getElementById('screen');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let s = ''; for (let i = 0; i < d.length; i += 8192)
    s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
  return btoa(s);
})()"""

# Every oscillator the page starts, with its frequency and its times.
RECORD_OSCILLATORS = """
window.zdOscillators = [];
const create = AudioContext.prototype.createOscillator;
AudioContext.prototype.createOscillator = function() {
  const o = create.call(this);
  const entry = {};
  window.zdOscillators.push(entry);
  const start = o.start.bind(o), stop = o.stop.bind(o);
  o.start = t => { entry.frequency = o.frequency.value; entry.type = o.type; entry.start = t;
                   return start(t); };
  o.stop = t => { if (entry.stop === undefined) entry.stop = t; return stop(t); };
  return o;
};
"""


def check(condition, message):
    if not condition:
        FAILURES.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def rgba(frame_words):
    """0x00RRGGBB words (little-endian) as the canvas's RGBA bytes."""
    out = bytearray(len(frame_words))
    out[0::4] = frame_words[2::4]
    out[1::4] = frame_words[1::4]
    out[2::4] = frame_words[0::4]
    out[3::4] = b"\xff" * (len(frame_words) // 4)
    return bytes(out)


class Oracle:
    """The native program's snapshots for one visit's keys."""

    def __init__(self, program, workdir, keys, scratch, setup=False):
        self.dir = tempfile.mkdtemp(dir=scratch)
        command = [program] + (["--setup"] if setup else []) + [self.dir]
        subprocess.run(command, input=keys.encode(), cwd=workdir, check=True,
                       stdout=subprocess.DEVNULL)

    def frames(self, n):
        phases = {}
        for phase in ("on", "off"):
            with open(os.path.join(self.dir, "%d.%s" % (n, phase)), "rb") as f:
                phases[phase] = rgba(f.read())
        return phases

    def text(self, n):
        with open(os.path.join(self.dir, "%d.txt" % n), encoding="utf-8") as f:
            return f.read()

    def tones(self):
        with open(os.path.join(self.dir, "tones.txt")) as f:
            return [tuple(map(float, line.split())) for line in f if line.strip()]


def differing_pixels(actual, expected):
    return sum(1 for i in range(0, len(expected), 4) if actual[i:i + 4] != expected[i:i + 4])


def wait_for_frame(browser, oracle, n, timeout=20.0):
    """Waits until the canvas shows snapshot n in either blink phase."""
    phases = oracle.frames(n)
    wanted = {hashlib.sha256(f).hexdigest() for f in phases.values()}
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if browser.evaluate(CANVAS_HASH) in wanted:
            return True
        time.sleep(0.02)
    keep = os.environ.get("ZONEDIAL_WEB_FAILED_SHOTS")
    if keep:  # a directory to look at what the page showed instead
        shot = browser.call("Page.captureScreenshot", format="png")["data"]
        with open(os.path.join(keep, "snapshot-%d.png" % n), "wb") as f:
            f.write(base64.b64decode(shot))
    actual = base64.b64decode(browser.evaluate(CANVAS_PIXELS))
    first_line = oracle.text(n).splitlines()[0]
    check(False, "snapshot %d (%s) never shown: %d pixels differ from it" %
          (n, first_line, differing_pixels(actual, phases["on"])))
    return False


KEY_NAMES = {"\r": ("Enter", "Enter", 13), " ": (" ", "Space", 32)}


def type_keys(browser, text, session=True):
    for ch in text:
        key, code, vk = KEY_NAMES.get(ch, (ch, "", ord(ch.upper())))
        if not code:
            code = "Digit" + ch if ch.isdigit() else ("Key" + ch.upper() if ch.isalpha() else "")
        params = {"key": key, "code": code, "windowsVirtualKeyCode": vk}
        down = dict(params, type="keyDown")
        if ch != "\r":
            down["text"] = ch
        else:
            down["text"] = "\r"
        browser.call("Input.dispatchKeyEvent", session=session, **down)
        browser.call("Input.dispatchKeyEvent", session=session, type="keyUp", **params)


def run_visit(browser, oracle, steps, url):
    for keys, snapshots in steps:
        type_keys(browser, keys)
        for n in snapshots:
            if not wait_for_frame(browser, oracle, n):
                return False
    return True


def wait_until(browser, expression, timeout=10.0, session=True):
    """The expression's first true value within `timeout` seconds, else False."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = browser.evaluate(expression, session=session)
        if value:
            return value
        time.sleep(0.02)
    return False


def files_saved(browser):
    """The program waits (its own file syncs are done by then) and no save of
    the page's is under way."""
    return wait_until(browser, IDLE)


def frames_while_waiting(browser, seconds):
    before = browser.evaluate("Module.zdPage.frames")
    time.sleep(seconds)
    return browser.evaluate("Module.zdPage.frames") - before


def check_redraws(browser, oracle, n):
    """Snapshot n is shown: redrawn only at the blink's toggles, if it blinks."""
    phases = oracle.frames(n)
    drawn = frames_while_waiting(browser, 1.08)
    if phases["on"] == phases["off"]:
        check(drawn == 0, "snapshot %d: %d redraws of a still screen in 1 s" % (n, drawn))
    else:
        check(3 <= drawn <= 5, "snapshot %d: %d redraws in 1 s of blinking" % (n, drawn))


def check_download(browser, scratch):
    """The control below the canvas gives the notepad's file as it is."""
    downloads = os.path.join(scratch, "downloads")
    os.mkdir(downloads)
    browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads,
                 session=False)
    browser.evaluate("document.getElementById('file-name').value = 'MSG.TXT';"
                     "document.getElementById('file-download').click()")
    path = os.path.join(downloads, "MSG.TXT")
    deadline = time.monotonic() + 10
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.05)
    if check(os.path.exists(path), "the download gave no MSG.TXT"):
        with open(path, "rb") as f:
            got = f.read()
        check(got == b'"hello from the page"\r\n', "downloaded MSG.TXT holds %r" % got)


def check_upload(browser, scratch):
    """A file chosen in the control lands in the working directory, saved."""
    path = os.path.join(scratch, "UP.TXT")
    with open(path, "wb") as f:
        f.write(UPLOADED)
    picker = browser.call("Runtime.evaluate",
                          expression="document.getElementById('file-upload')")["result"]
    browser.call("DOM.enable")
    browser.call("DOM.setFileInputFiles", files=[path], objectId=picker["objectId"])
    check(wait_until(browser, "document.getElementById('file-status').textContent === "
                              "'UP.TXT is in the working directory.'"),
          "the upload was not taken")
    check(wait_until(browser, "Module.zdPage.written.some(w => w.includes("
                              "'/home/web/zonedial/UP.TXT'))") and files_saved(browser),
          "the upload was not copied")
    stored = browser.evaluate(STORED_FILE % "UP.TXT")
    check(stored == list(UPLOADED), "IndexedDB holds %r as UP.TXT" % (stored and bytes(stored)))


def check_scaling(browser):
    """The canvas takes the largest whole-number scale that fits, with crisp pixels."""
    shown = ("(() => { const c = document.getElementById('screen');"
             " return [c.style.width, c.style.height, getComputedStyle(c).imageRendering]; })()")
    for width, height, want in ((1400, 1000, ["1280px", "800px"]), (700, 420, ["640px", "400px"]),
                                (2000, 1300, ["1920px", "1200px"])):
        browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                     deviceScaleFactor=1, mobile=False)
        got = None
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            got = browser.evaluate(shown)
            if got[:2] == want:
                break
            time.sleep(0.02)
        check(got == want + ["pixelated"], "a %dx%d page shows the canvas as %r" % (width, height, got))
    browser.call("Emulation.clearDeviceMetricsOverride")


def test_visits(server, oracles, scratch):
    with Browser() as browser:
        browser.call("Page.enable")
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=RECORD_OSCILLATORS)
        browser.call("Page.navigate", url=server.url)
        first, second, setup, graphics = oracles
        check(wait_until(browser, PAGE_DREW), "the page never drew a frame")
        check(browser.evaluate("!document.getElementById('sound-notice').hidden"),
              "the sound notice is not shown before the first key")
        check_scaling(browser)
        if not run_visit(browser, first, FIRST_VISIT[:1], server.url):
            return
        check_redraws(browser, first, 4)
        if not run_visit(browser, first, FIRST_VISIT[1:5], server.url):
            return
        check_redraws(browser, first, 10)
        if not run_visit(browser, first, FIRST_VISIT[5:ONE_LINE_WRITTEN + 1], server.url):
            return
        # Each line is saved as it is written, before the message is ended.
        check(files_saved(browser), "the page is not idle after the first line")
        stored = browser.evaluate(STORED_FILE % "MSG.TXT")
        check(stored == list(b'"hello from the page"\r\n'),
              "IndexedDB holds %r after the first line" % (stored and bytes(stored)))
        if not run_visit(browser, first, FIRST_VISIT[ONE_LINE_WRITTEN + 1:], server.url):
            return
        check(browser.evaluate("document.getElementById('sound-notice').hidden"),
              "the sound notice is still shown after the first key")
        # The LOCAL screen's tune, heard since the first key started the audio.
        check_tune(browser.evaluate("window.zdOscillators"), first)
        check(files_saved(browser), "the page is not idle after the notepad")
        stored = browser.evaluate(STORED_FILE % "MSG.TXT")
        check(stored == list(b'"hello from the page"\r\n'),
              "IndexedDB holds %r after the notepad" % (stored and bytes(stored)))
        defaults = [browser.evaluate(STORED_FILE % name) for name in ("Graphics.zd2", "config.zd2")]
        check(defaults == [list(b"C\r\n"), list(b"SA\r\n")],
              "IndexedDB holds the settings %r after a first visit" % defaults)
        message = browser.evaluate(
            "Array.from(Module.FS.readFile('/home/web/zonedial/MSG.TXT')).join(',')")
        check(message == ",".join(str(b) for b in b'"hello from the page"\r\n'),
              "MSG.TXT in the page holds %r" % message)
        check_download(browser, scratch)
        check_upload(browser, scratch)
        browser.call("Page.reload")
        time.sleep(0.2)
        check(wait_until(browser, PAGE_DREW), "the reloaded page never drew a frame")
        if not run_visit(browser, second, SECOND_VISIT, server.url):
            return
        if not run_visit(browser, setup, SETUP, server.url):
            return
        # Reconfigure came back: the graphics title, the prompt, the graphics LOCAL screen.
        n = 1
        while os.path.exists(os.path.join(graphics.dir, "%d.txt" % n)):
            if graphics.text(n).startswith("input"):
                break
            n += 1
        title_frames = [k for k in range(1, n) if "mode=8" in graphics.text(k).splitlines()[0]]
        check(bool(title_frames), "the oracle shows no graphics title")
        for k in title_frames[-1:]:
            wait_for_frame(browser, graphics, k)
        if not wait_for_frame(browser, graphics, n):
            return
        type_keys(browser, "241\r")
        check("mode=8" in graphics.text(n + 1).splitlines()[0], "the oracle's LOCAL is not graphics")
        wait_for_frame(browser, graphics, n + 1)
        check(files_saved(browser), "the page is not idle after Reconfigure")
        settings = [browser.evaluate(STORED_FILE % name) for name in ("Graphics.zd2", "config.zd2")]
        check(settings == [list(b"E\r\n"), list(b"I\r\n")],
              "IndexedDB holds the settings %r after Reconfigure" % settings)
        # 0 at the prompt ends the program; the page says so below the canvas.
        wait_for_frame(browser, graphics, n + 2)
        type_keys(browser, "0\r")
        check(wait_until(browser, "Module.zdPage.ended === 0 && "
                                  "!document.getElementById('ended').hidden"),
              "the page does not say that the program ended")


def check_tune(played, oracle):
    """The oscillators the page started against the tone device's notes."""
    notes = [t for t in oracle.tones() if t[0] > 0]
    check(len(played) == len(notes),
          "%d oscillators for the tone device's %d notes" % (len(played), len(notes)))
    # Where each note should start, counted from the first, silences included.
    starts, at = [], 0.0
    for frequency, sound, quiet in oracle.tones():
        if frequency > 0:
            starts.append(at)
        at += sound + quiet
    for i, (entry, (frequency, sound, _)) in enumerate(zip(played, notes)):
        check(entry.get("type") == "square", "note %d is a %s wave" % (i, entry.get("type")))
        check(abs(entry["frequency"] - frequency) < 1e-3 * frequency,
              "note %d at %s Hz, not %s" % (i, entry["frequency"], frequency))
        check(abs((entry["stop"] - entry["start"]) - sound) < 1e-6,
              "note %d sounds %s s, not %s" % (i, entry["stop"] - entry["start"], sound))
        offset = entry["start"] - played[0]["start"]
        check(abs(offset - (starts[i] - starts[0])) < 0.015,
              "note %d starts %.4f s after the first, not %.4f" %
              (i, offset, starts[i] - starts[0]))


def set_up_work(scratch, setup_program):
    """The working directory in `scratch`, set up for a colour screen at home in Santa Ana."""
    work = os.path.join(scratch, "work")
    os.mkdir(work)
    subprocess.run([setup_program, "--display", "C", "--home", "SA"], cwd=work, check=True)
    return work


def finish(passed):
    """A page test's exit status, after a count of its failures or `passed`."""
    if FAILURES:
        print("%s: %d failure(s)" % (os.path.basename(sys.argv[0]), len(FAILURES)))
        return 1
    print(passed)
    return 0


def main():
    build_web, oracle_program, setup_program = map(os.path.abspath, sys.argv[1:4])
    with tempfile.TemporaryDirectory(prefix="zd-web-test-") as scratch:
        work = set_up_work(scratch, setup_program)
        first = Oracle(oracle_program, work, "".join(k for k, _ in FIRST_VISIT), scratch)
        with open(os.path.join(work, "UP.TXT"), "wb") as f:
            f.write(UPLOADED)
        second = Oracle(oracle_program, work,
                        "".join(k for k, _ in SECOND_VISIT), scratch)
        setup = Oracle(oracle_program, work, "".join(k for k, _ in SETUP[1:]), scratch,
                       setup=True)
        subprocess.run([setup_program, "--display", "E", "--home", "I"], cwd=work, check=True)
        graphics = Oracle(oracle_program, work, "241\r0\r", scratch)
        with Server(build_web) as server:
            test_visits(server, (first, second, setup, graphics), scratch)
        access_checks.run(sys.modules[__name__], build_web, first)
    return finish("web page: passed")


if __name__ == "__main__":
    sys.exit(main())
