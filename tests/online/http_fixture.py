#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the online tests.

Prints two ports on the first line of standard output: the server's, and one whose queue of
waiting connections is full, so that a new connection never opens. Given a certificate and its
key (PEM files) as arguments, it also serves the same routes over TLS and prints that port third.
Then serves until its
standard input closes or it is killed. Every route is named by its path; the query is ignored,
except by /oembed, which answers as the video service's oEmbed address does for the video named
in its url parameter.
"""
import socket
import ssl
import sys
import threading
import time
import json
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", content_type="text/plain; charset=utf-8", headers=()):
        self.send_response(status)
        if content_type:
            self.send_header("Content-Type", content_type)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        parts = path.strip("/").split("/")
        route, rest = parts[0], parts[1:]
        if route == "text":
            # /text/<percent-encoded UTF-8 body>
            self.reply(200, urllib.parse.unquote("/".join(rest)).encode("utf-8"))
        elif route == "typed":
            # /typed/<percent-encoded Content-Type>/<percent-encoded raw bytes>
            body = urllib.parse.unquote_to_bytes(rest[1] if len(rest) > 1 else "")
            self.reply(200, body, urllib.parse.unquote(rest[0]) or None)
        elif route == "status":
            # /status/<code>: an HTML error page with that status
            code = int(rest[0])
            headers = [("WWW-Authenticate", 'Basic realm="x"')] if code == 401 else []
            self.reply(code, b"<html><body><h1>Error</h1></body></html>", "text/html", headers)
        elif route == "redirect":
            # /redirect/<n>: n redirects, then the text 1.0.0.5
            n = int(rest[0])
            if n == 0:
                self.reply(200, b"1.0.0.5")
            else:
                self.reply(302, headers=[("Location", "/redirect/%d" % (n - 1))])
        elif route == "to-port":
            # /to-port/<port>: a redirect to the root of another port on 127.0.0.1
            self.reply(302, headers=[("Location", "http://127.0.0.1:%d/" % int(rest[0]))])
        elif route == "to":
            # /to/<percent-encoded URL>: a redirect to that address
            self.reply(302, headers=[("Location", urllib.parse.unquote("/".join(rest)))])
        elif route == "to-file":
            self.reply(302, headers=[("Location", "file:///etc/hostname")])
        elif route == "no-target":
            self.reply(302)
        elif route == "set-cookie-and-go":
            self.reply(302, headers=[("Set-Cookie", "pass=granted; Path=/"),
                                     ("Location", "/needs-cookie")])
        elif route == "needs-cookie":
            if "pass=granted" in (self.headers.get("Cookie") or ""):
                self.reply(200, b"welcome in")
            else:
                self.reply(403, b"no cookie")
        elif route == "cookie-echo":
            # The cookies that came with the request, and a cookie for next time.
            self.reply(200, (self.headers.get("Cookie") or "none").encode(),
                       headers=[("Set-Cookie", "seen=1; Path=/")])
        elif route == "user-agent":
            self.reply(200, (self.headers.get("User-Agent") or "").encode())
        elif route == "size":
            # /size/<n>: a body of n bytes
            self.reply(200, b"x" * int(rest[0]))
        elif route == "malformed":
            # A reply whose status line is no status line.
            self.wfile.write(b"HTTP/1.1 banana\r\nContent-Length: 7\r\n\r\n1.0.0.5")
            self.wfile.flush()
            self.close_connection = True
        elif route == "silent":
            # Reads the request, then says nothing until the client gives up.
            time.sleep(30)
        elif route == "trickle":
            # Status line, then every 3 s a bit more: the rest of the header, then byte by byte.
            self.wfile.write(b"HTTP/1.1 200 OK\r\n")
            self.wfile.flush()
            time.sleep(3)
            self.wfile.write(b"Content-Type: text/plain\r\nContent-Length: 2\r\n\r\nA")
            self.wfile.flush()
            time.sleep(3)
            self.wfile.write(b"B")
            self.wfile.flush()
        elif route == "drip":
            # /drip/<ms>: a reply whose body comes one byte every <ms> milliseconds, for at most
            # 60 s, so that no idle time-out ever strikes.
            interval = int(rest[0]) / 1000.0
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                             b"Content-Length: 1000\r\n\r\n")
            self.wfile.flush()
            started = time.monotonic()
            try:
                while time.monotonic() - started < 60:
                    time.sleep(interval)
                    self.wfile.write(b"x")
                    self.wfile.flush()
            except OSError:
                pass
            self.close_connection = True
        elif route == "oembed":
            self.oembed()
        else:
            self.reply(404, b"<html><body>Not found</body></html>", "text/html")

    # Videos by identifier, as /oembed?url=https://www.youtube.com/watch?v=ID&format=json knows them.
    def oembed(self):
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        url = query.get("url", [""])[0]
        prefix = "https://www.youtube.com/watch?v="
        if query.get("format") != ["json"] or not url.startswith(prefix):
            self.reply(400, b"Bad Request")
            return
        video = url[len(prefix):]
        if video == "AbCdEfGhIjK":
            answer = {"title": "A \u201cfine\u201d day\nout", "author_name": "Caf\u00e9 Channel",
                      "type": "video", "version": "1.0", "provider_name": "YouTube",
                      "html": "<iframe src=\"https://www.youtube.com/embed/AbCdEfGhIjK\"></iframe>"}
            self.reply(200, json.dumps(answer).encode(), "application/json")
        elif video == "NotEmbeddab":
            self.reply(401, b"Unauthorized", "text/html")
        elif video == "SlowAnswer0":
            time.sleep(30)
        elif video == "GarbageAns0":
            self.reply(200, b"<html><body>\xff\xfe not json</body></html>", "text/html")
        else:
            self.reply(404, b"Not Found", "text/html")


class Server(ThreadingHTTPServer):
    daemon_threads = True


def stuck_listener():
    """A listening socket that accepts nothing, its one-place queue already taken."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    waiting = []
    for _ in range(2):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setblocking(False)
        s.connect_ex(listener.getsockname())
        waiting.append(s)
    time.sleep(0.2)
    return listener, waiting


def main():
    server = Server(("127.0.0.1", 0), Handler)
    stuck, _waiting = stuck_listener()
    ports = [server.server_address[1], stuck.getsockname()[1]]
    servers = [server]
    if len(sys.argv) == 3:
        tls = Server(("127.0.0.1", 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[1], sys.argv[2])
        tls.socket = context.wrap_socket(tls.socket, server_side=True)
        ports.append(tls.server_address[1])
        servers.append(tls)
    print(*ports, flush=True)
    for s in servers:
        threading.Thread(target=s.serve_forever, daemon=True).start()
    # Ends with the test that started it, even if that test dies.
    sys.stdin.read()


if __name__ == "__main__":
    main()
