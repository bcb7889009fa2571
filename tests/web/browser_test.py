#!/usr/bin/python3
"""The web build in a real browser: Debian's Chromium, headless, with software WebGL.

    tests/web/browser_test.py [--page build-web] [--headless-game build/ringwake]
                              [--board build/ringwake-board] [--out build-web/test] [--figures]
                              [--layout-table]

Serves the page on 127.0.0.1 (web/serve.py, stopped by its process id at the end), opens
it in a phone-sized landscape viewport (844x390, touch, a landscape screen) and plays it as
a player on a phone would, reading the game's state through window.ringwakeScript:

  - the page reaches its first menu frame (window.ringwakeReady) and the menu shows;
  - a scripted scenario of tests/scenarios/ runs in the page with the result it has headless;
  - the craft reversed into a wall gives the same simulation read-outs as headless, and the
    run the scenario raced in the page, taken out of the page's storage, verifies with the
    desktop build and replays in the page (window.ringwakeVerify) to the same verdict;
  - a finger already down when a full-screen ad comes up does not close or open the ad;
  - taps on Play, Back, the garage (a paint, Next) and a level start the race;
  - two fingers hold accelerate and a turn button at once: the craft speeds up and turns;
    lifting the turn finger releases only its button;
  - the steering switch, then the accelerometer (DevTools' sensor override) steers the craft;
  - the craft passes a ring and the phone buzzes (not with vibration switched off); the
    screen is kept on (the Screen Wake Lock) in the race and let go in the menu;
  - the page is reloaded, and the browser closed and started again on its profile: the
    progress, the paint, the switches and the best time set in live play are kept; a
    damaged preference file falls back to the defaults with the game still showing;
  - two tabs: a tab open since before the other saved a best writes a preference and a best
    of its own; both courses' bests and ghosts are in the browser's storage after a reload;
  - scripts: a 2 MB script runs, one past the 16 MiB a script may hold is refused with an
    error, a NUL byte in a line is an error of that line, and the page plays on after each;
  - upright (portrait) the page asks to turn the phone;
  - the layout test (tests/layout/layout_test.py) on each of its screens, in the page: each
    a tab of that size and pixel ratio (the notched one with its safe area), every stop;
  - the browser finds the page installable (manifest, icon, service worker, held sideways),
    and with the server gone the service worker's copy starts the game offline;
  - the page served by a board in trouble (Python's own HTTP server, as web/serve.py):
    a new best waits in the page's storage through the board down, a 500, garbage, a cut
    answer, busy and slow (10 s), the page reloaded under each, with the game's status line
    saying so; the board well again takes it once; a refused run is shown and sent once;
  - with --board, the page served by the real ringwake-board program (SQLite, one worker
    replaying every run), the author's run of course 2 on it as the world record: the page
    takes its origin's board by itself, the player joins in the World tab, a best raced by
    the demo driver is sent, replayed and ranked and its rank shows on the complete panel,
    the course's board shows the top ten, the record is raced as a ghost, and the board
    stopped in the middle of a race gets the run queued meanwhile once it is started again,
    the page reloaded in between.

Screenshots of each stop go to --out and are checked for what they show. Any page error, any
WebGL error, any error line of the game's log or failed check fails the run; the last line is
"N passed, N failed". --figures also measures the page's load and the race's frame times (at
full speed and with the processor slowed 4 and 6 times), the first menu frame on a Fast 3G
connection (first start and the service worker's second), and prints them as one JSON line;
--layout-table prints the layout test's table.
"""
import argparse
import http.server
import json
import math
import os
import re
import shutil
import signal
import statistics
import struct
import sqlite3
import subprocess
import sys
import threading
import time
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "layout"))
import cdp  # noqa: E402
import layout_test  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "web"))
import serve  # noqa: E402

VIEW_W, VIEW_H = 844, 390
SENSORS = ("accelerometer", "linear-acceleration", "gyroscope")

# The page's vibration, recorded (a headless browser has nothing to buzz): each call's
# milliseconds go to window.ringwakeBuzzes.
RECORD_BUZZES = """window.ringwakeBuzzes = [];
navigator.vibrate = function (ms) { window.ringwakeBuzzes.push(ms); return true; };"""
# The Screen Wake Lock, recorded before the page starts: window.ringwakeWakeLocks lists
# "held" as each lock is granted and "released" as the game lets it go.
RECORD_WAKE_LOCKS = """window.ringwakeWakeLocks = [];
Object.defineProperty(navigator, 'wakeLock', {value: {request: function (type) {
  window.ringwakeWakeLocks.push('held');
  var lock = new EventTarget();
  lock.type = type;
  lock.release = function () { window.ringwakeWakeLocks.push('released');
                               return Promise.resolve(); };
  return Promise.resolve(lock);
}}});"""


# ---- Pictures ----------------------------------------------------------------------------

