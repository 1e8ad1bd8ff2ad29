"""Serves the built page on 127.0.0.1 only, with the types browsers insist on for it."""

import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                             ".data": "application/octet-stream"})

    def log_message(self, *args):
        pass


def serve(directory, port):
    """A started-on-demand server; port 0 picks a free one (server.server_port)."""
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(PageHandler, directory=directory))


if __name__ == "__main__":
    server = serve(sys.argv[1], int(sys.argv[2]))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
