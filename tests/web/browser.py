"""The web build in a real headless Chromium: a local HTTP server for the build
folder and the DevTools protocol over --remote-debugging-pipe, from plain Python.
Software WebGL 2 comes from SwiftShader, so no GPU is needed."""
import base64
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import zlib

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"


class Server:
    """Serves a folder on 127.0.0.1 only, on a free port; `extra` adds files
    (path: text) beside the folder's own, which stays untouched."""

    def __init__(self, folder, extra=None):
        self.overlay = None
        if extra:
            self.overlay = tempfile.mkdtemp(prefix="vt-site-")
            for name in os.listdir(folder):
                os.symlink(os.path.join(os.path.abspath(folder), name), os.path.join(self.overlay, name))
            for path, text in extra.items():
                target = os.path.join(self.overlay, path)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "w", encoding="utf-8") as f:
                    f.write(text)
            folder = self.overlay
        handler = functools.partial(_QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        if self.overlay:
            shutil.rmtree(self.overlay, ignore_errors=True)


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass


class Browser:
    """One headless Chromium with one page, driven through the DevTools protocol."""

    # sound_needs_touch: the browser's own rule, sound only after a gesture
    # (as on a phone); otherwise sound may start by itself.
    def __init__(self, width=540, height=960, scale=1.0, extra_flags=(), profile=None, sound_needs_touch=False):
        # A given profile (the browser's saved data) outlives this browser.
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="vt-chromium-")
        to_chrome_r, self._to_chrome = os.pipe()
        self._from_chrome, from_chrome_w = os.pipe()

        def fds():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)

        flags = ["--headless=new", "--no-sandbox", "--remote-debugging-pipe", "--use-gl=angle",
                 "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                 "--autoplay-policy=" + ("document-user-activation-required" if sound_needs_touch
                                         else "no-user-gesture-required"),
                 "--no-first-run", "--no-default-browser-check",
                 "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                 f"--user-data-dir={self.profile}", f"--window-size={width},{height}", *extra_flags, "about:blank"]
        self.proc = subprocess.Popen([CHROMIUM, *flags], preexec_fn=fds, pass_fds=(3, 4),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._buffer = b""
        self._next_id = 0
        self.console = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page.enable", "Runtime.enable"):
            self.call(domain, session=True)
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=width, height=height,
                  deviceScaleFactor=scale, mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", session=True, enabled=True, maxTouchPoints=1)

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self._release()

    # As a phone's system ends a browser in the background: no page event runs.
    def kill(self):
        self.proc.kill()
        self.proc.wait()
        self._release()

    def _release(self):
        os.close(self._to_chrome)
        os.close(self._from_chrome)
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def call(self, method, session=False, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        os.write(self._to_chrome, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read()
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})

    def _read(self):
        while b"\0" not in self._buffer:
            chunk = os.read(self._from_chrome, 1 << 20)
            if not chunk:
                raise RuntimeError("chromium closed the DevTools pipe")
            self._buffer += chunk
        raw, self._buffer = self._buffer.split(b"\0", 1)
        message = json.loads(raw)
        if message.get("method") == "Runtime.consoleAPICalled":
            args = message["params"]["args"]
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif message.get("method") == "Runtime.exceptionThrown":
            self.console.append("exception: " + json.dumps(message["params"]["exceptionDetails"])[:500])
        return message

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def navigate(self, url):
        self.call("Page.navigate", session=True, url=url)

    def reload(self):
        self.call("Page.reload", session=True)

    def wait_for(self, expression, timeout=60.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                value = self.evaluate(expression)
            except RuntimeError:  # the page is between two documents
                value = None
            if value:
                return value
            time.sleep(0.1)
        raise TimeoutError(f"{expression} did not hold within {timeout} s; console: {self.console[-20:]}")

    # A touch at CSS pixels from the top left, as a finger on a phone.
    def touch(self, phase, x, y):
        kind = {"down": "touchStart", "move": "touchMove", "up": "touchEnd"}[phase]
        points = [] if phase == "up" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", session=True, type=kind, touchPoints=points)

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", session=True, format="png")["data"])


def decode_png(data):
    """Width, height and RGBA rows of an 8-bit RGB or RGBA PNG (as screenshots are)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    assert depth == 8 and colour in (2, 6)
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 4 else bytes(x for j in range(width) for x in (*line[j * 3:j * 3 + 3], 255)))
        prev = line
    return width, height, rows
