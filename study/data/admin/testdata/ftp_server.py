#!/usr/bin/python3
"""A loopback FTP server for the upload's tests (Debian's python3-pyftpdlib):
   ftp_server.py <home> <user> <password> [files before it stops]
Listens on 127.0.0.1 on a free port, prints that port on a line of its own, and serves the one
user in <home>. With a count, the server ends at once after receiving that many files, as a server
that goes away half-way through an upload."""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    home, user, password = sys.argv[1:4]
    limit = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmwMT")

    class Handler(FTPHandler):
        received = 0

        def on_file_received(self, file):
            Handler.received += 1
            if limit and Handler.received >= limit:
                os._exit(0)

    Handler.authorizer = authorizer
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
