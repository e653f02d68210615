#!/usr/bin/env python3
"""The web page's figures (goals in brackets): transfer size of zonedial.wasm
and zonedial.js, raw and gzip-compressed (< 600 KB, < 250 KB); navigation to
the first frame in headless chromium (< 300 ms), on a fresh profile and on
reloads; and the page's CPU while idle at the prompt for 10 s (< 1 % of a
core), from the DevTools performance metrics (main-thread task time).

Usage: bench/web_page.py [BUILD_WEB_DIR]   (after scripts/web)"""

import gzip
import os
import shutil
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from devtools import Browser, Server  # noqa: E402


def sizes(build_web):
    raw = packed = 0
    for name in ("zonedial.wasm", "zonedial.js"):
        with open(os.path.join(build_web, name), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
        print("%-14s %7d bytes, %7d gzip -9" % (name, len(data), len(gzip.compress(data, 9))))
    print("together       %7.1f KB,  %6.1f KB gzip -9" % (raw / 1024, packed / 1024))


def wait_for(browser, expression, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = browser.evaluate(expression)
        if value:
            return value
        time.sleep(0.01)
    raise RuntimeError("timed out waiting for " + expression)


FIRST_FRAME = "window.Module && Module.zdPage && Module.zdPage.firstFrameAt"


def first_frames(server):
    with Browser() as browser:
        browser.call("Page.enable")
        browser.call("Page.navigate", url=server.url)
        cold = wait_for(browser, FIRST_FRAME)
        warm = []
        for _ in range(5):
            browser.call("Page.reload")
            time.sleep(0.05)
            warm.append(wait_for(browser, FIRST_FRAME))
    print("navigation to first frame: %.0f ms fresh profile, %.0f ms median of 5 reloads"
          % (cold, statistics.median(warm)))


def idle_cpu(server, seconds=10):
    with Browser() as browser:
        browser.call("Page.enable")
        browser.call("Performance.enable")
        # Short pauses, so the titles pass quickly and the prompt is reached.
        browser.call("Page.navigate", url=server.url + "?count_us=20")
        wait_for(browser, "Module.zdPage && Module.zdPage.frames > 3 && Module.zdPage.waiting")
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
