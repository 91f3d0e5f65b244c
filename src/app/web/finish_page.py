#!/usr/bin/env python3
"""The page's last build step, after emscripten has written it.

    finish_page.py BUILD_DIR WEB_SOURCE_DIR

In BUILD_DIR (build-web/): puts the files' sizes into snowfire.html (its
loading bar counts the wasm and the data together), copies the web app
manifest and the icons, writes sw.js with this build's version (a hash of
the page's files: a new build is a new service worker), and writes a
gzip-compressed copy FILE.gz beside each file the page downloads, for a
server to send when the browser accepts gzip (Content-Encoding: gzip),
by zopfli where it is installed (a few per cent smaller than zlib's best,
for the same browsers), else by zlib.
The build (web.cmake) runs it after every link of the page.
"""

import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

PAGE_FILES = ["snowfire.html", "snowfire.js", "snowfire.wasm", "snowfire.data"]
COPIED = ["manifest.webmanifest", "icons/icon-32.png", "icons/icon-192.png", "icons/icon-512.png"]
SIZES_MARK = "{{{ SNOWFIRE_SIZES }}}"
VERSION_MARK = "{{{ SNOWFIRE_VERSION }}}"


def write_gzip(path):
    zopfli = shutil.which("zopfli")
    if zopfli:
        # 5 iterations: nearly all of its gain, in a few seconds for the wasm.
        subprocess.run([zopfli, "--i5", "--gzip", path], check=True)
        return
    with open(path, "rb") as f:
        data = f.read()
    # mtime 0: the same build gives the same bytes.
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(data, 9, mtime=0))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    out, web = sys.argv[1:]
    html_path = os.path.join(out, "snowfire.html")
    with open(html_path, encoding="utf-8") as f:
        html = f.read()
    sizes = {name.split(".")[1]: os.path.getsize(os.path.join(out, name)) for name in PAGE_FILES[1:]}
    if SIZES_MARK in html:
        html = html.replace(SIZES_MARK, json.dumps(sizes))
        with open(html_path, "w", encoding="utf-8") as f:
            f.write(html)
    for name in COPIED:
        os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
        shutil.copyfile(os.path.join(web, name), os.path.join(out, name))
    digest = hashlib.sha256()
    for name in PAGE_FILES + COPIED:
        with open(os.path.join(out, name), "rb") as f:
            digest.update(f.read())
    with open(os.path.join(web, "sw.js"), encoding="utf-8") as f:
        worker = f.read().replace(VERSION_MARK, digest.hexdigest()[:16])
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    # PNGs are compressed already.
    for name in PAGE_FILES + ["sw.js", "manifest.webmanifest"]:
        write_gzip(os.path.join(out, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
