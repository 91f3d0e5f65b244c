#!/usr/bin/env python3
"""The browser build in a real headless Chromium, served from a loopback port.

    browser_test.py BUILD_WEB_DIR [DESKTOP_BINARY]

Checks, in one browser profile, in this order:
  1. the main menu renders: the screenshot has the menu's colours where the
     desktop build draws them; a finger accepts the consent, Escape (the back
     key) opens the exit screen, the canvas follows the pixel ratio;
  2. ?level=1&autoplay: the bot completes level 1 in the same game time as
     the desktop build's headless run (DESKTOP_BINARY);
  3. a reload keeps the unlocked level: the bot may pick level 2 from the
     level selection, and the stored file says so; the page going to the
     background then pauses the level;
  4. a damaged stored save: one error line, moved aside, and the game starts;
then, as a phone (its own profile): the first visit (transferred size,
sound on the first tap, the thumb rules and the notch, the turn screen),
the back gesture, ?level=3, tilt steering and the controls help by touch,
and an offline reload that keeps the player's settings.
Talks to Chromium over its DevTools pipe (fds 3 and 4), standard library only.
Exit status 0 all passed, 1 a check failed (or Chromium would not start, or
there is none where skips are not allowed: CI=true or SNOWFIRE_NO_SKIP=1),
77 skipped (no Chromium installed).
"""

import base64
import functools
import http.server
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SKIP = 77


def skips_allowed():
    # The test command and CI want every test run: a skip there is a failure.
    return os.environ.get("CI") != "true" and os.environ.get("SNOWFIRE_NO_SKIP") != "1"


class NoBrowser(Exception):
    """No Chromium installed: the one reason these tests may skip."""


class BrowserWontStart(Exception):
    """Chromium is there but does not come up; the message says why."""


def log(text):
    print("web test: " + text, flush=True)