def read_png(path):
    """RGBA rows, top to bottom, from a PNG as Chromium writes them (8-bit, RGB or RGBA)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, chunks = 8, []
    width = height = color = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and color in (2, 6), "unexpected PNG format"
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    channels = 4 if color == 6 else 3
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        filt = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if filt == 1:
                line[i] = (line[i] + a) & 255
            elif filt == 2:
                line[i] = (line[i] + b) & 255
            elif filt == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


class Picture:
    def __init__(self, path):
        self.path = path
        self.w, self.h, self.channels, self.rows = read_png(path)

    def stats(self, rect):
        """Mean colour, luminance spread and share of near-white pixels inside a rectangle
        given as the game gives it (pixels, origin bottom-left)."""
        x, y, w, h = rect
        x0, x1 = max(0, int(x)), min(self.w, int(x + w))
        top, bottom = max(0, int(self.h - (y + h))), min(self.h, int(self.h - y))
        n = r = g = b = white = 0
        lum = []
        for row in self.rows[top:bottom]:
            for px in range(x0, x1):
                i = px * self.channels
                pr, pg, pb = row[i], row[i + 1], row[i + 2]
                r, g, b, n = r + pr, g + pg, b + pb, n + 1
                lum.append(0.299 * pr + 0.587 * pg + 0.114 * pb)
                white += pr > 225 and pg > 225 and pb > 225
        if not n:
            return None
        return {"r": r / n, "g": g / n, "b": b / n, "spread": statistics.pstdev(lum),
                "white": white / n}


# ---- The page and the game ---------------------------------------------------------------

class Game:
    """The game in a tab: scripted runs, screen rectangles of its interface, touches."""

    def __init__(self, tab):
        self.tab = tab
        self.fingers = {}

    def script(self, *commands):
        text = "\n".join(c if isinstance(c, str) else json.dumps(c) for c in commands)
        out = self.tab.evaluate(f"window.ringwakeScript({json.dumps(text)})")
        lines = [json.loads(line) for line in out.strip().split("\n") if line.strip()]
        if not lines or "exit" not in lines[-1]:
            raise AssertionError(f"ringwakeScript answered without an exit line: {out!r}")
        return lines

    def get(self, *what):
        lines = self.script({"get": list(what)})
        if lines[-1]["exit"] != 0:
            raise AssertionError(f"get {what}: {lines}")
        values = lines[0]["values"]
        return values if len(what) > 1 else values[what[0]]

    def screen(self):
        return self.tab.evaluate("[Module.canvas.width, Module.canvas.height]")

    def ui_rect(self, path):
        """The element's rectangle on the screen (pixels, origin bottom-left) as the game drew
        it in its last frame (`{"get": "ui"}`)."""
        _, h = self.screen()
        for e in self.get("ui"):
            if e["path"] == path:
                x, y, w, eh = e["rect"]
                return (x, h - y - eh, w, eh)
        raise AssertionError(f"{path} is not on the screen")

    def centre_on_page(self, path):
        x, y, w, h = self.ui_rect(path)
        _, sh = self.screen()
        return x + w / 2, sh - (y + h / 2)

    def press(self, ident, where):
        """A finger touches down (CDP's touchStart lists every finger down)."""
        x, y = self.centre_on_page(where) if isinstance(where, str) else where
        self.fingers[ident] = {"x": x, "y": y, "id": ident, "radiusX": 8, "radiusY": 8,
                               "force": 1}
        self.tab.send("Input.dispatchTouchEvent",
                      {"type": "touchStart", "touchPoints": list(self.fingers.values())})

    def lift(self, *idents):
        """These fingers lift; the others stay (CDP's touchEnd lists the fingers that lift)."""
        points = [self.fingers.pop(i) for i in (idents or list(self.fingers)) if i in self.fingers]
        if points:
            self.tab.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": points})

    def tap(self, where, hold=0.12):
        """A tap as a player makes it; a full-screen ad it brings up is closed as a player
        closes it, with its close button."""
        self.press(1, where)
        time.sleep(hold)
        self.lift(1)
        time.sleep(0.25)
        self.close_ads()

    # The ad shows that bring up a full-screen ad, and how long a video runs before its
    # close button works (the offline overlay, platform/backend/AdOverlay.cpp).
    FULL_SCREEN_SHOWS = {("admob", "interstitialShow"): 0, ("admob", "rewardedShow"): 5.2,
                         ("startapp", "show"): 0, ("lumo", "show"): 5.2}

    def close_button(self):
        """Where a full-screen ad's close button is on the page (platform/ads/AdPlacement.cpp:
        44 points or 6 % of the height, 10 points in from the card's corner; a point is a
        CSS pixel, as the page draws one pixel to each)."""
        w, h = self.screen()
        side = max(44.0, h * 0.06)
        return 0.85 * w - side / 2 - 10, h - (0.85 * h - side / 2 - 10)

    def close_ads(self):
        time.sleep(0.4)
        for call in self.get("ads")["calls"]:
            wait = self.FULL_SCREEN_SHOWS.get((call["network"], call["call"]))
            if wait is None:
                continue
            time.sleep(wait)
            self.press(1, self.close_button())
            time.sleep(0.1)
            self.lift(1)
            time.sleep(0.4)

    def wait_until(self, what, check, timeout=20):
        deadline = time.monotonic() + timeout
        value = None
        while time.monotonic() < deadline:
            value = self.get(what)
            if value is not None and check(value):
                return value
            time.sleep(0.1)
        shown = driving(value) if value and "StartGame" in value else str(value)[:300]
        raise AssertionError(f"{what} never came to the expected state; last: {shown}")

    def active(self, path):
        return self.get(path)["activeInHierarchy"]


class Page:
    """Watches a tab for what fails the run: page errors, console errors, WebGL errors and
    error lines of the game's log."""

    WATCH = ("Runtime.enable", "Log.enable", "Page.enable")

    def __init__(self, browser, url, orientation=("landscapePrimary", 90), size=(VIEW_W, VIEW_H),
                 scale=1):
        self.browser = browser
        self.url = url
        self.tab = browser.open_tab()
        self.problems = []
        self.console = []
        for method in self.WATCH:
            self.tab.send(method)
        self.tab.send("Emulation.setDeviceMetricsOverride", {
            "width": size[0], "height": size[1], "deviceScaleFactor": scale, "mobile": True,
            "screenOrientation": {"type": orientation[0], "angle": orientation[1]}})
        self.tab.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.tab.send("Page.addScriptToEvaluateOnNewDocument", {"source": RECORD_WAKE_LOCKS})
        # A phone's motion sensors, held up level before the player until a test turns it.
        browser.send("Browser.grantPermissions", {"permissions": ["sensors"],
                                                  "origin": url.rstrip("/")})
        for kind in SENSORS:
            self.tab.send("Emulation.setSensorOverrideEnabled", {"enabled": True, "type": kind})
        self.hold_phone(0)
        self.game = Game(self.tab)

    def hold_phone(self, turned_right_deg):
        """The accelerometer of a landscape phone (its top to the left, as the screen's 90
        degrees says) held up before the player, turned like a steering wheel."""
        a = math.radians(turned_right_deg)
        g = 9.80665
        readings = {"accelerometer": (math.cos(a) * g, math.sin(a) * g, 0),
                    "linear-acceleration": (0, 0, 0), "gyroscope": (0, 0, 0)}
        for kind, (x, y, z) in readings.items():
            self.tab.send("Emulation.setSensorOverrideReadings",
                          {"type": kind, "reading": {"xyz": {"x": x, "y": y, "z": z}}})

    def load(self, timeout=90):
        self.tab.send("Page.navigate", {"url": self.url})
        return self.wait_ready(timeout)

    def reload(self, timeout=90):
        self.tab.send("Page.reload", {"ignoreCache": False})
        return self.wait_ready(timeout)

    def wait_ready(self, timeout):
        time.sleep(0.3)
        ok = self.tab.wait_for("window.ringwakeReady === true", timeout=timeout)
        self.collect()
        return ok

    def collect(self):
        self.browser.pump(0.05)
        for event in self.browser.take_events():
            if event.get("sessionId") not in (None, self.tab.session):
                continue
            if event["method"] == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                             for a in event["params"]["args"]))
            problem = describe_problem(event)
            if problem:
                self.problems.append(problem)
        found, self.problems = self.problems, []
        return found


def describe_problem(event):
    method, params = event["method"], event.get("params", {})
    if method == "Runtime.exceptionThrown":
        d = params["exceptionDetails"]
        return "page error: " + (d.get("exception", {}).get("description") or d.get("text", ""))
    if method == "Runtime.consoleAPICalled":
        text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
        if params["type"] == "error":
            return "console error: " + text
        # The game's log reaches the console; its errors fail the run like the page's.
        if text.startswith("[error]"):
            return "game error: " + text
        if "WebGL" in text and ("error" in text.lower() or "INVALID" in text):
            return "WebGL: " + text
        return None
    if method == "Log.entryAdded":
        entry = params["entry"]
        text = entry.get("text", "")
        # The browser's word that it let a page's touch handler go unheeded while it
        # scrolled or flung is advice about the page, not a fault of the game.
        if entry.get("source") == "intervention":
            return None
        if entry.get("level") == "error" or "WebGL" in text or "GL_INVALID" in text:
            return f"{entry.get('source')} {entry.get('level')}: {text} {entry.get('url', '')}"
    return None


class Run:
    def __init__(self, out_dir):
        self.out_dir = out_dir
        self.passed = self.failed = 0

    def check(self, name, fn, page=None):
        try:
            detail = fn()
            problems = page.collect() if page else []
            if problems:
                raise AssertionError("; ".join(problems[:5]))
            self.passed += 1
            print(f"PASS {name}" + (f": {detail}" if detail else ""), flush=True)
            return True
        except Exception as e:  # a failed check is reported and the run goes on
            self.failed += 1
            print(f"FAIL {name}: {type(e).__name__}: {e}", flush=True)
            if page:
                try:
                    page.tab.screenshot(os.path.join(self.out_dir, "failed-" + slug(name) + ".png"))
                except Exception:
                    pass
            return False

    def shot(self, page, name):
        return Picture(page.tab.screenshot(os.path.join(self.out_dir, name + ".png")))


def slug(text):
    return "".join(c if c.isalnum() else "-" for c in text.lower()).strip("-")[:60]


def expect(cond, message):
    if not cond:
        raise AssertionError(message)


# ---- The steps ---------------------------------------------------------------------------

def check_menu(run, page, figures):
    g = page.game

    def ready():
        expect(page.load(), "window.ringwakeReady never became true")
        ms = page.tab.evaluate("window.ringwakeReadyMs")
        figures["firstMenuFrameMs"] = round(ms)
        expect(g.get("engine")["sceneIndex"] == 1, "the first menu frame is not the front end")
        # The game's log reaches the console: its sound and its WebGL2 context opened.
        for line in ("Sound: OpenAL on", "Window open: OpenGL OpenGL ES 3.0 (WebGL 2.0"):
            expect(any(line in text for text in page.console), f"the log never said {line!r}")
        return f"first menu frame {ms / 1000:.2f} s after the page started loading"
    if not run.check("page loads to the first menu frame", ready, page):
        return False

    def menu_shows():
        # The StartApp splash covers the menu for its first 3 s of real time.
        shown = g.get("engine")["realtime"]
        g.wait_until("engine", lambda e: e["realtime"] > shown + 3.2, timeout=30)
        pic = run.shot(page, "menu")
        sky = pic.stats((0, VIEW_H - 20, VIEW_W, 20))
        expect(sky and sky["spread"] < 40, "no scene behind the menu")
        for button in ("/Canvas/MainPanel/Play", "/Canvas/MainPanel/Garage",
                       "/Canvas/MainPanel/Settings"):
            s = pic.stats(g.ui_rect(button))
            expect(s and s["spread"] > 12 and s["white"] > 0.02,
                   f"{button} does not show as a button with its label: {s}")
        return None
    return run.check("the menu shows its buttons over the lagoon", menu_shows, page)


def same_as_headless(g, scenario, headless_game):
    """Runs a scenario of tests/scenarios/ in the page and, given the desktop build, headless:
    every read-out must be the same."""
    script_path = os.path.join(ROOT, "tests/scenarios", scenario)
    with open(script_path) as f:
        script = f.read()
    t0 = time.monotonic()
    out = g.tab.evaluate(f"window.ringwakeScript({json.dumps(script)})", timeout=600)
    took = time.monotonic() - t0
    lines = [json.loads(x) for x in out.strip().split("\n")]
    expect(lines[-1] == {"exit": 0}, f"the scenario failed in the page: {lines}")
    got = [line["values"] for line in lines if "values" in line]
    if not headless_game:
        return f"exit 0 in {took:.1f} s (no headless game given to compare with)"
    first = open(script_path).readline()
    args = first[len("// args:"):].split() if first.startswith("// args:") else []
    ref = subprocess.run([headless_game, "--headless", "--script", script_path] + args,
                         cwd=ROOT, capture_output=True, text=True, timeout=300)
    want = [json.loads(x)["values"] for x in ref.stdout.strip().split("\n")
            if x.strip() and "values" in json.loads(x)]
    expect(ref.returncode == 0, f"headless run failed: {ref.stdout[-500:]}")
    expect(got == want, "the page and headless differ: " + differences(got, want))
    return f"exit 0 and the same {len(got)} read-out(s) as headless, in {took:.1f} s"


