#!/usr/bin/env python3
"""Serves the web build's page on this machine only (127.0.0.1).

    web/serve.py PAGE_DIR [--port N]

Only the page's own files are served: the files directly in PAGE_DIR whose names are on the
list below; nothing else in the folder (the build's own files sit beside the page) and no
other folder. Port 0 takes a free port. The first line printed is the address to open.
A browser that takes gzip gets the files compressed (as any web server would send them): the
game's 6 MB are 1.4 MB on the line, which a phone on a slow connection feels most.
"""
import argparse
import gzip
import http.server
import os
import sys
import threading

PAGE_FILES = {
    "index.html": "text/html; charset=utf-8",
    "ringwake.js": "text/javascript; charset=utf-8",
    "ringwake.wasm": "application/wasm",
    "ringwake.data": "application/octet-stream",
    "sw.js": "text/javascript; charset=utf-8",
    "manifest.webmanifest": "application/manifest+json",
    "icon.png": "image/png",
}


def make_handler(page_dir):
    # Each file compressed once per version of it (its size and time), shared by the threads.
    compressed = {}
    lock = threading.Lock()

    def gzipped(full, body):
        st = os.stat(full)
        key = (full, st.st_size, st.st_mtime_ns)
        with lock:
            if key not in compressed:
                compressed[key] = gzip.compress(body, compresslevel=9, mtime=0)
            return compressed[key]

    class PageHandler(http.server.BaseHTTPRequestHandler):
        def _file(self):
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            name = "index.html" if path == "/" else path.lstrip("/")
            return name if name in PAGE_FILES else None

        def _send(self, with_body):
            name = self._file()
            full = os.path.join(page_dir, name) if name else None
            if not full or not os.path.isfile(full):
                self.send_error(404)
                return
            with open(full, "rb") as f:
                body = f.read()
            accepts = self.headers.get("Accept-Encoding", "")
            packed = "gzip" in [e.split(";")[0].strip() for e in accepts.split(",")]
            if packed:
                body = gzipped(full, body)
            self.send_response(200)
            self.send_header("Content-Type", PAGE_FILES[name])
            self.send_header("Content-Length", str(len(body)))
            if packed:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
            # The service worker keeps the offline copy; the browser checks back every time.
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            if with_body:
                self.wfile.write(body)

        def do_GET(self):
            self._send(True)

        def do_HEAD(self):
            self._send(False)

        def log_message(self, fmt, *args):
            if os.environ.get("RINGWAKE_SERVE_LOG"):
                super().log_message(fmt, *args)

    return PageHandler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page_dir")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    page_dir = os.path.abspath(args.page_dir)
    if not os.path.isfile(os.path.join(page_dir, "index.html")):
        sys.exit(f"serve.py: {page_dir} holds no index.html (build it with scripts/web.sh --build)")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(page_dir))
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
