#!/usr/bin/env python3
"""Checks that every translation in translations/ is complete and matches the sources.

lupdate reads the sources into a copy of each .ts file; the check then fails on
  - a source text the .ts lacks (lupdate adds it as unfinished),
  - an entry whose translation is unfinished or empty,
  - an entry whose source text is no longer in the sources,
  - a translation whose placeholders (%s, %d, %1 ...) differ from its source's,
  - a warning of lupdate (a text it cannot place in a context),
  - a context outside the suite's namespace (lupdate names a class by its namespace as the
    program does; a context without "pivra::" is one that lupdate could not resolve, whose texts
    the program would never find).
After changing a text: `cmake --build build --target update_translations` brings the .ts files up
to date; then translate the new entries in them.

usage: check-translations.py [--lupdate PATH] [--root DIR]
"""

import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

PLACEHOLDER = re.compile(r"%(?:\d+|[sdf%])")


def find_lupdate(given):
    for candidate in [given, shutil.which("lupdate6"), "/usr/lib/qt6/bin/lupdate", shutil.which("lupdate")]:
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    sys.exit("check-translations: no lupdate found (Debian package qt6-l10n-tools)")


def sources(root):
    found = []
    for folder, _, files in os.walk(os.path.join(root, "src")):
        found += [os.path.join(folder, f) for f in files if f.endswith((".cpp", ".h"))]
    return sorted(found)


def run_lupdate(lupdate, root, ts_copy):
    listing = ts_copy + ".sources"
    with open(listing, "w", encoding="utf-8") as out:
        out.write("\n".join(sources(root)) + "\n")
    result = subprocess.run([lupdate, "-locations", "none", "-silent", "-I", os.path.join(root, "src"), "@" + listing,
                             "-ts", ts_copy],
                            capture_output=True, text=True)
    # lupdate skips the body of a class it cannot place (a private class defined apart from its
    # owner's header); a text in such a body lands in a context outside pivra, reported below.
    diagnostics = [line for line in (result.stdout + result.stderr).splitlines()
                   if line.strip() and "Ignoring definition of undeclared qualified class" not in line]
    if result.returncode != 0:
        sys.exit("check-translations: lupdate failed:\n" + "\n".join(diagnostics))
    return diagnostics


def placeholders(text):
    return collections.Counter(PLACEHOLDER.findall(text or ""))


def problems_of(ts_file, updated):
    problems = []
    for context in ElementTree.parse(updated).getroot().iter("context"):
        name = context.findtext("name")
        if not name.startswith("pivra::"):
            problems.append(f"context outside the namespace pivra: {name}")
        for message in context.iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            text = translation.text if translation is not None else None
            where = f"{name}: {source!r}"
            if kind in ("vanished", "obsolete"):
                problems.append(f"not in the sources any more: {where}")
            elif kind == "unfinished" and not text:
                problems.append(f"no translation: {where}")
            elif kind == "unfinished":
                problems.append(f"translation marked unfinished: {where}")
            elif not text:
                problems.append(f"empty translation: {where}")
            elif placeholders(text) != placeholders(source):
                problems.append(f"placeholders differ from the source's: {where} -> {text!r}")
    return [f"{os.path.basename(ts_file)}: {p}" for p in problems]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    lupdate = find_lupdate(args.lupdate)
    folder = os.path.join(args.root, "translations")
    ts_files = sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".ts"))
    if not ts_files:
        sys.exit(f"check-translations: no .ts file in {folder}")
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        for ts_file in ts_files:
            updated = os.path.join(scratch, os.path.basename(ts_file))
            shutil.copyfile(ts_file, updated)
            problems += [f"lupdate: {line}" for line in run_lupdate(lupdate, args.root, updated)]
            problems += problems_of(ts_file, updated)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-translations: {len(problems)} problem(s); see the top of {__file__}")
        return 1
    print(f"check-translations: {', '.join(os.path.basename(f) for f in ts_files)} complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
