#!/usr/bin/env python3
# The far end of the benchmark's serial line: makes a raw pseudo-terminal, links its name, takes one
# TCP connection and moves bytes between the two on two threads, so that neither way waits for the
# other, as a UART's transmitter and receiver do not. Ends when the connection ends.
#
# socat in its place relays both ways on one thread: while it waits to hand the connection's bytes
# to the terminal (the serial server reads them only as fast as its own client takes what it sends),
# it reads nothing from the terminal, so the other way stops as well, for seconds at a time.
#
# usage: pty_far_end.py LINK ADDRESS PORT
import os
import socket
import sys
import threading
import tty

CHUNK = 65536


def main():
    link, address, port = sys.argv[1], sys.argv[2], int(sys.argv[3])
    master, slave = os.openpty()
    # Both ends raw; our own hold on the slave keeps the master readable while the server has it closed.
    tty.setraw(master)
    tty.setraw(slave)
    temporary = link + ".new"
    if os.path.lexists(temporary):
        os.unlink(temporary)
    os.symlink(os.ttyname(slave), temporary)
    os.replace(temporary, link)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((address, port))
    listener.listen(1)
    peer, _ = listener.accept()
    listener.close()
    peer.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def to_peer():
        try:
            while True:
                data = os.read(master, CHUNK)
                if not data:
                    break
                peer.sendall(data)
        except OSError:
            pass

    def to_terminal():
        try:
            while True:
                data = peer.recv(CHUNK)
                if not data:
                    break
                view = memoryview(data)
                while view:
                    view = view[os.write(master, view):]
        except OSError:
            pass

    threading.Thread(target=to_peer, daemon=True).start()
    # The connection's end ends this terminal; the next run gets a fresh one.
    to_terminal()


if __name__ == "__main__":
    main()
