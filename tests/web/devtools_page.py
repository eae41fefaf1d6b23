"""The page of the browser build in headless Chromium, driven through the DevTools protocol:
a quiet local server for a folder, the browser, the page's console, touch taps on the game's
buttons and the game's trace as the page exposes it. Used by browser_test.py and
page_screenshots.py."""

import base64
import contextlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Failure(Exception):
    pass


class DevTools:
    """One page's DevTools connection: commands and the events that arrive meanwhile."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=60)
        self.next_id = 0
        self.console_errors = []

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise Failure(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            self.note_event(message)

    def note_event(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            text = " ".join(str(arg.get("value", arg.get("description", ""))) for arg in params.get("args", []))
            self.console_errors.append(text)
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.console_errors.append(details.get("exception", {}).get("description") or details.get("text", ""))
        elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
            entry = params["entry"]
            self.console_errors.append(f"{entry.get('text')} {entry.get('url', '')}".strip())

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result.get("result", {}).get("value")

    def touch(self, kind, points):
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": ident} for ident, (x, y) in points.items()])

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
        return Image.open(path).convert("RGB")


class Game:
    """The game in the page, seen through its trace and its buttons."""

    def __init__(self, tools):
        self.tools = tools

    def last_state(self):
        line = self.tools.evaluate("window.Module && Module.gridfire ? Module.gridfire.lastTraceLine() : ''")
        return json.loads(line) if line else None

    def wait_for(self, what, test, timeout):
        end = time.monotonic() + timeout
        state = None
        while time.monotonic() < end:
            state = self.last_state()
            if state and test(state):
                return state
            self.check_console()
            time.sleep(0.25)
        seen = state["screen"] if state else "no trace"
        raise Failure(f"{what} did not happen within {timeout} s; the game shows {json.dumps(seen)[:600]}")

    def button_point(self, name, timeout=60):
        """Where a finger taps the button, once it is on screen and takes taps."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            point = self.tools.evaluate(f"Module.gridfire.buttonAt({json.dumps(name)})")
            if point:
                return point["x"], point["y"]
            time.sleep(0.25)
        raise Failure(f"the button {name} never became tappable")

    def tap(self, name):
        self.tools.touch("touchStart", {1: self.button_point(name)})
        time.sleep(0.15)
        self.tools.touch("touchEnd", {})

    def check_console(self):
        """Fails at once on a console error or when the page shows that the game stopped."""
        if self.tools.console_errors:
            raise Failure("console errors: " + " | ".join(self.tools.console_errors[:5]))
        stopped = self.tools.evaluate(
            "(document.querySelector('#loading.failed #loading-text') || {}).textContent || ''")
        if stopped:
            raise Failure(f"the page says: {stopped}")


def start_server(web_dir):
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts/web/serve.py"), web_dir, "--port", "0",
                               "--hint", "{url}"], stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().strip()
    if not url.startswith("http://127.0.0.1:"):
        server.kill()
        raise Failure(f"the page server did not start ({url!r})")
    return server, url


def start_browser(profile, width, height):
    chromium = shutil.which("chromium")
    browser = subprocess.Popen([chromium, "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
                                "--enable-unsafe-swiftshader", "--remote-debugging-port=0",
                                "--remote-allow-origins=*", f"--user-data-dir={profile}",
                                "--no-first-run", "--no-default-browser-check", "--autoplay-policy=user-gesture-required",
                                f"--window-size={width},{height}", "about:blank"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    end = time.monotonic() + 60
    while not os.path.exists(port_file) or not open(port_file).read().strip():
        if time.monotonic() > end or browser.poll() is not None:
            browser.kill()
            raise Failure("Chromium did not open its DevTools port")
        time.sleep(0.1)
    port = open(port_file).read().split()[0]
    pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
    page = next(p for p in pages if p.get("type") == "page")
    return browser, page["webSocketDebuggerUrl"]




@contextlib.contextmanager
def phone_page(site, width, height):
    """DevTools of a page the size of a phone held sideways (touch, no mouse), with a server for
    the folder `site` at `url`: yields (tools, url). Stops both when done."""
    server = browser = None
    profile = tempfile.mkdtemp(prefix="gridfire-chromium-")
    try:
        server, url = start_server(site)
        browser, socket_url = start_browser(profile, width, height)
        tools = DevTools(socket_url)
        for domain in ("Runtime", "Log", "Page"):
            tools.call(domain + ".enable")
        tools.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=True,
                   screenOrientation={"type": "landscapePrimary", "angle": 90})
        tools.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        yield tools, url
    finally:
        for process in (browser, server):
            if process:
                process.kill()
                process.wait()
        shutil.rmtree(profile, ignore_errors=True)


def screens(state):
    """The screens and dialogs the game shows in a trace line."""
    return state["screen"]["screens"] + state["screen"]["dialogs"]


def tap_into_race(game):
    """From the main menu through mode selection, the showroom, the level map and the briefing of
    level 1 into its race, tapping as a player would."""
    for screen, button in (("MainMenu", "Play"), ("ModeSelection", "Race"), ("ModeSelection", "Continue"),
                           ("Showroom", "Continue"), ("LevelMap", "Level1")):
        game.wait_for(f"the {screen} screen", lambda s, screen=screen: screen in screens(s), 60)
        game.tap(button)
    game.wait_for("the briefing", lambda s: "Briefing" in screens(s), 120)
    game.tap("Start")
