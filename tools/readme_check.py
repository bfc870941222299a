#!/usr/bin/env python3
"""Checks and packs the readmes.

  readme_check.py headings EN.md JA.md      the same headings, level by level, in order
  readme_check.py links ROOT FILE...        every relative link of each FILE (a path under
                                            ROOT) names a file or folder under ROOT
  readme_check.py rewrite IN OUT OLD=NEW... IN written to OUT with links to OLD naming NEW
  readme_check.py terms JA.md               the Japanese readme's one word for each thing

Links in fenced code blocks and in code spans are text, not links. A link
with a scheme (https:, mailto:) or to an anchor alone is not checked; the
anchor of a relative link is dropped before its file is looked for."""
import os
import re
import sys
import urllib.parse

FENCE = re.compile(r"^ {0,3}(```|~~~)")
ATX = re.compile(r"^ {0,3}(#{1,6})[ \t]+(.*?)[ \t#]*$")
SETEXT = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
INLINE_LINK = re.compile(r"(!?\[[^\]]*\]\(\s*<?)([^)\s>]+)(>?(?:\s+\"[^\"]*\")?\s*\))")
REFERENCE_LINK = re.compile(r"^( {0,3}\[[^\]]+\]:\s*<?)(\S+?)(>?(?:\s.*)?)$")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def prose_lines(text):
    """(line number, line) of each line outside fenced code blocks."""
    fence = None
    for number, line in enumerate(text.split("\n"), 1):
        m = FENCE.match(line)
        if fence:
            if m and m.group(1) == fence:
                fence = None
        elif m:
            fence = m.group(1)
        else:
            yield number, line


def headings(text):
    """(level, title) of every ATX and setext heading, in order."""
    found, previous = [], None
    for number, line in prose_lines(text):
        atx = ATX.match(line)
        setext = SETEXT.match(line)
        if atx:
            found.append((len(atx.group(1)), atx.group(2)))
        elif setext and previous and previous[0] == number - 1 and previous[1].strip() \
                and not previous[1].lstrip().startswith(("-", "*", "+", ">")):
            found.append((1 if setext.group(1)[0] == "=" else 2, previous[1].strip()))
        previous = (number, line)
    return found


def code_spans(title):
    return [m.group(2).strip() for m in CODE_SPAN.finditer(title)]


def compare_headings(english, japanese):
    """Lines saying where the two heading lists part; none when they agree.
    Titles differ by language; their levels, order and code spans may not."""
    en, ja = headings(english), headings(japanese)
    problems = []
    for i in range(max(len(en), len(ja))):
        a = en[i] if i < len(en) else None
        b = ja[i] if i < len(ja) else None
        if a is None or b is None or a[0] != b[0] or code_spans(a[1]) != code_spans(b[1]):
            show = lambda h: "(none)" if h is None else "%s %s" % ("#" * h[0], h[1])
            problems.append("heading %d: %s | %s" % (i + 1, show(a), show(b)))
    return problems


# The Japanese readme names each thing one way: the host is ホスト, the
# preview program プレビュープログラム (no space, never shortened).
JA_TERMS = [
    (re.compile("動画編集ソフト|編集ソフト"), "ホスト"),
    (re.compile("プレビュー(?!プログラム)"), "プレビュープログラム"),
]


def other_terms(text):
    """'line N: found (say instead)' for each place that names a thing
    otherwise than the readme's one word for it."""
    found = []
    for number, line in enumerate(text.split("\n"), 1):
        for pattern, word in JA_TERMS:
            found += ["line %d: %s (say %s)" % (number, m.group(0), word) for m in pattern.finditer(line)]
    return found


def _without_code_spans(line):
    return CODE_SPAN.sub(lambda m: " " * len(m.group(0)), line)


def links(text):
    """(line number, target) of every inline and reference link and picture."""
    found = []
    for number, line in prose_lines(text):
        line = _without_code_spans(line)
        found += [(number, m.group(2)) for m in INLINE_LINK.finditer(line)]
        m = REFERENCE_LINK.match(line)
        if m:
            found.append((number, m.group(2)))
    return found


def local_path(target):
    """The file a relative link names (anchor and query dropped, %-escapes
    decoded), or None for a link this check leaves alone."""
    if SCHEME.match(target) or target.startswith(("#", "//")):
        return None
    return urllib.parse.unquote(re.split(r"[#?]", target, maxsplit=1)[0])


def broken_links(root, name, text):
    """'name:line: target' for each relative link of `text` (the file `name`
    under `root`) that names nothing under root."""
    root = os.path.realpath(root)
    folder = os.path.dirname(os.path.join(root, name))
    broken = []
    for number, target in links(text):
        path = local_path(target)
        if path is None:
            continue
        full = os.path.realpath(os.path.join(folder, path))
        inside = full == root or full.startswith(root + os.sep)
        if path.startswith("/") or not inside or not os.path.exists(full):
            broken.append("%s:%d: %s" % (name, number, target))
    return broken


def rewrite(text, renames):
    """`text` with each link to a key of `renames` naming its value instead
    (anchors kept); links inside code are left as they are."""
    def renamed(target):
        path = local_path(target)
        if path is None or path not in renames:
            return target
        return renames[path] + target[len(re.split(r"[#?]", target, maxsplit=1)[0]):]

    out, fence = [], None
    for line in text.split("\n"):
        m = FENCE.match(line)
        if fence or m:
            if fence is None:
                fence = m.group(1)
            elif m and m.group(1) == fence:
                fence = None
            out.append(line)
            continue
        spans = [(s.start(), s.end()) for s in CODE_SPAN.finditer(line)]
        in_code = lambda pos: any(a <= pos < b for a, b in spans)
        line = INLINE_LINK.sub(
            lambda l: l.group(0) if in_code(l.start()) else l.group(1) + renamed(l.group(2)) + l.group(3), line)
        line = REFERENCE_LINK.sub(lambda l: l.group(1) + renamed(l.group(2)) + l.group(3), line)
        out.append(line)
    return "\n".join(out)


def read_text(path):
    """A readme as text: UTF-8, or Shift_JIS (code page 932) as the Japanese
    one is shipped."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("cp932")


def main(argv):
    if len(argv) == 3 and argv[0] == "headings":
        problems = compare_headings(read_text(argv[1]), read_text(argv[2]))
        for p in problems:
            print("%s | %s: %s" % (argv[1], argv[2], p), file=sys.stderr)
        return 1 if problems else 0
    if len(argv) == 2 and argv[0] == "terms":
        found = other_terms(read_text(argv[1]))
        for f in found:
            print("%s: %s" % (argv[1], f), file=sys.stderr)
        return 1 if found else 0
    if len(argv) >= 3 and argv[0] == "links":
        root = argv[1]
        broken = []
        for name in argv[2:]:
            broken += broken_links(root, name, read_text(os.path.join(root, name)))
        for b in broken:
            print("broken link: %s" % b, file=sys.stderr)
        return 1 if broken else 0
    if len(argv) >= 3 and argv[0] == "rewrite" and all("=" in r for r in argv[3:]):
        renames = dict(r.split("=", 1) for r in argv[3:])
        with open(argv[1], encoding="utf-8", newline="") as f:
            text = f.read()
        with open(argv[2], "w", encoding="utf-8", newline="") as f:
            f.write(rewrite(text, renames))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
