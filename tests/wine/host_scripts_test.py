#!/usr/bin/env python3
"""The shipped host effects and the preview's handling of bad input, under Wine.

  host_scripts_test.py layouts PREVIEW_EXE MODULE LUA51_DLL ANM_FILE
      lays out host folders named like ソフト\表示 in every way the host
      allows (the editing plug-in beside the executable or in plugins, the
      module beside it or in plugins, the effect file in script or in a
      subfolder ソ under either reading of script_path) and runs every effect
      of ANM_FILE in each through the preview's --snapshot on a small picture
      with curves from a file written here, comparing each pixel with the
      mapping computed here: only the module the preview loaded holds those
      curves. Without the module the effect must name the folders it tried.
      Each layout is reported by its name. Needs Wine's code page 932.
  host_scripts_test.py file ANM_FILE
      the file's bytes: Shift_JIS, CRLF, the effects' names.
  host_scripts_test.py bad-input PREVIEW_EXE MODULE LUA51_DLL ANM_FILE
      pictures too large, curves files of the wrong size, a curves file that
      cannot be written and broken host scripts: each one message, a non-zero
      exit, and no file of the user's changed.
"""
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

fails = 0


def check(ok, what):
    global fails
    if not ok:
        fails += 1
        print("FAIL", what)
    return ok


def win(path):
    return "Z:" + path.replace("/", "\\")


# --- PNG, RGBA 8-bit, as much of the format as the preview writes ---------

def write_png(path, width, height, rows, color_type=6, channels=4):
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, ihdr = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    width, height, depth, color, _, _, interlace = ihdr
    assert depth == 8 and color == 6 and interlace == 0, ihdr
    raw, stride, bpp = zlib.decompress(idat), width * 4, 4
    out, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out.append(bytes(line))
        prev = line
    return width, height, b"".join(out)


# --- the host folder and the preview ---------------------------------------

class Layout:
    def __init__(self, exe, module, lua_dll, anm, encoding="latin-1"):
        self.root = tempfile.mkdtemp()
        self.encoding = encoding  # of the preview's messages: the ANSI code page
        host = os.path.join(self.root, "host")
        os.makedirs(os.path.join(host, "script"))
        shutil.copy(module, host)
        self.anm = os.path.join(host, "script", os.path.basename(anm))
        shutil.copy(anm, self.anm)
        # The preview as the zip ships it: its own copy of the module, which
        # a host script must not use.
        pv = os.path.join(self.root, "preview")
        os.makedirs(pv)
        for f in (exe, module, lua_dll, os.path.join(os.path.dirname(exe), "preview.lua")):
            shutil.copy(f, pv)
        self.exe = os.path.join(pv, os.path.basename(exe))

    def path(self, name):
        return os.path.join(self.root, name)

    def run(self, *args):
        # Output into a file, not a pipe: a GUI program that finds no desktop
        # starts one that inherits its handles, and a pipe would stay open
        # for the second that desktop lingers after the program ends.
        with tempfile.TemporaryFile() as err:
            rc = subprocess.run(["wine", self.exe] + [str(a) for a in args], stdout=subprocess.DEVNULL,
                                stderr=err).returncode
            err.seek(0)
            text = err.read().decode(self.encoding, "replace")
        return rc, [l for l in text.replace("\r", "").split("\n") if l.startswith("preview")]


# Curve n maps i to a value of its own, so a wrong curve number shows.
def curve_bank():
    bank = [list(range(256))]
    for n in range(1, 51):
        bank.append([(i * (2 * n + 1) + 17 * n) % 256 for i in range(256)])
    return bank


def fixture_pixels():
    """16 x 16 pixels, BGRA, every value in every channel."""
    px = []
    for i in range(256):
        px.append(bytes([i, (i * 7 + 3) % 256, 255 - i, (i * 11 + 5) % 256]))
    return px


def expected(px, r, g, b, a):
    return b"".join(bytes([b[p[0]], g[p[1]], r[p[2]], a[p[3]]]) for p in px)


