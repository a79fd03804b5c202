#!/usr/bin/python3
"""The golden replays (tests/replays/) through the headless driver built to
WebAssembly and run by node, answer for answer against the native driver.
A replay that quits and comes back is also played with its parts split
between the two, so a save written by one build is read by the other.
Usage: node_replay_test.py NATIVE_BINARY NODE_DRIVER.js REPLAY_DIR"""
import itertools
import json
import os
import shutil
import subprocess
import sys
import tempfile

FLAGS = ["--headless", "--seed", "42", "--now", "2026-12-24T09:00:00Z"]


def parts_of(script):
    """The script's lines cut after each `app quit`: each part runs in a new game."""
    parts = [[]]
    with open(script, encoding="utf-8") as f:
        for line in f:
            if not line.strip():
                continue
            parts[-1].append(line if line.endswith("\n") else line + "\n")
            try:
                request = json.loads(line)
            except ValueError:
                continue
            if isinstance(request, dict) and request.get("op") == "app" and request.get("event") == "quit":
                parts.append([])
    return [p for p in parts if p]


def play(parts, drivers):
    """Every answer of every part, part i run by drivers[i] on one data folder."""
    folder = tempfile.mkdtemp(prefix="vt-node-replay-")
    answers = []
    try:
        for lines, driver in zip(parts, drivers):
            run = subprocess.run(driver + FLAGS + ["--data-dir", folder], input="".join(lines),
                                 capture_output=True, text=True, timeout=120)
            if run.returncode != 0:
                raise AssertionError(f"{driver[-1]} exited with {run.returncode}: {run.stderr[-2000:]}")
            answers += run.stdout.splitlines()
        kept = sorted(n for n in os.listdir(folder) if ".damaged" in n)
        assert not kept, f"a save was taken for damaged: {kept}"
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return answers


def first_difference(a, b):
    for i, (x, y) in enumerate(itertools.zip_longest(a, b)):
        if x != y:
            return f"answer {i + 1}:\n  native: {x}\n  node:   {y}"
    return None


def main():
    native, node_js, replays = sys.argv[1:4]
    node = shutil.which("node")
    if not node or not os.path.exists(node_js):
        print("no node or no node build: skipped")
        return 77
    native_driver, node_driver = [native], [node, node_js]
    failed = 0
    for name in sorted(n for n in os.listdir(replays) if n.endswith(".jsonl")):
        parts = parts_of(os.path.join(replays, name))
        expected = play(parts, [native_driver] * len(parts))
        runs = {"node": [node_driver] * len(parts)}
        if len(parts) > 1:
            # Saved by one build, read back by the other, both ways.
            runs["node, then native"] = [node_driver if i % 2 == 0 else native_driver for i in range(len(parts))]
            runs["native, then node"] = [native_driver if i % 2 == 0 else node_driver for i in range(len(parts))]
        for label, drivers in runs.items():
            difference = first_difference(expected, play(parts, drivers))
            if difference:
                failed += 1
                print(f"FAIL {name} ({label}) differs from the native run at {difference}")
            else:
                print(f"ok   {name} ({label}): {len(expected)} answers as the native run")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
