#!/usr/bin/env python3
"""How the page is served and how it fails, in headless chromium: the
compressed copies go to a browser that takes them, the module is fetched
once (the preload is used), the page runs under the strict
Content-Security-Policy, its manifest names icons of the sizes it says, a
reload with the server gone still reaches the prompt (the service worker),
and each failure (an abort, a script error or rejected promise, the module
not fetched, a policy without 'wasm-unsafe-eval', a page opened as a file)
shows a message with a Reload button on the screen.

Usage: page_hosting_test.py BUILD_WEB_DIR"""

import json
import os
import struct
import sys
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import STRICT_CSP, Browser, Server  # noqa: E402
from page_test import PAGE_DREW, RECORD_VIOLATIONS, check, finish, wait_until  # noqa: E402

AT_PROMPT = PAGE_DREW + " && Module.zdPage.waiting"
# The failure message, shown on the screen with its Reload button.
FAILURE_SHOWN = """(() => {
  const box = document.getElementById('failure');
  if (!box || !box.dataset.shown) return null;
  const r = box.getBoundingClientRect(), b = document.getElementById('failure-reload');
  const seen = r.width > 0 && r.top >= 0 && r.bottom <= innerHeight && !!b && b.offsetWidth > 0;
  return seen ? box.textContent : null;
})()"""


def fetch(url, encodings):
    request = urllib.request.Request(url, headers={"Accept-Encoding": encodings})
    with urllib.request.urlopen(request) as response:
        return response.headers, response.read()


def test_compressed_copies(server, build_web):
    cases = [  # Accept-Encoding, the encoding sent, the file it comes from
        ("br, gzip", "br", ".br"), ("gzip, deflate", "gzip", ".gz"),
        ("gzip;q=0, br;q=0", None, ""), ("", None, ""), ("br;q=0, gzip", "gzip", ".gz"),
    ]
    for name, content_type in (("zonedial.wasm", "application/wasm"),
                               ("zonedial.js", "text/javascript; charset=utf-8"),
                               ("index.html", "text/html; charset=utf-8")):
        for accept, encoding, suffix in cases:
            headers, body = fetch(server.url + name, accept)
            with open(os.path.join(build_web, name + suffix), "rb") as f:
                want = f.read()
            check(headers.get("Content-Encoding") == encoding and body == want and
                  headers.get("Content-Type") == content_type and
                  headers.get("Vary") == "Accept-Encoding",
                  "%s for Accept-Encoding %r: %s, %s, %d bytes (the copy has %d)" %
                  (name, accept, headers.get("Content-Encoding"), headers.get("Content-Type"),
                   len(body), len(want)))


def png_size(data):
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "an icon is no PNG")
    return struct.unpack(">II", data[16:24])


def test_manifest(server):
    _, body = fetch(server.url + "manifest.webmanifest", "")
    manifest = json.loads(body)
    sizes = []
    for icon in manifest["icons"]:
        _, data = fetch(server.url + icon["src"], "")
        width, height = png_size(data)
        check(icon["sizes"] == "%dx%d" % (width, height),
              "%s says %s but is %dx%d" % (icon["src"], icon["sizes"], width, height))
        sizes.append(width)
    check(sorted(sizes) == [192, 512], "the manifest's icons are %r px" % sizes)


def test_strict_policy_and_offline(build_web):
    """Under the strict policy: the program runs, nothing is blocked, each file
    is asked for once and found; then with the server gone, a reload runs."""
    server = Server(build_web, csp=STRICT_CSP)
    with server, Browser() as browser:
        browser.call("Page.enable")
        browser.call("Network.enable")
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=RECORD_VIOLATIONS)
        browser.call("Page.navigate", url=server.url)
        check(wait_until(browser, AT_PROMPT, timeout=20), "the page did not run under %s" % STRICT_CSP)
        violations = browser.evaluate("window.zdViolations")
        print("under the strict policy, blocked: %r" % violations)
        check(not violations, "the strict policy blocked %r" % violations)
        asked = [e["params"]["response"] for e in browser.events
                 if e.get("method") == "Network.responseReceived"]
        wasm = [r for r in asked if r["url"].endswith("zonedial.wasm")]
        check(len(wasm) == 1, "zonedial.wasm was fetched %d times" % len(wasm))
        missing = [r["url"] for r in asked if r["status"] >= 400]
        check(not missing, "the page asked for what is not there: %r" % missing)
        check(wait_until(browser, "caches.open('zonedial-page').then(c => c.keys())"
                                  ".then(k => k.length >= 10)", timeout=20),
              "the service worker did not keep the page's files")
        server.stop()
        browser.evaluate("window.zdOldPage = true")
        browser.call("Page.reload")
        check(wait_until(browser, "!window.zdOldPage && " + AT_PROMPT, timeout=20),
              "the page did not run without a server")
        check(browser.evaluate("window.zdFailures.shown.length") == 0,
              "offline the page showed %r" % browser.evaluate("window.zdFailures.shown"))


def failure_after(browser, url, action=None, timeout=15):
    browser.call("Page.navigate", url=url)
    if action:
        wait_until(browser, AT_PROMPT, timeout=timeout)
        browser.evaluate("(() => { try { %s } catch (e) {} })()" % action)
    return wait_until(browser, FAILURE_SHOWN, timeout=timeout) or None


# Failures made while the program waits at the prompt, and what the page must say.
INJECTED = [
    ("Module.abort('injected')", "internal error"),
    ("setTimeout(() => { throw new Error('injected'); })", "script error"),
    ("Promise.reject(new Error('injected'))", "script error"),
]


def test_failures(build_web):
    with Server(build_web) as server, Browser() as browser:
        browser.call("Page.enable")
        for action, said in INJECTED:
            text = failure_after(browser, server.url + "?count_us=0", action=action)
            check(text and said in text and "injected" in text, "%s shows %r" % (action, text))
        browser.evaluate("document.getElementById('failure-reload').click()")
        time.sleep(0.3)
        check(wait_until(browser, AT_PROMPT, timeout=20) and not browser.evaluate(FAILURE_SHOWN),
              "Reload did not start the program again")
        text = failure_after(browser, "file://" + os.path.join(build_web, "index.html"))
        check(text and "scripts/web --serve" in text, "a page opened as a file shows %r" % text)
        browser.call("Network.enable")
        browser.call("Network.setBlockedURLs", urls=["*zonedial.wasm*"])
        browser.call("ServiceWorker.enable")
        browser.call("Network.setBypassServiceWorker", bypass=True)
        text = failure_after(browser, server.url + "?no-module")
        check(text and "could not be loaded" in text and "zonedial.wasm" in text,
              "a module that cannot be fetched shows %r" % text)
        browser.call("Network.setBlockedURLs", urls=[])
    with Server(build_web, csp="default-src 'self'; script-src 'self'") as server, \
            Browser() as browser:
        browser.call("Page.enable")
        text = failure_after(browser, server.url)
        check(text and "wasm-unsafe-eval" in text, "a policy without wasm-unsafe-eval shows %r" % text)


def main():
    build_web = os.path.abspath(sys.argv[1])
    with Server(build_web) as server:
        test_compressed_copies(server, build_web)
        test_manifest(server)
    test_strict_policy_and_offline(build_web)
    test_failures(build_web)
    return finish("page hosting: passed")


if __name__ == "__main__":
    sys.exit(main())
