#!/usr/bin/python3
"""Serves a small placeholder page for every address, as an HTTP proxy on 127.0.0.1.

Used to take screenshots without the network: start it, point http_proxy at the port it
prints, and every web view of the program shows a page naming its address.
"""
import http.server
import html
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = (
            "<html><body style='font-family:sans-serif;background:#eef4ff'>"
            f"<h3>Example page</h3><p>{html.escape(self.path)}</p>"
            "<p><a href='#'>A link</a> &middot; <button>A button</button></p>"
            "</body></html>"
        ).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    sys.exit(0)
