#!/usr/bin/python3
"""The web build played in headless Chromium at 540 x 960, as a player plays on a
phone: the page loads and draws the farm with its HUD, Play is tapped, the farmer
is walked by finger drags to the first field and buys it with the coins, and
after another tab hides the page and the browser is killed, and again after a
reload of the page, the field is still bought. A save damaged in
IndexedDB starts a fresh game with the damaged file kept, and a browser
without WebGL 2 gets a message instead of a blank page.

The page's protocol entry (the headless driver's lines) is used only to look:
where a widget or the farmer is, and what the game state says.
Usage: browser_test.py WEB_BUILD_DIR [SCREENSHOT.png]"""
import contextlib
import json
import shutil
import tempfile
import math
import sys
import time

sys.path.insert(0, __import__("os").path.dirname(__file__))
from browser import Browser, Server, decode_png  # noqa: E402

WIDTH, HEIGHT = 540, 960
FIELD = "Salad_0"


@contextlib.contextmanager
def game_in_chromium(folder, width=WIDTH, height=HEIGHT, scale=1.0, query="", extra=None, sound_needs_touch=False):
    """A server for the build, a phone-sized Chromium (CSS pixels at a device
    pixel ratio) and the game loaded in it; `query` is added to the page's
    address, `extra` files to the site."""
    server = Server(folder, extra)
    profile = tempfile.mkdtemp(prefix="vt-chromium-")
    page = Page(Browser(width, height, scale, profile=profile, sound_needs_touch=sound_needs_touch), width, height, scale)
    try:
        page.server_url = server.url
        page.query = query
        page.first_frame_ms, page.shown_s = page.open(server.url)
        yield page
    finally:
        errors = [line for line in page.b.console if "error" in line.lower() or "exception" in line]
        page.b.close()
        server.close()
        shutil.rmtree(profile, ignore_errors=True)
        if errors:
            print("console errors:\n" + "\n".join(errors[-20:]))


class Page:
    def __init__(self, browser, width=WIDTH, height=HEIGHT, scale=1.0):
        self.b = browser
        self.width, self.height, self.scale = width, height, scale
        self.query = ""

    def open(self, url):
        """Loads the game; answers (ms from main() to the first frame, s from navigation)."""
        started = time.monotonic()
        self.b.navigate(url + "?seed=7&lang=zh" + self.query)
        self.wait_started()
        return self.b.evaluate("window.vtFirstFrameMs"), time.monotonic() - started

    # Another tab comes to the front: the game's page is hidden, as when the
    # player switches apps. Answers the tab, to close it later.
    def hide(self):
        synced = self.b.evaluate("Module.vtSynced || 0")
        tab = self.b.call("Target.createTarget", url="about:blank", newWindow=False)["targetId"]
        self.b.wait_for("document.visibilityState === 'hidden'", 10)
        self.b.wait_for(f"(Module.vtSynced || 0) > {synced} && !Module.vtSyncing", 10)
        return tab

    # The browser is killed and started again on the same saved data.
    def kill_and_restart(self):
        profile = self.b.profile
        self.b.kill()
        self.b = Browser(self.width, self.height, self.scale, profile=profile)
        self.open(self.server_url)

    def ask(self, request):
        line = json.dumps(json.dumps(request))
        return json.loads(self.b.evaluate(f"Module.ccall('vt_web_protocol','string',['string'],[{line}])"))

    def wait_started(self):
        # A reloaded page is a new window: the old one's mark is gone.
        self.b.wait_for("!window.vtOldPage && (window.vtFirstFrameMs !== undefined || window.vtError)", 90)
        error = self.b.evaluate("window.vtError || ''")
        assert not error, error
        # The game's own loading cover goes after a moment.
        end = time.monotonic() + 20
        while self.ask({"op": "ui", "name": "OfflineRewardManager.Loading"}).get("visible", False):
            assert time.monotonic() < end, "the loading cover stays"
            time.sleep(0.1)

    # Game pixels run from the bottom left, at the device's pixel ratio; the
    # page's CSS pixels from the top left.
    def tap_widget(self, name):
        rect = self.ask({"op": "ui", "name": name})["rect"]
        x = (rect["x"] + rect["width"] / 2) / self.scale
        y = self.height - (rect["y"] + rect["height"] / 2) / self.scale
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
        fx, fy = self.width * 0.5, self.height * 0.55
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


# Run on a page of the same origin without the game: the saved game's records
# in IndexedDB (the save and the store's own previous copy) get bytes no store
# has, as damage on the device would leave them.
DAMAGE_SAVE = """new Promise((done, fail) => {
  localStorage.removeItem('vt-save-copy');
  const open = indexedDB.open('/save');
  open.onerror = () => fail('cannot open the saves');
  open.onsuccess = () => {
    const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
    let damaged = 0;
    tx.objectStore('FILE_DATA').openCursor().onsuccess = (e) => {
      const cursor = e.target.result;
      if (!cursor) return;
      const entry = cursor.value;
      if (String(cursor.key).startsWith('/save/settings.db') && entry.contents) {
        entry.contents = new TextEncoder().encode('this is not a database '.repeat(200));
        entry.timestamp = new Date();
        cursor.update(entry);
        ++damaged;
      }
      cursor.continue();
    };
    tx.oncomplete = () => done(damaged);
    tx.onerror = () => fail('cannot damage the saves');
  };
})"""


def check_damaged_save_starts_fresh(page):
    """A save damaged with its previous copy starts a fresh game; the damaged
    file is kept beside the new one."""
    page.b.navigate(page.server_url + "no-game-here")
    page.b.wait_for("document.readyState === 'complete'", 10)
    assert page.b.evaluate(DAMAGE_SAVE)
    page.b.navigate(page.server_url + "?seed=7&lang=zh")
    page.wait_started()
    assert not page.unlocked(), "a damaged save was read as a bought field"
    assert page.ask({"op": "state"})["userData"]["KEY_COIN_AMOUNT"] == 500
    kept = page.b.evaluate("FS.readdir('/save').filter((n) => n.startsWith('settings.db.damaged'))")
    assert kept, page.b.evaluate("FS.readdir('/save')")
    print("a damaged save starts afresh, kept as", kept[0])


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


SKIPPED = 77  # CTest's skip code: the web build was removed since configuring


def web_build(folder):
    """The folder holds a web build; says so when it does not."""
    if __import__("os").path.exists(f"{folder}/veggie-tycoon.wasm"):
        return True
    print(f"no web build in {folder}: skipped")
    return False


def main():
    folder = sys.argv[1]
    if not web_build(folder):
        return SKIPPED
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
        # The player switches away (the pause saves), and the system kills the
        # browser in the background.
        page.hide()
        page.kill_and_restart()
        browser = page.b
        assert page.unlocked(), f"{FIELD} is locked again after a pause and a kill"
        assert page.ask({"op": "state"})["userData"]["KEY_COIN_AMOUNT"] == left
        print("after a pause and a kill the field is still bought")
        # A reload: the page's quit saves.
        page.tap_widget("TitleButtonPlay.OnClick")
        time.sleep(0.5)
        browser.evaluate("window.vtOldPage = true")
        browser.reload()
        page.wait_started()
        assert page.unlocked(), f"{FIELD} is locked again after the reload"
        assert page.ask({"op": "state"})["userData"]["KEY_COIN_AMOUNT"] == left
        print("after the reload the field is still bought")
        check_damaged_save_starts_fresh(page)
        check_no_webgl_message(page.server_url)
    return 0


if __name__ == "__main__":
    sys.exit(main())
