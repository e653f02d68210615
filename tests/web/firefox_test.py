#!/usr/bin/env python3
"""The web page in a second engine, Debian's Firefox ESR (headless, through
Marionette): it loads and reaches the prompt, 241 shows LOCAL pixel for
pixel as the native program draws it, the keys typed are real key presses,
the screen reader's label says it, and a message written in the notepad is
still there after a reload.

Usage: firefox_test.py BUILD_WEB_DIR ORACLE_PROGRAM SETUP_PROGRAM"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_test  # noqa: E402
from devtools import Server  # noqa: E402
from marionette import Firefox  # noqa: E402

# Keys, each with the oracle's snapshots it must show.
VISIT = [
    ("", [4]), ("241\r", [5, 6]),
    ("99\r", [7]), ("N\r", [8]), ("1\r", [9]), ("MSG.TXT\r", [10]),
    ("hello from firefox\r", [11]), ("END\r", [12]), ("4\r", [13]),
]
LOCAL = 5  # the snapshot of 241's answer
MESSAGE = b'"hello from firefox"\r\n'
LABEL = "document.getElementById('screen').getAttribute('aria-label') || ''"
READ_MESSAGE = "Array.from(Module.FS.readFile('/home/web/zonedial/MSG.TXT')).join(',')"


def run(browser, oracle, url):
    check = page_test.check
    browser.navigate(url)
    check(page_test.wait_until(browser, page_test.PAGE_DREW, timeout=30),
          "Firefox: the page never drew a frame")
    check(browser.evaluate("document.activeElement.id") == "typing",
          "Firefox: the typing input has no focus on load")
    for keys, snapshots in VISIT:
        browser.type(keys)
        for snapshot in snapshots:
            if not page_test.wait_for_frame(browser, oracle, snapshot):
                return
            if snapshot == LOCAL:
                label = browser.evaluate(LABEL)
                check("241 is in Santa Ana" in label, "Firefox: LOCAL's label is %r" % label)
    check(page_test.files_saved(browser), "Firefox: the page is not idle after the notepad")
    browser.navigate(url)
    check(page_test.wait_until(browser, page_test.PAGE_DREW, timeout=30),
          "Firefox: the reloaded page never drew a frame")
    message = browser.evaluate(READ_MESSAGE)
    check(message == ",".join(str(b) for b in MESSAGE),
          "Firefox: after the reload MSG.TXT holds %r" % message)


def main():
    build_web, oracle_program, setup_program = map(os.path.abspath, sys.argv[1:4])
    with tempfile.TemporaryDirectory(prefix="zd-firefox-test-") as scratch:
        work = page_test.set_up_work(scratch, setup_program)
        oracle = page_test.Oracle(oracle_program, work, "".join(k for k, _ in VISIT), scratch)
        with Server(build_web) as server, Firefox() as browser:
            run(browser, oracle, server.url)
    return page_test.finish("web page in Firefox: passed")


if __name__ == "__main__":
    sys.exit(main())
