#!/usr/bin/env python3
"""The browser page's development server (scripts/web.sh --serve).

Serves the four files the page loads from the build folder and nothing else:
no folder listings, no other file of the build (deps/, CMakeCache.txt), no
links (a link could point anywhere on the machine), GET and HEAD only, on
the loopback address. The URL's query (?level=3&autoplay) is the page's own
and ignored here.

    python3 scripts/serve_web.py BUILD_DIR [PORT]     PORT defaults to 8014
"""
import http.server
import os
import stat
import sys

# What the page needs: the shell, the glue, the program and the packed content.
PAGE_FILES = {
    "snowfire.html": "text/html; charset=utf-8",
    "snowfire.js": "text/javascript; charset=utf-8",
    "snowfire.wasm": "application/wasm",
    "snowfire.data": "application/octet-stream",
}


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
            full = os.path.join(folder, name)
            try:
                # O_NOFOLLOW: a link planted under a page name is refused,
                # not followed out of the folder.
                fd = os.open(full, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
            except OSError:
                self.send_error(404)
                return
            with os.fdopen(fd, "rb") as f:
                info = os.fstat(f.fileno())
                if not stat.S_ISREG(info.st_mode):
                    self.send_error(404)
                    return
                self.send_response(200)
                self.send_header("Content-Type", PAGE_FILES[name])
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
