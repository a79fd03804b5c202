#!/usr/bin/python3
"""The web build played in headless Chromium at 540 x 960, as a player plays on a
phone: the page loads and draws the farm with its HUD, Play is tapped, the farmer
is walked by finger drags to the first field and buys it with the coins, and
after a reload of the page the field is still bought.

The page's protocol entry (the headless driver's lines) is used only to look:
where a widget or the farmer is, and what the game state says.
Usage: browser_test.py WEB_BUILD_DIR [SCREENSHOT.png]"""
import contextlib
import json
import math
import sys
import time

sys.path.insert(0, __import__("os").path.dirname(__file__))
from browser import Browser, Server, decode_png  # noqa: E402

WIDTH, HEIGHT = 540, 960
FIELD = "Salad_0"


@contextlib.contextmanager
def game_in_chromium(folder):
    """A server for the build, a phone-sized Chromium and the game loaded in it."""
    server = Server(folder)
    browser = Browser(WIDTH, HEIGHT)
    page = Page(browser)
    try:
        page.server_url = server.url
        page.first_frame_ms, page.shown_s = page.open(server.url)
        yield page
    finally:
        errors = [line for line in browser.console if "error" in line.lower() or "exception" in line]
        browser.close()
        server.close()
        if errors:
            print("console errors:\n" + "\n".join(errors[-20:]))


class Page:
    def __init__(self, browser):
        self.b = browser

    def open(self, url):
        """Loads the game; answers (ms from main() to the first frame, s from navigation)."""
        started = time.monotonic()
        self.b.navigate(url + "?seed=7&lang=zh")
        self.wait_started()
        return self.b.evaluate("window.vtFirstFrameMs"), time.monotonic() - started

    def ask(self, request):
        line = json.dumps(json.dumps(request))
        return json.loads(self.b.evaluate(f"Module.ccall('vt_web_protocol','string',['string'],[{line}])"))

    def wait_started(self):
        # A reloaded page is a new window: the old one's mark is gone.
        self.b.wait_for("!window.vtOldPage && (window.vtFirstFrameMs !== undefined || window.vtError)", 90)
        error = self.b.evaluate("window.vtError || ''")
        assert not error, error

    # Game pixels run from the bottom left; the page's from the top left.
    def tap_widget(self, name):
        rect = self.ask({"op": "ui", "name": name})["rect"]
        x = rect["x"] + rect["width"] / 2
        y = HEIGHT - (rect["y"] + rect["height"] / 2)
        self.b.touch("down", x, y)
        time.sleep(0.1)
        self.b.touch("up", x, y)

    def field(self):
        found = self.ask({"op": "find", "name": FIELD})["objects"]
        return found[0] if found else None

    def unlocked(self):
        field = self.field()
        return bool(field and field["components"]["TheField"]["isUnlocked"])

    def farmer(self):
        return self.ask({"op": "state"})["player"]["position"]

    # Short finger strokes the way the farmer should go, from the screen's
    # middle, until `done` holds or the farmer stands at (x, z).
    def walk_to(self, x, z, done, tolerance=0.3, strokes=80):
        fx, fy = WIDTH * 0.5, HEIGHT * 0.55
        for _ in range(strokes):
            if done():
                return True
            at = self.farmer()
            if math.hypot(x - at[0], z - at[2]) <= tolerance:
                return True
            a = self.ask({"op": "project", "x": at[0], "y": 0.0, "z": at[2]})
            b = self.ask({"op": "project", "x": x, "y": 0.0, "z": z})
            dx, dy = b["x"] - a["x"], -(b["y"] - a["y"])
            length = math.hypot(dx, dy)
            if length < 1e-6:
                return True
            self.b.touch("down", fx, fy)
            time.sleep(0.03)
            self.b.touch("move", fx + dx / length * 40, fy + dy / length * 40)
            time.sleep(min(0.35, max(0.05, math.hypot(x - at[0], z - at[2]) / 6.0)))
            self.b.touch("up", fx + dx / length * 40, fy + dy / length * 40)
            time.sleep(0.3)
        return done()


def check_frame(png):
    width, height, rows = decode_png(png)
    assert (width, height) == (WIDTH, HEIGHT), (width, height)
    colours = {}
    for row in rows[::8]:
        for i in range(0, len(row), 32):
            colours[row[i:i + 3]] = colours.get(row[i:i + 3], 0) + 1
    samples = sum(colours.values())
    top = max(colours.values())
    # A drawn farm with its HUD has many colours, no single one filling it.
    assert len(colours) > 30 and top < 0.8 * samples, (len(colours), top, samples)
    # The HUD's top strip (coins, level) differs from plain ground.
    strip = {row[i:i + 3] for row in rows[20:100:4] for i in range(0, len(row), 12)}
    assert len(strip) > 10, len(strip)


def check_no_webgl_message(url):
    """A browser without WebGL 2 gets a message, not a blank page."""
    browser = Browser(WIDTH, HEIGHT, extra_flags=["--disable-webgl", "--disable-3d-apis"])
    try:
        browser.navigate(url)
        message = browser.wait_for("window.vtError", 30)
        assert "WebGL 2" in message, message
        shown = browser.evaluate("getComputedStyle(document.getElementById('cover')).display")
        assert shown != "none", shown
        print("without WebGL 2:", message)
    finally:
        browser.close()


def main():
    folder = sys.argv[1]
    if not __import__("os").path.exists(f"{folder}/veggie-tycoon.wasm"):
        print(f"no web build in {folder}: skipped")
        return 77
    shot = sys.argv[2] if len(sys.argv) > 2 else None
    with game_in_chromium(folder) as page:
        browser = page.b
        print(f"first frame {page.first_frame_ms:.0f} ms after start, {page.shown_s:.1f} s after navigation")
        time.sleep(1.0)
        check_frame(browser.screenshot())

        page.tap_widget("TitleButtonPlay.OnClick")
        browser.wait_for("Module.ccall('vt_web_protocol','string',['string'],"
                         "['{\"op\":\"ui\",\"name\":\"TitleButtonPlay.OnClick\"}']).indexOf('\"visible\":false') >= 0", 10)
        time.sleep(1.0)
        coins = page.ask({"op": "state"})["userData"]["KEY_COIN_AMOUNT"]
        pos = page.field()["position"]
        assert not page.unlocked(), "the first field is bought from the start"
        # Its front edge, where the coins go in while the farmer stands.
        assert page.walk_to(pos[0], pos[2] - 0.9, page.unlocked, 0.25), f"farmer at {page.farmer()}"
        browser.wait_for("Module.ccall('vt_web_protocol','string',['string'],"
                         f"['{{\"op\":\"find\",\"name\":\"{FIELD}\"}}']).indexOf('\"isUnlocked\":true') >= 0", 20)
        left = page.ask({"op": "state"})["userData"]["KEY_COIN_AMOUNT"]
        assert left < coins, (coins, left)
        print(f"{FIELD} bought by touch: coins {coins} -> {left}")
        if shot:
            time.sleep(1.5)
            open(shot, "wb").write(browser.screenshot())
        # Let the purchase's save reach IndexedDB, then reload as a player would.
        browser.wait_for("!Module.vtSyncing", 10)
        browser.evaluate("window.vtOldPage = true")
        browser.reload()
        page.wait_started()
        assert page.unlocked(), f"{FIELD} is locked again after the reload"
        assert page.ask({"op": "state"})["userData"]["KEY_COIN_AMOUNT"] == left
        print("after the reload the field is still bought")
        check_no_webgl_message(page.server_url)
    return 0


if __name__ == "__main__":
    sys.exit(main())
