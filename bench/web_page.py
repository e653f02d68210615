#!/usr/bin/env python3
"""The web page's figures (goals in brackets), each from a fresh chromium
profile, median of 5: the bytes the page's first visit transfers (< 180 KB)
and the time from navigation to the first frame (< 200 ms), here and on
emulated Fast 3G (< 1.5 s); the size of each file raw, gzip- and
brotli-compressed as the build keeps them; the first frame on reloads; and
the page's CPU while idle at the prompt for 10 s (< 1 % of a core), from the
DevTools performance metrics (main-thread task time). The page is served by
scripts/lib/web_server.py, which sends the compressed copies where the build
made them (a build without them is measured as it is).

Usage: bench/web_page.py [BUILD_WEB_DIR]   (after scripts/web)"""

import os
import shutil
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from devtools import Browser, Server  # noqa: E402
from page_test import wait_until  # noqa: E402

RUNS = 5
# DevTools' Fast 3G: 562.5 ms of latency, 1.6 Mb/s down and 750 kb/s up, each at 90 %.
FAST_3G = {"offline": False, "latency": 562.5, "downloadThroughput": 1.6e6 * 0.9 / 8,
           "uploadThroughput": 750e3 * 0.9 / 8}


def sizes(build_web):
    names = sorted(n for n in os.listdir(build_web)
                   if os.path.isfile(os.path.join(build_web, n)) and
                   n.rsplit(".", 1)[-1] in ("html", "js", "wasm", "css", "webmanifest", "png"))
    print("%-22s %8s %8s %8s" % ("file", "bytes", ".gz", ".br"))
    for name in names:
        path = os.path.join(build_web, name)
        kept = [os.path.getsize(path + s) if os.path.exists(path + s) else None
                for s in ("", ".gz", ".br")]
        print("%-22s %8s %8s %8s" % ((name,) + tuple("-" if k is None else k for k in kept)))


def wait_for(browser, expression, timeout=60):
    value = wait_until(browser, expression, timeout=timeout)
    if not value:
        raise RuntimeError("timed out waiting for " + expression)
    return value


FIRST_FRAME = "window.Module && Module.zdPage && Module.zdPage.firstFrameAt"


def first_visit(server, conditions=None):
    """A fresh profile's first visit: milliseconds to the first frame, bytes transferred."""
    with Browser() as browser:
        browser.call("Page.enable")
        browser.call("Network.enable")
        if conditions:
            browser.call("Network.emulateNetworkConditions", **conditions)
        browser.call("Page.navigate", url=server.url)
        at = wait_for(browser, FIRST_FRAME)
        time.sleep(0.3)  # what the page still fetches after its first frame is counted too
        browser.call("Browser.getVersion", session=False)
        sent = sum(e["params"]["encodedDataLength"] for e in browser.events
                   if e.get("method") == "Network.loadingFinished")
        return at, sent


def first_frames(server):
    for label, conditions in (("here", None), ("Fast 3G", FAST_3G)):
        visits = [first_visit(server, conditions) for _ in range(RUNS)]
        print("first visit, %s: first frame %.0f ms, %.1f KB transferred (median of %d fresh "
              "profiles)" % (label, statistics.median(v[0] for v in visits),
                             statistics.median(v[1] for v in visits) / 1024, RUNS))
    with Browser() as browser:
        browser.call("Page.enable")
        browser.call("Page.navigate", url=server.url)
        wait_for(browser, FIRST_FRAME)
        warm = []
        for _ in range(RUNS):
            browser.call("Page.reload")
            time.sleep(0.05)
            warm.append(wait_for(browser, FIRST_FRAME))
    print("reloads: first frame %.0f ms (median of %d)" % (statistics.median(warm), RUNS))


def idle_cpu(server, seconds=10):
    with Browser() as browser:
        browser.call("Page.enable")
        browser.call("Performance.enable")
        # Short pauses, so the titles pass quickly and the prompt is reached.
        browser.call("Page.navigate", url=server.url + "?count_us=20")
        wait_for(browser, "window.Module && Module.zdPage && Module.zdPage.frames > 3 && "
                          "Module.zdPage.waiting")
        time.sleep(1)

        def task_seconds():
            metrics = browser.call("Performance.getMetrics")["metrics"]
            return {m["name"]: m["value"] for m in metrics}["TaskDuration"]

        before, frames = task_seconds(), browser.evaluate("Module.zdPage.frames")
        time.sleep(seconds)
        used = task_seconds() - before
        drawn = browser.evaluate("Module.zdPage.frames") - frames
    print("idle at the prompt for %d s: %.3f s of main-thread tasks = %.2f %% of a core, "
          "%d frames drawn (the cursor's blink)" % (seconds, used, used / seconds * 100, drawn))


PAGE_FILES = ("zonedial.wasm", "zonedial.js", "index.html")


def page_build(given):
    """The web build as an absolute path; stops clearly when it or chromium is missing."""
    build_web = os.path.abspath(given)
    if not os.path.isdir(build_web):
        sys.exit("web_page.py: no web build directory %s (build it first: scripts/web)" % given)
    missing = [name for name in PAGE_FILES if not os.path.isfile(os.path.join(build_web, name))]
    if missing:
        sys.exit("web_page.py: %s lacks %s (build it first: scripts/web)" % (given, ", ".join(missing)))
    if shutil.which("chromium") is None:
        sys.exit("web_page.py: chromium is not installed")
    return build_web


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build-web")
    build_web = page_build(sys.argv[1] if len(sys.argv) > 1 else default)
    sizes(build_web)
    with Server(build_web) as server:
        first_frames(server)
        idle_cpu(server)


if __name__ == "__main__":
    main()
