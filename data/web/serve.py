#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves the page's folder on 127.0.0.1 for a look, with the types a browser needs to compile
the program as it streams in and to take the manifest, logging each request, until interrupted.

Usage: serve.py FOLDER PORT
"""

import functools
import http.server
import sys

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".js": "text/javascript"}


class TypedHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(TypedHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as httpd:
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