def check_scenario(run, page, headless_game):
    g = page.game
    run.check("a scripted scenario gives the headless result in the page",
              lambda: same_as_headless(g, "race_level1.jsonl", headless_game), page)
    check_runs(run, page, headless_game)
    # Back to the front end for the player's part.
    g.script({"load": 1}, {"frames": 2})


def check_runs(run, page, headless_game):
    """The page simulates what the desktop simulates, to the bit, and a run raced in the page
    (the scenario's: the demo driver's level 1, which the time trial kept as the best run)
    verifies natively and in the page alike."""
    g = page.game

    def raced_in_the_page_verified_everywhere():
        shown = round(g.get("TimeTrial:TimeTrial")["LastTime"], 2)
        data = bytes(g.tab.evaluate("Array.from(Module.FS.readFile('/ringwake/prefs.run1.bin'))"))
        path = os.path.join(run.out_dir, "page-run1.bin")
        with open(path, "wb") as f:
            f.write(data)
        line = g.tab.evaluate(f"window.ringwakeVerify(new Uint8Array({list(data)}))")
        in_page = json.loads(line)
        expect(in_page["valid"], f"the run does not replay in the page: {in_page['reason']}")
        expect(in_page["time"] == shown, f"the page replays {in_page['time']} s, it showed {shown} s")
        if not headless_game:
            return f"{len(data)} bytes; valid in the page, {shown} s (no desktop build to verify with)"
        ref = subprocess.run([headless_game, "--verify", path], capture_output=True, text=True,
                             timeout=120)
        native = json.loads(ref.stdout)
        expect(ref.returncode == 0 and native["valid"],
               f"the desktop build finds the page's run invalid: {native['reason']}")
        # The same line: time, splits and rings, and (checked by each verifier) the craft's
        # place at every ring and at the gate to the bit.
        expect(native == in_page, f"the desktop says {native}, the page {in_page}")
        return (f"{len(data)} bytes, {shown} s through {native['rings']} rings: valid natively and "
                "in the page, the same line, the craft at the same place at every ring")
    run.check("a run raced in the page verifies on the desktop and replays in the page",
              raced_in_the_page_verified_everywhere, page)
    run.check("the craft against a wall: the page's simulation read-outs are the desktop's",
              lambda: same_as_headless(g, "race_walls.jsonl", headless_game), page)


def differences(got, want, path=""):
    """Where two read-outs differ, briefly."""
    if isinstance(got, dict) and isinstance(want, dict):
        keys = sorted(set(got) | set(want))
        found = [differences(got.get(k), want.get(k), f"{path}/{k}") for k in keys
                 if got.get(k) != want.get(k)]
        return "; ".join(found[:6])
    if isinstance(got, list) and isinstance(want, list) and len(got) == len(want):
        found = [differences(a, b, f"{path}[{i}]") for i, (a, b) in enumerate(zip(got, want))
                 if a != b]
        return "; ".join(found[:6])
    return f"{path}: page {str(got)[:80]}, headless {str(want)[:80]}"


def check_menu_to_race(run, page):
    g = page.game

    def play_and_back():
        g.tap("/Canvas/MainPanel/Play")
        expect(g.active("/Canvas/LevelSelectionPanel"), "Play did not open the levels")
        g.tap("/Canvas/LevelSelectionPanel/Back")
        expect(g.active("/Canvas/MainPanel"), "Back did not return to the menu")
    if not run.check("a tap on Play opens the levels, Back returns", play_and_back, page):
        return False

    def music_switch():
        g.tap("/Canvas/MainPanel/Settings")
        expect(g.active("/Canvas/SettingsPanel"), "Settings did not open")
        g.tap("/Canvas/SettingsPanel/SoundTabButton")
        g.tap("/Canvas/SettingsPanel/SoundTab/MusicSwitch")
        expect(g.get("prefs").get("IsMusic") == 1, "the music switch did not turn music off")
        g.tap("/Canvas/SettingsPanel/Back")
        expect(g.active("/Canvas/MainPanel"), "Back did not return to the menu")
    if not run.check("settings: the music switch turns the music off", music_switch, page):
        return False

    def world_tab():
        # A phone's keyboard comes up for a text field of the page's own: a tap on the name
        # entry focuses one, what is typed there is the entry's, Enter ends it.
        entry = "/Canvas/SettingsPanel/WorldTab/NameEntry"
        g.tap("/Canvas/MainPanel/Settings")
        g.tap("/Canvas/SettingsPanel/WorldTabButton")
        expect(g.active("/Canvas/SettingsPanel/WorldTab"), "the World tab did not open")
        status = g.get("/Canvas/SettingsPanel/WorldTab/Status:UiText")["text"]
        expect("plays offline" in status, f"no board, yet the tab says {status!r}")
        g.tap(entry)
        focused = page.tab.evaluate("document.activeElement && document.activeElement.id")
        expect(focused == "ringwake-text", f"the page's text field is not focused ({focused})")
        page.tab.send("Input.insertText", {"text": "Wave Rider"})
        g.wait_until(entry + ":UiTextEntry", lambda e: e["text"] == "Wave Rider", timeout=10)
        run.shot(page, "world_tab")
        for kind in ("keyDown", "keyUp"):
            page.tab.send("Input.dispatchKeyEvent", {"type": kind, "key": "Enter", "code": "Enter",
                                                     "windowsVirtualKeyCode": 13})
        g.wait_until(entry + ":UiTextEntry", lambda e: not e["focused"], timeout=10)
        expect(g.get("board")["enabled"] is False, "a board was set without the player")
        g.tap("/Canvas/SettingsPanel/Back")
        expect(g.active("/Canvas/MainPanel"), "Back did not return to the menu")
        return "typed on the page's own field"
    if not run.check("settings: the World tab takes a name typed on the page", world_tab, page):
        return False

    def garage():
        g.tap("/Canvas/MainPanel/Garage")
        expect(g.active("/Canvas/GaragePanel"), "Garage did not open")
        g.tap("/Canvas/GaragePanel/Right")
        time.sleep(0.4)
        run.shot(page, "garage")
        g.tap("/Canvas/GaragePanel/Next")
        expect(g.active("/Canvas/LevelSelectionPanel"), "Next did not open the levels")
        expect(g.get("prefs").get("SelectedTexture") == 1, "the paint was not saved")
    if not run.check("the garage: another paint, Next saves it", garage, page):
        return False

    def level():
        run.shot(page, "levels")
        g.tap("/Canvas/LevelSelectionPanel/Levels/Level0")
        g.wait_until("engine", lambda e: e["sceneIndex"] == 2, timeout=30)
        start_race(page)
    return run.check("a tap on the first level starts the race", level, page)


def start_race(page):
    """Taps through the first level's hints ("Tap to continue") until the lights go out."""
    g = page.game
    hints = ["/Canvas/Hint0", "/Canvas/Hint1", "/Canvas/Hint2"]
    deadline = time.monotonic() + 40
    while time.monotonic() < deadline:
        state = g.get("/Player/Boat:JetSkiControls", *hints)
        if state["/Player/Boat:JetSkiControls"]["StartGame"]:
            return
        if any(state[h] and state[h]["activeInHierarchy"] for h in hints):
            g.tap((VIEW_W / 2, VIEW_H / 2))
        time.sleep(0.3)
    raise AssertionError("the race never started")


RECORDS = "/ringwake/prefs.records.txt"


def stored_records(page):
    """The bests in the page's records file, {course: hundredths}: after a reload, what the
    browser's storage kept."""
    text = page.tab.evaluate(f"""(() => {{ try {{
        return Module.FS.readFile({json.dumps(RECORDS)}, {{encoding: 'utf8'}});
        }} catch (e) {{ return ''; }} }})()""")
    bests = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[0] == "course":
            bests[int(parts[1])] = int(parts[2])
    return bests


def stored_files(page):
    return page.tab.evaluate("Module.FS.readdir('/ringwake')")


