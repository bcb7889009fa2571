#!/usr/bin/python3
"""The interface on every phone screen: a table of screens by every screen of the game.

    tests/layout/layout_test.py --game build/ringwake [--viewport 844x390] [--table]

For each screen of VIEWPORTS it plays one scripted run (the front end's panels under the
banner at the bottom, a race of the first level with its hints, the lights, the pause
panel, the quit dialog, the complete and the failure panels, the front end again under the
banner the race left at the top with the course's best time and medal on the level
selection, and again with a gold won and its "race the author" switch, then the air combat
and the helicopter scenes) and reads `{"get": "ui"}` (and `gui` for the immediate-mode
screens of the air combat) at each stop. At every stop:

  - the stop shows what it is there for (SHOWS), so a run gone astray fails;
  - every interactive element (a button, the banner) lies on the screen, inside the safe
    area, and is at least 44 points each way;
  - no two interactive elements overlap or come closer than ROOM points, except a button
    that is a part of another (the author switch on its level button: it takes its own
    press), which is still kept clear of every other;
  - no button and no text lies under the banner;
  - the author switch's ghost stays clear of its level button's number and rings line;
  - every text is at least 11 points tall, and the values read at a glance (the clock, the
    ring count, the speed, the times) at least 14.

A stop with a modal dialog checks what the dialog leaves reachable: the dialog's own
buttons and the banner. Headless runs take the screen as --screen WxH (and a density and
safe area where the viewport has them); the browser test runs the same stops in the page
(tests/web/browser_test.py). The last line is "N passed, N failed"; --table prints the
table (screen by stop: pass, or what collides) as Markdown.
"""
import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Name, CSS size (points), pixels per point, safe-area insets in points (left, top, right,
# bottom). The 3x phone is a notched one held sideways.
VIEWPORTS = [
    ("568x320", (568, 320), 1, None),
    ("667x375", (667, 375), 1, None),
    ("740x360", (740, 360), 1, None),
    ("844x390", (844, 390), 1, None),
    ("844x300", (844, 300), 1, None),
    ("915x412", (915, 412), 1, None),
    ("1024x600", (1024, 600), 1, None),
    ("1280x720", (1280, 720), 1, None),
    ("844x390@3", (844, 390), 3, (47, 0, 47, 21)),
]

TOUCH = 44  # points, each way
ROOM = 4    # points between two targets
CAPTION = 11
VALUE = 14
# The texts that carry a value the player reads at a glance.
VALUES = [re.compile(p) for p in (
    r"/InRacePanel/(Clock|RingCounter|RingQuota)$", r"/Speedometer/Speed$",
    r"/(BestTime|Split)/Text$", r"/Arrow/Distance$", r"/CompletePanel/Result(Time|Best|Medal)$",
    r"/Levels/Level\d+/Best$")]
FULL_SCREEN_ADS = ("ad:interstitial", "ad:rewarded", "ad:splash")
# What each stop shows, so a run that went elsewhere fails rather than checking the wrong
# screen: an element drawn at that stop (a `ui` path, or "gui:" and an immediate-mode text).
FE = "/Canvas/"
SHOWS = {
    "menu": FE + "MainPanel/Play",
    "garage": FE + "GaragePanel/Next",
    "settings": FE + "SettingsPanel/ControlsTab/TiltSwitch",
    "settings: controls": FE + "SettingsPanel/ControlsTab/GhostSwitch",
    "settings: sound": FE + "SettingsPanel/SoundTab/VibrationSwitch",
    "settings: world": FE + "SettingsPanel/WorldTab/Join",
    "quit dialog": FE + "QuitPanel/Yes",
    "level selection": FE + "LevelSelectionPanel/Levels/Level0",
    "loading": FE + "LoadingPanel/Loading",
    "race: hints": FE + "Hint0/Text",
    "race: lights": FE + "Light0",
    "race": FE + "InRacePanel/Accelerate",
    "race: pause": FE + "PausePanel/Resume",
    "race: quit dialog": FE + "QuitPanel/QuitNo",
    "race: complete": FE + "CompletePanel/NextLevel",
    "race: failure": FE + "FailurePanel/Restart",
    "race: loading": FE + "LoadingPanel/Text",
    "race: complete, last course": FE + "CompletePanel/MainMenu",
    "menu, banner at the top": FE + "MainPanel/Play",
    "level selection with a best time": FE + "LevelSelectionPanel/Levels/Level0/Best",
    "level selection, a gold won": FE + "LevelSelectionPanel/Levels/Level1/Author",
    "air combat": "gui:",
    "air combat: pause": "gui:Resume",
    "air combat: game over": "gui:Fly again",
    "helicopter": FE + "EngineButton",
}


def stops(width, height):
    """The run's stops in order: (name, commands that lead there, modal root or None).
    Each stop ends in a read of the screen; a full-screen ad brought up on the way closes
    itself in a scripted run before the read."""
    cx, cy = width / 2, height / 2
    tap = [{"mouse": [cx, cy]}, {"mouse_button": 0, "down": True}, {"frames": 1},
           {"mouse_button": 0, "down": False}, {"frames": 2}]

    def click(path):
        return [{"pointer": path, "event": "click"}, {"frames": 3}]
    fe = FE
    return [
        ("menu", [{"prefs": {"LevelsCompleted": 10}}, {"seconds": 1.2}], None),
        ("garage", click(fe + "MainPanel/Garage"), None),
        ("settings", click(fe + "GaragePanel/Back") + click(fe + "MainPanel/Settings"), None),
        ("settings: controls", click(fe + "SettingsPanel/ControlsTabButton"), None),
        ("settings: sound", click(fe + "SettingsPanel/SoundTabButton"), None),
        ("settings: world", click(fe + "SettingsPanel/WorldTabButton"), None),
        ("quit dialog", click(fe + "SettingsPanel/Back") + [{"tap": "Escape"}, {"frames": 3}],
         fe + "QuitPanel"),
        ("level selection", [{"tap": "Escape"}, {"frames": 3}] + click(fe + "MainPanel/Play"),
         None),
        ("loading", click(fe + "LevelSelectionPanel/Levels/Level0"), None),
        ("race: hints", [{"seconds": 1.2}], None),
        ("race: lights", tap * 3 + [{"seconds": 1.5}], None),
        ("race", [{"seconds": 3}, {"set": "/Player/Boat:RaceBot", "fields": {"enabled": True}},
                  {"seconds": 5}], None),
        ("race: pause", click(fe + "InRacePanel/PauseButton"), None),
        ("race: quit dialog", click(fe + "PausePanel/Resume") + [{"tap": "Escape"},
                                                                  {"frames": 3}],
         fe + "QuitPanel"),
        ("race: complete", click(fe + "QuitPanel/QuitNo") + [{"seconds": 40}], None),
        ("race: failure", click(fe + "CompletePanel/Restart") + [
            {"seconds": 5.5}, {"set": "/Player/Boat:JetSkiControls", "fields": {"TimeLeft": 0}},
            {"frames": 3}], None),
        ("race: loading", [{"call": "/Player/Boat:JetSkiControls.LoadingPanel"}, {"frames": 1}],
         None),
        # After the last course the complete panel has no next level: its buttons close up.
        ("race: complete, last course", [
            {"set": "statics", "fields": {"MenuManager.CurrentLevel": 9,
                                          "MenuManager.CurrentRings": 16}},
            {"load": 2}, {"frames": 2}, {"call": "/Player/Boat:JetSkiControls.LevelCompleted"},
            {"frames": 3}], None),
        ("menu, banner at the top", [{"call": "/Player/Boat:JetSkiControls.MainMenu"},
                                     {"seconds": 1.3}], None),
        ("level selection with a best time", click(fe + "MainPanel/Play"), None),
        # A quick finish on the second course wins its gold: its button shows the switch
        # that races the author.
        ("level selection, a gold won", [
            {"set": "statics", "fields": {"MenuManager.CurrentLevel": 1,
                                          "MenuManager.CurrentRings": 1}},
            {"load": 2}, {"frames": 2}, {"seconds": 4.1},
            {"set": "/Player/Boat:JetSkiControls", "fields": {"MissionAccomplished": True}},
            {"frames": 2}, {"load": 1}, {"seconds": 1.3}] + click(fe + "MainPanel/Play"),
         None),
        # Neither scene is on the way from the menu: each is played as a scene of its own,
        # without a banner.
        ("air combat", [{"call": "AdsManager:AdsManager.HideBanner"}, {"load": 3},
                        {"seconds": 1}], None),
        ("air combat: pause", [{"tap": "Escape"}, {"frames": 3}], None),
        ("air combat: game over", [{"set": "/GameUI:GameUI", "fields": {"Mode": 1}},
                                   {"frames": 3}], None),
        ("helicopter", [{"load": 4}, {"seconds": 1}], None),
    ]


def script_of(width, height):
    lines = []
    for _, commands, _ in stops(width, height):
        lines += [json.dumps(c) for c in commands]
        lines.append(json.dumps({"get": ["ui", "gui", "engine"]}))
    return "\n".join(lines) + "\n"


# ---- The checks ------------------------------------------------------------------------

def overlap(a, b, room=0.0):
    """Whether two rectangles [x, y, w, h] come closer than `room` (overlapping: always)."""
    return (a[0] < b[0] + b[2] + room and b[0] < a[0] + a[2] + room and
            a[1] < b[1] + b[3] + room and b[1] < a[1] + a[3] + room)


def touch_area(rect):
    """An immediate-mode button's touch area: its rectangle grown about its middle to the
    touch size where it is smaller (the GUI's own rule, platform/ui/GuiSystem.h)."""
    x, y, w, h = rect
    gw, gh = max(w, TOUCH), max(h, TOUCH)
    return [x - (gw - w) / 2, y - (gh - h) / 2, gw, gh]


def gui_elements(gui, density):
    """The immediate-mode GUI's buttons (their touch areas) and labels as `ui` entries (its
    points to pixels)."""
    out = []
    for c in gui:
        if c["kind"] not in ("button", "label") or not c.get("text"):
            continue
        rect = touch_area(c["rect"]) if c["kind"] == "button" else c["rect"]
        r = [v * density for v in rect]
        out.append({"path": "gui:" + c["text"], "rect": r, "button": c["kind"] == "button",
                    "textHeight": c["fontSize"] * density})
    return out


def part_of(part, whole):
    """Whether a button lies on another as a part of it (a switch in a level button's
    corner): it takes its own press, so the two may overlap; each is still checked against
    every other target."""
    return part["path"].startswith(whole["path"] + "/")


def ink(e, chars=None):
    """About where a centred line of bold text of `chars` characters (None: as wide as its
    box) is inked: a character is about 0.6 of the text's height wide."""
    x, y, w, h = e["rect"]
    height = e["textHeight"]
    width = w if chars is None else min(w, 0.6 * height * chars)
    return [x + (w - width) / 2, y + (h - height) / 2, width, height]


# A level button's author switch and the texts of the button its ghost must leave readable.
AUTHOR = re.compile(r"^(.*/Levels/Level(\d+))/Author$")


def covered_texts(elements):
    """The level numbers and rings lines an author switch's ghost covers, as short texts."""
    texts = {e["path"]: e for e in elements if e.get("textHeight") is not None}
    out = []
    for e in elements:
        m = AUTHOR.match(e["path"])
        if not m:
            continue
        # The number is the course's (LevelN is course N + 1); the rings line may run the
        # button's width.
        number = str(int(m.group(2)) + 1)
        for part, chars in (("Label", len(number)), ("Rings", None)):
            t = texts.get(f"{m.group(1)}/{part}")
            if t and overlap(e["rect"], ink(t, chars)):
                out.append(f"{m.group(1).split('/')[-1]} author ghost covers its {part}")
    return out


def check_stop(elements, screen, density, insets, modal):
    """What is wrong at one stop, as short texts (none: it passes)."""
    w, h = screen
    problems = []
    if any(e["path"] in FULL_SCREEN_ADS for e in elements):
        return ["a full-screen ad is still up"]
    banner = next((e for e in elements if e["path"] == "ad:banner"), None)
    buttons = [e for e in elements if e["button"] and e["path"] != "ad:banner"]
    if modal:
        buttons = [e for e in buttons if e["path"].startswith(modal + "/")]
    targets = buttons + ([banner] if banner else [])
    left, top, right, bottom = [v * density for v in (insets or (0, 0, 0, 0))]
    least = TOUCH * density - 0.5
    name = lambda e: e["path"].split("/")[-1] if e["path"].startswith("/") else e["path"]
    for e in targets:
        x, y, ew, eh = e["rect"]
        if x < left - 0.5 or y < top - 0.5 or x + ew > w - right + 0.5 or y + eh > h - bottom + 0.5:
            problems.append(f"{name(e)} off the {'safe area' if insets else 'screen'}")
        if ew < least or eh < least:
            problems.append(f"{name(e)} {ew / density:.0f}x{eh / density:.0f} pt")
    for i, a in enumerate(targets):
        for b in targets[i + 1:]:
            if part_of(a, b) or part_of(b, a):
                continue
            if overlap(a["rect"], b["rect"]):
                problems.append(f"{name(a)} overlaps {name(b)}")
            elif overlap(a["rect"], b["rect"], ROOM * density - 0.5):
                problems.append(f"{name(a)} too close to {name(b)}")
    for e in elements:
        height = e.get("textHeight")
        if height is None:
            continue
        floor = VALUE if any(p.search(e["path"]) for p in VALUES) else CAPTION
        if height < floor * density - 0.05:
            problems.append(f"{name(e)} text {height / density:.1f} pt")
        if banner and overlap(e["rect"], banner["rect"]):
            problems.append(f"{name(e)} under the banner")
    return problems + covered_texts(elements)


def check_run(lines, viewport):
    """The stops' results of one run: [(stop, problems)]."""
    _, (cw, ch), density, insets = viewport
    screen = (cw * density, ch * density)
    reads = [line["values"] for line in lines if "values" in line]
    errors = [line for line in lines if "error" in line or "expect_failed" in line]
    names = [s[0] for s in stops(*screen)]
    results = []
    for i, (stop, _, modal) in enumerate(stops(*screen)):
        if i >= len(reads):
            results.append((stop, [f"not reached: {errors[:1] or 'the run ended'}"]))
            continue
        values = reads[i]
        elements = values["ui"] + gui_elements(values["gui"], density)
        shown = [e["path"] for e in elements] + ["gui:" + c.get("text", "") for c in values["gui"]]
        if not any(p == SHOWS[stop] or (SHOWS[stop].startswith("gui:") and p.startswith(SHOWS[stop]))
                   for p in shown):
            results.append((stop, [f"{SHOWS[stop]} not shown"]))
            continue
        results.append((stop, check_stop(elements, screen, density, insets, modal)))
    assert len(names) == len(results)
    return results


def headless_run(game, viewport):
    name, (cw, ch), density, insets = viewport
    args = [game, "--headless", "--script", "-", "--screen",
            f"{round(cw * density)}x{round(ch * density)}"]
    if density != 1:
        args += ["--pixel-density", str(density)]
    if insets:
        args += ["--safe-area", ",".join(str(round(v * density)) for v in insets)]
    out = subprocess.run(args, input=script_of(cw * density, ch * density), text=True,
                         capture_output=True, cwd=ROOT, timeout=600)
    lines = [json.loads(x) for x in out.stdout.splitlines() if x.strip()]
    return lines


def markdown_table(rows):
    """rows: [(viewport name, [(stop, problems)])] as a Markdown table, stops down the side."""
    names = [n for n, _ in rows]
    stops_ = [s for s, _ in rows[0][1]]
    out = ["| | " + " | ".join(names) + " |", "|---" * (len(names) + 1) + "|"]
    for i, stop in enumerate(stops_):
        cells = []
        for _, results in rows:
            problems = results[i][1]
            cells.append("pass" if not problems else "; ".join(problems))
        out.append(f"| {stop} | " + " | ".join(cells) + " |")
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, help="the game's executable")
    parser.add_argument("--viewport", action="append", help="only these (e.g. 844x390)")
    parser.add_argument("--table", action="store_true", help="print the table as Markdown")
    args = parser.parse_args()
    chosen = [v for v in VIEWPORTS if not args.viewport or v[0] in args.viewport]
    if not chosen:
        raise SystemExit(f"no viewport named {args.viewport}")
    passed = failed = 0
    rows = []
    for viewport in chosen:
        results = check_run(headless_run(args.game, viewport), viewport)
        rows.append((viewport[0], results))
        for stop, problems in results:
            if problems:
                failed += 1
                print(f"FAIL {viewport[0]} {stop}: " + "; ".join(problems))
            else:
                passed += 1
                print(f"PASS {viewport[0]} {stop}")
    if args.table:
        print(markdown_table(rows))
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
