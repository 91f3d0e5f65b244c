#!/usr/bin/env python3
"""What the page packs into snowfire.data, made small for the download.

    pack_content.py CONTENT_DIR FONT OUT_DIR

Writes OUT_DIR/content (the content folder with every JSON file compact: no
indentation, no blanks between tokens; the generators' own helpers, *.py,
left out) and OUT_DIR/font.ttf (FONT cut down to the glyphs the UI asks its
font for, without hinting, which the UI's rasteriser does not use). The
build (web.cmake) runs it before the page is linked.
"""

import json
import os
import shutil
import sys

from fontTools import subset

# The UI's font ranges (UiImGui::open): Latin with its accents, the dashes,
# quotes and ellipsis, the euro sign and the geometric shapes of the
# steering buttons' arrows.
UI_RANGES = [(0x20, 0x17F), (0x2010, 0x2027), (0x20AC, 0x20AC), (0x25A0, 0x25FF)]


def pack_content(src, out):
    if os.path.isdir(out):
        shutil.rmtree(out)
    for folder, _, files in os.walk(src):
        target = os.path.join(out, os.path.relpath(folder, src))
        os.makedirs(target, exist_ok=True)
        for name in files:
            if name.endswith(".py"):
                continue
            path = os.path.join(folder, name)
            if name.endswith(".json"):
                with open(path, encoding="utf-8") as f:
                    data = json.load(f)
                with open(os.path.join(target, name), "w", encoding="utf-8") as f:
                    json.dump(data, f, separators=(",", ":"), ensure_ascii=False)
            else:
                shutil.copyfile(path, os.path.join(target, name))


def subset_font(font, out):
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.name_IDs = []
    options.notdef_outline = True
    loaded = subset.load_font(font, options)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=[c for lo, hi in UI_RANGES for c in range(lo, hi + 1)])
    cutter.subset(loaded)
    subset.save_font(loaded, out, options)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    content, font, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    pack_content(content, os.path.join(out, "content"))
    subset_font(font, os.path.join(out, "font.ttf"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