def finish_course(g, level, seconds=3):
    """A race of `level` driven by the demo driver for a few seconds and finished on the spot
    (a new best and its ghost saved, as a live finish saves them); back to the menu after."""
    lines = g.script(
        {"set": "statics", "fields": {"MenuManager.CurrentLevel": level,
                                      "MenuManager.CurrentRings": 1}},
        {"load": 2}, {"frames": 2}, {"seconds": 4.1},
        {"set": "/Player/Boat:RaceBot", "fields": {"enabled": True}}, {"seconds": seconds},
        {"set": "/Player/Boat:JetSkiControls", "fields": {"MissionAccomplished": True}},
        {"frames": 2}, {"get": "TimeTrial:TimeTrial"}, {"load": 1}, {"frames": 2})
    expect(lines[-1]["exit"] == 0, f"the race of course {level} failed: {lines}")
    return lines[0]["values"]["TimeTrial:TimeTrial"]


def driving(controls):
    """The craft's driving state, for messages."""
    keys = ("speed", "tilt", "SpeedCheck", "TurnLeftCheck", "TurnRightCheck", "StartGame",
            "count", "TimeLeft")
    return {k: controls[k] for k in keys if k in controls}


def yaw(g):
    return g.get("/Player/Boat")["rotation"][1]


def turn_while(g, seconds):
    """Degrees the craft turns (right positive) over a while, added up from readings a
    quarter of a second apart so a turn past half a circle still counts."""
    total, last = 0.0, yaw(g)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        time.sleep(0.25)
        now = yaw(g)
        total += (now - last + 180) % 360 - 180
        last = now
    return total


def check_two_fingers(run, page):
    g = page.game
    accelerate, right = "/Canvas/InRacePanel/Accelerate", "/Canvas/InRacePanel/TurnRight"

    def two_thumbs():
        try:
            g.press(1, accelerate)
            g.press(2, right)
            turned = turn_while(g, 1.2)
            c = g.get("/Player/Boat:JetSkiControls")
            pic = run.shot(page, "race")
            expect(c["SpeedCheck"] and c["TurnRightCheck"],
                   f"both buttons should be held: {driving(c)}")
            expect(c["speed"] > 3, f"the craft did not speed up: {c['speed']}")
            expect(turned > 5, f"the craft did not turn right: {turned:.1f} degrees")
            s = pic.stats(g.ui_rect("/Canvas/InRacePanel/Clock"))
            expect(s and s["spread"] > 10, f"the race clock does not show: {s}")
            # Lifting the turn finger releases only its button.
            g.lift(2)
            time.sleep(0.4)
            c = g.get("/Player/Boat:JetSkiControls")
            expect(c["SpeedCheck"] and not c["TurnRightCheck"],
                   f"lifting the turn finger should release only the turn: {driving(c)}")
        finally:
            g.lift()
        time.sleep(0.3)
        c = g.get("/Player/Boat:JetSkiControls")
        expect(not c["SpeedCheck"], "lifting the last finger should release accelerate")
        return f"speed {c['speed']:.1f}, turned {turned:.0f} degrees right"
    run.check("two fingers hold accelerate and turn right; one lifts, one stays", two_thumbs,
              page)


def check_tilt(run, page):
    g = page.game

    def tilt():
        g.tap("/Canvas/InRacePanel/SteeringSwitch")
        expect(g.get("prefs").get("TiltCont") == 1, "the steering switch did not turn tilt on")
        page.hold_phone(30)
        try:
            g.press(1, "/Canvas/InRacePanel/Accelerate")
            right = turn_while(g, 1.2)
            c = g.get("/Player/Boat:JetSkiControls")
        finally:
            g.lift()
            page.hold_phone(0)
        # sin 30 degrees is half a g across the screen: the craft leans by half of 25 degrees.
        expect(abs(c["tilt"] + 12.5) < 1.0, f"tilt should be -12.5 for a 0.5 g lean: {c['tilt']}")
        expect(right > 5, f"the craft did not turn right by tilt: {right:.1f} degrees")
        g.tap("/Canvas/InRacePanel/SteeringSwitch")
        expect(g.get("prefs").get("TiltCont") == 0, "the steering switch did not turn tilt off")
        return f"tilt {c['tilt']:.1f}, turned {right:.0f} degrees right"
    run.check("the accelerometer steers the craft once tilt is on", tilt, page)


def check_ring(run, page):
    g = page.game

    def ring():
        # The race again from its start, through the pause panel.
        g.tap("/Canvas/InRacePanel/PauseButton")
        expect(g.active("/Canvas/PausePanel"), "the pause button did not pause")
        g.tap("/Canvas/PausePanel/Restart")
        g.wait_until("engine", lambda e: e["sceneIndex"] == 2 and e["timeScale"] == 1)
        start_race(page)
        before = g.get("/Player/Boat:JetSkiControls")["count"]
        page.tab.evaluate(RECORD_BUZZES)
        # The game's own demo driver takes the craft through the next ring on live frames.
        g.script({"set": "/Player/Boat:RaceBot", "fields": {"enabled": True}})
        g.wait_until("/Player/Boat:JetSkiControls", lambda c: c["count"] > before, timeout=40)
        g.script({"set": "/Player/Boat:RaceBot", "fields": {"enabled": False}})
        counter = g.get("/Canvas/InRacePanel/RingCounter:UiText")["text"]
        time.sleep(0.2)
        buzzes = page.tab.evaluate("window.ringwakeBuzzes")
        expect(25 in buzzes, f"no buzz of a ring passed: {buzzes}")
        return f"rings passed {before} -> counter shows {counter}; buzzed {buzzes} ms"
    run.check("the craft passes a ring, and the phone buzzes", ring, page)

    def no_buzz_when_off():
        page.tab.evaluate(RECORD_BUZZES)
        before = g.get("/Player/Boat:JetSkiControls")["count"]
        g.script({"prefs": {"VibrateOff": 1}},
                 {"set": "/Player/Boat:RaceBot", "fields": {"enabled": True}})
        g.wait_until("/Player/Boat:JetSkiControls", lambda c: c["count"] > before, timeout=40)
        g.script({"set": "/Player/Boat:RaceBot", "fields": {"enabled": False}},
                 {"prefs": {"VibrateOff": 0}})
        buzzes = page.tab.evaluate("window.ringwakeBuzzes")
        expect(buzzes == [], f"buzzed with vibration switched off: {buzzes}")
        return "a ring passed in silence"
    run.check("with vibration switched off, a ring buzzes nothing", no_buzz_when_off, page)

    def awake():
        held = page.tab.evaluate("window.ringwakeWakeLocks")
        expect(held and held[-1] == "held", f"the screen is not kept on in the race: {held}")
        # Out of the race the lock goes; back in, it is taken again.
        g.script({"load": 1}, {"frames": 2})
        time.sleep(0.6)
        out = page.tab.evaluate("window.ringwakeWakeLocks")
        expect(out[-1] == "released", f"the lock is kept in the menu: {out}")
        g.script({"load": 2}, {"frames": 2})
        start_race(page)
        again = page.tab.evaluate("window.ringwakeWakeLocks")
        expect(again[-1] == "held", f"the lock is not taken again in the next race: {again}")
        return "held in the race, released in the menu, held again: " + " ".join(again)
    run.check("the screen is kept on during a race, and only then", awake, page)


