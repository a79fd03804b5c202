#!/usr/bin/python3
"""Start-up and frame time of the web build in headless Chromium (software
WebGL through SwiftShader) at 540 x 960, on the farm and in the store (reached
by playing the farm's tutorial by touches, as a new player does), and the
size of the first download (gzip, as a web server sends it).
Usage: bench/web_bench.py [WEB_BUILD_DIR]   (after scripts/build-web.sh)"""
import gzip
import os
import statistics
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from browser_test import HEIGHT, WIDTH, game_in_chromium  # noqa: E402
from tutorial_test import play_to_store  # noqa: E402

FILES = ["index.html", "veggie-tycoon.js", "veggie-tycoon.wasm", "veggie-tycoon.data"]


def measure(browser, seconds=5.0):
    """Means over 60-frame windows: main-thread CPU per frame, and the interval."""
    cpu, interval = [], []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        time.sleep(1.0)
        cpu.append(browser.evaluate("Module.vtFrameCpuMs || 0"))
        interval.append(browser.evaluate("Module.vtFrameIntervalMs || 0"))
    return statistics.median(cpu), statistics.median(interval)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "web")
    raw = sum(os.path.getsize(os.path.join(folder, f)) for f in FILES)
    packed = sum(len(gzip.compress(open(os.path.join(folder, f), "rb").read(), 9)) for f in FILES)
    wasm = os.path.getsize(os.path.join(folder, "veggie-tycoon.wasm"))
    print(f"download: {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB gzipped (wasm {wasm / 1e6:.2f} MB)")
    with game_in_chromium(folder) as page:
        browser = page.b
        print(f"start-up: first frame {page.first_frame_ms:.0f} ms after main(), "
              f"{page.shown_s * 1000:.0f} ms after navigation (local server)")
        page.tap_widget("TitleButtonPlay.OnClick")
        time.sleep(2.0)
        cpu, interval = measure(browser, 3.0)
        print(f"farm, still:    {cpu:.2f} ms main-thread CPU per frame, a frame every {interval:.2f} ms")
        # A held drag: the farmer walks, the camera follows, every frame is drawn.
        browser.touch("down", WIDTH / 2, HEIGHT * 0.55)
        browser.touch("move", WIDTH / 2 + 30, HEIGHT * 0.55 + 30)
        cpu, interval = measure(browser, 3.0)
        browser.touch("up", WIDTH / 2 + 30, HEIGHT * 0.55 + 30)
        print(f"farm, walking:  {cpu:.2f} ms main-thread CPU per frame, a frame every {interval:.2f} ms")
        # The store opens once the farm's tutorial steps are done: played by touches.
        play_to_store(page, log=lambda line: None)
        time.sleep(2.0)
        scene = page.ask({"op": "state"}).get("scene")
        assert scene == "Store", scene
        cpu, interval = measure(browser)
        print(f"store, still:   {cpu:.2f} ms main-thread CPU per frame, a frame every {interval:.2f} ms")
        browser.touch("down", WIDTH / 2, HEIGHT * 0.55)
        browser.touch("move", WIDTH / 2, HEIGHT * 0.55 - 30)
        cpu, interval = measure(browser, 3.0)
        browser.touch("up", WIDTH / 2, HEIGHT * 0.55 - 30)
        print(f"store, walking: {cpu:.2f} ms main-thread CPU per frame, a frame every {interval:.2f} ms")


if __name__ == "__main__":
    main()
