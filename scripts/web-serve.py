#!/usr/bin/env python3
"""Serves the web build (build/web/app) for ./play --web and the browser tests.

Every answer carries the headers the page needs: the right types for .wasm and the
packed data, no caching (a rebuilt game is what the next load gets), and the
cross-origin isolation headers that let a page use threads. Prints the address on
one line ("seabed: serving http://HOST:PORT/seabed.html") once it listens.

usage: web-serve.py DIR [--host ADDRESS] [--port N]   (port 0: any free one)
"""
import argparse
import functools
import http.server
import socketserver
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".svg": "image/svg+xml",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass  # one line at start is enough; the page's own console tells the rest


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    p = argparse.ArgumentParser()
    p.add_argument("dir")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=8080)
    a = p.parse_args()
    handler = functools.partial(Handler, directory=a.dir)
    try:
        srv = Server((a.host, a.port), handler)
    except OSError as e:
        print(f"seabed: cannot serve on {a.host}:{a.port} ({e.strerror})", file=sys.stderr)
        return 1
    host, port = srv.server_address[:2]
    shown = f"[{host}]" if ":" in host else host
    print(f"seabed: serving http://{shown}:{port}/seabed.html", flush=True)
    try:
        srv.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