def check_progress(run, page, relaunch):
    g = page.game
    state = {}

    def unlock():
        # Finishing level 1 unlocks level 2; the demo driver finishes it quickly.
        g.script({"set": "/Player/Boat:RaceBot", "fields": {"enabled": True}})
        g.wait_until("/Canvas/CompletePanel", lambda o: o["activeInHierarchy"], timeout=120)
        run.shot(page, "complete")
        prefs = g.get("prefs")
        expect(prefs.get("LevelsCompleted", 0) >= 2, f"no level unlocked: {prefs}")
        state["prefs"] = prefs
        best = g.get("TimeTrial:TimeTrial")["BestTime"]
        state["best"] = round(best * 100)
        state["course"] = g.get("statics")["MenuManager.CurrentLevel"]
        expect(stored_records(page).get(state["course"]) == state["best"],
               f"the best {best} is not in the records file: {stored_records(page)}")
        return f"prefs {prefs}, best {best:.2f} s on course {state['course']}"
    if not run.check("finishing the race unlocks the next level", unlock, page):
        return page

    def after_reload():
        expect(page.reload(), "the page did not come back after a reload")
        prefs = g.get("prefs")
        expect(all(prefs.get(k) == v for k, v in state["prefs"].items()),
               f"reloaded prefs {prefs} != {state['prefs']}")
        # The StartApp splash covers the menu for its first 3 s of real time.
        shown = g.get("engine")["realtime"]
        g.wait_until("engine", lambda e: e["realtime"] > shown + 3.2, timeout=30)
        g.tap("/Canvas/MainPanel/Play")
        expect(g.active("/Canvas/LevelSelectionPanel"), "Play did not open the levels")
        lock = g.get("/Canvas/LevelSelectionPanel/Levels/Level1:UiButton")
        expect(lock["interactable"], "level 2 is locked again after the reload")
        expect(stored_records(page).get(state["course"]) == state["best"],
               f"the best is lost after the reload: {stored_records(page)}")
        shown = g.get(f"/Canvas/LevelSelectionPanel/Levels/Level{state['course']}/Best:UiText")[
            "text"]
        expect(shown == f"{state['best'] / 100:.2f}", f"the level selection shows {shown!r}")
        return f"prefs kept: {prefs}; best {shown} s"
    run.check("progress, paint, switches and the best time survive a reload", after_reload, page)

    def after_restart():
        new_page = relaunch()
        expect(new_page.load(), "the page did not start in the restarted browser")
        prefs = new_page.game.get("prefs")
        expect(all(prefs.get(k) == v for k, v in state["prefs"].items()),
               f"prefs after the browser restarted {prefs} != {state['prefs']}")
        state["page"] = new_page
        expect(stored_records(new_page).get(state["course"]) == state["best"],
               f"the best is lost after the browser restarted: {stored_records(new_page)}")
        return f"prefs and best kept: {prefs}, {state['best'] / 100:.2f} s"
    run.check("progress and the best time survive closing the browser", after_restart,
              None)
    page = state.get("page", page)

    def damaged():
        page.tab.evaluate("""new Promise(done => {
            Module.FS.writeFile('/ringwake/prefs.txt', 'ringwake-prefs 1\\nLevelsCompleted=7\\n');
            Module.FS.syncfs(false, done); })""")
        expect(page.reload(), "a damaged preference file left the page without the game")
        prefs = page.game.get("prefs")
        log = page.game.get("log")
        expect(prefs.get("LevelsCompleted", 0) < 7, f"the damaged file was read: {prefs}")
        kept = page.tab.evaluate("Module.FS.readdir('/ringwake')")
        expect(any(n.startswith("prefs.txt.corrupt-") for n in kept),
               f"the damaged file was not kept aside: {kept}")
        warned = [e for e in log if e["level"] == "warning" and "Preferences file" in e["text"]]
        return f"defaults, the bad file kept as {[n for n in kept if 'corrupt' in n]}" + (
            ", with a warning" if warned else "")
    run.check("a damaged preference file falls back to the defaults", damaged, page)
    return page


def check_two_tabs(run, page, url):
    def both():
        older = page
        newer = Page(page.browser, url)
        try:
            expect(newer.load(), "the second tab did not start")
            first = finish_course(newer.game, 2)
            # The older tab, open since before that best, writes a preference and a best of
            # its own; it hears of the newer tab's best in time to keep it.
            time.sleep(0.5)
            older.game.script({"prefs": {"GhostOff": 0}})
            second = finish_course(older.game, 3)
            time.sleep(0.5)
        finally:
            newer.tab.send("Page.close")
        expect(older.reload(), "the older tab did not come back after a reload")
        bests = stored_records(older)
        files = stored_files(older)
        for course, trial in ((2, first), (3, second)):
            expect(bests.get(course) == round(trial["BestTime"] * 100),
                   f"course {course}'s best {trial['BestTime']} is not kept: {bests}")
            expect(f"prefs.ghost{course}.bin" in files,
                   f"course {course}'s ghost is not kept: {files}")
        return f"bests {bests} and both ghosts kept"
    run.check("two tabs keep both courses' bests and ghosts", both, page)


def check_long_scripts(run, page):
    g = page.game

    def scripts():
        def run_in_page(expression):
            out = page.tab.evaluate(f"window.ringwakeScript({expression})", timeout=300)
            return [json.loads(x) for x in out.strip().split("\n")]
        start = g.get("engine")["frame"]
        # 150,000 lines of 14 bytes: 2.1 MB.
        done = run_in_page("Array(150000).fill('{\"frames\": 0}').join('\\n')")
        expect(done[-1] == {"exit": 0}, f"a 2 MB script did not run: {done[:3]}")
        refused = run_in_page("'// ' + 'x'.repeat(17 * 1024 * 1024)")
        expect(refused[-1] == {"exit": 2} and "larger than the 16777216" in refused[0]["error"],
               f"a 17 MiB script was not refused with its error: {str(refused)[:300]}")
        nul = run_in_page("'{\"frames\": 1}\\n{\"frames\": 1}\\u0000{\"frames\": 9}'")
        expect(nul[-1] == {"exit": 2} and nul[0].get("line") == 2 and "NUL" in nul[0]["error"],
               f"a NUL byte was not an error of its line: {nul}")
        # The page plays on: live frames go on and the next script runs.
        time.sleep(0.5)
        after = g.get("engine")
        expect(after["frame"] > start + 2, f"the game stopped: frame {start} then {after['frame']}")
        return (f"2 MB ran, 17 MiB refused ({refused[0]['error']}), the NUL named line 2; "
                f"frames {start} -> {after['frame']}")
    run.check("long scripts run, too long ones are refused, the page plays on", scripts, page)


def check_late_ad_press(run, page):
    """A finger already down when a full-screen ad shows is not the ad's: its lift neither
    closes nor opens the ad, which waits for a tap of its own."""
    g = page.game

    def late_press():
        g.tap("/Canvas/MainPanel/Play")
        expect(g.active("/Canvas/LevelSelectionPanel"), "Play did not open the levels")
        g.get("ads")  # the calls so far
        # Finger 2 rests on the open water; finger 1 taps Back, which asks for an ad.
        page.game.press(2, (VIEW_W * 0.55, VIEW_H * 0.9))
        page.game.press(1, "/Canvas/LevelSelectionPanel/Back")
        time.sleep(0.12)
        page.game.lift(1)
        time.sleep(0.6)
        shown = [e["path"] for e in g.get("ui") if e["path"].startswith("ad:")]
        expect(any(p in shown for p in ("ad:interstitial", "ad:rewarded")),
               f"Back brought up no full-screen ad: {shown}")
        page.game.lift(2)
        time.sleep(0.4)
        still = [e["path"] for e in g.get("ui") if e["path"].startswith("ad:")]
        expect(still == shown, f"the lift of a finger put down before the ad changed it: {still}")
        opened = g.get("engine")["openedAddresses"]
        expect(not opened, f"the lift opened the ad's address: {opened}")
        g.close_ads()
        gone = [e["path"] for e in g.get("ui") if e["path"] in layout_test.FULL_SCREEN_ADS]
        expect(not gone, f"the ad's own close button did not close it: {gone}")
        return f"{shown} stayed up through the lift; its close button closed it"
    run.check("a full-screen ad takes no press that began before it showed", late_press, page)


def check_layout(run, browser, url, table):
    """The layout test's stops (tests/layout/layout_test.py) in the page, on every screen of
    its table: the page's own canvas, the browser's pixel ratio and safe area."""
    rows = []
    for viewport in layout_test.VIEWPORTS:
        name, (cw, ch), ratio, insets = viewport

        def one():
            page = Page(browser, url, size=(cw, ch), scale=ratio)
            try:
                if insets:
                    left, top, right, bottom = insets
                    page.tab.send("Emulation.setSafeAreaInsetsOverride", {"insets": {
                        "left": left, "top": top, "right": right, "bottom": bottom}})
                expect(page.load(), "the page did not start")
                g = page.game
                # The StartApp splash covers the first seconds of the menu.
                g.wait_until("ui", lambda ui: not any(e["path"] == "ad:splash" for e in ui),
                             timeout=30)
                w, h = g.screen()
                density = w / page.tab.evaluate("window.innerWidth")
                got = [round(v, 1) for v in page.tab.evaluate("Module.ringwakeInsets")]
                if insets:
                    expect(got == list(insets), f"the page's safe area is {got}, not {insets}")
                out = page.tab.evaluate(
                    f"window.ringwakeScript({json.dumps(layout_test.script_of(w, h))})",
                    timeout=600)
                lines = [json.loads(x) for x in out.strip().split("\n") if x.strip()]
                results = layout_test.check_run(lines, (name, (w / density, h / density),
                                                        density, insets))
                rows.append((name, results))
                bad = [f"{stop}: {'; '.join(p)}" for stop, p in results if p]
                expect(not bad, "; ".join(bad[:6]))
                return (f"{len(results)} stops pass on a {w}x{h} canvas ({ratio}x the CSS "
                        f"pixels' ratio{', safe area ' + str(insets) if insets else ''})")
            finally:
                page.tab.send("Page.close")
        run.check(f"the interface on a {name} screen", one, None)
    if table and rows:
        print(layout_test.markdown_table(rows))


def check_portrait(run, browser, url):
    def hint():
        upright = Page(browser, url, orientation=("portraitPrimary", 0), size=(VIEW_H, VIEW_W))
        expect(upright.load(), "the page did not start upright")
        shown = upright.tab.evaluate(
            "getComputedStyle(document.getElementById('turn')).display !== 'none'")
        text = upright.tab.evaluate("document.getElementById('turn').innerText")
        upright.tab.screenshot(os.path.join(run.out_dir, "portrait.png"))
        expect(shown and "Turn your phone" in text, f"no turn-your-phone hint upright: {text!r}")
        upright.tab.send("Page.close")
        return None
    run.check("upright, the page asks to turn the phone", hint, None)