class Browser:
    """Chromium with a DevTools pipe; one page, flattened session."""

    def __init__(self, profile, autoplay_policy="no-user-gesture-required"):
        exe = shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            raise NoBrowser("no chromium on PATH")
        # Commands go to the browser's fd 3, answers come from its fd 4.
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()
        args = [exe, "--headless=new", "--remote-debugging-pipe",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--no-default-browser-check", "--mute-audio",
                "--autoplay-policy=" + autoplay_policy,
                "--window-size=1280,720", "--user-data-dir=" + profile, "about:blank"]
        # Chromium refuses to run as root with its sandbox; as a user it runs
        # in it (the chromium-sandbox package, or user namespaces).
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def child_fds():
            os.dup2(to_child_r, 3)
            os.dup2(from_child_w, 4)

        # Its own messages, kept to say why it did not start.
        self.errors = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=child_fds,
                                     stdout=subprocess.DEVNULL, stderr=self.errors)
        os.close(to_child_r)
        os.close(from_child_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None
        try:
            targets = self.call("Target.getTargets")["targetInfos"]
        except (EOFError, TimeoutError) as e:
            raise BrowserWontStart("%s %s: %s; its last words: %s" % (
                exe, self._status(), e, self._last_errors())) from e
        page = next((t for t in targets if t["type"] == "page"), None)
        if page is None:
            raise BrowserWontStart("%s came up without a page: %r" % (exe, targets))
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.set_viewport(1280, 720, 1)

    def set_viewport(self, width, height, pixel_ratio):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=pixel_ratio, mobile=False)

    def _read_message(self, timeout):
        deadline = time.time() + timeout
        while b"\0" not in self.buffer:
            if time.time() > deadline:
                raise TimeoutError("the browser did not answer")
            import select
            ready, _, _ = select.select([self.from_child], [], [], 1.0)
            if ready:
                chunk = os.read(self.from_child, 1 << 20)
                if not chunk:
                    raise EOFError("the browser closed its pipe")
                self.buffer += chunk
        message, _, self.buffer = self.buffer.partition(b"\0")
        return json.loads(message)

    def call(self, method, timeout=60, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not method.startswith("Target."):
            message["sessionId"] = self.session
        os.write(self.to_child, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read_message(timeout)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(method + ": " + answer["error"].get("message", ""))
                return answer.get("result", {})
            self.events.append(answer)

    def evaluate(self, expression, timeout=60):
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError("page script failed: " + json.dumps(result["exceptionDetails"])[:400])
        return result["result"].get("value")

    def navigate(self, url):
        """Opens `url` and waits until its document has loaded."""
        self.call("Page.navigate", url=url)
        deadline = time.time() + 60
        while time.time() < deadline:
            try:
                if self.evaluate("location.href === %s && document.readyState === 'complete'" % json.dumps(url)):
                    return
            except RuntimeError:
                pass  # between documents
            time.sleep(0.1)
        raise TimeoutError("the page %s did not load" % url)

    def tap(self, x, y):
        """A one-finger tap at window position (x, y), as on a phone."""
        point = [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        self.frames(2)  # held until the game has run a frame with the finger down
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def set_phone(self, width, height):
        """A phone's screen at pixel ratio 3, held as `width` x `height`, touch only."""
        landscape = width > height
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=3,
                  mobile=True, screenOrientation={"type": "landscapePrimary" if landscape else "portraitPrimary",
                                                  "angle": 90 if landscape else 0})
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.call("Emulation.setEmulatedMedia", features=[{"name": "hover", "value": "none"},
                                                          {"name": "pointer", "value": "coarse"}])

    def set_notch(self, left, bottom):
        """A notch on the left and a home bar at the bottom of a phone held
        sideways: the page's safe-area insets in CSS pixels."""
        self.call("Emulation.setSafeAreaInsetsOverride", insets={
            "left": left, "leftMax": left, "top": 0, "topMax": 0, "right": 0, "rightMax": 0,
            "bottom": bottom, "bottomMax": bottom})

    def layout(self):
        """The boxes of the game's last drawn frame, in CSS pixels."""
        return json.loads(self.evaluate("UTF8ToString(Module._snowfireLayout())"))

    def tap_box(self, text, kinds=("button",), timeout=30):
        """Taps the centre of the control whose label or object name is `text` once it is on screen."""
        deadline = time.time() + timeout
        while True:
            boxes = [b for b in self.layout() if b["kind"] in kinds and text in (b["text"], b["name"])]
            if boxes:
                x0, y0, x1, y1 = boxes[-1]["rect"]
                self.tap((x0 + x1) / 2, (y0 + y1) / 2)
                return
            if time.time() > deadline:
                raise AssertionError("no %r on screen: %r" % (text, [b["text"] for b in self.layout()]))
            time.sleep(0.2)

    def frames(self, n):
        """Waits until the page has drawn `n` more animation frames; the game's
        frame runs in every one."""
        self.evaluate("""new Promise(done => { let left = %d;
            function f() { if (--left <= 0) done(true); else requestAnimationFrame(f); }
            requestAnimationFrame(f); })""" % n)

    def page_log(self):
        return self.evaluate("(document.getElementById('log') || {textContent: ''}).textContent") or ""

    def wait_for_log(self, pattern, timeout):
        """Waits until a log line matches `pattern`; returns the match."""
        deadline = time.time() + timeout
        text = ""
        while time.time() < deadline:
            try:
                text = self.page_log()
            except RuntimeError:
                text = ""  # the page is between documents
            m = re.search(pattern, text, re.M)
            if m:
                return m
            if re.search(r"^info: run ended", text, re.M) and not re.search(pattern, text, re.M):
                break
            time.sleep(0.25)
        raise AssertionError("no log line like %r; the page's log:\n%s" % (pattern, text[-3000:]))

    def press_key(self, key, code, key_code):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=key_code,
                      nativeVirtualKeyCode=key_code)
            time.sleep(0.2)

    def screenshot(self):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        return base64.b64decode(data)

    def _status(self):
        try:
            code = self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return "did not answer on its DevTools pipe"
        return "exited with status %d" % code

    def _last_errors(self):
        self.errors.seek(0)
        lines = [l for l in self.errors.read().decode(errors="replace").splitlines() if l.strip()]
        return " | ".join(lines[-6:]) if lines else "(nothing on stderr)"

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def decode_png(data):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


class Site(http.server.ThreadingHTTPServer):
    """The build folder on a loopback port, as a web server should send it:
    FILE.gz in place of FILE (Content-Encoding: gzip) to a browser that
    accepts gzip. Counts the bytes it sends (headers and bodies), and with
    `offline` set drops every request unanswered, as a phone without network."""

    def __init__(self, directory):
        site = self
        self.sent = 0
        self.offline = False
        self.lock = threading.Lock()

        class Counting:
            def __init__(self, out):
                self.out = out

            def write(self, data):
                with site.lock:
                    site.sent += len(data)
                return self.out.write(data)

            def flush(self):
                self.out.flush()

            def __getattr__(self, name):
                return getattr(self.out, name)

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                  **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                                     ".js": "text/javascript", ".data": "application/octet-stream"})

            def setup(self):
                super().setup()
                self.wfile = Counting(self.wfile)

            def handle_one_request(self):
                if site.offline:
                    self.close_connection = True
                    self.rfile.readline()
                    return
                super().handle_one_request()

            def send_head(self):
                path = self.translate_path(self.path)
                packed = path + ".gz"
                if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(packed):
                    f = open(packed, "rb")
                    self.send_response(200)
                    self.send_header("Content-Type", self.guess_type(path))
                    self.send_header("Content-Encoding", "gzip")
                    self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
                    self.send_header("Cache-Control", "no-cache")
                    self.end_headers()
                    return f
                return super().send_head()

            def log_message(self, *args):
                pass

        super().__init__(("127.0.0.1", 0), functools.partial(Handler, directory=directory))
        threading.Thread(target=self.serve_forever, daemon=True).start()


