"""A small client of the DevTools protocol for the browser test: starts Debian's Chromium
headless with a fresh profile, opens tabs, and speaks to them over the protocol's WebSocket
(python3-websocket).

Chromium runs with software WebGL (SwiftShader through ANGLE), sound allowed without a tap,
and nothing that reaches out to the network on its own. --no-sandbox is passed only when
running as root, where Chromium will not start without it.
"""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket

CHROMIUM_FLAGS = [
    "--headless",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--autoplay-policy=no-user-gesture-required",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
    "--disable-quic",
    "--no-default-browser-check",
    "--remote-debugging-port=0",
]


class ProtocolError(Exception):
    pass


def find_chromium():
    for name in (os.environ.get("RINGWAKE_CHROMIUM"), "chromium", "chromium-browser",
                 "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise SystemExit("no Chromium found (scripts/deps.sh --web installs Debian's chromium; "
                     "RINGWAKE_CHROMIUM names another)")


class Browser:
    """One Chromium process and its browser-level protocol connection. The profile folder is
    kept until close(), so a second start on the same folder (a reload test) sees what the
    first one stored."""

    def __init__(self, profile_dir=None, window=(844, 390)):
        self.profile_dir = profile_dir or tempfile.mkdtemp(prefix="ringwake-chromium-")
        self.window = window
        self.process = None
        self.ws = None
        self._next_id = 0
        self.events = []

    def start(self):
        flags = list(CHROMIUM_FLAGS)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        flags += [f"--user-data-dir={self.profile_dir}",
                  f"--window-size={self.window[0]},{self.window[1]}", "about:blank"]
        port_file = os.path.join(self.profile_dir, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.log = open(os.path.join(self.profile_dir, "chromium.log"), "ab")
        self.process = subprocess.Popen([find_chromium()] + flags, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=self.log)
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or len(open(port_file).read().split()) < 2:
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise ProtocolError("Chromium did not start (see " + self.log.name + ")")
            time.sleep(0.05)
        port, path = open(port_file).read().split()[:2]
        self.ws = websocket.create_connection(f"ws://127.0.0.1:{port}{path}", timeout=120,
                                              suppress_origin=True)
        return self

    def send(self, method, params=None, session=None, timeout=120):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        while True:
            self.ws.settimeout(max(0.1, deadline - time.monotonic()))
            reply = json.loads(self.ws.recv())
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise ProtocolError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)
            if time.monotonic() > deadline:
                raise ProtocolError(f"{method}: no answer in {timeout} s")

    def pump(self, seconds):
        """Takes in the events that arrive for a while."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.ws.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                reply = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                break
            if "method" in reply:
                self.events.append(reply)

    def take_events(self):
        events, self.events = self.events, []
        return events

    def open_tab(self):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})
        return Tab(self, target, session["sessionId"])

    def close(self, keep_profile=False):
        if self.ws:
            try:
                self.send("Browser.close", timeout=10)
            except Exception:
                pass
            self.ws.close()
            self.ws = None
        if self.process:
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.process = None
            self.log.close()
        if not keep_profile:
            shutil.rmtree(self.profile_dir, ignore_errors=True)


class Tab:
    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session

    def send(self, method, params=None, timeout=120):
        return self.browser.send(method, params, self.session, timeout)

    def evaluate(self, expression, timeout=120):
        """The value of a JavaScript expression (a promise is waited for)."""
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise ProtocolError(f"{expression[:80]}: {text}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60, poll=0.1):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return True
            time.sleep(poll)
        return False

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path