def check_offline(run, page, stop_server):
    def offline():
        manifest = page.tab.send("Page.getAppManifest")
        expect(not manifest["errors"], f"the manifest has errors: {manifest['errors']}")
        orientation = json.loads(manifest["data"]).get("orientation")
        expect(orientation == "landscape", f"installed, it is not held sideways: {orientation}")
        installable = page.tab.send("Page.getInstallabilityErrors")["installabilityErrors"]
        expect(not installable, f"the browser would not install the page: {installable}")
        expect(page.tab.evaluate("navigator.serviceWorker.ready.then(r => !!r.active)"),
               "no service worker")
        expect(page.tab.wait_for("navigator.serviceWorker.controller !== null", timeout=30),
               "the service worker does not look after the page")
        stop_server()
        page.tab.send("Network.enable")
        page.tab.send("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        expect(page.reload(), "the page did not start from its offline copy")
        return "installable; started with the server stopped and the network off"
    run.check("installable, and the service worker starts the game offline", offline, page)


# ---- The game online ---------------------------------------------------------------------

class BoardProgram:
    """The real ringwake-board on a loopback port, serving the page too; stopped by its id."""

    def __init__(self, exe, page_dir, data_dir):
        self.exe, self.page_dir, self.data_dir = exe, page_dir, data_dir
        self.db = os.path.join(data_dir, "board.db")
        self.port = 0
        self.start()

    def start(self):
        self.log = open(os.path.join(self.data_dir, "board.log"), "a")
        self.process = subprocess.Popen(
            [self.exe, "--listen", f"127.0.0.1:{self.port}", "--db", "sqlite:" + self.db,
             "--web", self.page_dir, "--workers", "1"],
            stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = json.loads(self.process.stdout.readline())
        self.port = int(line["listening"].rsplit(":", 1)[1])
        self.url = f"http://127.0.0.1:{self.port}"

    def stop(self):
        if self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.log.close()

    def api(self, method, path, body=None, key=None):
        request = urllib.request.Request(self.url + path, data=body, method=method)
        if key:
            request.add_header("Authorization", "Bearer " + key)
        if body is not None:
            request.add_header("Content-Type", "application/octet-stream" if key else
                               "application/json")
        with urllib.request.urlopen(request, timeout=30) as answer:
            return json.loads(answer.read())

    def runs_of(self, name, course):
        with sqlite3.connect(f"file:{self.db}?mode=ro", uri=True) as db:
            return db.execute("SELECT COUNT(*) FROM runs JOIN players ON players.id = runs.player "
                              "WHERE players.name = ? AND runs.course = ?",
                              (name, course)).fetchone()[0]


def author_on_the_board(board, level):
    """The course's author run, sent as a player would and replayed by the board."""
    author = board.api("POST", "/api/v1/players", json.dumps({"name": "Author"}).encode())
    with open(os.path.join(ROOT, "assets", "author", f"Level{level}.run"), "rb") as f:
        sent = board.api("POST", "/api/v1/runs", f.read(), key=author["key"])
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        verdict = board.api("GET", f"/api/v1/runs/{sent['run']}")
        if verdict["status"] != "queued":
            expect(verdict["status"] == "valid", f"the author's run is {verdict}")
            return verdict["time"]
        time.sleep(0.2)
    raise AssertionError("the board never judged the author's run")


# The rings courses 2 and 3 ask for (race/CourseTable.cpp): a run the board replays is raced
# to its course's own quota.
RING_QUOTAS = {1: 6, 2: 7}


def race_with_the_driver(g, level, seconds, then=()):
    """A race of `level` from the front end's statics with the demo driver at the wheel from
    the lights, for `seconds` of the race."""
    lines = g.script(
        {"set": "statics", "fields": {"MenuManager.CurrentLevel": level,
                                      "MenuManager.CurrentRings": RING_QUOTAS[level]}},
        {"load": 2}, {"frames": 2}, {"seconds": 4.1},
        {"set": "/Player/Boat:RaceBot", "fields": {"enabled": True}}, {"seconds": seconds},
        *then)
    expect(lines[-1]["exit"] == 0, f"the race of course {level + 1} failed: {lines}")


def finish_with_the_driver(g):
    lines = g.script({"seconds": 90},
                     {"expect": "/Player/Boat:JetSkiControls",
                      "equals": {"MissionAccomplished": True}})
    expect(lines[-1]["exit"] == 0, f"the driver did not reach the gate: {lines}")


def world_line(g):
    line = g.get("/Canvas/CompletePanel/World")
    if not line or not line["activeInHierarchy"]:
        return ""
    return g.get("/Canvas/CompletePanel/World:UiText")["text"].replace("\n", " ")


def wait_for(what, check, timeout=60):
    deadline = time.monotonic() + timeout
    value = None
    while time.monotonic() < deadline:
        value = what()
        if check(value):
            return value
        time.sleep(0.2)
    raise AssertionError(f"never came; last: {value!r}")


def board_problems(page, board):
    """The page's problems but the browser's own words about the board's API in trouble (a
    board stopped, an error status): the game's own answer to them is what is checked."""
    return [p for p in page.collect()
            if not ("network error" in p and (f":{board.port}/api/" in p or
                                              f":{board.port}/healthz" in p))]


def no_problems_but_the_boards(page, board):
    problems = board_problems(page, board)
    expect(not problems, "; ".join(problems[:5]))


def join_in_world_tab(page, origin):
    """The page took its origin's board by itself; the player types a name in the World tab
    and joins."""
    g = page.game
    g.wait_until("board", lambda b: b["enabled"], timeout=20)
    expect(g.get("board")["address"] == origin, f"the page took {g.get('board')}")
    # The StartApp splash covers the menu for its first 3 s of real time.
    shown = g.get("engine")["realtime"]
    g.wait_until("engine", lambda e: e["realtime"] > shown + 3.2, timeout=30)
    entry = "/Canvas/SettingsPanel/WorldTab/NameEntry"
    g.tap("/Canvas/MainPanel/Settings")
    expect(g.active("/Canvas/SettingsPanel"), "Settings did not open")
    g.tap("/Canvas/SettingsPanel/WorldTabButton")
    expect(g.active("/Canvas/SettingsPanel/WorldTab"), "the World tab did not open")
    g.tap(entry)
    focused = page.tab.evaluate("document.activeElement && document.activeElement.id")
    expect(focused == "ringwake-text", f"the page's text field is not focused ({focused})")
    page.tab.send("Input.insertText", {"text": "Wave Rider"})
    g.wait_until(entry + ":UiTextEntry", lambda e: e["text"] == "Wave Rider", timeout=10)
    g.tap("/Canvas/SettingsPanel/WorldTab/Join")
    g.wait_until("board", lambda b: b["joined"], timeout=20)
    status = g.get("/Canvas/SettingsPanel/WorldTab/Status:UiText")["text"].replace("\n", " ")
    expect("On the world board as Wave Rider." in status, status)
    g.tap("/Canvas/SettingsPanel/Back")
    return status


class FaultBoard:
    """A board in trouble for the page's client, on Python's own HTTP server (web/serve.py's
    page handler, so the page and its board share an origin): it serves the page and answers
    the API as the current fault says. Down is the server stopped and started again on its
    port."""

    def __init__(self, page_dir):
        self.page_dir = page_dir
        self.fault = "good"
        self.taken = {}
        self.refusals = 0
        self.lock = threading.Lock()
        self.port = 0
        self.running = False
        self.start()

    def start(self):
        board = self
        base = serve.make_handler(self.page_dir)

        class Handler(base):
            def _json(self, status, body, extra=()):
                data = json.dumps(body).encode()
                self.send_response(status)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(data)))
                for name, value in extra:
                    self.send_header(name, value)
                self.end_headers()
                self.wfile.write(data)

            def _api(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length) if length else b""
                path = self.path.split("?", 1)[0]
                if path == "/healthz":
                    return self._json(200, {"status": "ok"})
                if path == "/api/v1/players" and self.command == "POST":
                    return self._json(201, {"player": 1, "name": json.loads(body)["name"],
                                            "key": "rwk_" + "K" * 43})
                fault = board.fault
                if fault == "slow":
                    time.sleep(10)
                if fault == "error_500":
                    return self._json(500, {"error": "internal",
                                            "reason": "The board failed to answer."})
                if fault == "garbage":
                    data = b"<html>not what you asked</html>"
                    self.send_response(200)
                    self.send_header("Content-Length", str(len(data)))
                    self.end_headers()
                    return self.wfile.write(data)
                if fault == "cut":
                    # 200 bytes promised, 15 sent, and the connection closed.
                    self.send_response(202)
                    self.send_header("Content-Type", "application/json")
                    self.send_header("Content-Length", "200")
                    self.end_headers()
                    self.wfile.write(b'{"run": 1, "sta')
                    self.wfile.flush()
                    self.close_connection = True
                    return None
                if fault == "busy":
                    return self._json(503, {"error": "queue_full", "reason": "Too many runs wait.",
                                            "retry": 1}, [("Retry-After", "1")])
                if path == "/api/v1/runs" and self.command == "POST":
                    if fault == "refused":
                        with board.lock:
                            board.refusals += 1
                        return self._json(422, {"error": "short_of_quota",
                                                "reason": "The run passed 3 rings of 5."})
                    with board.lock:
                        known = body in board.taken
                        board.taken[body] = board.taken.get(body, 0) + 1
                    return self._json(200 if known else 202, {"run": 1, "status": "queued"})
                if path.startswith("/api/v1/runs/"):
                    return self._json(200, {"run": 1, "status": "valid", "time": 31.5,
                                            "rank": 12, "reason": None})
                return self._json(200, {"courses": []})

            def do_GET(self):
                if self.path.startswith(("/api/", "/healthz")):
                    return self._api()
                return super().do_GET()

            def do_POST(self):
                return self._api()

            def do_PUT(self):
                return self._api()

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), Handler)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.running = True

    def stop(self):
        if self.running:
            self.server.shutdown()
            self.server.server_close()
            self.thread.join()
            self.running = False


