#!/usr/bin/python3
"""Takes the screenshots of the browser build for the docs: the main menu and a race under way
(the car on autopilot), in headless Chromium at phone sizes held sideways, with the safe-area
insets of a phone with a notch, so that the HUD can be seen keeping clear of them.

Usage: page_screenshots.py WEB_DIR OUT_DIR
Writes OUT_DIR/web_main_menu_WxH.png and OUT_DIR/web_race_WxH.png for each size."""

import os
import sys

from devtools_page import Failure, Game, phone_page, screens, tap_into_race

# Width, height and the safe-area insets (CSS pixels) of phones held sideways, notch on the left.
PHONES = ((844, 390, {"left": 47, "right": 47, "bottom": 21}),
          (780, 360, {"left": 50, "right": 50, "bottom": 21}))
RACE_SECONDS = 12  # of racing before the race's picture: the field strung out, the HUD busy


def shoot(web_dir, out_dir, width, height, insets):
    with phone_page(web_dir, width, height) as (tools, url):
        game = Game(tools)
        tools.call("Emulation.setSafeAreaInsetsOverride", insets=insets)
        tools.call("Page.navigate", url=url + "?trace")
        game.wait_for("the main menu", lambda s: "MainMenu" in screens(s) and s["frame"] > 5, 120)
        tools.screenshot(os.path.join(out_dir, f"web_main_menu_{width}x{height}.png"))
        tools.evaluate("Module.gridfire.setAutopilot(true)")
        tap_into_race(game)
        start = game.wait_for("the race", lambda s: "HUD" in screens(s), 60)["time"]
        game.wait_for("the race under way", lambda s: s["time"] > start + RACE_SECONDS, 300)
        tools.screenshot(os.path.join(out_dir, f"web_race_{width}x{height}.png"))
        game.check_console()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    web_dir, out_dir = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    try:
        for width, height, insets in PHONES:
            shoot(web_dir, out_dir, width, height, insets)
    except Failure as failure:
        sys.exit(f"page screenshots: FAILED: {failure}")
    print(f"page screenshots: written to {out_dir}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
