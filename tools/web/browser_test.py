"""The game's page in headless Chromium, played as a phone player would.

Loads the built page from a local server, waits for the home screen, taps PLAY with a touch,
plays mission 1's first round by its recorded swipe (assets/solutions), and checks that the
win is saved: the page is reloaded and the saved round read back from its IndexedDB copy.

Usage: browser_test.py <page dir> <assets dir> [--shots DIR] [--fps-levels N,M]
"""

import argparse
import base64
import json
import os
import sqlite3
import struct
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import serve  # noqa: E402

# The page draws at exactly this size, so that a world point has one place on the screen.
WIDTH, HEIGHT = 540, 960
# The level camera: 5 world units above and below its centre, which sits at y = -0.3
# (scenes/game.json).
ORTHO_SIZE, CAMERA = 5.0, (0.0, -0.3)
PLAY_BUTTON = (270, 522)
PLAY_GREEN = (390, 500)  # a point of the button's face, clear of its label


def world_to_page(p):
    ppu = HEIGHT / (2 * ORTHO_SIZE)
    return (WIDTH / 2 + (p[0] - CAMERA[0]) * ppu, HEIGHT / 2 - (p[1] - CAMERA[1]) * ppu)


def read_png(data):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack("!I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack("!IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 0xFF
            elif f == 2:
                line[i] = (line[i] + b) & 0xFF
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)])
        prev = line
    return w, h, rows


def screen_pixel(browser, x, y):
    data = base64.b64decode(browser.call("Page.captureScreenshot", format="png",
                                         clip={"x": x, "y": y, "width": 1, "height": 1, "scale": 1})["data"])
    return read_png(data)[2][0][0]


def saved_values(browser):
    """Every key of the game's saved store, read from the page's files."""
    files = browser.evaluate("""(() => {
        const out = {};
        for (const name of FS_readdir()) {
          if (!name.startsWith('progress.db')) continue;
          const bytes = Module.FS.readFile('/saves/' + name);
          let s = ''; for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
          out[name] = btoa(s);
        }
        return out;
        function FS_readdir() { return Module.FS.readdir('/saves'); }
    })()""")
    with tempfile.TemporaryDirectory() as d:
        for name, b64 in files.items():
            if name.endswith("-shm"):
                continue
            with open(os.path.join(d, name), "wb") as f:
                f.write(base64.b64decode(b64))
        if "progress.db" not in files:
            return {}
        db = sqlite3.connect(os.path.join(d, "progress.db"))
        try:
            return dict(db.execute("SELECT key, value FROM kv").fetchall())
        finally:
            db.close()


def won_round(values):
    # Winning mission 1's first round marks that round finished and moves the mission on.
    finished = [k for k, v in values.items() if k.startswith("Round1_") and k.endswith("_0") and v == 1]
    moved_on = [k for k, v in values.items() if k.startswith("Round_1_") and isinstance(v, int) and v >= 1]
    return finished and moved_on


def open_page(browser, url):
    browser.call("Page.navigate", url=url)
    browser.wait_for("the page's saves to be read back", "!!(window.Module && Module.qmSavesLoaded)", 60)


def wait_home(browser, timeout=60, green=PLAY_GREEN):
    # The home screen is up once its green PLAY button has been drawn and stays.
    def play_shown():
        r, g, b = screen_pixel(browser, *green)
        return g > 150 and g > r + 40 and g > b + 40
    browser.wait_for("the home screen", play_shown, timeout)
    browser.pump(0.5)
    browser.wait_for("the home screen", play_shown, 5)


def tap(browser, point):
    browser.touch("touchStart", [point])
    browser.pump(0.08)
    browser.touch("touchEnd", [])


def swipe(browser, start, end, seconds):
    steps = max(2, int(seconds * 60))
    browser.touch("touchStart", [start])
    t0 = time.time()
    for i in range(1, steps + 1):
        k = i / steps
        p = (start[0] + (end[0] - start[0]) * k, start[1] + (end[1] - start[1]) * k)
        while time.time() < t0 + seconds * k:
            time.sleep(0.002)
        browser.touch("touchMove", [p])
    browser.touch("touchEnd", [])


def winning_swipes(assets, level, round_index=0):
    """The recorded winning replay of a normal-mode round and its swipes (all of its actions)."""
    path = os.path.join(assets, "solutions", "Block", f"Level {level}", f"round {round_index}.json")
    replay = next(r for r in json.load(open(path))["replays"] if r.get("expect") == "win")
    swipes = [a for a in replay["actions"] if "swipe" in a]
    if len(swipes) != len(replay["actions"]):
        raise SystemExit(f"{path}: the winning replay is no longer played by swipes alone")
    return replay, swipes


def play_swipes(browser, swipes, round_start, shot=""):
    """Each swipe at its time after the round's set-up; `shot`: the round just before the first."""
    for i, action in enumerate(swipes):
        s = action["swipe"]
        while time.time() < round_start + action["at"]:
            browser.pump(0.01)
        if i == 0 and shot:
            browser.screenshot(shot)
        swipe(browser, world_to_page(s["from"]), world_to_page(s["to"]), s["seconds"])