def serve(directory):
    return Site(directory)


def desktop_level_time(binary, level):
    """The game time of the desktop build's headless bot for `level`."""
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([binary, "--headless", "--level", str(level), "--autoplay", "--seconds", "300",
                              "--data-dir", data], capture_output=True, text=True, timeout=600)
    m = re.search(r"^info: autoplay: level %d complete in ([0-9.]+) s$" % level, run.stderr, re.M)
    assert m, "the desktop bot did not complete level %d:\n%s" % (level, run.stderr[-2000:])
    return m.group(1)


class Checks:
    def __init__(self, browser, base, desktop):
        self.browser, self.base, self.desktop = browser, base, desktop

    def main_menu_renders(self):
        b = self.browser
        started = time.time()
        b.navigate(self.base + "snowfire.html")
        b.wait_for_log(r"^info: started scene MainMenu in the browser$", 120)
        log("main menu up %.1f s after the page was opened" % (time.time() - started))
        b.frames(5)  # a few frames drawn
        width, height, rows = decode_png(b.screenshot())
        assert (width, height) == (1280, 720), "screenshot is %dx%d" % (width, height)
        check_menu_colours(rows, width, height)
        interval = b.evaluate("""new Promise(done => { let n = 0; const t0 = performance.now();
            function f() { if (++n == 60) done((performance.now() - t0) / 60); else requestAnimationFrame(f); }
            requestAnimationFrame(f); })""")
        log("main menu: %.1f ms a frame in the game's frame function, %.1f ms between animation frames" % (
            b.evaluate("Module._snowfireFrameMilliseconds()"), interval))
        # A finger on the consent's Accept button answers it.
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        b.tap(0.37 * width, 0.65 * height)
        b.wait_for_log(r"^info: ads: initialise consent true$", 30)
        # Escape is the back key: it opens the exit screen, with its interstitial.
        # A press that lands while the menu is still coming up after the
        # consent is not the menu's: press again, as a player would, until
        # the exit screen opens.
        for attempt in range(6):
            b.press_key("Escape", "Escape", 27)
            try:
                b.wait_for_log(r"^info: ads: show interstitial placement 6$", 5)
                break
            except AssertionError:
                if attempt == 5:
                    raise
        # The canvas has the window's size times the device pixel ratio.
        b.set_viewport(640, 360, 2)
        # The game resizes its canvas in a frame after the window's size
        # changes: wait for that frame (or 10 s) instead of a fixed time.
        size = b.evaluate("""new Promise(done => { const t0 = performance.now();
            function f() { const s = [Module.canvas.width, Module.canvas.height];
                if ((s[0] == 1280 && s[1] == 720) || performance.now() - t0 > 10000) done(s);
                else requestAnimationFrame(f); }
            requestAnimationFrame(f); })""")
        b.set_viewport(1280, 720, 1)
        assert size == [1280, 720], "a 640x360 window at pixel ratio 2 has a %r canvas" % size

    def autoplay_level_one(self):
        b = self.browser
        b.navigate(self.base + "snowfire.html?level=1&autoplay")
        m = b.wait_for_log(r"^info: autoplay: level 1 complete in ([0-9.]+) s$", 400)
        web_time = m.group(1)
        if self.desktop:
            desktop_time = desktop_level_time(self.desktop, 1)
            assert web_time == desktop_time, "level 1 took %s s in the browser, %s s on the desktop" % (
                web_time, desktop_time)
        log("level 1 complete in %s s of game time, as on the desktop" % web_time)
        b.wait_for_log(r"^info: run ended \(status 0\)$", 60)
        wait_stored(b)

    def reload_keeps_unlocked_level(self):
        b = self.browser
        b.navigate(self.base + "snowfire.html?autoplay-level=2")
        b.wait_for_log(r"^info: autoplay: level 2 started", 200)
        stored = json.loads(b.evaluate("FS.readFile('/data/settings.json', {encoding: 'utf8'})"))
        assert stored.get("unlockedLevels", 0) >= 2, "stored: %r" % stored
        # The page going to the background (another tab, the phone's home
        # screen) pauses the level as a window losing focus does.
        b.evaluate("""Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
            Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
            document.dispatchEvent(new Event('visibilitychange')); true""")
        b.wait_for_log(r"^info: paused: the window went to the background$", 30)

    def damaged_save(self):
        b = self.browser
        b.evaluate("""new Promise((done, fail) => {
            FS.writeFile('/data/settings.json', '{"unlockedLevels": 2, ');
            FS.syncfs(false, err => err ? fail(err) : done(true)); })""")
        b.navigate(self.base + "snowfire.html")
        b.wait_for_log(r"^error: settings: /data/settings\.json is damaged \(.*\); moved aside to "
                       r"/data/settings\.json\.damaged-", 120)
        b.wait_for_log(r"^info: started scene MainMenu in the browser$", 60)
        text = b.page_log()
        errors = [l for l in text.splitlines() if l.startswith("error: ")]
        assert len(errors) == 1, "error lines: %r" % errors


