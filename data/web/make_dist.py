#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lays out the browser's files in one folder that any static web server can serve, at the root
of a site or in a folder of it: the page and its script, the program, its fonts, the icons and
the quit button's glyph, the web app manifest, the offline copy's service worker and the
licences; then a gzip and a brotli copy of each file a server may send compressed.

Usage: make_dist.py --program-dir DIR --source-dir DIR --title TITLE --icon XPM --glyph XPM
       --fonts DIR --licence NAME=FILE... --out DIR
  TITLE: the product's title, which the page, its caption, its heading and the folder's page
  show, and under which a browser installs it
"""

import argparse
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess

# Sent compressed by a server that has the copies; images and fonts are compressed already.
COMPRESSED_SUFFIXES = {".html", ".js", ".wasm", ".webmanifest", ".txt", ".svg"}
ICON_SIZES = (32, 192, 512)
# The glyph's file for each screen density, by how many times its drawing is enlarged.
GLYPH_NAMES = {1: "door.png", 2: "door@2x.png"}
# The files that name the product, at @TABRELLES_TITLE@.
TITLED = ("tabrelles.html", "index.html", "tabrelles.webmanifest")


def render(drawing, geometry, path):
    """The drawing enlarged by whole pixels, as the desktop shows it; without the dates that
    convert writes in, which would make every build a new version for the offline copy."""
    subprocess.run(["convert", str(drawing), "-filter", "point", "-resize", geometry, "-strip",
                    f"PNG32:{path}"], check=True)


def render_images(icon, glyph, out):
    for size in ICON_SIZES:
        render(icon, f"{size}x{size}", out / f"icon-{size}.png")
    for scale, name in GLYPH_NAMES.items():
        render(glyph, f"{100 * scale}%", out / name)


def copy_licences(licences, out):
    folder = out / "licences"
    folder.mkdir()
    for pair in licences:
        name, path = pair.split("=", 1)
        shutil.copyfile(path, folder / name)


def write_service_worker(template, out):
    """Lists every file for the offline copy, and names the copy after their contents, so that
    any change makes a new service worker and the browser replaces the old copy."""
    files = sorted(p.relative_to(out).as_posix() for p in out.rglob("*") if p.is_file())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    text = template.read_text(encoding="utf-8")
    text = text.replace("@VERSION@", digest.hexdigest()[:16])
    # The folder's own address too, as a child may open the page by it.
    text = text.replace('["@FILES@"]', json.dumps(["./"] + files))
    (out / "sw.js").write_text(text, encoding="utf-8")


def compress(out):
    for path in sorted(out.rglob("*")):
        if not path.is_file() or path.suffix not in COMPRESSED_SUFFIXES:
            continue
        data = path.read_bytes()
        # mtime=0 keeps the copies the same from one build to the next.
        with open(f"{path}.gz", "wb") as raw, gzip.GzipFile(
                filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as packed:
            packed.write(data)
        subprocess.run(["brotli", "--best", "--force", f"--output={path}.br", str(path)],
                       check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program-dir", required=True, type=pathlib.Path)
    parser.add_argument("--source-dir", required=True, type=pathlib.Path)
    parser.add_argument("--title", required=True)
    parser.add_argument("--icon", required=True, type=pathlib.Path)
    parser.add_argument("--glyph", required=True, type=pathlib.Path)
    parser.add_argument("--fonts", required=True, type=pathlib.Path)
    parser.add_argument("--licence", action="append", default=[])
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()

    out = args.out
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    for name in ("tabrelles.js", "tabrelles.wasm"):
        shutil.copyfile(args.program_dir / name, out / name)
    for name in TITLED:
        text = (args.source_dir / name).read_bytes().decode("utf-8")
        (out / name).write_bytes(text.replace("@TABRELLES_TITLE@", args.title).encode("utf-8"))
    shutil.copyfile(args.source_dir / "page.js", out / "page.js")
    shutil.copytree(args.fonts, out / "fonts")
    render_images(args.icon, args.glyph, out)
    copy_licences(args.licence, out)
    write_service_worker(args.source_dir / "sw.js", out)
    compress(out)


if __name__ == "__main__":
    main()
