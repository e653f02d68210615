"""Debian's Firefox ESR, headless, driven through its own remote protocol
(Marionette: length-prefixed JSON over a local TCP port it picks and writes
into the profile). Ends with the `with` block: nothing is left running."""

import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

# A quiet profile: no first-run pages, updates, reports or other traffic of
# the browser's own, and the port chosen by Firefox.
PREFS = {
    "marionette.port": 0,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "extensions.update.enabled": False,
    "media.autoplay.default": 0,
}

# WebDriver's names for the keys the tests type.
KEYS = {"\r": "\ue007"}


class Firefox:
    """One headless Firefox ESR with one tab."""

    def __init__(self):
        self._profile = tempfile.mkdtemp(prefix="zd-firefox-")
        with open(os.path.join(self._profile, "user.js"), "w") as f:
            for name, value in PREFS.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        environment = dict(os.environ, HOME=self._profile, MOZ_HEADLESS="1",
                           XDG_CONFIG_HOME=os.path.join(self._profile, "config"),
                           XDG_CACHE_HOME=os.path.join(self._profile, "cache"))
        environment.setdefault("XDG_RUNTIME_DIR", self._profile)
        self._process = subprocess.Popen(
            [shutil.which("firefox-esr") or "firefox-esr", "--headless", "--marionette",
             "--no-remote", "--profile", self._profile, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=environment)
        self._socket = None
        try:
            self._socket = socket.create_connection(("127.0.0.1", self._port()), timeout=60)
            self._buffer = b""
            self._next_id = 0
            self._read()  # the greeting
            self.call("WebDriver:NewSession", capabilities={"alwaysMatch": {
                "acceptInsecureCerts": False, "unhandledPromptBehavior": "dismiss"}})
        except Exception:
            self.__exit__()
            raise

    def _port(self):
        path = os.path.join(self._profile, "MarionetteActivePort")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if self._process.poll() is not None:
                raise RuntimeError("firefox-esr ended at start (%d)" % self._process.returncode)
            if os.path.exists(path):
                with open(path) as f:
                    text = f.read().strip()
                if text:
                    return int(text)
            time.sleep(0.1)
        raise RuntimeError("firefox-esr never opened its remote port")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self._socket is not None:
            try:
                self.call("Marionette:Quit")
            except Exception:
                pass
            self._socket.close()
            self._socket = None
        try:
            self._process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        shutil.rmtree(self._profile, ignore_errors=True)

    def _read(self):
        while b":" not in self._buffer:
            self._fill()
        length, rest = self._buffer.split(b":", 1)
        while len(rest) < int(length):
            self._buffer = length + b":" + rest
            self._fill()
            length, rest = self._buffer.split(b":", 1)
        self._buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def _fill(self):
        chunk = self._socket.recv(1 << 16)
        if not chunk:
            raise RuntimeError("firefox-esr closed its remote port")
        self._buffer += chunk

    def call(self, command, **params):
        self._next_id += 1
        raw = json.dumps([0, self._next_id, command, params]).encode()
        self._socket.sendall(b"%d:%s" % (len(raw), raw))
        while True:
            reply = self._read()
            if reply[0] == 1 and reply[1] == self._next_id:
                if reply[2]:
                    raise RuntimeError("%s: %s" % (command, reply[2]))
                return reply[3]

    def navigate(self, url):
        self.call("WebDriver:Navigate", url=url)

    def evaluate(self, expression):
        """The value of a page expression, a promise's once it settles."""
        script = ("const done = arguments[arguments.length - 1];"
                  "Promise.resolve(%s).then(v => done({ok: v}), e => done({error: String(e)}));"
                  % expression)
        result = self.call("WebDriver:ExecuteAsyncScript", script=script, args=[],
                           scriptTimeout=30000)["value"]
        if "error" in result:
            raise RuntimeError("page: %s" % result["error"])
        return result.get("ok")

    def type(self, text):
        """Real key presses, to the element with the focus."""
        presses = []
        for ch in text:
            key = KEYS.get(ch, ch)
            presses += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self.call("WebDriver:PerformActions",
                  actions=[{"type": "key", "id": "keyboard", "actions": presses}])
        self.call("WebDriver:ReleaseActions")
