#!/usr/bin/env python3
"""A loopback HTTP server for tests: serves a folder tree, records every request, and answers
scripted paths with a status, a slow body, a stall, a redirect or a cut connection.

Usage: http_test_server.py ROOT
Prints "port N" once it listens on 127.0.0.1 (a free port). Then reads commands from stdin, one JSON
object a line, and answers each with one line on stdout:
  {"cmd": "rule", "path": "/a", ...}   -> "ok"    (the rule for that path; fields below)
  {"cmd": "requests"}                  -> JSON list of "METHOD /path" in arrival order
  {"cmd": "clear"}                     -> "ok"    (forgets rules and requests)
End of stdin stops the server.

Rule fields, all optional:
  status       the status code (default 200; 404 for a missing file when no body is given)
  location     a Location header (with status 302 unless another is given)
  body         the body as text (latin-1), instead of the file under ROOT
  length       a body of this many bytes of b"x", instead of the file
  chunk, interval_ms   send the body in pieces of `chunk` bytes with a pause after each
  cut_after    close the connection after this many body bytes (Content-Length stays the full size)
  stall        read the request, then send nothing and keep the connection open
  no_length    leave out Content-Length (the end of the connection ends the body)
"""
import http.server
import json
import os
import sys
import threading
import time

rules = {}
requests = []
lock = threading.Lock()
stopping = threading.Event()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.answer(send_body=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def answer(self, send_body):
        path = self.path.split("?", 1)[0]
        with lock:
            requests.append(f"{self.command} {self.path}")
            rule = dict(rules.get(path, {}))
        if rule.get("stall"):
            stopping.wait()
            return
        body = self.body_of(path, rule)
        status = rule.get("status", 302 if "location" in rule else (200 if body is not None else 404))
        if body is None:
            body = b"<html><body>not found</body></html>"
        self.send_response(status)
        if "location" in rule:
            self.send_header("Location", rule["location"])
        self.send_header("Content-Type", "application/octet-stream")
        if not rule.get("no_length"):
            self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        if send_body:
            self.send_body(body, rule)

    def body_of(self, path, rule):
        if "body" in rule:
            return rule["body"].encode("latin-1")
        if "length" in rule:
            return b"x" * int(rule["length"])
        file = os.path.realpath(os.path.join(root, path.lstrip("/")))
        if not file.startswith(root + os.sep) or not os.path.isfile(file):
            return None
        with open(file, "rb") as f:
            return f.read()

    def send_body(self, body, rule):
        limit = rule.get("cut_after", len(body))
        chunk = int(rule.get("chunk", 64 * 1024))
        pause = rule.get("interval_ms", 0) / 1000.0
        sent = 0
        try:
            while sent < limit and not stopping.is_set():
                piece = body[sent : min(sent + chunk, limit)]
                self.wfile.write(piece)
                self.wfile.flush()
                sent += len(piece)
                if pause:
                    time.sleep(pause)
        except (BrokenPipeError, ConnectionResetError):
            pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 64


def main():
    global root
    root = os.path.realpath(sys.argv[1])
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(f"port {server.server_address[1]}", flush=True)
    for line in sys.stdin:
        command = json.loads(line)
        kind = command.pop("cmd")
        with lock:
            if kind == "rule":
                rules[command.pop("path")] = command
                answer = "ok"
            elif kind == "requests":
                answer = json.dumps(requests)
            elif kind == "clear":
                rules.clear()
                requests.clear()
                answer = "ok"
            else:
                answer = "unknown command"
        print(answer, flush=True)
    stopping.set()
    server.shutdown()


if __name__ == "__main__":
    main()
