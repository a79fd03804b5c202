#!/usr/bin/python3
"""The farm's tutorial played in the browser from the title to the store, by
touches only, as a player follows the arrows on a phone: Play, the salad
field bought by standing at it, seeded, watered and harvested through the
control button and walks across it, the salad carried to the barn, the same
with tomatoes, then the store button and the interstitial closed by its own
button. Played on a 540 x 960 page and on a tall phone (412 x 915 CSS pixels
at a pixel ratio of 2.625, a 1081 x 2402 canvas).

The page's protocol entry is used only to look: where the farmer, a field
or a widget is, and what the game state says.
Usage: tutorial_test.py WEB_BUILD_DIR [540x960|412x915@2.625 ...]"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from browser_test import SKIPPED, game_in_chromium, web_build  # noqa: E402

VIEWPORTS = {"540x960": (540, 960, 1.0), "412x915@2.625": (412, 915, 2.625)}


def wait_until(done, seconds, what):
    end = time.monotonic() + seconds
    while not done():
        assert time.monotonic() < end, f"{what} within {seconds} s"
        time.sleep(0.2)


class Player:
    """The tutorial's steps, played through the page by touches."""

    def __init__(self, page):
        self.page = page

    def value(self, key):
        return self.page.ask({"op": "state"})["userData"][key]

    def step(self):
        return self.value("KEY_TutorialIndex")

    def at(self, name):
        return self.page.ask({"op": "find", "name": name})["objects"][0]["position"]

    def visible(self, widget):
        return self.page.ask({"op": "ui", "name": widget}).get("visible", False)

    def walk(self, x, z, tolerance, done=lambda: False):
        if not self.page.walk_to(x, z, done, tolerance, strokes=120):
            interval = self.page.b.evaluate("Module.vtFrameIntervalMs || 0")
            raise AssertionError(f"farmer at {self.page.farmer()}, not at {x}, {z} (a frame every {interval:.0f} ms)")

    def buy(self, field, next_step):
        """Stands at the locked field's front edge while the coins go in."""
        x, _, z = self.at(field)
        self.walk(x, z - 0.9, 0.2, lambda: self.step() == next_step)
        wait_until(lambda: self.step() == next_step, 20, f"{field} bought")

    def grow_and_harvest(self, field):
        """Seed, water, harvest: each job's button tapped as it shows, then a
        walk across the field and back, working the tiles in front."""
        x, _, z = self.at(field)
        for job in ("btn_seed", "btn_water", "btn_sickle"):
            # Near the front edge is enough for the button to show.
            self.page.walk_to(x, z - 2.0, lambda: False, 0.2, strokes=40)
            wait_until(lambda: self.visible("Player.OnButtonControlClick"), 20, f"{field}: the button for {job}")
            sprite = self.page.ask({"op": "ui", "name": "Player.OnButtonControlClick"})["sprite"]
            assert sprite == job, (field, job, sprite)
            self.page.tap_widget("Player.OnButtonControlClick")
            time.sleep(0.3)
            # Across and back as far as the field lets the farmer go: its far
            # edge may stop him short of the spot.
            self.page.walk_to(x, z + 2.3, lambda: False, 0.2, strokes=30)
            self.page.walk_to(x, z - 2.3, lambda: False, 0.2, strokes=30)

    def unload(self, crop, next_step):
        x, _, z = self.at("Player.centerOfZoneSendToBarn")
        self.walk(x, z, 1.0)
        wait_until(lambda: self.value(f"KEY_{crop}ThuHoach") == 0 and self.step() == next_step, 30,
                   f"{crop} unloaded at the barn")

    def to_store(self):
        """The store button, and the interstitial it may bring closed by its button."""
        wait_until(lambda: self.visible("GameManager.OnButtonStoreClick"), 10, "the store button")
        self.page.tap_widget("GameManager.OnButtonStoreClick")
        end = time.monotonic() + 30
        while self.page.ask({"op": "state"})["scene"] != "Store":
            assert time.monotonic() < end, "the store within 30 s"
            if self.visible("AdOverlay.OnButtonCloseClicked"):
                self.page.tap_widget("AdOverlay.OnButtonCloseClicked")
            time.sleep(0.3)


def play_to_store(page, log=print):
    """From the title through the farm's tutorial steps into the store."""
    p = Player(page)
    started = time.monotonic()
    if p.visible("TitleButtonPlay.OnClick"):
        page.tap_widget("TitleButtonPlay.OnClick")
    wait_until(lambda: not p.visible("TitleButtonPlay.OnClick"), 10, "the title gone")
    time.sleep(1.0)
    assert p.step() == 1, p.step()
    p.buy("Salad_0", 2)
    assert p.value("KEY_COIN_AMOUNT") == 400
    p.grow_and_harvest("Salad_0")
    wait_until(lambda: p.step() == 3, 10, "the salad harvested")
    assert p.value("KEY_SaladThuHoach") == 27, p.value("KEY_SaladThuHoach")
    p.unload("Salad", 4)
    log(f"  salad bought, grown, harvested and unloaded ({time.monotonic() - started:.0f} s)")
    p.buy("Tomato_0", 5)
    p.grow_and_harvest("Tomato_0")
    wait_until(lambda: p.step() == 6, 10, "the tomatoes harvested")
    assert p.value("KEY_TomatoThuHoach") == 36, p.value("KEY_TomatoThuHoach")
    p.unload("Tomato", 7)
    log(f"  tomatoes bought, grown, harvested and unloaded ({time.monotonic() - started:.0f} s)")
    p.to_store()
    wait_until(lambda: p.step() == 8, 10, "the store's first step")
    log(f"  in the store at step {p.step()} ({time.monotonic() - started:.0f} s)")


def main():
    folder = sys.argv[1]
    if not web_build(folder):
        return SKIPPED
    for name in sys.argv[2:] or list(VIEWPORTS):
        width, height, scale = VIEWPORTS[name]
        print(f"{name}:")
        with game_in_chromium(folder, width, height, scale) as page:
            play_to_store(page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