CONTROL_KINDS = ("button", "hold", "wheel", "joystick")


def check_thumb_rules(boxes, screen, safe=None):
    """No control under 44 CSS px on its short side, no text under 12 CSS px;
    with `safe` (x0, y0, x1, y1: the screen inside its safe-area insets) no
    control and no text under the notch or the home bar."""
    small = []
    for b in boxes:
        x0, y0, x1, y1 = b["rect"]
        if b["kind"] in CONTROL_KINDS and min(x1 - x0, y1 - y0) < 44 - 0.01:
            small.append("%s %r is %.0fx%.0f" % (b["kind"], b["name"] or b["text"], x1 - x0, y1 - y0))
        if b["text"].strip() and b["kind"] in ("text", "button") and b["textPixels"] < 12 - 0.01:
            small.append("text %r is %.1f px" % (b["text"][:30], b["textPixels"]))
        shown = b["kind"] in CONTROL_KINDS or (b["kind"] == "text" and b["text"].strip())
        if safe and shown and (x0 < safe[0] - 0.5 or y0 < safe[1] - 0.5 or x1 > safe[2] + 0.5 or y1 > safe[3] + 0.5):
            small.append("%s %r at %r is outside the safe area %r" % (
                b["kind"], b["name"] or b["text"][:30], [round(v) for v in b["rect"]], safe))
    assert not small, "%s: %s" % (screen, "; ".join(small))
    return len([b for b in boxes if b["kind"] in CONTROL_KINDS])


def wait_until(browser, expression, timeout, what):
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            if browser.evaluate(expression):
                return
        except RuntimeError:
            pass  # between documents
        time.sleep(0.2)
    raise AssertionError(what)


# What the service worker keeps once the first visit has loaded the game.
KEPT_FILES = """caches.keys().then(names => Promise.all(names.filter(n => n.startsWith('snowfire-'))
    .map(n => caches.open(n).then(c => c.keys())))).then(lists => [].concat(...lists)
    .map(r => new URL(r.url).pathname.split('/').pop()))"""


# The phone held sideways: a notch on the left and a home bar at the
# bottom (CSS pixels), and the screen inside them.
NOTCH_LEFT, HOME_BAR = 47, 21
PHONE_SAFE = (NOTCH_LEFT, 0, 844, 390 - HOME_BAR)


