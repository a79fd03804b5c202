#!/usr/bin/python3
"""Cuts the CJK font down to the glyphs the game can show: printable ASCII and
every other character written in the game's sources and layout data (the
language tables live there). The full collection is about 19 MB; the subset a
few tens of KB, which is what the page downloads."""
import pathlib
import sys

from fontTools import subset


def used_characters(roots):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for root in roots:
        for path in pathlib.Path(root).rglob("*"):
            if path.suffix not in {".cpp", ".h", ".json"} or not path.is_file():
                continue
            chars.update(ch for ch in path.read_text(encoding="utf-8", errors="ignore") if ord(ch) >= 0x80)
    # Full-width forms and CJK punctuation the number formats may print.
    chars.update("　、。，．：；！？（）「」『』【】〜・％＋－×÷…")
    return "".join(sorted(chars))


def main():
    font, index, out, *roots = sys.argv[1:]
    text = used_characters(roots)
    subset.main([font, f"--font-number={index}", f"--text={text}", f"--output-file={out}",
                 "--layout-features=*", "--no-hinting", "--name-IDs=*"])
    print(f"{len(text)} characters -> {pathlib.Path(out).stat().st_size} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
