#!/usr/bin/env python3
"""Finishes the web page's folder: build.json (the files' sizes, plain and compressed, for the
loading bar and the size check), a gzip copy of each file for the server, and the service
worker with this build's version and file list.

    site.py SITE SERVICE_WORKER_TEMPLATE
"""
import gzip
import hashlib
import json
import sys
from pathlib import Path

# What the offline copy holds: the page's own small files, which the worker takes from what the
# page has just fetched ("./" is index.html), and the game's big ones, kept as they pass.
SHELL = ["./", "page.js", "page.css", "manifest.webmanifest", "build.json",
         "icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-512.png"]
GAME = ["horde.js", "horde.wasm", "horde.data"]
COMPRESSED = ["index.html", "page.js", "page.css", "manifest.webmanifest", "horde.js", "horde.wasm", "horde.data"]


def main():
    site, template = Path(sys.argv[1]), Path(sys.argv[2])
    digest = hashlib.sha256()
    files, packed = {}, {}
    for name in COMPRESSED:
        data = (site / name).read_bytes()
        digest.update(name.encode() + b"\0" + data)
        files[name] = len(data)
        target = site / (name + ".gz")
        squeezed = gzip.compress(data, compresslevel=9, mtime=0)
        if not target.exists() or target.read_bytes() != squeezed:
            target.write_bytes(squeezed)
        packed[name] = len(squeezed)
    version = digest.hexdigest()[:16]
    build = {"version": version, "files": files, "gzip": packed,
             "download": sum(packed[n] for n in ("horde.js", "horde.wasm", "horde.data"))}
    (site / "build.json").write_text(json.dumps(build, indent=1) + "\n")
    worker = template.read_text().replace("@HORDE_BUILD_VERSION@", version)
    worker = worker.replace("@HORDE_BUILD_SHELL@", json.dumps(SHELL)).replace("@HORDE_BUILD_GAME@", json.dumps(GAME))
    (site / "sw.js").write_text(worker)
    print(f"Web build {version}: download {build['download'] / 1048576:.1f} MB compressed "
          f"(wasm {packed['horde.wasm'] / 1048576:.1f}, data {packed['horde.data'] / 1048576:.1f}, "
          f"script {packed['horde.js'] / 1048576:.2f})")


if __name__ == "__main__":
    main()
