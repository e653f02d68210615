#!/usr/bin/env python3
"""Serves the web page's build directory over http: each file with its
Content-Type, the compressed copy beside it (NAME.br, NAME.gz) when the
browser accepts that encoding, and with --csp the strict Content-Security-Policy
the page is made to run under. Used by scripts/web --serve, the page's tests
and its bench.

Usage: web_server.py DIRECTORY [--port N] [--bind ADDRESS] [--csp]"""

import argparse
import functools
import http.server
import os
import sys
import threading

STRICT_CSP = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"

# The encodings kept beside the files, in the order they are preferred.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))

CONTENT_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
}


def accepted(header):
    """The content codings an Accept-Encoding header allows (q > 0)."""
    codings = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        quality = 1.0
        params = params.strip()
        if params.startswith("q="):
            try:
                quality = float(params[2:])
            except ValueError:
                quality = 0.0
        if name and quality > 0:
            codings.add(name.strip().lower())
    return codings


class PageHandler(http.server.SimpleHTTPRequestHandler):
    csp = None
    quiet = False

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to NAME/
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        encoding, served = None, path
        offered = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in offered and os.path.isfile(path + suffix):
                encoding, served = name, path + suffix
                break
        try:
            f = open(served, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        stat = os.fstat(f.fileno())
        since = self.headers.get("If-Modified-Since")
        modified = self.date_time_string(int(stat.st_mtime))
        if since == modified:
            f.close()
            self.send_response(304)
            self._common_headers(encoding)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self._type(path))
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", modified)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self._common_headers(encoding)
        self.end_headers()
        return f

    def _common_headers(self, encoding):
        self.send_header("Vary", "Accept-Encoding")
        # Always asked again, answered 304 while unchanged: a new build is seen at once.
        self.send_header("Cache-Control", "no-cache")
        if self.csp:
            self.send_header("Content-Security-Policy", self.csp)

    def _type(self, path):
        return CONTENT_TYPES.get(os.path.splitext(path)[1], "application/octet-stream")

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)


def listener(directory, bind="127.0.0.1", port=0, csp=None, quiet=False):
    """An http server of `directory` on `bind`:`port` (0: a free one), not yet serving."""
    handler = functools.partial(
        type("Handler", (PageHandler,), {"csp": csp, "quiet": quiet}), directory=directory)
    return http.server.ThreadingHTTPServer((bind, port), handler)


class Server:
    """Serves `directory` on 127.0.0.1 at `port` (0: a free one) in a thread,
    for the length of a `with` block."""

    def __init__(self, directory, port=0, csp=None, quiet=True):
        self._httpd = listener(directory, port=port, csp=csp, quiet=quiet)
        self.url = "http://127.0.0.1:%d/" % self._httpd.server_address[1]
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def stop(self):
        if self._httpd:
            self._httpd.shutdown()
            self._httpd.server_close()
            self._thread.join()
            self._httpd = None

    def __exit__(self, *exc):
        self.stop()


def main():
    parser = argparse.ArgumentParser(description="Serves the web page's build directory.")
    parser.add_argument("directory")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--csp", action="store_true",
                        help="send Content-Security-Policy: " + STRICT_CSP)
    args = parser.parse_args()
    httpd = listener(args.directory, args.bind, args.port, STRICT_CSP if args.csp else None)
    print("Serving %s on http://%s:%d/ (Ctrl-C stops)%s" %
          (args.directory, args.bind, httpd.server_address[1],
           " with a strict Content-Security-Policy" if args.csp else ""), flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    httpd.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
