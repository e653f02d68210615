#!/usr/bin/env python3
"""The web page in Debian's Firefox ESR (headless, through Marionette): it
loads, 241 shows the LOCAL screen pixel for pixel as the native program
draws it, and a message written in the notepad is still there after a
reload, in the page's files and in IndexedDB.

Usage: firefox_smoke.py BUILD_WEB_DIR ORACLE_PROGRAM SETUP_PROGRAM"""

import hashlib
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from marionette import Firefox  # noqa: E402
from page_test import (CANVAS_HASH, PAGE_DREW, STORED_FILE, Oracle, check,  # noqa: E402
                       FAILURES)
from web_server import Server  # noqa: E402  (devtools.py puts scripts/lib on the path)

MESSAGE = b'"hello from firefox"\r\n'
# The keys, each step with the oracle snapshots it must show.
VISIT = [
    ("", [4]),                       # the prompt after the titles
    ("241\r", [5, 6]),               # LOCAL, then the prompt
    ("99\r", [7]), ("N\r", [8]), ("1\r", [9]), ("MSG.TXT\r", [10]),
    ("hello from firefox\r", [11]), ("END\r", [12]), ("4\r", [13]),
]


def wait_until(browser, expression, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if browser.evaluate(expression):
            return True
        time.sleep(0.05)
    return False


def shows(browser, oracle, n, timeout=20.0):
    wanted = {hashlib.sha256(f).hexdigest() for f in oracle.frames(n).values()}
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if browser.evaluate(CANVAS_HASH) in wanted:
            return True
        time.sleep(0.05)
    return check(False, "firefox: snapshot %d (%s) never shown" %
                 (n, oracle.text(n).splitlines()[0]))


def run(server, oracle):
    with Firefox() as browser:
        browser.call("WebDriver:Navigate", url=server.url)
        if not check(wait_until(browser, PAGE_DREW), "firefox: the page never drew a frame"):
            return
        for keys, snapshots in VISIT:
            browser.type_keys(keys)
            if not all(shows(browser, oracle, n) for n in snapshots):
                return
        check(wait_until(browser, "Module.zdPage.waiting && !Module.zdPage.saving()"),
              "firefox: the page is not idle after the notepad")
        browser.call("WebDriver:Refresh")
        if not check(wait_until(browser, PAGE_DREW), "firefox: the reloaded page never drew"):
            return
        kept = browser.evaluate("Array.from(Module.FS.readFile('/home/web/zonedial/MSG.TXT'))")
        check(kept == list(MESSAGE), "firefox: after a reload MSG.TXT holds %r" % bytes(kept or []))
        stored = browser.evaluate(STORED_FILE % "MSG.TXT")
        check(stored == list(MESSAGE), "firefox: IndexedDB holds %r" % bytes(stored or []))
        check(browser.evaluate("window.zdFailures.shown.length") == 0,
              "firefox: the page showed a failure: %r" % browser.evaluate("window.zdFailures.shown"))


def main():
    build_web, oracle_program, setup_program = map(os.path.abspath, sys.argv[1:4])
    with tempfile.TemporaryDirectory(prefix="zd-firefox-test-") as scratch:
        work = os.path.join(scratch, "work")
        os.mkdir(work)
        subprocess.run([setup_program, "--display", "C", "--home", "SA"], cwd=work, check=True)
        oracle = Oracle(oracle_program, work, "".join(k for k, _ in VISIT), scratch)
        with Server(build_web) as server:
            run(server, oracle)
    if FAILURES:
        print("%s: %d failure(s)" % (os.path.basename(sys.argv[0]), len(FAILURES)))
        return 1
    print("web page in firefox: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
