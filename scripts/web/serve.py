#!/usr/bin/env python3
"""Serves the web page's folder, gzip-compressed where the browser takes it.

    serve.py SITE [--lan] [--port N]

Without --lan only this machine can open it (127.0.0.1); with --lan it listens on every
interface so that a phone on the same network can open the printed address.
"""
import argparse
import functools
import http.server
import os
import subprocess
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest": "application/manifest+json",
         ".data": "application/octet-stream", ".json": "application/json", ".css": "text/css",
         ".html": "text/html; charset=utf-8", ".png": "image/png"}
# Fetched afresh on every visit, so that a new build is found; the rest is versioned by them.
FRESH = {"/", "/index.html", "/sw.js", "/build.json", "/page.js", "/page.css", "/manifest.webmanifest"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        packed = path + ".gz"
        if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(packed) and os.path.isfile(path):
            try:
                f = open(packed, "rb")
            except OSError:
                return super().send_head()
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.end_headers()
            return f
        return super().send_head()

    def end_headers(self):
        route = self.path.split("?", 1)[0]
        self.send_header("Cache-Control", "no-cache" if route in FRESH else "max-age=60")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("HORDE_SERVE_LOG"):
            super().log_message(format, *args)


def lan_addresses():
    """This machine's IPv4 addresses other than loopback, as `hostname -I` lists them."""
    try:
        listed = subprocess.run(["hostname", "-I"], capture_output=True, text=True, timeout=5).stdout.split()
    except (OSError, subprocess.SubprocessError):
        listed = []
    return [a for a in listed if "." in a and not a.startswith("127.")]


def main():
    parser = argparse.ArgumentParser(description="Serve the Horde web page.")
    parser.add_argument("site")
    parser.add_argument("--lan", action="store_true", help="listen on every interface, for phones on this network")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    host = "0.0.0.0" if args.lan else "127.0.0.1"
    handler = functools.partial(Handler, directory=args.site)
    try:
        server = http.server.ThreadingHTTPServer((host, args.port), handler)
    except OSError as error:
        sys.exit(f"Cannot serve on {host}:{args.port}: {error.strerror}. Try another --port.")
    port = server.server_address[1]
    print(f"Horde is served at http://127.0.0.1:{port}/", flush=True)
    if args.lan:
        for address in lan_addresses():
            print(f"On a phone on this network, open http://{address}:{port}/", flush=True)
        print("(Over plain http from another device the game plays, but it cannot keep an offline copy.)", flush=True)
    print("Press Ctrl+C to stop.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
