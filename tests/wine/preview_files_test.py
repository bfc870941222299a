#!/usr/bin/env python3
"""The preview and the user's files, under Wine.

  preview_files_test.py PREVIEW_EXE MODULE LUA51_DLL ANM_FILE [JA_LOCALE_DIR]

A snapshot never overwrites an input (the same file under any name), writes
the format its extension names and nothing else; names outside the ANSI code
page work (with JA_LOCALE_DIR: under code page 932); an effect is found by its
Japanese name under any code page; an effect file in a folder the code page
cannot name is refused; each bad input gets a message of its own.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from host_scripts_test import EFFECT_NAMES, Layout, check, read_png, win, write_png  # noqa: E402
import host_scripts_test  # noqa: E402

MAGIC = {".png": b"\x89PNG", ".bmp": b"BM", ".jpg": b"\xff\xd8\xff", ".jpeg": b"\xff\xd8\xff",
         ".tif": (b"II*\0", b"MM\0*"), ".TIFF": (b"II*\0", b"MM\0*")}


class Preview:
    def __init__(self, layout, locale_dir):
        self.layout = layout
        self.locale_dir = locale_dir

    def run(self, *args, cp932=False):
        """(exit code, stdout, the preview's stderr lines), all text as UTF-8."""
        env = dict(os.environ)
        if cp932:
            env.update(LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8", LOCPATH=self.locale_dir)
        p = subprocess.run(["wine", self.layout.exe] + [str(a) for a in args], capture_output=True, env=env)
        text = lambda b: b.decode("utf-8", "replace").replace("\r", "")
        err = [l for l in text(p.stderr).split("\n") if l.startswith("preview")]
        return p.returncode, text(p.stdout), err


def state(folder):
    """Every file under folder with its bytes."""
    found = {}
    for base, _, names in os.walk(folder):
        for n in names:
            path = os.path.join(base, n)
            found[os.path.relpath(path, folder)] = open(path, "rb").read()
    return found


def picture(path, seed=0):
    write_png(path, 4, 2, [bytes((seed + 40 * x + 90 * y + c) % 256 for x in range(4) for c in range(4))
                           for y in range(2)])


def never_overwrites(pv, root):
    pic, script, project = (os.path.join(root, n) for n in ("pic.png", "s.lua", "p.qiro_curves"))
    picture(pic)
    with open(script, "w") as f:
        f.write("-- leaves the picture as it is\n")
    with open(project, "wb") as f:
        f.write(bytes(range(256)) * 50)
    # Each input under its own name and under a second name (a hard link).
    cases = []
    for path in (pic, script, project):
        link = path + ".link.png"
        os.link(path, link)
        cases += [(path, path)] * path.endswith(".png") + [(path, link)]
    for source, target in cases:
        for option in (["--project", win(project)], ["--curves", win(project)]):
            before = state(root)
            rc, _, err = pv.run("--script", win(script), *option, "--snapshot", win(target), win(pic))
            check(rc == 1 and len(err) == 1 and "same file" in err[0] and state(root) == before,
                  "snapshot over %s as %s: exit %d %s" % (os.path.basename(source), os.path.basename(target), rc, err))


def formats_and_only_the_picture(pv, root):
    pic = os.path.join(root, "pic.png")
    picture(pic)
    # A folder named like the picture's curves file is no project to read.
    os.mkdir(pic + ".qiro_curves")
    for ext, magic in MAGIC.items():
        out = os.path.join(root, "out" + ext)
        before = state(root)
        rc, _, err = pv.run("--snapshot", win(out), win(pic))
        after = state(root)
        written = after.pop(os.path.basename(out), b"")
        check(rc == 0 and not err and written.startswith(magic) and after == before,
              "snapshot %s: exit %d %s, %r, files %s" % (ext, rc, err, written[:4], sorted(set(after) ^ set(before))))
    w, h, pixels = read_png(os.path.join(root, "out.png"))
    check((w, h) == (4, 2), "the snapshot has the picture's size")
    for bad in ("out.gif", "out", "out.png.txt"):
        before = state(root)
        rc, _, err = pv.run("--snapshot", win(os.path.join(root, bad)), win(pic))
        check(rc == 2 and len(err) == 1 and ".tiff" in err[0] and state(root) == before,
              "snapshot %s refused: exit %d %s" % (bad, rc, err))


def any_name(pv, root, cp932):
    name = "Café – 1.png"
    pic = os.path.join(root, name)
    picture(pic, seed=7)
    script = os.path.join(root, "Lua – é.lua")
    with open(script, "w") as f:
        f.write("require \"qiro_tonecurve\"\nlocal c = Qiro.get_tonecurve(9)\nQiro.set_tonecurve(pixels, width, height, c, c, c)\n")
    curves = os.path.join(root, "courbes – ü.qiro_curves")
    with open(curves, "wb") as f:
        f.write(bytes(255 - i for i in range(256)) * 50)  # every curve the negative
    out = os.path.join(root, "Café – 1 (out).png")
    rc, _, err = pv.run("--script", win(script), "--curves", win(curves), "--snapshot", win(out), win(pic), cp932=cp932)
    ok = rc == 0 and not err and os.path.exists(out)
    check(ok, "%s under %s: exit %d %s" % (name, "932" if cp932 else "the default code page", rc, err))
    if ok:
        _, _, want = read_png(pic)
        _, _, got = read_png(out)
        check(got == bytes(v if i % 4 == 3 else 255 - v for i, v in enumerate(want)), "the negative of " + name)
    # Messages name the file as it is called.
    rc, _, err = pv.run(win(os.path.join(root, "Café – 2.png")), "--snapshot", win(out), cp932=cp932)
    check(rc == 1 and len(err) == 1 and "Café – 2.png" in err[0], "missing %s named: %s" % (name, err))


def effects_by_name(pv, layout, root, cp932):
    pic = os.path.join(root, "pic.png")
    picture(pic, seed=3)
    outs = []
    for n, selector in enumerate(["3", EFFECT_NAMES[2]]):
        out = os.path.join(root, "effect%d.png" % n)
        rc, _, err = pv.run("--script", win(layout.anm), "--effect", selector, "--track", "1=100", "--snapshot", win(out),
                            win(pic), cp932=cp932)
        check(rc == 0 and not err, "--effect %s: exit %d %s" % (selector, rc, err))
        outs.append(open(out, "rb").read() if rc == 0 else None)
    check(outs[0] is not None and outs[0] == outs[1], "the effect by name is the effect by number")
    # A folder the code page cannot name: the host could not run the file from there.
    folder = os.path.join(layout.root, "host", "script", "é" if cp932 else "表")
    os.makedirs(folder, exist_ok=True)
    anm = os.path.join(folder, os.path.basename(layout.anm))
    with open(layout.anm, "rb") as src, open(anm, "wb") as dst:
        dst.write(src.read())
    rc, _, err = pv.run("--script", win(anm), "--snapshot", win(os.path.join(root, "x.png")), win(pic), cp932=cp932)
    check(rc == 1 and len(err) == 1 and "code page" in err[0] and not os.path.exists(os.path.join(root, "x.png")),
          "effect file in %s: exit %d %s" % (os.path.basename(folder), rc, err))


def messages(pv, root):
    pic = os.path.join(root, "pic.png")
    picture(pic)
    empty, text, folder = (os.path.join(root, n) for n in ("empty.png", "text.png", "folder.png"))
    open(empty, "wb").close()
    with open(text, "w") as f:
        f.write("not a picture\n")
    os.mkdir(folder)
    out = win(os.path.join(root, "o.png"))
    said = []
    for path, says in ((os.path.join(root, "none.png"), "does not exist"), (folder, "is a folder"),
                       (empty, "is empty"), (text, ": cannot be read as a picture")):
        rc, _, err = pv.run("--snapshot", out, win(path))
        check(rc == 1 and len(err) == 1 and says in err[0] and os.path.basename(path) in err[0],
              "%s: exit %d %s" % (says, rc, err))
        said += err
    check(len(set(said)) == 4, "four messages of their own")
    rc, _, err = pv.run("--snapshot", win(os.path.join(root, "no", "such", "o.png")), win(pic))
    check(rc == 1 and len(err) == 1 and "o.png" in err[0] and "(" in err[0], "unwritable snapshot: %s" % err)
    rc, _, err = pv.run("--project", win(pic + ".a"), "--curves", win(pic + ".b"))
    check(rc == 2 and len(err) == 1 and "exclude each other" in err[0], "--project with --curves: %d %s" % (rc, err))
    rc, usage, err = pv.run("--help")
    check(rc == 0 and not err and all(o in usage for o in ("--module", "--demo", "--snapshot", "--help")),
          "--help: exit %d, %s" % (rc, usage[:60]))
    # A project that cannot be written is reported, once the curves changed.
    rc, _, err = pv.run("--demo", win(os.path.join(root, "demo")), "--project", win(os.path.join(root, "no", "p.qiro_curves")))
    check(rc == 1 and any("cannot write curves file" in e for e in err), "unwritable project: exit %d %s" % (rc, err))


def closed_unchanged(pv, root):
    """The interactive preview, closed as a user closes it, saves only curves
    that changed: a missing project stays missing, a present one untouched."""
    pic = os.path.join(root, "pic.png")
    picture(pic)
    project = os.path.join(root, "kept.qiro_curves")
    with open(project, "wb") as f:
        f.write(bytes(range(256)) * 50)
    os.utime(project, (0, 0))
    for args in ([win(pic)], ["--project", win(project), win(pic)]):
        p = subprocess.Popen(["wine", pv.layout.exe] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        rc = None
        for _ in range(40):  # until its windows are up and it has closed
            time.sleep(0.25)
            subprocess.run(["wine", "taskkill", "/im", os.path.basename(pv.layout.exe)], capture_output=True)
            try:
                rc = p.wait(timeout=0.25)
                break
            except subprocess.TimeoutExpired:
                pass
        if rc is None:
            p.kill()
        err = [l for l in p.stderr.read().decode("utf-8", "replace").split("\n") if l.startswith("preview")]
        check(rc == 0 and not err, "closed unchanged (%s): exit %s %s" % (" ".join(args[:-1]) or "default", rc, err))
    check(not os.path.exists(pic + ".qiro_curves"), "no project made for unchanged curves")
    check(os.stat(project).st_mtime == 0, "an unchanged project is not written")


def main():
    exe, module, lua_dll, anm = sys.argv[1:5]
    locale_dir = sys.argv[5] if len(sys.argv) > 5 else None
    layout = Layout(exe, module, lua_dll, anm, "beside")
    pv = Preview(layout, locale_dir)
    try:
        for n, step in enumerate((never_overwrites, formats_and_only_the_picture, messages, closed_unchanged)):
            root = layout.path("case%d" % n)
            os.makedirs(root)
            step(pv, root)
        for cp932 in ([False, True] if locale_dir else [False]):
            root = layout.path("names%d" % cp932)
            os.makedirs(root)
            any_name(pv, root, cp932)
            effects_by_name(pv, layout, root, cp932)
    finally:
        shutil.rmtree(layout.root, ignore_errors=True)
    fails = host_scripts_test.fails
    print("preview files: %s" % ("FAILED" if fails else "passed"))
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
