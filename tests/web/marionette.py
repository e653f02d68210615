"""Debian's Firefox ESR, headless, driven through Marionette (its own remote
protocol: length-prefixed JSON over TCP on 127.0.0.1, no driver program in
between). Firefox and its profile end with the `with` block."""

import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

# The pieces of a WebDriver key action: Enter and the keys as typed.
ENTER = "\ue007"

PREFERENCES = """
user_pref("marionette.port", 0);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.disabledForTesting", true);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("dom.storage_access.enabled", true);
"""


class Firefox:
    """One headless Firefox; `call` sends a WebDriver command through Marionette."""

    def __init__(self, program="firefox-esr", timeout=60.0):
        # Its profile, and a home and temporary directory of its own: Firefox
        # leaves caches and sockets there.
        self._root = tempfile.mkdtemp(prefix="zd-firefox-")
        self._profile = os.path.join(self._root, "profile")
        for name in ("profile", "home", "tmp"):
            os.mkdir(os.path.join(self._root, name))
        with open(os.path.join(self._profile, "user.js"), "w") as f:
            f.write(PREFERENCES)
        self._process = subprocess.Popen(
            [program, "--headless", "--marionette", "--no-remote", "--profile", self._profile],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1",
                     HOME=os.path.join(self._root, "home"), TMPDIR=os.path.join(self._root, "tmp")))
        self._socket = self._connect(timeout)
        self._buffer = b""
        self._next_id = 0
        self._read_message()  # the greeting: the protocol's version
        self.call("WebDriver:NewSession", capabilities={"alwaysMatch": {"acceptInsecureCerts": True}})

    def _connect(self, timeout):
        # With marionette.port 0, Firefox picks a free port and writes it into the profile.
        port_file = os.path.join(self._profile, "MarionetteActivePort")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self._process.poll() is not None:
                raise RuntimeError("firefox ended with status %d" % self._process.returncode)
            try:
                with open(port_file) as f:
                    port = int(f.read().strip())
                return socket.create_connection(("127.0.0.1", port), timeout=timeout)
            except (OSError, ValueError):
                time.sleep(0.1)
        raise RuntimeError("firefox opened no Marionette port in %.0f s" % timeout)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        try:
            self.call("Marionette:Quit")
        except (OSError, RuntimeError):
            pass
        self._socket.close()
        try:
            self._process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        shutil.rmtree(self._root, ignore_errors=True)

    def _read_message(self):
        while b":" not in self._buffer:
            self._receive()
        length, _, rest = self._buffer.partition(b":")
        self._buffer = rest
        while len(self._buffer) < int(length):
            self._receive()
        body, self._buffer = self._buffer[:int(length)], self._buffer[int(length):]
        return json.loads(body)

    def _receive(self):
        data = self._socket.recv(65536)
        if not data:
            raise RuntimeError("firefox closed the Marionette connection")
        self._buffer += data

    def call(self, command, **params):
        self._next_id += 1
        body = json.dumps([0, self._next_id, command, params]).encode()
        self._socket.sendall(b"%d:%s" % (len(body), body))
        while True:
            kind, message_id, error, result = self._read_message()
            if kind == 1 and message_id == self._next_id:
                if error:
                    raise RuntimeError("%s: %s" % (command, error.get("message", error)))
                return result

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (a promise is awaited)."""
        script = ("const done = arguments[arguments.length - 1];"
                  "Promise.resolve().then(() => (%s)).then(done, e => done({zdError: String(e)}));"
                  % expression)
        value = self.call("WebDriver:ExecuteAsyncScript", script=script, args=[])["value"]
        if isinstance(value, dict) and "zdError" in value:
            raise RuntimeError("page: " + value["zdError"])
        return value

    def type_keys(self, text):
        keys = []
        for ch in text:
            value = ENTER if ch == "\r" else ch
            keys += [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        self.call("WebDriver:PerformActions", actions=[{"type": "key", "id": "keys", "actions": keys}])
