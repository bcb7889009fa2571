#!/usr/bin/python3
"""Screenshots of the page on phone screens: the menu, the level selection with a few bests
and the race, and the level-complete panel, as a player on a phone sees them.

    tests/web/phone_shots.py --page build-web --out docs/screenshots/phone [--size 844x390]

Headless Chromium with software WebGL, the tab emulating a phone held sideways (touch, the
given CSS size at one pixel a point). Files: after_menu_WxH.png, after_levels_WxH.png,
after_race_WxH.png, after_complete_WxH.png.
"""
import argparse
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402
import cdp  # noqa: E402

SIZES = [(844, 390), (667, 375)]
FE = "/Canvas/"


def click(path):
    return [{"pointer": path, "event": "click"}, {"frames": 3}]


def shots(browser, url, size, out_dir):
    w, h = size
    page = bt.Page(browser, url, size=size)
    try:
        bt.expect(page.load(), "the page did not start")
        g = page.game
        g.wait_until("ui", lambda ui: not any(e["path"] == "ad:splash" for e in ui), timeout=30)
        time.sleep(1.5)
        names = []

        def shot(what):
            time.sleep(0.6)  # a few frames drawn at the page's own pace
            path = os.path.join(out_dir, f"after_{what}_{w}x{h}.png")
            page.tab.screenshot(path)
            names.append(path)

        shot("menu")
        # A few courses raced, so the level buttons carry bests and medals.
        for level, seconds in ((1, 6), (2, 9)):
            bt.finish_course(g, level, seconds)
        g.script({"prefs": {"LevelsCompleted": 6}}, {"load": 1}, {"seconds": 1.3},
                 *click(FE + "MainPanel/Play"))
        g.close_ads()
        shot("levels")
        g.script(*click(FE + "LevelSelectionPanel/Levels/Level0"), {"seconds": 1.2})
        bt.start_race(page)
        g.script({"set": "/Player/Boat:RaceBot", "fields": {"enabled": True}}, {"seconds": 4})
        shot("race")
        # Finished on the spot: the complete panel comes up as it does after the gate.
        g.script({"set": "/Player/Boat:JetSkiControls", "fields": {"MissionAccomplished": True}},
                 {"seconds": 3})
        g.close_ads()
        shot("complete")
        return names
    finally:
        page.tab.send("Page.close")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", default=os.path.join(bt.ROOT, "build-web"))
    parser.add_argument("--out", required=True, help="the folder for the screenshots")
    parser.add_argument("--size", action="append", help="only these (e.g. 844x390)")
    args = parser.parse_args()
    sizes = [s for s in SIZES if not args.size or f"{s[0]}x{s[1]}" in args.size]
    os.makedirs(args.out, exist_ok=True)
    server, url = bt.start_server(args.page)
    browser = cdp.Browser().start()
    try:
        for size in sizes:
            for path in shots(browser, url, size, args.out):
                print(path)
    finally:
        bt.stop_server(server)
        browser.close(keep_profile=True)
        shutil.rmtree(browser.profile_dir, ignore_errors=True)


if __name__ == "__main__":
    main()