def effect_cases(bank):
    ident = bank[0]
    def apply(t0, t1, t2, t3, check):
        r = bank[t0]
        return r, (r if check else bank[t1]), (r if check else bank[t2]), bank[t3]
    def blend(a, b, t):
        m = [(bank[a][i] * (255 - t) + bank[b][i] * t) // 255 for i in range(256)]
        return m, m, m, ident
    def rotate(n, s):
        m = [bank[n][(i + s) % 256] for i in range(256)]
        return m, m, m, ident
    # (effect number, command-line settings, curves r g b a)
    return [
        (1, [], apply(1, 1, 1, 0, False)),  # the header's defaults
        (1, ["--track", "0=3", "--track", "1=7", "--track", "2=50", "--track", "3=2"], apply(3, 7, 50, 2, False)),
        (1, ["--track", "0=5", "--track", "1=9", "--track", "2=11", "--check", "0=1"], apply(5, 9, 11, 0, True)),
        (1, ["--track", "0=0", "--track", "1=0", "--track", "2=0", "--track", "3=0"], apply(0, 0, 0, 0, False)),
        (2, [], blend(1, 2, 128)),
        (2, ["--track", "0=4", "--track", "1=40", "--track", "2=0"], blend(4, 40, 0)),
        (2, ["--track", "0=4", "--track", "1=40", "--track", "2=255"], blend(4, 40, 255)),
        (2, ["--track", "0=0", "--track", "1=12", "--track", "2=77"], blend(0, 12, 77)),
        (3, [], rotate(1, 0)),
        (3, ["--track", "0=6", "--track", "1=64"], rotate(6, 64)),
        (3, ["--track", "0=50", "--track", "1=255"], rotate(50, 255)),
        (3, ["--track", "0=0", "--track", "1=100"], rotate(0, 100)),  # the identity, rotated
    ]


EFFECT_NAMES = ["トーンカーブ適用", "トーンカーブ混合", "トーンカーブ回転"]


class Fixture:
    """The picture and the bank every effect run starts from."""
    def __init__(self, layout):
        self.bank = curve_bank()
        self.curves = layout.path("bank.qiro_curves")
        with open(self.curves, "wb") as f:
            f.write(bytes(v for n in range(1, 51) for v in self.bank[n]))
        self.px = fixture_pixels()
        self.picture = layout.path("fixture.png")
        write_png(self.picture, 16, 16, [b"".join(bytes([p[2], p[1], p[0], p[3]]) for p in self.px[y * 16:(y + 1) * 16])
                                         for y in range(16)])


def run_effect(layout, fixture, anm, case, extra, by_name, label):
    """One effect through --snapshot; its pixels against the mapping computed here."""
    number, settings, maps = case
    what = "%s: effect %d %s" % (label, number, " ".join(settings[1::2]) or "(defaults)")
    out = layout.path("out.png")
    if os.path.exists(out):
        os.remove(out)
    effect = EFFECT_NAMES[number - 1] if by_name else number
    rc, err = layout.run("--script", win(anm), "--effect", effect, *settings, *extra, "--curves", win(fixture.curves),
                         "--snapshot", win(out), win(fixture.picture))
    if not check(rc == 0 and not err, "%s: exit %d %s" % (what, rc, err)):
        return False
    w, h, got = read_png(out)
    want = expected(fixture.px, *maps)
    got_bgra = b"".join(bytes([got[i + 2], got[i + 1], got[i], got[i + 3]]) for i in range(0, len(got), 4))
    bad = [i for i in range(256) if got_bgra[4 * i:4 * i + 4] != want[4 * i:4 * i + 4]]
    return check((w, h) == (16, 16) and not bad, "%s: %d of 256 pixels differ, first %s" % (what, len(bad), bad[:1]))


HOST, SUBFOLDER = os.path.join("ソフト", "表示"), "ソ"  # 0x5C is the second byte of ソ and 表


def host_layout(base, anm, module, editor, module_in, effect_in):
    """A host folder under base: the script folder beside the editing plug-in
    (beside the executable or in plugins), the module in the host's folder,
    its plugins or nowhere, the effect file in script or in its subfolder."""
    host = os.path.join(base, HOST)
    script = os.path.join(host, "plugins", "script") if editor == "plugins" else os.path.join(host, "script")
    folder = script if effect_in == "script" else os.path.join(script, SUBFOLDER)
    os.makedirs(folder)
    os.makedirs(os.path.join(host, "plugins"), exist_ok=True)
    placed = None
    if module_in:
        placed = os.path.join(host, "plugins" if module_in == "plugins" else "", "qiro_tonecurve.auf")
        shutil.copy(module, placed)
    shutil.copy(anm, folder)
    return host, os.path.join(folder, os.path.basename(anm)), placed


def run_layouts(layout, anm_source, module):
    fixture = Fixture(layout)
    cases = effect_cases(fixture.bank)
    one_each = [cases[1], cases[5], cases[9]]  # one case of each effect, with settings
    first, count = True, 0
    for editor in ("beside", "plugins"):
        for module_in in ("beside", "plugins"):
            for effect_in, reading in (("script", []), ("sub", ["--script-path", "own"]),
                                       ("sub", ["--script-path", "top"])):
                name = "editor %s, module %s, effect in %s" % (
                    editor, module_in, effect_in if not reading else "subfolder, script_path " + reading[1])
                count += 1
                base = layout.path("layout%d" % count)
                host, anm, placed = host_layout(base, anm_source, module, editor, module_in, effect_in)
                ok = True
                # The whole table once, the effects by their Japanese names;
                # elsewhere one run of each. The first run of a layout lets
                # the preview find the module as the host would.
                for n, case in enumerate(cases if first else one_each):
                    extra = reading + ([] if n == 0 else ["--module", win(placed)])
                    ok = run_effect(layout, fixture, anm, case, extra, first, name) and ok
                first = False
                print("%s layout %s" % ("ok  " if ok else "FAIL", name))
    # No module in either folder: the effect names the module and each folder.
    for editor in ("beside", "plugins"):
        name = "editor %s, no module" % editor
        host, anm, _ = host_layout(layout.path("none-" + editor), anm_source, module, editor, None, "script")
        rc, err = layout.run("--script", win(anm), "--curves", win(fixture.curves), "--snapshot", win(layout.path("n.png")),
                             win(fixture.picture))
        folders = [win(host) + "\\", win(host) + "\\plugins\\"]
        ok = check(rc == 1 and len(err) == 1 and "qiro_tonecurve.auf is needed in %s or in %s" % tuple(folders) in err[0],
                   "%s: exit %d %s" % (name, rc, err))
        print("%s layout %s" % ("ok  " if ok else "FAIL", name))


# The temporaries the preview writes beside a file it replaces: NAME.~PID-N.
TEMPORARY = re.compile(r"\.~[0-9]+-[0-9]+$")


def temporaries(folder):
    return [n for n in os.listdir(folder) if TEMPORARY.search(n)]


def file_state(path):
    return open(path, "rb").read() if os.path.exists(path) else None


def run_bad_input(layout):
    anm = win(layout.anm)
    # A valid 12000 x 12000 picture: refused with a message, never an abort.
    big = layout.path("big.png")
    row = bytes(12000)
    write_png(big, 12000, 12000, (row for _ in range(12000)), color_type=0, channels=1)
    for script in ([], ["--script", anm]):
        rc, err = layout.run(*script, "--curves", win(layout.path("none")), "--snapshot", win(layout.path("big_out.png")), win(big))
        check(rc == 1 and len(err) == 1, "12000 x 12000 picture: exit %d %s" % (rc, err))
    rc, err = layout.run("--snapshot", win(layout.path("big_out.png")), win(big))
    check(rc == 1 and len(err) == 1 and "too large" in err[0], "12000 x 12000 picture: exit %d %s" % (rc, err))
    check(not os.path.exists(layout.path("big_out.png")) and not os.path.exists(big + ".qiro_curves"),
          "a refused picture leaves no files")

    # Curves blocks of the wrong size are refused and left as they were.
    rnd = random.Random(777)
    for size in (777, 12799, 12801, 0):
        blob = bytes(rnd.randrange(256) for _ in range(size))
        for option in ("--project", "--curves"):
            path = layout.path("wrong%d.qiro_curves" % size)
            with open(path, "wb") as f:
                f.write(blob)
            rc, err = layout.run(option, win(path), "--snapshot", win(layout.path("w.png")))
            check(rc == 1 and len(err) == 1 and "not a curves file" in err[0] and file_state(path) == blob,
                  "%s of %d bytes: exit %d %s" % (option, size, rc, err))
    # A snapshot reads a good project or curves file and writes neither.
    good = bytes(rnd.randrange(256) for _ in range(12800))
    for option in ("--project", "--curves"):
        path = layout.path("good.qiro_curves")
        with open(path, "wb") as f:
            f.write(good)
        os.utime(path, (0, 0))
        rc, err = layout.run(option, win(path), "--snapshot", win(layout.path("g.png")))
        check(rc == 0 and not err and file_state(path) == good, "%s of 12,800 bytes: exit %d %s" % (option, rc, err))
        check(os.stat(path).st_mtime == 0, option + ": a snapshot never writes it")
    # Nor does it need a place to save the project: it writes its picture alone.
    rc, err = layout.run("--project", win(layout.path("no/such/folder/p.qiro_curves")), "--snapshot", win(layout.path("n.png")))
    check(rc == 0 and not err and os.path.exists(layout.path("n.png")), "project in no folder: exit %d %s" % (rc, err))
    check(not temporaries(layout.root), "no temporaries left: %s" % temporaries(layout.root))

    # Broken host scripts and settings: one line naming the file.
    def script(name, text):
        path = layout.path(name)
        with open(path, "wb") as f:
            f.write(text if isinstance(text, bytes) else text.encode("ascii").replace(b"\n", b"\r\n"))
        return path
    plain = script("plain.anm", "--track0:size,0,10,5\nlocal d, w, h = obj.getpixeldata()\nobj.putpixeldata(d)\n")
    cases = [
        ([anm, "--effect", "nothing"], layout.anm, "no effect \"nothing\""),
        ([anm, "--effect", "4"], layout.anm, "no effect \"4\""),
        ([anm, "--effect", "1", "--track", "0=51"], layout.anm, "track0"),
        ([anm, "--effect", "3", "--track", "1=-1"], layout.anm, "track1"),
        ([anm, "--effect", "2", "--track", "3=1"], layout.anm, "has no track3"),
        ([anm, "--effect", "1", "--check", "0=2"], layout.anm, "check0"),
        ([win(script("@header.anm", "@a\n--track0:x,0,9\n")), "--effect", "a"], layout.path("@header.anm"), "line 2: track0"),
        ([win(script("@syntax.anm", "@a\n\nlocal = 1\n"))], layout.path("@syntax.anm"), ":3:"),
        ([win(script("@raise.anm", "@a\n@b\nerror('boom')\n")), "--effect", "b"], layout.path("@raise.anm"), ":3: boom"),
        ([win(script("@put.anm", "@a\nobj.putpixeldata(nil)\n"))], layout.path("@put.anm"), "getpixeldata expected"),
        ([win(plain), "--track", "0=11"], plain, "line 1: track0 (size) takes a number from 0 to 10 in steps of 1"),
        # What the host would not read as written.
        ([win(plain), "--track", "0=2.5"], plain, "line 1: track0 (size) takes a number from 0 to 10 in steps of 1"),
        ([win(script("@lf.anm", b"@a\r\nlocal x = 1\nobj.putpixeldata(obj.getpixeldata())\r\n"))],
         layout.path("@lf.anm"), "line 2: ends in LF alone; the host reads lines that end in CRLF"),
        ([win(script("@utf8.anm", "@a\n-- \u2014\n".encode("utf-8").replace(b"\n", b"\r\n")))],
         layout.path("@utf8.anm"), "line 2: byte 0x94 at column 6 is not Shift_JIS"),
        ([win(script("@late.anm", "@a\nlocal x = 1\n--track0:n,0,9,1\n"))], layout.path("@late.anm"),
         "line 3: track0 stands below the effect's code; the host reads header lines only above it"),
        ([win(script("@step.anm", "@a\n--track0:n,0,9,1,0.5\n"))], layout.path("@step.anm"),
         "line 2: track0 has step 0.5; the host takes 1, 0.1, 0.01 or 0.001 (1 when left out)"),
    ]
    for args, file, says in cases:
        rc, err = layout.run("--script", *args, "--curves", win(layout.path("none")), "--snapshot", win(layout.path("s.png")))
        if "none" in " ".join(err):  # the curves file is not the case here
            rc, err = layout.run("--script", *args, "--snapshot", win(layout.path("s.png")))
        one = len(err) == 1 and win(file) in err[0].replace("/", "\\") and says in err[0]
        check(rc == 1 and one, "%s: exit %d %s" % (" ".join(args[1:]) or args[0], rc, err))
    rc, err = layout.run("--script", win(plain), "--track", "0=10", "--snapshot", win(layout.path("p.png")))
    check(rc == 0 and not err, "a plain .anm file is one effect: exit %d %s" % (rc, err))


def check_file_bytes(anm):
    """What the host reads: Shift_JIS text with CRLF lines, the three effects."""
    data = open(anm, "rb").read()
    lines = data.split(b"\r\n")
    check(data.endswith(b"\r\n") and all(b"\n" not in l and b"\r" not in l for l in lines),
          "every line ends with CRLF, and only there")
    check(not data.startswith(b"\xef\xbb\xbf"), "no UTF-8 byte order mark")
    try:
        text = data.decode("cp932")
    except UnicodeDecodeError as e:
        check(False, "decodes as Shift_JIS: %s" % e)
        return
    try:
        data.decode("utf-8")
        check(False, "the Japanese text is Shift_JIS, not UTF-8")
    except UnicodeDecodeError:
        pass
    names = [l[1:] for l in text.split("\r\n") if l.startswith("@")]
    check(names == EFFECT_NAMES, "effect names: %s" % names)


def main():
    if sys.argv[1] == "file":
        check_file_bytes(sys.argv[2])
        print("file: %s" % ("FAILED" if fails else "passed"))
        return 1 if fails else 0
    mode, exe, module, lua_dll, anm = sys.argv[1:6]
    layout = Layout(exe, module, lua_dll, anm, "cp932" if mode == "layouts" else "latin-1")
    try:
        run_layouts(layout, anm, module) if mode == "layouts" else run_bad_input(layout)
    finally:
        shutil.rmtree(layout.root, ignore_errors=True)
    print("%s: %s" % (mode, "FAILED" if fails else "passed"))
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
