#!/usr/bin/python3
"""What the page does around the game, in headless Chromium at 540 x 960:
sound stays off until the first touch and runs after it (the browser's rule
for sound, as on a phone); a protocol script of the site (?script=) runs once
the game has started, as the desktop's --script does, and a script from
anywhere else, or by a path that climbs out, is refused while the game starts
as usual.
Usage: page_test.py WEB_BUILD_DIR"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from browser_test import SKIPPED, game_in_chromium, web_build  # noqa: E402

AUDIO_STATE = "(window.AL && AL.currentCtx && AL.currentCtx.audioCtx) ? AL.currentCtx.audioCtx.state : 'none'"

# Play pressed and the coins set, with one broken line between them: a
# refused line is logged and the rest still run.
SCRIPT = "\n".join([
    '{"op":"click","name":"TitleButtonPlay.OnClick"}',
    '{"op":"no such op"}',
    'not even JSON',
    '{"op":"store_set","key":"KEY_COIN_AMOUNT","int":4321}',
]) + "\n"
SITE = {"scripts/rich.jsonl": SCRIPT, "scripts/rich.txt": SCRIPT}

# Script names the page must not read: other sites, climbing out of the
# site's folders (plain or escaped), other kinds of file, and a file that is
# not there.
REFUSED = [
    "../scripts/rich.jsonl",
    "scripts/../scripts/rich.jsonl",
    "%2e%2e/scripts/rich.jsonl",
    "/scripts/rich.jsonl",
    "//example.com/rich.jsonl",
    "http://example.com/rich.jsonl",
    "javascript:alert(1)//.jsonl",
    "scripts\\rich.jsonl",
    "scripts/rich.txt",
    "scripts/missing.jsonl",
]


def check_sound_starts_on_the_first_touch(folder):
    with game_in_chromium(folder, sound_needs_touch=True) as page:
        state = page.b.evaluate(AUDIO_STATE)
        assert state == "suspended", f"sound before any touch: {state}"
        page.tap_widget("TitleButtonPlay.OnClick")
        page.b.wait_for(AUDIO_STATE + " === 'running'", 10)
        print("sound: suspended before the first touch, running after it")


def check_script_of_the_site_runs(folder):
    with game_in_chromium(folder, query="&script=scripts/rich.jsonl", extra=SITE) as page:
        assert page.b.evaluate("window.vtScriptLines") == 4
        assert not page.ask({"op": "ui", "name": "TitleButtonPlay.OnClick"})["visible"], "Play was not pressed"
        coins = page.ask({"op": "state"})["userData"]["KEY_COIN_AMOUNT"]
        assert coins == 4321, coins
        refused = [line for line in page.b.console if "script line refused" in line]
        assert len(refused) == 2, page.b.console[-20:]
        print("?script=scripts/rich.jsonl ran: Play pressed, coins 4321, two bad lines refused")


def check_other_scripts_are_refused(folder):
    with game_in_chromium(folder, extra=SITE) as page:
        for name in REFUSED:
            page.b.console.clear()
            page.query = "&script=" + name.replace("%", "%25").replace("&", "%26").replace("#", "%23")
            page.b.navigate(page.server_url + "?seed=7&lang=zh" + page.query)
            page.wait_started()
            assert page.b.evaluate("window.vtScriptLines === undefined"), name
            assert page.ask({"op": "ui", "name": "TitleButtonPlay.OnClick"})["visible"], name
            assert page.ask({"op": "state"})["userData"]["KEY_COIN_AMOUNT"] == 500, name
            assert any("script refused" in line for line in page.b.console), (name, page.b.console[-10:])
        print(f"{len(REFUSED)} script names refused; the game started as usual each time")


def main():
    folder = sys.argv[1]
    if not web_build(folder):
        return SKIPPED
    check_sound_starts_on_the_first_touch(folder)
    check_script_of_the_site_runs(folder)
    check_other_scripts_are_refused(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