# The page's client against each fault: the words its status line shows meanwhile.
PAGE_FAULTS = [
    ("down", "out of reach (the board could not be reached)"),
    ("error_500", "has a fault (The board failed to answer.)"),
    ("garbage", "answer could not be read"),
    ("cut", "closed before the whole answer came"),
    ("busy", "has a fault (Too many runs wait.)"),
    ("slow", "slow to answer"),
]


def check_page_faults(run, page_dir, out_dir):
    board = FaultBoard(page_dir)
    browser = cdp.Browser().start()
    try:
        page = Page(browser, board.url)
        g = page.game
        if not run.check("page faults: the page served by a board in trouble loads", page.load,
                         page):
            return
        if not run.check("page faults: the player joins", lambda: join_in_world_tab(
                page, board.url), page):
            return
        queued = {}

        def a_run_waits():
            # The page's offline copy starts it while its board is down.
            expect(page.tab.wait_for("navigator.serviceWorker.controller !== null", timeout=30),
                   "the service worker does not look after the page")
            board.stop()
            finish_course(g, 1)
            queue = wait_for(lambda: g.get("board")["queue"], lambda q: len(q) == 1, timeout=10)
            queued["file"] = page.tab.evaluate(
                "Module.FS.readFile('/ringwake/prefs.board-queue.txt', {encoding: 'utf8'})")
            expect("\nrun 1 " in queued["file"], f"the queue file holds {queued['file'][:200]!r}")
            no_problems_but_the_boards(page, board)
            return f"course {queue[0]['course'] + 1}, {queue[0]['time'] / 100} s"
        if not run.check("page faults: a new best waits in the queue", a_run_waits, page):
            return

        for fault, words in PAGE_FAULTS:
            def under_fault(fault=fault, words=words):
                if fault == "down":
                    board.stop()
                elif not board.running:
                    board.start()
                board.fault = fault
                # A fresh start of the page: the run comes back from its storage and is tried
                # at once.
                expect(page.reload(), "the page did not start again")
                status = wait_for(lambda: g.get("board")["status"], lambda s: words in s,
                                  timeout=40)
                expect(len(g.get("board")["queue"]) == 1, "the queued run is gone")
                no_problems_but_the_boards(page, board)
                return status
            run.check(f"page faults: {fault}: the game plays on and the run stays queued",
                      under_fault, page)

        def arrives_once():
            board.fault = "good"
            wait_for(lambda: g.get("board")["queue"], lambda q: not q, timeout=60)
            counts = list(board.taken.values())
            expect(counts == [1], f"the board took the run {counts} times")
            no_problems_but_the_boards(page, board)
            return g.get("board")["status"]
        run.check("page faults: the board well again gets the run once", arrives_once, page)

        def refused():
            board.fault = "refused"
            finish_course(g, 2)
            status = wait_for(lambda: g.get("board")["status"], lambda s: "refused" in s,
                              timeout=30)
            expect("The run passed 3 rings of 5." in status, status)
            expect(not g.get("board")["queue"], "the refused run stayed in the queue")
            # Shown once: the run is not sent again.
            time.sleep(3)
            expect(board.refusals == 1, f"the refused run was sent {board.refusals} times")
            no_problems_but_the_boards(page, board)
            return status
        run.check("page faults: a refused run is shown once and leaves the queue", refused, page)
    finally:
        browser.close()
        board.stop()


def check_online(run, board_exe, page_dir, out_dir):
    data_dir = os.path.join(out_dir, "board-data")
    shutil.rmtree(data_dir, ignore_errors=True)
    os.makedirs(data_dir)
    board = BoardProgram(board_exe, page_dir, data_dir)
    browser = cdp.Browser().start()
    try:
        record = author_on_the_board(board, 1)
        page = Page(browser, board.url)
        g = page.game
        if not run.check("online: the page served by a board loads", page.load, page):
            return

        def joins():
            return join_in_world_tab(page, board.url)
        if not run.check("online: the page takes its origin's board and the player joins", joins,
                         page):
            return

        def ranked():
            race_with_the_driver(g, 1, 2)
            finish_with_the_driver(g)
            line = wait_for(lambda: world_line(g), lambda t: t == "World 2nd of 2")
            shot = run.shot(page, "world_complete")
            rect = g.ui_rect("/Canvas/CompletePanel/World")
            expect(shot.stats(rect)["spread"] > 12, "the world line does not show")
            expect(board.runs_of("Wave Rider", 1) == 1, "the board does not hold the run once")
            return line
        if not run.check("online: a best raced in the page is sent, replayed, ranked and shown",
                         ranked, page):
            return

        def top_ten():
            g.script({"load": 1}, {"frames": 2})
            g.tap("/Canvas/MainPanel/Play")
            g.tap("/Canvas/LevelSelectionPanel/WorldButton")
            panel = "/Canvas/LevelSelectionPanel/WorldBoardPanel"
            names = wait_for(lambda: g.get(panel + "/TopNames:UiText")["text"],
                             lambda t: t == "Author\n> Wave Rider\n", timeout=30)
            expect(g.active(panel + "/RaceRecord"), "no Race the world record button")
            run.shot(page, "world_board")
            return names.replace("\n", " ")
        if not run.check("online: the course's board shows the top ten", top_ten, page):
            return

        def race_the_record():
            g.tap("/Canvas/LevelSelectionPanel/WorldBoardPanel/RaceRecord")
            g.wait_until("engine", lambda e: e["sceneIndex"] == 2, timeout=30)
            wait_for(lambda: g.get("TimeTrial:TimeTrial"), lambda t: t and t["RivalGhostObject"],
                     timeout=30)
            # The lights, then five seconds of the race with the driver at the wheel.
            g.script({"seconds": 4.1}, {"set": "/Player/Boat:RaceBot", "fields": {"enabled": True}},
                     {"seconds": 5})
            trial = g.get("TimeTrial:TimeTrial")
            expect(trial["RivalActive"] and trial["GhostActive"],
                   f"the ghosts are not both racing: {trial}")
            status = g.get("board")["status"]
            run.shot(page, "world_ghost")
            return f"the record's ghost ({record} s) beside the player's best's; {status}"
        if not run.check("online: the world record is raced as a ghost", race_the_record, page):
            return

        def stopped_mid_race():
            expect(page.tab.wait_for("navigator.serviceWorker.controller !== null", timeout=30),
                   "the service worker does not look after the page")
            race_with_the_driver(g, 2, 3)
            board.stop()
            finish_with_the_driver(g)
            wait_for(lambda: g.get("board")["status"], lambda s: "out of reach" in s, timeout=30)
            expect(len(g.get("board")["queue"]) == 1, "the run is not queued")
            waiting = wait_for(lambda: world_line(g),
                               lambda t: t == "World: your run waits to be sent", timeout=20)
            # The page closed and opened again while the board is away: the run waits in the
            # page's storage.
            expect(page.reload(), "the page did not start again with the board stopped")
            queued = g.get("board")["queue"]
            expect(len(queued) == 1 and queued[0]["course"] == 2, f"the queue came back as {queued}")
            board.start()
            wait_for(lambda: g.get("board")["queue"], lambda q: not q, timeout=120)
            expect(board.runs_of("Wave Rider", 2) == 1, "the board does not hold the run once")
            status = wait_for(lambda: g.get("board")["status"], lambda s: "counts" in s, timeout=60)
            no_problems_but_the_boards(page, board)
            return (f"{waiting!r} while stopped; still queued after a reload; then {status!r}, "
                    "one run on the board")
        run.check("online: the board stopped mid-race, then back: the queued run arrives once",
                  stopped_mid_race, page)
    finally:
        board.stop()
        browser.close()