class PhoneChecks:
    """The page on an emulated phone (844x390 landscape at pixel ratio 3,
    touch only, a phone's autoplay policy, a notch) in a browser of its own,
    first visit first."""

    def __init__(self, browser, base, site):
        self.browser, self.base, self.site = browser, base, site

    def first_visit_on_a_phone(self):
        b = self.browser
        b.set_phone(844, 390)
        b.set_notch(NOTCH_LEFT, HOME_BAR)
        self.site.sent = 0
        started = time.time()
        b.navigate(self.base + "snowfire.html")
        b.wait_for_log(r"^info: started scene MainMenu in the browser$", 120)
        up = time.time() - started
        wait_until(b, "%s.then(f => ['snowfire.html', 'snowfire.js', 'snowfire.wasm', 'snowfire.data']"
                      ".every(n => f.includes(n)))" % KEPT_FILES, 30, "the service worker did not keep the page")
        sent = self.site.sent
        log("first visit: %d bytes transferred; main menu up after %.1f s" % (sent, up))
        assert sent <= 1000000, "the first visit transferred %d bytes" % sent
        assert b.evaluate("document.getElementById('loading').hidden"), "the loading screen stays up"
        # The phone's policy: no sound before a tap; one tap on Accept starts it.
        assert b.evaluate("Module.SDL2.audioContext.state") == "suspended", "audio ran before any tap"
        # The canvas at the phone's full pixel ratio, so the UI is sharp; the
        # 3D view at ratio 2 at most.
        canvas = b.evaluate("[Module.canvas.width, Module.canvas.height]")
        scene = b.evaluate("Module.snowfireSceneSize")
        log("phone at pixel ratio 3: canvas %dx%d, 3D view %dx%d" % (canvas[0], canvas[1], scene[0], scene[1]))
        assert canvas == [844 * 3, 390 * 3], "an 844x390 phone at pixel ratio 3 has a %r canvas" % canvas
        assert scene[0] * 3 <= canvas[0] * 2 + 3 and scene[1] * 3 <= canvas[1] * 2 + 3, \
            "the 3D view %r is over two thirds of the %r canvas" % (scene, canvas)
        controls = check_thumb_rules(b.layout(), "privacy consent", PHONE_SAFE)
        b.tap_box("Accept")
        b.wait_for_log(r"^info: ads: initialise consent true$", 30)
        wait_until(b, "Module.SDL2.audioContext.state === 'running'", 5, "the tap on Accept did not start the sound")
        # A hidden page is silent, and sounds again when shown.
        for hidden, state in ((True, "suspended"), (False, "running")):
            b.evaluate("""Object.defineProperty(document, 'hidden', {configurable: true, get: () => %s});
                document.dispatchEvent(new Event('visibilitychange')); true""" % json.dumps(hidden))
            wait_until(b, "Module.SDL2.audioContext.state === '%s'" % state, 5,
                       "the sound is not %s with the page %s" % (state, "hidden" if hidden else "shown"))
        time.sleep(0.5)
        controls += check_thumb_rules(b.layout(), "main menu", PHONE_SAFE)
        log("privacy consent and main menu: %d controls, none under 44 CSS px nor under the notch" % controls)
        # Held upright, the game asks to be turned.
        b.set_phone(390, 844)
        wait_until(b, "!document.getElementById('turn').hidden", 10, "no 'turn your phone' screen in portrait")
        b.set_phone(844, 390)
        wait_until(b, "document.getElementById('turn').hidden", 10, "the 'turn your phone' screen stays in landscape")

    def back_gesture_opens_the_exit_screen(self):
        b = self.browser
        b.evaluate("history.back(); true")
        b.wait_for_log(r"^info: ads: show interstitial placement 6$", 30)
        assert b.evaluate("location.pathname.endsWith('snowfire.html')"), "the back gesture left the page"
        # The exit screen is over the interstitial: the ad goes first.
        b.tap(422, 195)
        b.tap_box("Yes")
        wait_until(b, "!document.getElementById('bye').hidden", 10, "Yes did not leave to the goodbye page")
        assert b.evaluate("document.querySelector('#bye a').href.endsWith('snowfire.html')"), "no way back in"

    def a_level_by_its_address(self):
        b = self.browser
        b.navigate(self.base + "snowfire.html?level=3")
        b.wait_for_log(r"^info: started scene GamePlay at level 3 in the browser$", 120)
        objective = "A Pharmacy is On Fire"
        wait_until(b, "JSON.parse(UTF8ToString(Module._snowfireLayout())).some(x => x.text.startsWith(%s))"
                   % json.dumps(objective), 30, "level 3's objective did not show")
        b.tap_box("OK")
        time.sleep(1.0)
        controls = check_thumb_rules(b.layout(), "level 3 in play", PHONE_SAFE)
        log("level 3 in play: %d controls, none under 44 CSS px nor under the notch" % controls)
        # Turned to portrait in play: the level pauses under the turn screen.
        b.set_phone(390, 844)
        b.wait_for_log(r"^info: paused: the window went to the background$", 30)
        b.set_phone(844, 390)

    def tilt_steers_the_truck(self):
        b = self.browser
        # Held sideways, the phone's beta is the steering angle (also when this
        # check runs alone).
        b.set_phone(844, 390)
        b.navigate(self.base + "snowfire.html?level=1")
        b.call("DeviceOrientation.setDeviceOrientationOverride", alpha=0, beta=5, gamma=0)
        b.wait_for_log(r"^info: started scene GamePlay at level 1 in the browser$", 120)
        b.tap_box("OK", timeout=30)
        b.call("DeviceOrientation.setDeviceOrientationOverride", alpha=0, beta=5, gamma=0)
        time.sleep(0.5)
        # By touch the hint names the touch controls, and "?" opens the help.
        hint = [x["text"] for x in b.layout() if x["name"] == "Hint"]
        assert hint and "GAS" in hint[0], "the hint by touch reads %r" % hint
        b.tap_box("HelpBtn")
        wait_until(b, "JSON.parse(UTF8ToString(Module._snowfireLayout())).some(x => x.kind === 'help')", 5,
                   "a tap on ? did not open the controls help")
        # By touch the help names the touch controls, not the keys.
        help_text = [x["text"] for x in b.layout() if x["kind"] == "help"][0]
        assert "GAS: hold to drive" in help_text and "W A S D" not in help_text, \
            "the help by touch reads %r" % help_text
        b.tap_box("HelpBtn")
        # Wheel, buttons, tilt: the phone held as it is now is the centre.
        b.tap_box("ChangeControlsBtn")
        time.sleep(0.3)
        b.tap_box("ChangeControlsBtn")
        wait_until(b, "JSON.parse(UTF8ToString(Module._snowfireLayout())).some(x => x.kind === 'tilt')", 5,
                   "the third press of the steering-mode button did not pick tilt steering")
        time.sleep(0.3)
        assert abs(b.evaluate("Module._snowfireSteer()")) < 1e-6, "held still, the truck steers"
        steer = {}
        for beta, want in ((5 + 14, 0.5), (5 - 40, -1.0), (5 + 1, 0.0)):
            b.call("DeviceOrientation.setDeviceOrientationOverride", alpha=0, beta=beta, gamma=0)
            # The page takes a tilt at its next orientation event and frame:
            # on a loaded machine that can be later than a fixed pause.
            deadline = time.time() + 5
            while True:
                steer[beta] = b.evaluate("Module._snowfireSteer()")
                if abs(steer[beta] - want) < 0.02 or time.time() > deadline:
                    break
                time.sleep(0.1)
            assert abs(steer[beta] - want) < 0.02, "tilted to %d degrees the truck steers %r, not %r" % (
                beta, steer[beta], want)
        log("tilt steering: %r (tilt in degrees: steer)" % steer)

    def offline_reload(self):
        b = self.browser
        # The player's settings are theirs across reloads: picked in the
        # level's pause panel (the tilt check's level 1 is in play), the
        # screen left open as a player closing the tab would.
        b.tap_box("PauseBtn")
        b.tap_box("Settings")
        b.tap_box("QualityDown")
        b.tap_box("MusicDown")
        picked = {"QualityValue": "Low", "MusicValue": "90 %"}
        wait_until(b, "(l => %s.every(([n, v]) => l.some(x => x.name === n && x.text === v)))"
                      "(JSON.parse(UTF8ToString(Module._snowfireLayout())))" % json.dumps(list(picked.items())),
                   5, "the settings screen does not show %r" % picked)
        wait_stored(b)
        self.site.offline = True
        try:
            b.navigate(self.base + "snowfire.html")
            b.wait_for_log(r"^info: started scene MainMenu in the browser$", 60)
            b.tap_box("Settings")
            wait_until(b, "JSON.parse(UTF8ToString(Module._snowfireLayout())).some(x => x.name === 'QualityValue')",
                       10, "the main menu's Settings did not open the settings screen")
            shown = {x["name"]: x["text"] for x in b.layout() if x["name"] in picked}
            assert shown == picked, "after the reload the settings screen shows %r, not %r" % (shown, picked)
        finally:
            self.site.offline = False


