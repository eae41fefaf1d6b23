#!/usr/bin/python3
"""Plays the browser build (build-web/) in headless Chromium through the DevTools protocol, as a
phone player would with touch events: the page loads from a local server on 127.0.0.1 and opens
on the main menu (its screenshot is compared with the desktop build's for content), taps go
through mode selection, the showroom and the level map into a race, two fingers at once hold
throttle and steer (the game's trace, read from the page, shows the car moving and turning),
the race ends with its dialog, and after a reload the cash it earned is still there. Any console
error fails the run. The page is served with a content package of the test's own whose level is
one lap long (tests/web/levels.json), so the race drawn in software stays short; the build
players get is not changed.

Usage: browser_test.py WEB_DIR DESKTOP_GRIDFIRE OUT_DIR
Writes screenshots and timings to OUT_DIR. Exit code 0 on success, 1 on failure."""

import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageStat

from devtools_page import ROOT, Failure, Game, phone_page, screens, tap_into_race

WIDTH, HEIGHT = 844, 390


def player_car(state):
    """The player's car's observables (the car whose tag is Player)."""
    observed = state.get("observed", {})
    for key, value in observed.items():
        if key.startswith("cars/") and key.endswith("/tag") and value == "Player":
            prefix = key[: -len("tag")]
            return {name[len(prefix):]: v for name, v in observed.items() if name.startswith(prefix)}
    raise Failure("the trace shows no player car")


def thumbnail(image):
    return image.convert("L").resize((64, 30), Image.BILINEAR)


def compare_menus(browser, desktop):
    """Mean difference (0-255) of two screenshots reduced to small grey thumbnails: the same
    menu drawn by two renderers stays far below what another screen or a blank page gives."""
    return ImageStat.Stat(ImageChops.difference(thumbnail(browser), thumbnail(desktop))).mean[0]