# ---- Figures -----------------------------------------------------------------------------

def process_cpu(root_pid):
    """CPU seconds used so far by Chromium's processes, by kind (browser, renderer,
    gpu-process, ...), from /proc."""
    tick = os.sysconf("SC_CLK_TCK")
    procs = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                cmdline = f.read().replace(b"\0", b" ")
        except OSError:
            continue
        procs[int(entry)] = (int(fields[1]), (int(fields[11]) + int(fields[12])) / tick, cmdline)

    def descends(pid):
        while pid in procs and pid != root_pid:
            pid = procs[pid][0]
        return pid == root_pid
    used = {}
    for pid, (_, cpu, cmdline) in procs.items():
        if descends(pid):
            kind = re.search(rb"--type=([a-z-]+)", cmdline)
            name = kind.group(1).decode() if kind else "browser"
            used[name] = used.get(name, 0) + cpu
    return used


def measure_race(page, seconds=8.0):
    """Frame times of a race on the demo driver, from the page's animation frames, and the
    CPU time Chromium's processes spent per frame meanwhile (software WebGL runs in the GPU
    process)."""
    g = page.game
    g.script({"set": "statics", "fields": {"MenuManager.CurrentLevel": 1,
                                           "MenuManager.CurrentRings": 6}}, {"load": 2})
    g.wait_until("/Player/Boat:JetSkiControls", lambda c: c["StartGame"], timeout=30)
    g.script({"set": "/Player/Boat:RaceBot", "fields": {"enabled": True}})
    before = process_cpu(page.browser.process.pid)
    times = page.tab.evaluate(f"""new Promise(done => {{
        const t = []; const end = performance.now() + {seconds * 1000};
        function f(now) {{ t.push(now); if (now < end) requestAnimationFrame(f); else done(t); }}
        requestAnimationFrame(f); }})""", timeout=seconds + 60)
    after = process_cpu(page.browser.process.pid)
    gaps = sorted(b - a for a, b in zip(times, times[1:]))
    cpu = {k: round((after[k] - before.get(k, 0)) / len(gaps) * 1000, 1) for k in after
           if after[k] - before.get(k, 0) > 0}
    return {"frames": len(gaps), "medianFrameMs": round(gaps[len(gaps) // 2], 1),
            "p99FrameMs": round(gaps[min(len(gaps) - 1, len(gaps) * 99 // 100)], 1),
            "fps": round(len(gaps) / ((times[-1] - times[0]) / 1000), 1),
            "cpuMsPerFrame": cpu, "loadAverage": os.getloadavg()[0]}


def measure_throttled(page, rates=(4, 6)):
    """The race's frames with the page's processor slowed as DevTools slows it (its main
    thread; software WebGL runs in the GPU process, which it does not slow)."""
    out = {}
    for rate in rates:
        page.tab.send("Emulation.setCPUThrottlingRate", {"rate": rate})
        try:
            out[f"cpu{rate}x"] = measure_race(page)
        finally:
            page.tab.send("Emulation.setCPUThrottlingRate", {"rate": 1})
    return out


# DevTools' "Fast 3G": 1.6 Mbit/s down and 750 kbit/s up at 90 %, 562.5 ms round trips.
FAST_3G = {"offline": False, "latency": 562.5, "downloadThroughput": 1.6e6 / 8 * 0.9,
           "uploadThroughput": 750e3 / 8 * 0.9}


def measure_slow_start(url):
    """The first menu frame on a Fast 3G connection, the first time (from the server, in a
    browser that has never seen the page) and the second (the service worker's copy), with
    what the page fetched before it."""
    browser = cdp.Browser().start()
    try:
        return slow_starts(browser, url)
    finally:
        browser.close()


def slow_starts(browser, url):
    page = Page(browser, url)
    tab = page.tab
    tab.send("Network.enable")
    tab.send("Network.setCacheDisabled", {"cacheDisabled": True})
    tab.send("Network.emulateNetworkConditions", FAST_3G)

    def start(load):
        t0 = time.monotonic()
        expect(load(600), "the page did not start on a slow connection")
        took = time.monotonic() - t0
        ready_ms = tab.evaluate("window.ringwakeReadyMs")
        # What the page fetched before its first menu frame, from its own resource timing (the
        # service worker's copying runs in a context of its own, which this does not see).
        files = tab.evaluate(f"""performance.getEntriesByType('resource')
            .concat(performance.getEntriesByType('navigation'))
            .filter(e => e.responseEnd <= {ready_ms})
            .map(e => ({{file: e.name.replace(/^.*\\//, '') || 'index.html',
                         bytes: e.transferSize, fromCache: e.transferSize === 0,
                         doneMs: Math.round(e.responseEnd)}}))""")
        return {"firstMenuFrameMs": round(ready_ms), "seconds": round(took, 1),
                "files": sorted(files, key=lambda f: f["doneMs"])}
    first = start(lambda timeout: page.load(timeout))
    # The service worker copies the game while the page plays; the second start is its.
    expect(tab.wait_for("navigator.serviceWorker.controller !== null", timeout=600, poll=1),
           "the service worker never took the page")
    tab.evaluate("navigator.serviceWorker.ready.then(() => caches.keys()).then(k => k.length)")
    second = start(lambda timeout: page.reload(timeout))
    tab.send("Page.close")
    return {"fast3g": FAST_3G, "firstStart": first, "secondStart": second}


def page_sizes(page_dir):
    sizes = {}
    for name in ("ringwake.wasm", "ringwake.data", "ringwake.js"):
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read()
        sizes[name] = {"bytes": len(data), "gzipBytes": len(zlib.compress(data, 9))}
    return sizes


# ---- Main --------------------------------------------------------------------------------

def start_server(page_dir):
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "web/serve.py"), page_dir,
                               "--port", "0"], stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().strip()
    if not url.startswith("http://127.0.0.1:"):
        server.kill()
        raise SystemExit("the page server did not start")
    return server, url


def stop_server(server):
    if server.poll() is None:
        os.kill(server.pid, signal.SIGTERM)
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.kill(server.pid, signal.SIGKILL)
            server.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", default=os.path.join(ROOT, "build-web"))
    parser.add_argument("--headless-game", default=None,
                        help="the desktop build's executable, to compare a scenario with")
    parser.add_argument("--board", default=None,
                        help="the ringwake-board executable, for the game online")
    parser.add_argument("--out", default=None, help="screenshots (default PAGE/test)")
    parser.add_argument("--figures", action="store_true")
    parser.add_argument("--layout-table", action="store_true",
                        help="print the layout test's table (screen by stop) as Markdown")
    args = parser.parse_args()
    out_dir = args.out or os.path.join(args.page, "test")
    os.makedirs(out_dir, exist_ok=True)
    run = Run(out_dir)
    figures = {}
    server, url = start_server(args.page)
    browser = cdp.Browser().start()
    browsers = [browser]
    try:
        page = Page(browser, url)
        if check_menu(run, page, figures):
            # First, while the player's game has shown no full-screen ad yet (it shows one
            # in two minutes at most).
            check_late_ad_press(run, page)
            check_scenario(run, page, args.headless_game)
            check_long_scripts(run, page)
            if not check_menu_to_race(run, page):
                # The later checks still say what they can from a race started by script.
                page.game.script({"set": "statics", "fields": {"MenuManager.CurrentLevel": 0,
                                                               "MenuManager.CurrentRings": 4}},
                                 {"load": 2}, {"frames": 1})
                start_race(page)
            if True:
                check_two_fingers(run, page)
                check_tilt(run, page)
                check_ring(run, page)

                def relaunch():
                    profile = browser.profile_dir
                    browser.close(keep_profile=True)
                    again = cdp.Browser(profile_dir=profile).start()
                    browsers.append(again)
                    return Page(again, url)
                page = check_progress(run, page, relaunch)
                check_two_tabs(run, page, url)
            check_portrait(run, browsers[-1], url)
            check_layout(run, browsers[-1], url, args.layout_table)
            if args.figures:
                figures["race844x390"] = measure_race(page)
                figures["race844x390Throttled"] = measure_throttled(page)
                figures["slowConnection"] = measure_slow_start(url)
                figures["sizes"] = page_sizes(args.page)
            check_offline(run, page, lambda: stop_server(server))
        check_page_faults(run, args.page, out_dir)
        if args.board:
            check_online(run, args.board, args.page, out_dir)
    finally:
        stop_server(server)
        # The browsers share one profile (the restart test): it goes once they are all closed.
        for b in browsers:
            b.close(keep_profile=True)
        shutil.rmtree(browser.profile_dir, ignore_errors=True)
    if args.figures:
        print(json.dumps({"figures": figures}))
    print(f"{run.passed} passed, {run.failed} failed")
    return 1 if run.failed else 0


if __name__ == "__main__":
    sys.exit(main())