def measure_round_fps(browser, assets, base_url, level):
    """Frames per second the page shows while a round plays its winning replay to the end."""
    replay, swipes = winning_swipes(assets, level)
    set_ups = count_console(browser, "SET UP CURRENT MAP")
    browser.call("Page.navigate", url=f"{base_url}&level=Block/{level}")
    browser.wait_for(f"Block/{level} to be set up", lambda: count_console(browser, "SET UP CURRENT MAP") > set_ups, 60)
    round_start = time.time()
    browser.evaluate("""(() => { window.qmFrames = 0; window.qmFramesFrom = performance.now();
        (function tick() { window.qmFrames++; requestAnimationFrame(tick); })(); })()""")
    play_swipes(browser, swipes, round_start)
    while time.time() < round_start + replay.get("timeLimit", 10):
        browser.pump(0.1)
    return browser.evaluate("window.qmFrames * 1000 / (performance.now() - window.qmFramesFrom)")


def count_console(browser, text):
    return sum(1 for line in browser.console if text in line)


def check_phone(server_port, shots):
    """A phone's page: the canvas fills the portrait screen at its own pixels, the page does
    not scroll, and a touch on PLAY (where the 540x960 layout puts it, scaled) opens a round."""
    w, h, ratio = 412, 915, 2.625
    browser = cdp.Browser(w, h, log=lambda s: None)
    try:
        browser.call("Runtime.enable")
        browser.call("Page.enable")
        browser.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=ratio, mobile=True)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        open_page(browser, f"http://127.0.0.1:{server_port}/index.html")
        browser.wait_for("the game's first frames", lambda: count_console(browser, "window renderer") > 0, 60)
        cw, ch, rw, rh, scroll = browser.evaluate("""(() => { const c = Module.canvas, r = c.getBoundingClientRect();
            return [c.width, c.height, r.width, r.height, document.scrollingElement.scrollHeight]; })()""")
        if abs(rw - w) > 1 or abs(rh - h) > 1 or abs(cw - w * ratio) > 2 or abs(ch - h * ratio) > 2 or scroll > h:
            raise SystemExit(f"on a {w}x{h} phone the canvas is {cw}x{ch} shown at {rw}x{rh}, page height {scroll}")
        wait_home(browser, green=(PLAY_GREEN[0] * w / WIDTH, PLAY_GREEN[1] * h / HEIGHT))
        if shots:
            browser.screenshot(os.path.join(shots, "phone-412x915.png"))
        tap(browser, (PLAY_BUTTON[0] * w / WIDTH, PLAY_BUTTON[1] * h / HEIGHT))
        browser.wait_for("a round opened by a phone's touch", lambda: count_console(browser, "SET UP CURRENT MAP") > 0, 30)
        print(f"on a {w}x{h} phone ({ratio}x) the game fills the screen at {cw}x{ch} and a touch on PLAY opens a round")
    finally:
        browser.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("page")
    ap.add_argument("assets")
    ap.add_argument("--shots", default="")
    ap.add_argument("--fps-levels", default="", help="N,M,...: also measure the frame rate of Block/N's round 0")
    args = ap.parse_args()

    replay, swipes = winning_swipes(args.assets, 1)

    server = serve.serve(args.page, 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_port}/index.html?size={WIDTH}x{HEIGHT}"
    print(f"serving {args.page} at {url}")

    browser = cdp.Browser(WIDTH, HEIGHT)
    started = time.time()
    try:
        browser.call("Runtime.enable")
        browser.call("Page.enable")
        browser.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
                     mobile=True)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

        open_page(browser, url)
        wait_home(browser)
        print(f"home screen after {time.time() - started:.1f} s")
        if args.shots:
            browser.screenshot(os.path.join(args.shots, "home.png"))
        before = saved_values(browser)
        if won_round(before):
            raise SystemExit("the fresh profile already has mission 1's first round won")

        set_ups = count_console(browser, "SET UP CURRENT MAP")
        tap(browser, PLAY_BUTTON)
        browser.wait_for("mission 1's round to be set up", lambda: count_console(browser, "SET UP CURRENT MAP") > set_ups, 30)
        round_start = time.time()
        print("round set up")
        play_swipes(browser, swipes, round_start, os.path.join(args.shots, "round.png") if args.shots else "")
        browser.pump(0.6)
        if args.shots:
            browser.screenshot(os.path.join(args.shots, "round-played.png"))
        values = browser.wait_for("the won round to be saved", lambda: won_round(saved_values(browser)) and True,
                                  replay.get("timeLimit", 10) + 10)
        print(f"round won and saved after {time.time() - round_start:.1f} s of play")
        # Reloading must find the win: the copy to IndexedDB after the last commit has finished.
        browser.wait_for("the saves' copy to IndexedDB", "!!Module.qmSavesCopied && !Module.qmSavesCopying", 10)
        browser.pump(0.3)
        browser.wait_for("the saves' copy to IndexedDB", "!Module.qmSavesCopying", 10)
        open_page(browser, url)
        values = saved_values(browser)
        if not won_round(values):
            keys = {k: v for k, v in values.items() if k.startswith("Round")}
            raise SystemExit(f"after a reload the won round is not in the saves: {keys}")
        print("after a reload the saves hold the won round: " +
              ", ".join(f"{k}={v}" for k, v in sorted(values.items()) if k.startswith("Round")))
        wait_home(browser)
        failed = browser.evaluate("Module.qmSavesFailed || 0")
        if failed:
            raise SystemExit(f"{failed} copies of the saves to IndexedDB failed")
        errors = [line for line in browser.console if line.startswith("exception")]
        if errors:
            raise SystemExit("the page threw: " + errors[0])
        check_phone(server.server_port, args.shots)
        print(f"browser test passed in {time.time() - started:.1f} s")
        for level in [int(n) for n in args.fps_levels.split(",") if n]:
            fps = measure_round_fps(browser, args.assets, url, level)
            print(f"Block/{level} round 0 played to its end at {fps:.1f} frames a second")
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    main()
