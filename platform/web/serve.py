#!/usr/bin/env python3
"""Serves the page's folder on 127.0.0.1 and prints its address.

Any static server can host the folder; this one only makes sure of the one
header the page needs (WebAssembly as application/wasm, so the browser can
compile it while it downloads) and that a rebuilt page is never taken stale
from the browser's cache.

    serve.py FOLDER [PORT]     (PORT 0: any free port)
"""
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.data': 'application/octet-stream'}

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):  # one line per failed request only
        if len(args) > 1 and str(args[1]).startswith(('4', '5')):
            super().log_message(format, *args)


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port),
                                             functools.partial(PageHandler, directory=folder))
    print(f'Dunmarrow: http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
