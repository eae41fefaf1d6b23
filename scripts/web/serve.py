#!/usr/bin/env python3
"""Serves a folder over HTTP on one address, quietly: prints one line with the address, then
only errors. Used by scripts/serve-web.sh and the browser test."""
import argparse
import functools
import http.server
import socket
import sys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")  # a rebuilt game is picked up at once
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("directory")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--hint", default="open {url} in a browser (Ctrl+C stops)")
    options = parser.parse_args()
    handler = functools.partial(QuietHandler, directory=options.directory)
    try:
        server = http.server.ThreadingHTTPServer((options.bind, options.port), handler)
    except (OSError, OverflowError) as error:
        sys.exit(f"error: cannot serve on {options.bind}:{options.port}: {getattr(error, 'strerror', None) or error}")
    shown = options.bind
    if shown in ("0.0.0.0", ""):
        probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            probe.connect(("192.0.2.1", 9))  # no packet is sent; this only picks the outgoing interface
            shown = probe.getsockname()[0]
        except OSError:
            shown = socket.gethostname()
        finally:
            probe.close()
    print(options.hint.format(url=f"http://{shown}:{server.server_address[1]}/"), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