def test_site(web_dir, out_dir):
    """The page as built, with a content package of the test's own: the game's content with
    tests/web/levels.json for its levels (one lap), so the race ends soon. The served build
    itself is left as players get it."""
    site = os.path.join(out_dir, "site")
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(site)
    for name in ("index.html", "page.js", "page.css", "gridfire.js", "gridfire.wasm"):
        source = os.path.abspath(os.path.join(web_dir, name))
        if not os.path.isfile(source):
            raise Failure(f"{source} is missing: scripts/build-web.sh builds it")
        os.symlink(source, os.path.join(site, name))
    with tempfile.TemporaryDirectory() as content:
        content = os.path.join(content, "content")
        shutil.copytree(os.path.join(ROOT, "data"), content)
        shutil.copy(os.path.join(ROOT, "tests/web/levels.json"), os.path.join(content, "levels.json"))
        packed = subprocess.run([os.path.join(ROOT, "scripts/web/pack-content.sh"), content, site],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if packed.returncode != 0:
            raise Failure("the test's content package could not be made: " + packed.stdout.strip()[-600:])
    return site


def desktop_menu(gridfire, out_dir):
    """The main menu as the desktop build draws it at the same size (offscreen, llvmpipe)."""
    path = os.path.join(out_dir, "desktop_main_menu.png")
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
        subprocess.run([gridfire, "--window", "--width", str(WIDTH), "--height", str(HEIGHT), "--frames", "30",
                        "--screenshot", path, "--data-dir", data], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return Image.open(path).convert("RGB")


def play(tools, url, desktop, out_dir, timings):
    game = Game(tools)
    started = time.monotonic()
    tools.call("Page.navigate", url=url + "?trace")
    game.wait_for("the main menu", lambda s: "MainMenu" in screens(s) and s["frame"] > 5, 120)
    timings["load_to_menu_s"] = round(time.monotonic() - started, 2)
    menu = tools.screenshot(os.path.join(out_dir, "browser_main_menu.png"))
    difference = compare_menus(menu, desktop)
    blank = ImageStat.Stat(thumbnail(menu)).stddev[0]
    timings["menu_difference"] = round(difference, 1)
    if blank < 8 or difference > 24:
        raise Failure(f"the main menu does not look like the desktop one (difference {difference:.1f}, spread {blank:.1f})")

    frames_before = game.last_state()["frame"]
    time.sleep(3)
    state = game.last_state()
    timings["menu_fps"] = round((state["frame"] - frames_before) / 3, 1)

    tap_into_race(game)
    state = game.wait_for("the race", lambda s: "Briefing" not in screens(s) and player_car(s), 60)
    cash_before = state["game"]["cash"]

    # Two fingers at once: throttle and steer right, held while the car covers two stretches;
    # the second must head off at an angle from the first.
    def at(state):
        car = player_car(state)
        return car["position/x"], car["position/z"]

    def distance(a, b):
        return math.hypot(b[0] - a[0], b[1] - a[1])

    origin = at(state)
    throttle = game.button_point("Throttle")
    steer = game.button_point("SteerRight")
    tools.touch("touchStart", {1: throttle})
    tools.touch("touchStart", {1: throttle, 2: steer})
    first = game.wait_for("the car moving on both fingers", lambda s: distance(origin, at(s)) > 3, 90)
    middle = at(first)
    second = game.wait_for("the car going on", lambda s: distance(middle, at(s)) > 3, 60)
    tools.touch("touchEnd", {})
    car = player_car(second)
    heading = [math.atan2(b[1] - a[1], b[0] - a[0]) for a, b in ((origin, middle), (middle, at(second)))]
    turned = abs(math.degrees(math.remainder(heading[1] - heading[0], 2 * math.pi)))
    timings["two_finger_speed"] = round(car["speed"], 1)
    timings["two_finger_steer"] = round(car["steer"], 2)
    timings["two_finger_turn_deg"] = round(turned, 1)
    if car["steer"] < 0.2 or turned < 5:
        raise Failure(f"the car did not turn while steering was held (steer {car['steer']:.2f}, turned {turned:.1f} degrees)")
    tools.screenshot(os.path.join(out_dir, "browser_race.png"))

    # The race again from its start (the pause menu's RETRY), now driving itself, up to the
    # result dialog.
    tools.evaluate("Module.gridfire.setAutopilot(true)")
    game.tap("PauseButton")
    game.tap("Retry")
    game.wait_for("the new briefing", lambda s: "Briefing" in screens(s), 120)
    game.tap("Start")
    race_start = game.last_state()
    race_clock = time.monotonic()
    result = game.wait_for("the race's result dialog",
                           lambda s: {"LevelComplete", "FinalComplete", "LevelFailed"} & set(s["screen"]["dialogs"]), 600)
    race_seconds = max(0.1, time.monotonic() - race_clock)
    timings["race_s"] = round(race_seconds, 1)
    timings["race_game_s"] = round(result["time"] - race_start["time"], 1)
    timings["race_fps"] = round((result["frame"] - race_start["frame"]) / race_seconds, 1)
    tools.screenshot(os.path.join(out_dir, "browser_result.png"))
    cash = result["game"]["cash"]
    if cash <= cash_before:
        raise Failure(f"the race earned no cash ({cash_before} before, {cash} after)")
    timings["cash"] = cash

    # Once the reward is in the store and the store's copy in IndexedDB, a reload must find it.
    game.wait_for("the reward reaching the store", lambda s: s["settings"].get("cash") == cash, 60)
    tools.evaluate("Module.gridfire.saved()")
    tools.call("Page.reload")
    state = game.wait_for("the main menu after the reload", lambda s: "MainMenu" in screens(s), 120)
    # The menu does not load the balance into the game's records (the showroom does), so the
    # stored value is what the reload must have kept.
    stored = state["settings"].get("cash")
    if stored != cash:
        raise Failure(f"after the reload the stored cash is {stored}, not the {cash} earned")
    game.check_console()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    web_dir, gridfire, out_dir = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    timings = {}
    begun = time.monotonic()
    try:
        desktop = desktop_menu(gridfire, out_dir)
        with phone_page(test_site(web_dir, out_dir), WIDTH, HEIGHT) as (tools, url):
            play(tools, url, desktop, out_dir, timings)
        timings["total_s"] = round(time.monotonic() - begun, 1)
    except Failure as failure:
        print(f"browser test: FAILED: {failure}", file=sys.stderr)
        print(json.dumps(timings), file=sys.stderr)
        return 1
    with open(os.path.join(out_dir, "timings.json"), "w") as out:
        json.dump(timings, out, indent=1)
    print("browser test: passed " + json.dumps(timings))
    return 0


if __name__ == "__main__":
    sys.exit(main())
