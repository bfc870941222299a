#!/usr/bin/env python3
"""The readme checks of tools/readme_check.py on small readmes."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import readme_check  # noqa: E402

README = """# Title

English | [日本語](README.ja.md)

![shot](docs/images/shot.png) and [install](#install), [site](https://example.org/x.png)

## Install `.tcdata`

See [the presets](presets/formulas.txt#top) and [a folder](presets/).
Text `[not a link](missing.txt)` stays text.

```
[also not a link](missing.txt)
# not a heading
```

[ref]: docs/images/ref%20pic.png
"""


class Headings(unittest.TestCase):
    def test_levels_order_and_code_spans_must_agree(self):
        en = "# A\n\n## B `x`\n\n### C\n\n## D\n"
        cases = [
            ("# あ\n\n## い `x`\n\n### う\n\n## え\n", []),
            # Setext headings count as what they are.
            ("あ\n==\n\nい `x`\n---\n\n### う\n\n## え\n", []),
            ("# あ\n\n## い `x`\n\n## え\n", ["heading 3", "heading 4"]),
            ("# あ\n\n## い `x`\n\n## う\n\n## え\n", ["heading 3"]),
            ("# あ\n\n## い `y`\n\n### う\n\n## え\n", ["heading 2"]),
            ("# あ\n\n## い `x`\n\n### う\n\n## え\n\n## お\n", ["heading 5"]),
        ]
        for ja, where in cases:
            with self.subTest(ja=ja):
                problems = readme_check.compare_headings(en, ja)
                self.assertEqual([p.split(":")[0] for p in problems], where)

    def test_code_blocks_and_list_items_hold_no_headings(self):
        text = "```\n# shell comment\n```\n- item\n---\n\n# Real\n"
        self.assertEqual(readme_check.headings(text), [(1, "Real")])


class Terms(unittest.TestCase):
    def test_one_word_for_the_host_and_for_the_preview_program(self):
        text = "ホストとプレビュープログラム\n動画編集ソフトのプレビュー プログラム\nプレビューと\n"
        self.assertEqual(readme_check.other_terms(text), [
            "line 2: 動画編集ソフト (say ホスト)",
            "line 2: プレビュー (say プレビュープログラム)",
            "line 3: プレビュー (say プレビュープログラム)",
        ])


class Links(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        self.addCleanup(self.folder.cleanup)

    def put(self, name, text=""):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def test_every_relative_link_outside_code_is_checked(self):
        self.put("README.md", README)
        self.assertEqual(readme_check.broken_links(self.root, "README.md", README), [
            "README.md:3: README.ja.md",
            "README.md:5: docs/images/shot.png",
            "README.md:9: presets/formulas.txt#top",
            "README.md:9: presets/",
            "README.md:17: docs/images/ref%20pic.png",
        ])
        for name in ["README.ja.md", "docs/images/shot.png", "presets/formulas.txt", "docs/images/ref pic.png"]:
            self.put(name)
        self.assertEqual(readme_check.broken_links(self.root, "README.md", README), [])

    def test_links_leaving_the_folder_are_broken_even_when_the_file_exists(self):
        self.put("zip/sub/readme.md")
        self.put("outside.txt")
        text = "[a](../../outside.txt) [b](/etc/hostname) [c](../readme.txt)\n"
        self.put("zip/readme.txt")
        self.assertEqual(readme_check.broken_links(os.path.join(self.root, "zip"), "sub/readme.md", text),
                         ["sub/readme.md:1: ../../outside.txt", "sub/readme.md:1: /etc/hostname"])

    def test_the_command_fails_on_a_broken_link_of_a_shift_jis_readme(self):
        text = "[画像](docs/ない.png)\r\n"
        with open(os.path.join(self.root, "readme_ja.txt"), "wb") as f:
            f.write(text.encode("cp932"))
        self.assertEqual(readme_check.main(["links", self.root, "readme_ja.txt"]), 1)
        self.put("docs/ない.png")
        self.assertEqual(readme_check.main(["links", self.root, "readme_ja.txt"]), 0)


class Rewrite(unittest.TestCase):
    def test_renamed_links_are_rewritten_and_the_rest_kept(self):
        renames = {"README.ja.md": "readme_ja.txt"}
        text = ("[日本語](README.ja.md) [part](README.ja.md#install) [other](README.md)\n"
                "`[code](README.ja.md)` and README.ja.md in prose\n"
                "```\n[block](README.ja.md)\n```\n"
                "[r]: README.ja.md\n")
        self.assertEqual(readme_check.rewrite(text, renames),
                         "[日本語](readme_ja.txt) [part](readme_ja.txt#install) [other](README.md)\n"
                         "`[code](README.ja.md)` and README.ja.md in prose\n"
                         "```\n[block](README.ja.md)\n```\n"
                         "[r]: readme_ja.txt\n")


if __name__ == "__main__":
    unittest.main()
