#!/usr/bin/env python3
"""The browser page's development server (scripts/web.sh --serve).

Serves the files the page loads from the build folder and nothing else:
no folder listings, no other file of the build (deps/, CMakeCache.txt), no
links (a link could point anywhere on the machine), GET and HEAD only, on
the loopback address. The URL's query (?level=3&autoplay) is the page's own
and ignored here. A browser that accepts gzip gets the build's compressed
copy FILE.gz (Content-Encoding: gzip), as a web server should send them.

    python3 scripts/serve_web.py BUILD_DIR [PORT]     PORT defaults to 8014
"""
import http.server
import os
import stat
import sys

# What the page needs: the shell, the glue, the program and the packed
# content, and what makes it an installable web app: its service worker,
# manifest and icons.
PAGE_FILES = {
    "snowfire.html": "text/html; charset=utf-8",
    "snowfire.js": "text/javascript; charset=utf-8",
    "snowfire.wasm": "application/wasm",
    "snowfire.data": "application/octet-stream",
    "sw.js": "text/javascript; charset=utf-8",
    "manifest.webmanifest": "application/manifest+json",
    "icons/icon-32.png": "image/png",
    "icons/icon-192.png": "image/png",
    "icons/icon-512.png": "image/png",
}


def open_regular(folder, name):
    """The file `name` under `folder`, opened, if it is a regular file reached
    without a link; else None."""
    fd = None
    try:
        # Each step without following a link: a link planted under a page
        # name, or as its folder, is refused, not followed out of the folder.
        fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
        parts = name.split("/")
        for part in parts[:-1]:
            inner = os.open(part, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW, dir_fd=fd)
            os.close(fd)
            fd = inner
        f = os.open(parts[-1], os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK, dir_fd=fd)
    except OSError:
        return None
    finally:
        if fd is not None:
            os.close(fd)
    handle = os.fdopen(f, "rb")
    if not stat.S_ISREG(os.fstat(handle.fileno()).st_mode):
        handle.close()
        return None
    return handle


def handler_for(folder):
    class PageHandler(http.server.BaseHTTPRequestHandler):
        server_version = "snowfire-page"
        sys_version = ""

        def send_page_file(self, with_body):
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            if path == "/":
                self.send_response(302)
                self.send_header("Location", "/snowfire.html")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            name = path[1:]
            if name not in PAGE_FILES:
                self.send_error(404)
                return
            packed = None
            if "gzip" in self.headers.get("Accept-Encoding", ""):
                packed = open_regular(folder, name + ".gz")
            f = packed or open_regular(folder, name)
            if f is None:
                self.send_error(404)
                return
            with f:
                info = os.fstat(f.fileno())
                self.send_response(200)
                self.send_header("Content-Type", PAGE_FILES[name])
                if packed:
                    self.send_header("Content-Encoding", "gzip")
                self.send_header("Vary", "Accept-Encoding")
                self.send_header("Content-Length", str(info.st_size))
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                if with_body:
                    while True:
                        chunk = f.read(1 << 20)
                        if not chunk:
                            break
                        self.wfile.write(chunk)

        def do_GET(self):
            self.send_page_file(True)

        def do_HEAD(self):
            self.send_page_file(False)

    return PageHandler


def make_server(folder, port):
    """The server on 127.0.0.1:PORT (0: any free port), not yet serving."""
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler_for(os.path.abspath(folder)))


def main(argv):
    if len(argv) not in (2, 3) or not os.path.isdir(argv[1]):
        print("usage: serve_web.py BUILD_DIR [PORT]", file=sys.stderr)
        return 1
    port = int(argv[2]) if len(argv) == 3 else 8014
    server = make_server(argv[1], port)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