def wait_stored(browser, timeout=30):
    """Waits until the page's last save has reached IndexedDB."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        if not browser.evaluate("Module.snowfireSyncBusy()"):
            return
        time.sleep(0.1)
    raise AssertionError("the save did not reach IndexedDB")


# The main menu's first frame with the privacy panel up, as the desktop build
# draws it at 1280x720: (x, y) as fractions of the window, RGB, tolerance.
# The panel is the UI's; the sky and the snow are the 3D scene behind it.
MENU_COLOURS = [
    ("panel title bar", 0.25, 0.195, (41, 128, 230), 16),
    ("panel body", 0.30, 0.30, (26, 38, 66), 16),
    ("Accept button", 0.26, 0.62, (51, 184, 64), 16),
    ("Decline button", 0.54, 0.62, (115, 128, 153), 16),
    ("Privacy Policy button", 0.26, 0.755, (31, 51, 107), 16),
    ("Close button", 0.54, 0.755, (77, 87, 112), 16),
    ("sky", 0.02, 0.05, (64, 79, 106), 32),
    ("snow", 0.50, 0.95, (115, 118, 123), 32),
]


def check_menu_colours(rows, width, height):
    wrong = []
    for name, fx, fy, want, tolerance in MENU_COLOURS:
        got = rows[int(fy * height)][int(fx * width)]
        if max(abs(a - b) for a, b in zip(got, want)) > tolerance:
            wrong.append("%s at (%d, %d) is %r, not %r" % (name, fx * width, fy * height, got, want))
    assert not wrong, "; ".join(wrong)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    site = sys.argv[1]
    desktop = sys.argv[2] if len(sys.argv) > 2 else None
    if not os.path.exists(os.path.join(site, "snowfire.html")):
        log("no %s/snowfire.html: build it with scripts/web.sh" % site)
        return 1
    server = serve(site)
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="snowfire-web-profile-")
    try:
        try:
            browser = Browser(profile)
        except NoBrowser as e:
            if not skips_allowed():
                log("FAILED: %s, and skips are not allowed here (CI=true or SNOWFIRE_NO_SKIP=1); "
                    "scripts/setup.sh web installs it" % e)
                return 1
            log("skipped: %s (scripts/setup.sh web installs it)" % e)
            return SKIP
        except BrowserWontStart as e:
            log("FAILED: Chromium does not start: %s" % e)
            return 1
        failed = 0
        only = os.environ.get("SNOWFIRE_WEB_CHECKS", "").split(",") if os.environ.get("SNOWFIRE_WEB_CHECKS") else None

        def run(checks, names):
            nonlocal failed
            for name in names:
                if only and name not in only:
                    continue
                started = time.time()
                try:
                    getattr(checks, name)()
                    log("passed %s (%.1f s)" % (name, time.time() - started))
                except Exception as e:  # noqa: BLE001 - report every check
                    failed += 1
                    log("FAILED %s: %s" % (name, e))

        try:
            run(Checks(browser, base, desktop),
                ("main_menu_renders", "autoplay_level_one", "reload_keeps_unlocked_level", "damaged_save"))
        finally:
            browser.close()
        # A phone: its autoplay policy, in a profile of its own (a first visit).
        phone_profile = tempfile.mkdtemp(prefix="snowfire-web-phone-")
        try:
            phone = Browser(phone_profile, autoplay_policy="document-user-activation-required")
            try:
                run(PhoneChecks(phone, base, server),
                    ("first_visit_on_a_phone", "back_gesture_opens_the_exit_screen", "a_level_by_its_address",
                     "tilt_steers_the_truck", "offline_reload"))
            finally:
                phone.close()
        finally:
            shutil.rmtree(phone_profile, ignore_errors=True)
        return 1 if failed else 0
    finally:
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
