#!/usr/bin/env python3
"""The page's development server (scripts/serve_web.py) on a build folder of
its own: the page's files are served; a listing, any other file of the build,
a path out of the folder and a link planted under a page name are not."""
import gzip
import http.client
import os
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import serve_web  # noqa: E402


def main():
    with tempfile.TemporaryDirectory() as build, tempfile.TemporaryDirectory() as outside:
        with open(os.path.join(build, "snowfire.html"), "w") as f:
            f.write("<html>page</html>")
        with open(os.path.join(build, "snowfire.wasm"), "wb") as f:
            f.write(b"\0asm")
        with open(os.path.join(build, "CMakeCache.txt"), "w") as f:
            f.write("cache")
        os.makedirs(os.path.join(build, "deps", "prefix"))
        secret = os.path.join(outside, "secret.txt")
        with open(secret, "w") as f:
            f.write("secret")
        os.symlink(secret, os.path.join(build, "snowfire.js"))
        os.symlink(outside, os.path.join(build, "deps", "prefix", "include"))
        # The page's compressed copy, and an icons folder that is a link out.
        with open(os.path.join(build, "snowfire.wasm.gz"), "wb") as f:
            f.write(gzip.compress(b"\0asm"))
        os.symlink(outside, os.path.join(build, "icons"))
        with open(os.path.join(outside, "icon-32.png"), "w") as f:
            f.write("secret")

        server = serve_web.make_server(build, 0)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        failures = []

        def get(path, headers=None):
            c = http.client.HTTPConnection("127.0.0.1", server.server_address[1], timeout=10)
            c.request("GET", path, headers=headers or {})
            r = c.getresponse()
            body = r.read()
            c.close()
            return r.status, r.getheader("Content-Type"), body, r.getheader("Content-Encoding")

        cases = [
            ("/snowfire.html?level=3&autoplay", 200, b"<html>page</html>"),
            ("/snowfire.wasm", 200, b"\0asm"),
            ("/", 302, b""),
            ("/deps/", 404, None),
            ("/deps/prefix/include/secret.txt", 404, None),
            ("/CMakeCache.txt", 404, None),
            ("/snowfire.js", 404, None),  # a link out of the folder
            ("/../" + os.path.basename(outside) + "/secret.txt", 404, None),
            ("/%2e%2e/secret.txt", 404, None),
            ("/icons/icon-32.png", 404, None),  # its folder a link out
        ]
        for path, status, body in cases:
            got, kind, data, _ = get(path)
            if got != status or (body is not None and data != body) or b"secret" in data:
                failures.append("%s: status %d, %r" % (path, got, data[:80]))
        if get("/snowfire.wasm")[1] != "application/wasm":
            failures.append("/snowfire.wasm: not served as application/wasm")
        # A browser that accepts gzip gets the compressed copy, marked so.
        got, kind, data, encoding = get("/snowfire.wasm", {"Accept-Encoding": "gzip, deflate"})
        if encoding != "gzip" or kind != "application/wasm" or gzip.decompress(data) != b"\0asm":
            failures.append("/snowfire.wasm with gzip: %r %r %r" % (encoding, kind, data[:20]))
        server.shutdown()
        for f in failures:
            print("serve_test: " + f)
        print("serve_test: %d cases, %d failed" % (len(cases) + 2, len(failures)))
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
