#!/usr/bin/env python3
"""The page's files in headless chromium, used as people use tabs: two tabs
of the page never delete each other's files (the second says the program is
open elsewhere until it is moved there), a save writes only what changed, a
line is kept by a reload right after its Enter, and leaving while a message
is open for writing asks first.

Usage: page_storage_test.py BUILD_WEB_DIR"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, Server  # noqa: E402
from page_test import IDLE, PAGE_DREW, STORED_FILE, check, finish, type_keys, wait_until  # noqa: E402

DIR = "/home/web/zonedial/"
NEW_PAGE = "!window.zdOldPage && "  # not the page a reload leaves
COUNT_PERSIST = """window.zdPersistAsked = 0;
const persist = navigator.storage.persist.bind(navigator.storage);
navigator.storage.persist = () => { window.zdPersistAsked++; return persist(); };"""
ELSEWHERE = ("(() => { const n = document.getElementById('elsewhere');"
             " return !!n && !n.hidden && n.textContent.includes('open in another tab'); })()")


def saved(name):
    """True in the page once a save of the page has written `name`."""
    return "Module.zdPage.written.some(w => w.includes('%s%s'))" % (DIR, name)


def stored(browser, name, session=True):
    value = browser.evaluate(STORED_FILE % name, session=session)
    return bytes(value) if value is not None else None


def open_page(browser, url, session=True):
    browser.call("Page.enable", session=session)
    browser.call("Page.navigate", url=url, session=session)


def write_message(browser, name, lines, session=True, end=True):
    """Writes a message in the notepad from the prompt (the keys typed ahead)."""
    keys = "99\rN\r1\r%s\r" % name + "".join(line + "\r" for line in lines)
    type_keys(browser, keys + ("END\r4\r" if end else ""), session=session)


def dialog(browser, accept, timeout=5.0):
    """Answers the next dialog the page opens; its type, or None if none opened."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for event in browser.events:
            if event.get("method") == "Page.javascriptDialogOpening":
                browser.events.remove(event)
                browser.call("Page.handleJavaScriptDialog", accept=accept,
                             session=event.get("sessionId", True))
                return event["params"]["type"]
        browser.call("Browser.getVersion", session=False)  # takes in what the browser sent
        time.sleep(0.05)
    return None


def test_two_tabs(server):
    url = server.url + "?count_us=0"
    with Browser() as browser:
        first = browser.session
        open_page(browser, url)
        check(wait_until(browser, PAGE_DREW) and wait_until(browser, IDLE), "tab A never started")
        second = browser.open_tab()
        open_page(browser, url, session=second)
        check(wait_until(browser, ELSEWHERE, session=second),
              "tab B does not say that the program is open in another tab")
        check(browser.evaluate("Module.zdPage.frames", session=second) == 0,
              "tab B runs the program beside tab A")
        write_message(browser, "A.TXT", ["from tab A"])
        check(wait_until(browser, saved("A.TXT"))
              and wait_until(browser, IDLE), "tab A did not save A.TXT")
        check(browser.evaluate("Module.zdPage.written.at(-1).every(p => p.includes('A.TXT'))"),
              "a save of A.TXT wrote more: %r" % browser.evaluate("Module.zdPage.written.at(-1)"))
        # Moved to tab B: it starts from the files as saved and writes its own.
        browser.evaluate("document.getElementById('elsewhere-move').click()", session=second)
        check(wait_until(browser, PAGE_DREW, session=second) and
              wait_until(browser, IDLE, session=second), "tab B did not start when moved there")
        check(wait_until(browser, ELSEWHERE), "tab A does not say that the program moved")
        check(browser.evaluate("FS.readFile('%sA.TXT').length" % DIR, session=second) > 0,
              "tab B does not see A.TXT")
        write_message(browser, "B.TXT", ["from tab B"], session=second)
        check(wait_until(browser, saved("B.TXT"), session=second), "tab B did not save B.TXT")
        # Keys in tab A reach nothing now, and what tab A held is not written back.
        write_message(browser, "C.TXT", ["from tab A again"])
        time.sleep(0.5)
        files = {name: stored(browser, name, session=second) for name in ("A.TXT", "B.TXT", "C.TXT")}
        check(files == {"A.TXT": b'"from tab A"\r\n', "B.TXT": b'"from tab B"\r\n', "C.TXT": None},
              "after both tabs IndexedDB holds %r" % files)


def test_reload_after_enter(server):
    """Enter, then at once a reload: the line is kept, after the page asks
    whether to leave a message that is open for writing."""
    with Browser() as browser:
        browser.call("Page.enable")
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=COUNT_PERSIST)
        open_page(browser, server.url + "?count_us=0")
        check(wait_until(browser, PAGE_DREW) and wait_until(browser, IDLE), "the page never started")
        check(browser.evaluate("window.zdPersistAsked") == 1,
              "the page asked %r times to keep its storage" % browser.evaluate("window.zdPersistAsked"))
        write_message(browser, "R.TXT", ["first"], end=False)
        check(wait_until(browser, saved("R.TXT"))
              and wait_until(browser, IDLE), "the first line was not saved")
        browser.evaluate("window.zdOldPage = true")
        type_keys(browser, "second\r")
        browser.call("Page.reload")
        check(dialog(browser, accept=True) == "beforeunload",
              "leaving with the message open for writing did not ask first")
        check(wait_until(browser, NEW_PAGE + PAGE_DREW), "the reloaded page never drew")
        kept = stored(browser, "R.TXT")
        check(kept == b'"first"\r\n"second"\r\n', "a reload right after Enter left %r" % kept)
        # The message ended, leaving asks nothing.
        check(wait_until(browser, IDLE), "the reloaded page is not idle")
        write_message(browser, "S.TXT", ["done"])
        check(wait_until(browser, saved("S.TXT"))
              and wait_until(browser, IDLE), "S.TXT was not saved")
        # The database closed under the page (site data cleared): the save
        # that fails says so, and the next one opens it again.
        browser.evaluate("IDBFS.dbs['/home/web/zonedial'].close()")
        write_message(browser, "T.TXT", ["lost"])
        check(wait_until(browser, "(document.getElementById('save-status') || {}).textContent"
                                  " && Module.zdPage.saveError.startsWith('Saving the files failed')"),
              "a failed save is not shown on the page")
        write_message(browser, "U.TXT", ["kept"])
        check(wait_until(browser, saved("U.TXT"))
              and wait_until(browser, IDLE), "the save after a failed one did not write")
        check(stored(browser, "T.TXT") == b'"lost"\r\n',
              "the next save did not write what the failed one could not: %r" % stored(browser, "T.TXT"))
        browser.evaluate("window.zdOldPage = true")
        browser.call("Page.reload")
        check(dialog(browser, accept=True, timeout=1.0) is None,
              "leaving with no message open asked first")
        check(wait_until(browser, NEW_PAGE + PAGE_DREW), "the page never drew after the last reload")


def main():
    build_web = os.path.abspath(sys.argv[1])
    with Server(build_web) as server:
        test_two_tabs(server)
    with Server(build_web) as server:
        test_reload_after_enter(server)
    return finish("page storage: passed")


if __name__ == "__main__":
    sys.exit(main())
