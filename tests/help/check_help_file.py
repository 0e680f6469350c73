#!/usr/bin/env python3
"""Checks the compiled help file against its sources: every page is in it, its contents tree and index
hold the entries of the sources and lead to pages that are in it, no page links to a page that is not
there or to anything outside the file, and its title is the one the Help command looks for.

Usage: check_help_file.py COMPILED_CHM SOURCE_FOLDER (reads the file with chmls, package fp-utils)
"""
import html.parser
import os
import re
import subprocess
import sys
import tempfile

TITLE = "Velrano for Sql Server"
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)
    return ok


def chmls(*args):
    done = subprocess.run(["chmls", *args], capture_output=True, text=True, errors="replace")
    if done.returncode != 0:
        sys.exit("chmls %s failed: %s" % (" ".join(args), done.stderr))
    return done.stdout


class Sitemap(html.parser.HTMLParser):
    """The entries of a contents (.hhc) or index (.hhk) file: (depth, name, local) in file order."""

    def __init__(self):
        super().__init__()
        self.depth, self.entries, self.current = 0, [], None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "ul":
            self.depth += 1
        elif tag == "object" and attrs.get("type", "").lower() == "text/sitemap":
            self.current = {}
        elif tag == "param" and self.current is not None:
            # the reader writes an index entry's Name twice: the first one counts
            self.current.setdefault(attrs.get("name", "").lower(), attrs.get("value", ""))

    def handle_endtag(self, tag):
        if tag == "ul":
            self.depth -= 1
        elif tag == "object" and self.current is not None:
            self.entries.append((self.depth, self.current.get("name"), self.current.get("local")))
            self.current = None


def sitemap(text):
    parser = Sitemap()
    parser.feed(text)
    return parser.entries


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets = []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("href", "src") and value:
                self.targets.append(value)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def main(chm, sources):
    listed = {line.strip() for line in chmls("-n", "list", chm).splitlines() if line.startswith("/")}
    pages = sorted(n for n in os.listdir(sources) if n.endswith((".html", ".css")))
    check(len(pages) > 1, "the source folder holds the pages (%d)" % len(pages))
    missing = [p for p in pages if "/" + p not in listed]
    check(not missing, "every page of the sources is in the compiled file" + (": missing %s" % missing if missing else ""))
    in_chm = {n[1:] for n in listed if n.endswith(".html")}

    with tempfile.TemporaryDirectory() as work:
        toc_file, index_file = os.path.join(work, "toc"), os.path.join(work, "index")
        chmls("extracttoc", chm, toc_file)
        chmls("extractindex", chm, index_file)
        for kind, compiled, source in (("contents", toc_file, "contents.hhc"), ("index", index_file, "index.hhk")):
            got = sitemap(read(compiled)) if os.path.exists(compiled) else []
            want = sitemap(read(os.path.join(sources, source)))
            # the contents keep their order and nesting; the compiler sorts the index by keyword
            same = got == want if kind == "contents" else sorted(got) == sorted(want)
            check(len(want) > 0 and same,
                  "the compiled %s holds the %d entries of %s (has %d)" % (kind, len(want), source, len(got)))
            dead = [e for e in got if e[2] and e[2] not in in_chm]
            check(not dead, "every %s entry leads to a page in the file" % kind + (": %s" % dead if dead else ""))
            check(all(e[2] for e in got) if kind == "index" else True, "every index entry names a page")
            if kind == "contents":
                unlisted = sorted(in_chm - {e[2] for e in got})
                check(not unlisted, "every page is in the contents tree" + (": %s" % unlisted if unlisted else ""))

        out = os.path.join(work, "all")
        chmls("extractall", chm, out)
        for page in sorted(in_chm):
            links = Links()
            links.feed(read(os.path.join(out, page)))
            remote = [t for t in links.targets if re.match(r"^([a-z][a-z0-9+.-]*:|//)", t, re.I)]
            check(not remote, "%s uses nothing outside the file" % page + (": %s" % remote if remote else ""))
            broken = [t for t in links.targets if t not in remote and t.split("#")[0] and
                      "/" + t.split("#")[0] not in listed]
            check(not broken, "%s links only to pages in the file" % page + (": %s" % broken if broken else ""))

        system = open(os.path.join(out, "#SYSTEM"), "rb").read() if os.path.exists(os.path.join(out, "#SYSTEM")) else b""
        check(TITLE.encode() + b"\0" in system, "the file's title is \"%s\" (the viewer's window title)" % TITLE)

    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
