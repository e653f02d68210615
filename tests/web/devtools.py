"""Debian's chromium, headless, driven through the DevTools protocol over a
pipe (--remote-debugging-pipe), and a server of build-web/ on 127.0.0.1.
Both end with the `with` block: nothing is left running."""

import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading


class Server:
    """Serves `directory` on 127.0.0.1 at a free port, each response with the
    extra `headers` (name to value)."""

    def __init__(self, directory, headers=None):
        handler = functools.partial(_QuietHandler, directory=directory,
                                    extra_headers=dict(headers or {}))
        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self._httpd.server_address[1]
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._httpd.shutdown()
        self._httpd.server_close()
        self._thread.join()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def __init__(self, *args, extra_headers=None, **kwargs):
        self._extra_headers = extra_headers or {}
        super().__init__(*args, **kwargs)

    def end_headers(self):
        for name, value in self._extra_headers.items():
            self.send_header(name, value)
        super().end_headers()

    def log_message(self, *args):
        pass


class Browser:
    """One headless chromium with one page; `call` sends a command to the page."""

    def __init__(self, extra_flags=()):
        self._profile = tempfile.mkdtemp(prefix="zd-chromium-")
        to_chrome_r, to_chrome_w = os.pipe()
        from_chrome_r, from_chrome_w = os.pipe()
        flags = ["--headless=new", "--remote-debugging-pipe", "--no-sandbox",
                 "--no-first-run", "--no-default-browser-check", "--disable-gpu",
                 "--disable-extensions", "--mute-audio",
                 "--user-data-dir=" + self._profile, *extra_flags, "about:blank"]

        def child_fds():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)

        # What chromium and the libraries under it keep outside the profile (its
        # settings and caches in the home, the sound server's runtime directory)
        # goes into the profile too, which is removed at the end.
        environment = dict(os.environ, HOME=self._profile,
                           XDG_CONFIG_HOME=os.path.join(self._profile, "config"),
                           XDG_CACHE_HOME=os.path.join(self._profile, "cache"))
        environment.setdefault("XDG_RUNTIME_DIR", self._profile)
        self._process = subprocess.Popen(
            [shutil.which("chromium") or "chromium", *flags], pass_fds=(3, 4),
            preexec_fn=child_fds, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, env=environment)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._out = os.fdopen(to_chrome_w, "wb", buffering=0)
        self._in = os.fdopen(from_chrome_r, "rb", buffering=0)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.session = None
        target = self.call("Target.createTarget", url="about:blank", session=False)
        attached = self.call("Target.attachToTarget", targetId=target["targetId"],
                             flatten=True, session=False)
        self.session = attached["sessionId"]

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        try:
            self.call("Browser.close", session=False)
        except Exception:
            pass
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        self._out.close()
        self._in.close()
        shutil.rmtree(self._profile, ignore_errors=True)

    def _message(self):
        while b"\0" not in self._buffer:
            chunk = self._in.read(1 << 16)
            if not chunk:
                raise RuntimeError("chromium closed the DevTools pipe")
            self._buffer += chunk
        raw, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(raw)

    def call(self, method, session=True, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session and self.session:
            message["sessionId"] = self.session
        self._out.write(json.dumps(message).encode() + b"\0")
        while True:
            reply = self._message()
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError("page: %s" % result["exceptionDetails"])
        return result["result"].get("value")
