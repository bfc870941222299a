#!/usr/bin/env python3
"""Writes the hand-made seed inputs into fuzz/corpus/. The binary files are
kept in the repository; this script says what each one does and remakes them
after a change of an input format. Run: python3 fuzz/make_seeds.py"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(harness, name, data):
    d = os.path.join(HERE, "corpus", harness)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(bytes(data))


def u8(v): return struct.pack("<B", v & 0xFF)
def i16(v): return struct.pack("<h", v)
def u16(v): return struct.pack("<H", v)
def i32(v): return struct.pack("<i", v)


# --- curve_bank_fuzz: start byte (0 zero, 1 identity, 2 pattern) + seed, then ops.
class Bank:
    def __init__(self, start=0, seed=0):
        self.b = u8(start) + u8(seed)

    def op(self, code, *parts):
        self.b += u8(code) + b"".join(parts)
        return self

    def index(self, n):  # any 32-bit index, raw form
        return u8(0xF0) + i32(n)

    def select(self, n): return self.op(0, self.index(n))
    def set_point(self, x, y): return self.op(2, i32(x), i32(y))
    def line(self, x1, y1, x2, y2): return self.op(3, i16(x1), i16(y1), i16(x2), i16(y2))
    def reverse(self, n): return self.op(5, self.index(n))
    def invert(self, n): return self.op(6, self.index(n))
    def reset(self, n): return self.op(7, self.index(n))
    def reset_all(self): return self.op(8)
    def import_raw(self, size, first=1, step=3): return self.op(9, u8(2), i32(size), u8(first), u8(step))
    def export(self): return self.op(10)
    def check(self, n, y): return self.op(11, self.index(n), i32(y))


def bank_seeds():
    worked = Bank().reset_all().select(7)
    for seg in [(0, 0, 3, 10), (0, 10, 3, 0), (10, 100, 10, 50), (-10, 0, 5, 0), (250, 0, 300, 100),
                (3, 10, 0, 0), (0, 255, 255, 0), (-32768, -32768, 32767, 32767), (-32768, 32767, 32767, -32768)]:
        worked.line(*seg)
    write("curve_bank_fuzz", "draw-line-worked-values", worked.b)

    flips = Bank(2, 77).reverse(7).reverse(7).invert(8).invert(8).reverse(0).invert(50)
    for bad in (51, -1, -2147483648, 2147483647):
        flips.reset(bad).reverse(bad).invert(bad).check(bad, 0)
    write("curve_bank_fuzz", "flips-and-bad-indexes", flips.reset(3).b)

    project = Bank(1)
    for size in (0, 256, 10, 12800, 12801, 20000, -1, -2147483648):
        project.import_raw(size, size & 0xFF, 5).export()
    write("curve_bank_fuzz", "project-import-sizes", project.b)

    points = Bank().select(7)
    for x, y in [(256, 0), (7, -5), (8, 300), (9, 55), (-1, 0), (255, -2147483648), (0, 2147483647)]:
        points.set_point(x, y)
    write("curve_bank_fuzz", "set-point-edges", points.select(0).set_point(4, 4).check(4, -7).b)


# --- lua_library_fuzz: header, then ops. The palette starts with the values
# below (Session::set_up_palette), in this order.
PALETTE = ["nil", "true", "false", 0, 1, -1, 3.99, 5, 50, 50.9, 51, 128, 255, 256, 300, 2.9, -0.5, 65536,
           "nan", "inf", "-inf", "2^31", "-2^31", "2^32+5", "-2^32+7", "2^63", "-2^63", "2^64",
           "'7'", "' 0x10 '", "'x'", "table", "function", "thread", "null",
           "bank3", "buf0", "buf0+5", "buf1", "full1024", "full256", "full255", "full0"]
NEW = 0xFF  # destination slot byte: append


def slot(v):
    return PALETTE.index(v)


class Lua:
    def __init__(self, bank=2, seed=9, buf0=1024, buf1=64):
        self.b = u8(bank) + u8(seed) + u16(buf0) + u8(3) + u16(buf1) + u8(4)
        self.names = list(PALETTE)
        # Results of get_tonecurve go to a slot of their own unless kept.
        self.b += u8(14) + u8(NEW) + u8(0)
        self.scratch = len(self.names)
        self._new("scratch")

    def _new(self, name):
        self.names.append(name)
        return self

    def get(self, *args, keep=None):
        dest = NEW if keep else self.scratch
        self.b += u8(0) + u8(len(args)) + u8(dest) + b"".join(u8(self.names.index(a)) for a in args)
        return self._new(keep) if keep else self

    def set(self, *args):
        self.b += u8(3) + u8(len(args)) + u8(self.scratch) + b"".join(u8(self.names.index(a)) for a in args)
        return self

    def number(self, name, k):  # 16-bit integer
        self.b += u8(7) + u8(NEW) + i16(k)
        return self._new(name)

    def light(self, name, region, offset):  # region 0 bank, 1 and 2 buffers, 3.. full userdata
        self.b += u8(13) + u8(NEW) + u8(region) + u16(offset)
        return self._new(name)

    def full(self, name, size, seed=7):
        self.b += u8(12) + u8(NEW) + u8(0) + u16(size) + u8(seed)
        return self._new(name)

    def other_string(self, name, text):
        self.b += u8(11) + u8(NEW) + u8(0) + u8(len(text)) + text
        return self._new(name)

    def pressure(self):
        self.b += u8(15) + u8(1)
        return self


def lua_seeds():
    gets = Lua().get().get(0).get(51).get("nan").get(3.99).get("2^32+5").get("'7'").get("'x'").get("table")
    gets.get(5, 0).get(5, 256).get(5, 1).get(5, -1).get(5, "nil").get(5, "'x'").get(5, 2.9).get(5, "nan")
    gets.get("null", 1).get(1, 5, 128).get(1, 5, 255).get(1, 5, -1).get(1, 5, "2^32+5").get(1, 5, "nil")
    gets.get("'x'", 1, 128, "table", "true").other_string("q-nul", b"q\x007").get("q-nul").get("q-nul", 5, 5)
    write("lua_library_fuzz", "get-forms", gets.b)

    sets = Lua().get(5, 0, keep="c5").get(1, 50, 128, keep="mix").number("two", 2).number("three", 3)
    sets.number("minus-two", -2).number("minus-three", -3)
    sets.set("full1024", "two", "three", "bank3", "c5", "mix", "full256")
    sets.set("buf0", "minus-two", "minus-three", "bank3").set("buf0", 2.9, 1).set("buf0", 1, "2^32+5").set("buf0", 65536, 65536)
    sets.set("buf1", "'7'", 1, "nil", "'x'", "null", "function").set("full256", 0, 51).set("full256", 5, 5)
    sets.set("'x'", 1, 1).set().set("null", 1, 1).number("eight", 8).set("c5", "eight", "eight", "c5", "c5", "c5", "c5")
    write("lua_library_fuzz", "set-forms", sets.b)

    small = Lua().number("sixty-four", 64).number("two", 2)
    small.set("full255", "sixty-four", 1).set("full256", "sixty-four", 1, "full255")
    small.set("full1024", "two", 1, "bank3", "full256", "full0").set("full1024", 1, 1, "bank3", "nil", "nil", "full255")
    small.set("full0", 0, 5, "full255").set("full0", -1, 5, "full0")
    write("lua_library_fuzz", "too-small-userdata", small.b)

    # Curves that point into the very buffer being mapped: the result depends
    # on the order the pixels are visited in.
    alias = Lua().number("sixteen", 16).number("fifteen", 15).light("buf0+1", 1, 1).light("buf0+130", 1, 130)
    alias.set("buf0", "sixteen", "sixteen", "buf0", "nil", "buf0+1", "buf0+130")
    alias.light("f+64", 3, 64).set("full1024", "sixteen", "sixteen", "f+64", "full1024", "f+64", "nil")
    alias.set("buf0+5", "sixteen", "fifteen", "buf0", "buf0+5", "buf0+130", "buf0+1")
    write("lua_library_fuzz", "curves-inside-the-buffer", alias.b)

    oom = Lua().number("two", 2).pressure().get(5, 1).pressure().get(1, 50, 3.99).pressure().get(5)
    oom.pressure().set("buf1", "two", "two")
    oom.pressure().get("'x'").pressure().set("'x'")
    write("lua_library_fuzz", "out-of-memory", oom.b)

    # Shifts no 64-bit integer holds once reached lua_tointeger's cast.
    shifts = Lua()
    for v in ("nan", "inf", "-inf", "2^63", "-2^63", "2^64"):
        shifts.get(5, v)
    write("lua_library_fuzz", "regress-shift-beyond-int64", shifts.b)


# --- panel_logic_fuzz: current_curve choice, then steps of an opcode byte and
# a 32-bit lparam (x low 16 bits, y high 16 bits). Opcodes: 0 left down,
# 1 move, 2 left up, 3 right down, 4 right up, 5 frame left down, 6 frame
# right down, 7 paint, 8 another window takes the capture.
LDOWN, MOVE, LUP, RDOWN, RUP, NCLDOWN, NCRDOWN, PAINT, STEAL = range(9)


def step(op, x, y):
    return u8(op) + u16(x & 0xFFFF) + u16(y & 0xFFFF)


def panel_seeds():
    # Curve 3: a click, a freehand stroke that leaves the panel, a release.
    free = u8(3) + step(LDOWN, 10, 55) + step(MOVE, 40, 20) + step(MOVE, -30, 300)
    free += step(MOVE, 255, 0) + step(LUP, 255, 0)
    write("panel_logic_fuzz", "freehand-out-and-back", free)
    # A right-button line, moved about, cancelled by a left press; then one
    # released after a left release left line mode on.
    line = u8(7) + step(RDOWN, 0, 254) + step(MOVE, 100, 100) + step(LDOWN, 100, 100)
    line += step(RDOWN, 5, 5) + step(LUP, 5, 5) + step(MOVE, 80, 80) + step(RUP, 255, 0)
    write("panel_logic_fuzz", "line-cancel-and-left-release", line)
    # Frame presses (screen points) with the capture stolen mid-drag, on a
    # current_curve outside the bank.
    frame = u8(51 * 4) + step(NCLDOWN, 137, 204) + step(MOVE, 20, 300) + step(STEAL, 0, 0)
    frame += step(MOVE, 30, 10) + step(NCRDOWN, -32768, 32767) + step(MOVE, 32767, -32768)
    frame += step(RUP, -1, 256) + step(PAINT, 0, 0)
    write("panel_logic_fuzz", "frame-presses-outside-bank", frame)


# --- anm_script_fuzz: flags, selector, track index + 1, value, then the file.
def anm(multi, selector, track, value, text):
    return u8(multi) + u8(len(selector)) + selector + u8(track + 1) + u8(len(value)) + value + text


def anm_seeds():
    shipped = open(os.path.join(HERE, "..", "host-scripts", "@qiro_tonecurve.anm"), "rb").read()
    write("anm_script_fuzz", "shipped-effects", anm(1, b"2", 2, b"255", shipped))
    write("anm_script_fuzz", "plain-file-fractional-step",
          anm(0, b"", 1, b"1.7", b"--track1:size,-5,5,0.5,0.5\n--check0:all,1\nobj.track1 = 1\n"))
    write("anm_script_fuzz", "headers-at-their-limits",
          anm(1, b"b", 0, b"1e999", b"@a\r\n--track0:x,0,1e9,0,1\r\n@b\n--track3:y,-1,1,1,1e-300\n"))


# --- acv_curves_fuzz: whole .acv files (big-endian words).
def be16(*words): return b"".join(struct.pack(">H", w) for w in words)


def acv_curve(points):  # (input, output) pairs
    return be16(len(points)) + b"".join(be16(o, i) for i, o in points)


def acv_seeds():
    inverse, identity = [(0, 255), (255, 0)], [(0, 0), (255, 255)]
    s_curve = [(0, 0), (64, 40), (128, 128), (192, 215), (255, 255)]
    write("acv_curves_fuzz", "rgb-with-trailing-curve", be16(4, 5) + acv_curve(s_curve) + acv_curve(inverse)
          + acv_curve(identity) + acv_curve([(30, 10), (220, 250)]) + acv_curve(identity) + be16(0, 0))
    write("acv_curves_fuzz", "composite-alone", be16(1, 1) + acv_curve([(i * 14, 255 - i * 13) for i in range(19)]))
    write("acv_curves_fuzz", "overshoot", be16(4, 1) + acv_curve([(0, 0), (10, 255), (20, 0), (30, 255), (255, 0)]))
    write("acv_curves_fuzz", "truncated-in-red", (be16(4, 4) + acv_curve(s_curve) + acv_curve(inverse))[:-3])
    write("acv_curves_fuzz", "equal-inputs", be16(4, 2) + acv_curve(identity) + acv_curve([(0, 0), (9, 1), (9, 2)]))


# --- cube_lut_fuzz: whole .cube text files.
def cube_seeds():
    rows = "".join("%.6f %.6f %.6f\n" % (i / 15, 1 - i / 15, (i % 4) / 3) for i in range(16))
    write("cube_lut_fuzz", "sixteen-entries", ("# a comment\nTITLE \"look\"\nLUT_1D_SIZE 16\n" + rows).encode())
    write("cube_lut_fuzz", "domain-and-clamping",
          b"LUT_1D_SIZE 3\r\nDOMAIN_MIN 0.2 0 0.5\r\nDOMAIN_MAX 0.8 1 1\r\n"
          b"-0.1 1.0000001 0\r\n0.5 0.5 0.5 # mid\r\n1.0000001 -1e-9 1\r\n")
    write("cube_lut_fuzz", "input-range", b"LUT_1D_INPUT_RANGE 0 0.5\nLUT_1D_SIZE 2\n0 0 0\n1 1 1\n")
    write("cube_lut_fuzz", "three-d", b"TITLE \"x\"\nLUT_3D_SIZE 2\n0 0 0\n")
    write("cube_lut_fuzz", "counts-and-words", b"LUT_1D_SIZE 3\n0 0 0\n1 1,0 1\n+1e0 .5 nan\n")
    write("cube_lut_fuzz", "bom-cr-lines-beyond-0-1",
          b"\xef\xbb\xbfTITLE \"old mac\"\rLUT_1D_INPUT_RANGE 0 3\rLUT_1D_SIZE 3\r-0.5 0 3\r\r1.5 1.5 1.5\r\n3 3 -1\r")
    write("cube_lut_fuzz", "lower-case-keyword", b"lut_1d_size 2\n0 0 0\n1 1 1\n")
    # Refused: a size given twice or with a point, values that are not finite
    # (the old printed form's '#' is no comment), UTF-16 text, NUL and Ctrl-Z.
    write("cube_lut_fuzz", "size-twice-and-with-a-point", b"LUT_1D_SIZE 2\nLUT_1D_SIZE 2.0\n0 0 0\n1 1 1\n")
    write("cube_lut_fuzz", "not-finite", b"LUT_1D_SIZE 3\n0 0 0#1.#INF\nINF 1 1\n1.#QNAN -1.#IND00 1\n")
    write("cube_lut_fuzz", "utf16-unmarked", "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n".encode("utf-16-le"))
    write("cube_lut_fuzz", "huge-entries", b"LUT_1D_SIZE 3\n-1.7e308 -1e300 0\n1.7e308 1e300 1e-300\n0.5 5e298 1\n")


# --- cube_3d_fuzz: whole 3D .cube text files, with and without a shaper.
def cube_3d_seeds():
    corners = "".join("%d %g %g\n" % (r, 0.5 * g + 0.25 * b, 1 - b) for b in (0, 1) for g in (0, 1) for r in (0, 1))
    write("cube_3d_fuzz", "two-by-two", ("# corners\nTITLE \"mix\"\nLUT_3D_SIZE 2\n" + corners).encode())
    write("cube_3d_fuzz", "domain", ("DOMAIN_MIN 0.1 0 -1\r\nDOMAIN_MAX 0.9 2 1\r\nLUT_3D_SIZE 2\r\n"
                                     + corners.replace("\n", "\r\n")).encode())
    write("cube_3d_fuzz", "shaper", ("LUT_1D_SIZE 3\nLUT_1D_INPUT_RANGE -0.5 1.5\nLUT_3D_SIZE 2\n"
                                     "LUT_3D_INPUT_RANGE 0 1\n0 0 0\n0.25 0.5 0.75 # mid\n1 1 1\n"
                                     + corners).encode())
    write("cube_3d_fuzz", "three-nodes", ("LUT_3D_SIZE 3\n" + "".join(
        "%g %g %g\n" % (r / 2, g / 2, +b / 2) for b in range(3) for g in range(3) for r in range(3))).encode())
    write("cube_3d_fuzz", "counts-and-words", b"LUT_3D_SIZE 2\n0 0 0\n+1e0 .5 -0\n+-1 1,0 nan\n1 1\n")
    write("cube_3d_fuzz", "size-twice", ("LUT_3D_SIZE 2\nLUT_1D_SIZE 2\nLUT_3D_SIZE +2\n0 0 0\n1 1 1\n"
                                         + corners).encode())
    write("cube_3d_fuzz", "not-finite", ("LUT_3D_SIZE 2\n" + corners.replace("0.25", "1.#SNAN", 1)
                                         + "nan -Infinity 0\n").encode())
    write("cube_3d_fuzz", "utf16-marked", b"\xff\xfe" + ("LUT_3D_SIZE 2\r\n" + corners).encode("utf-16-le"))
    write("cube_3d_fuzz", "nul-and-ctrl-z", ("LUT_3D_SIZE 2\n" + corners).encode() + b"\x00\x1a")


# --- host2_args_fuzz: bank mode and seed, then ops: 0 a raw string (length,
# bytes), 1 a string of number pieces, 2 a get_tonecurve call (count, then
# each argument: kind byte and operands; kind 4 with an odd byte is a raw
# string).
def raw_text(text): return u8(len(text)) + text


def args_call(*args): return u8(2) + u8(len(args)) + b"".join(args)
def arg_number(x): return u8(2) + struct.pack("<d", x)
def arg_string(text): return u8(4) + u8(1) + raw_text(text)
def arg_nil(): return u8(0)


def host2_args_seeds():
    texts = [b"0x1.8", b"0x1p4", b" 10 ", b"1e400", b"0x", b"", b"1e", b"nan", b"inf", b"0x1P-2", b"10x",
             b"10\0", b"nan0", b"0b101", b"1e1048576", b"-Infinity", b"0x.8p1", b"4.9e-324"]
    write("host2_args_fuzz", "strings", u8(2) + u8(9) + b"".join(u8(0) + raw_text(t) for t in texts))
    calls = (args_call() + args_call(arg_string(b"0x1p4")) + args_call(arg_number(5), arg_string(b"0x1.8p1"))
             + args_call(arg_string(b" 7 "), arg_number(2), arg_string(b"0x1p7"))
             + args_call(arg_string(b"7\0"), arg_nil()) + args_call(arg_nil(), arg_number(1))
             + args_call(arg_number(float("nan")), arg_number(2**64), arg_number(-1)))
    write("host2_args_fuzz", "calls", u8(2) + u8(3) + calls)


# --- host2_project_fuzz: format choice, how reads fail (bit 0 scribbles;
# (how >> 1) % 8 of 5, 6, 7: no project, no string getter, no binary
# getter), then entries: key number, key spelling (5+ ours), size choice
# (0: 256, 2: a byte, 3: a word), fill seed and step.
def entry(number, size_choice=0, size=b"", spelling=5, seed=1, step=3):
    return u8(number) + u8(spelling) + u8(size_choice) + size + u8(seed) + u8(step)


def host2_project_seeds():
    whole = b"".join(entry(n, seed=n, step=n + 2) for n in range(1, 51))
    write("host2_project_fuzz", "whole-project", u8(1) + u8(0) + whole)
    write("host2_project_fuzz", "foreign-format", u8(5) + u8(4) + b"abcd" + u8(0) + whole)
    odd = (entry(1, 2, u8(255)) + entry(2, 3, u16(257)) + entry(3, 3, u16(0)) + entry(4, 3, u16(4096))
           + entry(5, spelling=0) + entry(6, spelling=1) + entry(7, spelling=2) + entry(50, spelling=4) + entry(0)
           + entry(51))
    write("host2_project_fuzz", "sizes-and-spellings", u8(2) + u8(1) + odd)
    for how, name in ((10, "no-project"), (12, "no-string-getter"), (14, "no-binary-getter")):
        write("host2_project_fuzz", name, u8(1) + u8(how) + whole)


if __name__ == "__main__":
    bank_seeds()
    lua_seeds()
    panel_seeds()
    anm_seeds()
    acv_seeds()
    cube_seeds()
    cube_3d_seeds()
    host2_args_seeds()
    host2_project_seeds()
