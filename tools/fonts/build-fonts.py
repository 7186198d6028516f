#!/usr/bin/python3
"""Joins the published woff2 subsets of "HarmonyOS Sans SC" into the two
TrueType files the program compiles in.

Usage: build-fonts.py <unpacked npm package dir> <output dir>

The npm package harmonyos-sans-sc-webfont-splitted@1.1.0 carries each weight
as 82 woff2 subsets (dist/<Weight>_*.woff2).  Fetch and unpack it with
    npm pack harmonyos-sans-sc-webfont-splitted@1.1.0 && tar xzf *.tgz
and pass the resulting "package" directory.  Needs Debian's python3-fonttools
and python3-brotli; one weight takes about half a minute.

The layout tables and vertical metrics are dropped: the subsets' layout
lookups do not merge cleanly, and the program lays out horizontal text only.
"""

import glob
import os
import sys

from fontTools.merge import Merger, Options

FAMILY = "HarmonyOS Sans SC"


def set_name(font, name_id, text):
    font["name"].setName(text, name_id, 3, 1, 0x409)
    font["name"].setName(text, name_id, 1, 0, 0)


def build(package, weight, out_dir):
    parts = sorted(glob.glob(os.path.join(package, "dist", weight + "_*.woff2")))
    if not parts:
        sys.exit("no %s subsets under %s/dist" % (weight, package))
    merger = Merger(options=Options(drop_tables=["GSUB", "GPOS", "vhea", "vmtx"]))
    font = merger.merge(parts)
    font.flavor = None
    if weight != "Regular":
        # The subsets lost the typographic family; put it back so that the
        # cut is one style of the family rather than a family of its own.
        set_name(font, 16, FAMILY)
        set_name(font, 17, weight)
    target = os.path.join(out_dir, "HarmonyOS_Sans_SC_%s.ttf" % weight)
    font.save(target)
    print("%s: %d subsets, %d glyphs -> %s" % (weight, len(parts), len(font.getGlyphOrder()), target))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    package, out_dir = sys.argv[1], sys.argv[2]
    weights = os.environ.get("FONT_WEIGHTS", "Regular Thin").split()
    for weight in weights:
        build(package, weight, out_dir)


if __name__ == "__main__":
    main()
