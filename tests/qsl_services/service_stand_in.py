#!/usr/bin/env python3
"""Stand-ins for the services, on 127.0.0.1, for the tests.

  service_stand_in.py lotw DIR CERT KEY   LoTW's report over HTTPS
  service_stand_in.py clublog DIR         Club Log's real-time interface over HTTP

The port chosen goes to DIR/port. Every request is logged to DIR/requests
(one line each). LoTW: the login decides the answer: "html" a login page,
"truncated" a body shorter than its Content-Length, "stall" a body that
stops halfway; else DIR/report.adi. Club Log: DIR/replies holds lines
"CALL STATUS BODY"; a call not listed gets 200 "OK", and the status SLOW
is a 200 "OK" after three seconds. A request is logged
before it is answered, with the status it gets.
"""
import http.server
import os
import ssl
import sys
import time
import urllib.parse

MODE, DIR = sys.argv[1], sys.argv[2]


def log(line):
    with open(os.path.join(DIR, "requests"), "a") as f:
        f.write(line + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, length=None):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        query = urllib.parse.urlparse(self.path).query
        fields = urllib.parse.parse_qs(query)
        log("GET " + self.path)
        login = fields.get("login", [""])[0]
        if login == "html":
            self.reply(200, b"<!DOCTYPE html>\n<html><body>Username/password incorrect</body></html>\n")
        elif login == "truncated":
            body = open(os.path.join(DIR, "report.adi"), "rb").read()
            self.reply(200, body[: len(body) // 2], len(body))
            self.close_connection = True
        elif login == "stall":
            body = open(os.path.join(DIR, "report.adi"), "rb").read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[:20])
            self.wfile.flush()
            time.sleep(20)
        else:
            self.reply(200, open(os.path.join(DIR, "report.adi"), "rb").read())

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        fields = urllib.parse.parse_qs(self.rfile.read(length).decode())
        adif = fields.get("adif", [""])[0]
        call = ""
        lower = adif.lower()
        at = lower.find("<call:")
        if at >= 0:
            close = adif.index(">", at)
            n = int(adif[at + 6 : close].split(":")[0])
            call = adif[close + 1 : close + 1 + n]
        status, body = 200, "OK"
        path = os.path.join(DIR, "replies")
        if os.path.exists(path):
            for line in open(path):
                parts = line.rstrip("\n").split(" ", 2)
                if parts and parts[0] == call:
                    status = parts[1] if parts[1] == "SLOW" else int(parts[1])
                    body = parts[2] if len(parts) > 2 else ""
        slow = status == "SLOW"
        if slow:
            status = 200
        keys = ",".join(sorted(fields))
        log("POST %s %d %s %s %s" % (call, status, fields.get("email", [""])[0],
                                     fields.get("callsign", [""])[0], keys))
        if slow:
            time.sleep(3)
        self.reply(status, body.encode())


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if MODE == "lotw":
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    server.socket = context.wrap_socket(server.socket, server_side=True)
with open(os.path.join(DIR, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(DIR, "port.tmp"), os.path.join(DIR, "port"))
server.serve_forever()
