#!/usr/bin/env python3
"""Writes the preset curves of formulas.txt: NAME.tcdata (256 bytes each) and
presets.qiro_curves (the 12,800-byte project block: the presets as curves
1, 2, ... in the file's order, the rest identity).

  make_presets.py [--check]

The files go beside this script, where nothing else should be kept: a
preset's file is rewritten whenever the formulas change. --check writes
nothing; it fails when a file there differs from what the formulas give, or
when a .tcdata file there has no formula."""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CURVES_IN_BLOCK = 50
BLOCK_NAME = "presets.qiro_curves"
NAME = re.compile(r"[a-z][a-z0-9]*\Z")
FUNCTIONS = {"pi": math.pi, "sin": math.sin, "cos": math.cos, "exp": math.exp,
             "log": math.log, "floor": math.floor, "sqrt": math.sqrt}


def level(value):
    """Nearest level, halves up, clamped to 0..255."""
    if not math.isfinite(value):
        raise ValueError("not a finite number: %r" % value)
    return min(255, max(0, math.floor(value + 0.5)))


def read_formulas(path):
    presets = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, formula = (line.split(None, 1) + [""])[:2]
            where = "%s:%d" % (path, number)
            if not NAME.match(name) or not formula.strip():
                raise ValueError("%s: want 'name formula' with a lower-case name" % where)
            if name in (n for n, _ in presets):
                raise ValueError("%s: %s named twice" % (where, name))
            code = compile(formula.strip(), where, "eval")
            try:
                curve = bytes(level(float(eval(code, {"__builtins__": {}}, dict(FUNCTIONS, i=i, x=i / 255))))
                              for i in range(256))
            except Exception as e:  # any fault of a user's formula gets its line
                raise ValueError("%s: %s" % (where, e)) from None
            presets.append((name, curve))
    if not 0 < len(presets) <= CURVES_IN_BLOCK:
        raise ValueError("%s: between 1 and %d presets, not %d" % (path, CURVES_IN_BLOCK, len(presets)))
    return presets


def outputs(presets):
    files = {name + ".tcdata": curve for name, curve in presets}
    identity = bytes(range(256))
    files[BLOCK_NAME] = b"".join(c for _, c in presets) + identity * (CURVES_IN_BLOCK - len(presets))
    return files


def main(argv):
    if argv not in ([], ["--check"]):
        print(__doc__, file=sys.stderr)
        return 2
    check = argv == ["--check"]
    out = HERE
    try:
        files = outputs(read_formulas(os.path.join(HERE, "formulas.txt")))
    except (OSError, ValueError, SyntaxError) as e:
        print("make_presets: %s" % e, file=sys.stderr)
        return 1
    if check:
        stale = []
        for name, data in sorted(files.items()):
            path = os.path.join(out, name)
            if not os.path.isfile(path) or open(path, "rb").read() != data:
                stale.append(name)
        stale += sorted(n for n in os.listdir(out) if n.endswith(".tcdata") and n not in files)
        if stale:
            print("make_presets: differ from formulas.txt (run presets/make_presets.py): %s" % " ".join(stale),
                  file=sys.stderr)
            return 1
        print("make_presets: %d files match formulas.txt" % len(files))
        return 0
    for name, data in sorted(files.items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    print("make_presets: %d files in %s" % (len(files), out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
