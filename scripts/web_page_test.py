#!/usr/bin/env python3
"""Plays a packed web page in headless Chromium and collects chosen frames.

usage: web_page_test.py PAGE.html OUT_DIR FRAMES SAVE [TIMEOUT_SECONDS]

Serves PAGE.html's folder on a local port with a harness page that embeds
PAGE.html?--capture=/out&--frames=FRAMES&--save=SAVE in a frame; when the
player ends, the harness sends each saved frame's PNG, the player's messages
and its exit status back here. Writes OUT_DIR/frame_NNNNN.png and
OUT_DIR/messages.txt; exits 0 when the player ended with status 0.
"""
import http.server
import json
import os
import subprocess
import sys
import threading
import urllib.parse

HARNESS = """<!DOCTYPE html><meta charset="utf-8">
<iframe id="game" width="1000" height="800" src="%(page)s"></iframe>
<script>
var names = %(names)s;
function send(path, body) { return fetch(path, {method: 'POST', body: body}); }
var poll = setInterval(function () {
  var game = document.getElementById('game').contentWindow;
  if (game.vanuExitStatus === undefined) return;
  clearInterval(poll);
  var sent = names.map(function (name) {
    // The player has ended and its file system is closed: the files' bytes
    // are read from the memory file system's nodes.
    var node;
    try { node = game.Module.FS.lookupPath('/out/' + name).node; } catch (e) { return Promise.resolve(); }
    return send('/frame/' + name, node.contents.subarray(0, node.usedBytes));
  });
  Promise.all(sent).then(function () {
    send('/done', JSON.stringify({status: game.vanuExitStatus, messages: game.vanuMessages}));
  });
}, 100);
</script>
"""

CHROMIUM_FLAGS = ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                  "--autoplay-policy=no-user-gesture-required", "--no-first-run", "--disable-gpu-sandbox",
                  "--window-size=1024,860", "--enable-logging=stderr", "--v=0"]


def main():
    page, out_dir, frames, save = sys.argv[1:5]
    timeout = float(sys.argv[5]) if len(sys.argv) > 5 else 60
    os.makedirs(out_dir, exist_ok=True)
    names = ["frame_%05d.png" % int(n) for n in save.split(",")]
    query = "&".join(urllib.parse.quote(a) for a in ["--capture=/out", "--frames=" + frames, "--save=" + save])
    harness = HARNESS % {"page": os.path.basename(page) + "?" + query, "names": json.dumps(names)}
    folder = os.path.dirname(os.path.abspath(page))
    done = threading.Event()
    result = {}

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=folder, **kwargs)

        def log_message(self, *args):
            pass

        def do_GET(self):
            if self.path != "/harness.html":
                return super().do_GET()
            body = harness.encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_POST(self):
            body = self.rfile.read(int(self.headers["Content-Length"]))
            self.send_response(204)
            self.end_headers()
            if self.path.startswith("/frame/"):
                with open(os.path.join(out_dir, os.path.basename(self.path)), "wb") as f:
                    f.write(body)
            elif self.path == "/done":
                result.update(json.loads(body))
                done.set()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    address = "http://127.0.0.1:%d/harness.html" % server.server_address[1]
    profile = os.path.join(out_dir, "chromium-profile")
    log_path = os.path.join(out_dir, "chromium.log")
    with open(log_path, "w") as log:
        browser = subprocess.Popen(["chromium"] + CHROMIUM_FLAGS + ["--user-data-dir=" + profile, address],
                                   stdout=subprocess.DEVNULL, stderr=log)
    try:
        finished = done.wait(timeout)
    finally:
        browser.terminate()
        browser.wait()
        server.shutdown()
    if not finished:
        # The page's console, as Chromium logged it, says where it stopped.
        with open(log_path, errors="replace") as log:
            console = [line.rstrip() for line in log if "CONSOLE" in line]
        print("the page did not finish within %g seconds; its console:\n%s" % (timeout, "\n".join(console[-20:])))
        return 1
    messages = "\n".join(result.get("messages") or [])
    with open(os.path.join(out_dir, "messages.txt"), "w") as f:
        f.write(messages + "\n")
    if result.get("status") != 0:
        print("the player ended with status %s:\n%s" % (result.get("status"), messages))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
