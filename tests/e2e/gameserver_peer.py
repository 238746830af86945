#!/usr/bin/python3
"""A GameServer for tests: listens on 127.0.0.1, accepts the map server's
connection, logs every frame it receives and sends the frames a test asks for.

It reads the wire format on its own (Python standard library only), so it
checks the map server's framing rather than repeating it:

    u32 little-endian length of what follows, then u8 frame type
    0  a packet: session u32, index u16, kind u8, head7 u8, head8 u8, data
    1  a raw record: its bytes
    A length below 1 or above --max-frame (16 MiB by default), an unknown type
    or a packet frame shorter than its 9-byte header is bad input: the peer
    reports it and closes that connection.

Usage: gameserver_peer.py [--port N] [--host H] [--script FILE] [--max-frame N]
With port 0 the system picks a port. Commands come one per line from standard
input (or from FILE); the peer ends at the end of its commands or on "quit".

Commands (numbers in decimal or 0x hex, data in hex without blanks):
    packet session=N index=N kind=N head7=N head8=N data=HEX
    raw data=HEX
    bytes data=HEX          the bytes as they are, for malformed input
    flood count=N kind=N data=HEX
                            N packets at once, sessions 0 to N-1, index 0; it
                            blocks while the map server does not read
    stall                   stops reading from the connection (the map
                            server's frames pile up in front of it)
    resume                  reads again
    close                   closes the current connection
    wait_connected timeout_ms=N
    sleep ms=N
    quit

Events on standard output, one line each, fields as key=value:
    listening port=N
    connected peer=HOST:PORT
    packet frame_len=N session=N index=N kind=N head7=N head8=N len=N data=HEX
    raw frame_len=N len=N data=HEX
    bad reason=TEXT                 the map server sent malformed input
    disconnected pending=N          the map server closed; N bytes of an
                                    unfinished frame were left
    ok cmd=NAME                     a command was carried out
    error cmd=NAME text=TEXT        a command could not be carried out
"""

import argparse
import socket
import struct
import sys
import threading
import time

HEAD_SIZE = 9
DEFAULT_MAX_FRAME = 16 * 1024 * 1024


class Output:
    def __init__(self):
        self._lock = threading.Lock()

    def line(self, text):
        with self._lock:
            sys.stdout.write(text + "\n")
            sys.stdout.flush()


class FrameParser:
    """Cuts a byte stream into frames; stops for good at the first bad one."""

    def __init__(self, max_frame):
        self.max_frame = max_frame
        self.buf = bytearray()
        self.error = None

    def feed(self, data):
        frames = []
        if self.error:
            return frames
        self.buf += data
        while True:
            if len(self.buf) < 4:
                break
            (length,) = struct.unpack_from("<I", self.buf, 0)
            if length < 1:
                self.error = "length %d below 1" % length
                break
            if length > self.max_frame:
                self.error = "length %d above %d" % (length, self.max_frame)
                break
            if len(self.buf) < 5:
                break
            ftype = self.buf[4]
            if ftype not in (0, 1):
                self.error = "unknown frame type %d" % ftype
                break
            if ftype == 0 and length < 1 + HEAD_SIZE:
                self.error = "packet frame length %d shorter than its header" % length
                break
            if len(self.buf) < 4 + length:
                break
            body = bytes(self.buf[5:4 + length])
            del self.buf[:4 + length]
            frames.append((length, ftype, body))
        return frames

    def pending(self):
        return len(self.buf)


class Peer:
    def __init__(self, host, port, max_frame, out):
        self.out = out
        self.max_frame = max_frame
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((host, port))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.lock = threading.Lock()
        self.connected = threading.Condition(self.lock)
        self.conn = None
        self.stopping = False
        self.reading = threading.Event()
        self.reading.set()

    def serve(self):
        while not self.stopping:
            try:
                conn, addr = self.listener.accept()
            except OSError:
                return
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            with self.lock:
                old = self.conn
                self.conn = conn
                self.connected.notify_all()
            if old is not None:
                self._shut(old)
            self.on_connected(addr)
            threading.Thread(target=self.receive, args=(conn,), daemon=True).start()

    def receive(self, conn):
        parser = FrameParser(self.max_frame)
        while True:
            while not self.reading.wait(0.05):
                if self.stopping:
                    return
            try:
                data = conn.recv(65536)
            except OSError:
                data = b""
            if not data:
                self.on_disconnected(parser.pending())
                break
            for length, ftype, body in parser.feed(data):
                if ftype == 0:
                    session, index, kind, head7, head8 = struct.unpack_from("<IHBBB", body, 0)
                    self.on_packet(length, session, index, kind, head7, head8, body[HEAD_SIZE:])
                else:
                    self.on_raw(length, body)
            if parser.error:
                self.on_bad(parser.error)
                self._shut(conn)
                break
        with self.lock:
            if self.conn is conn:
                self.conn = None
        try:
            conn.close()
        except OSError:
            pass

    # What the map server did and sent; a session player overrides these.
    def on_connected(self, addr):
        self.out.line("connected peer=%s:%d" % addr)

    def on_packet(self, length, session, index, kind, head7, head8, payload):
        self.out.line("packet frame_len=%d session=%d index=%d kind=%d head7=%d head8=%d len=%d data=%s"
                      % (length, session, index, kind, head7, head8, len(payload), payload.hex().upper()))

    def on_raw(self, length, body):
        self.out.line("raw frame_len=%d len=%d data=%s" % (length, len(body), body.hex().upper()))

    def on_bad(self, reason):
        self.out.line("bad reason=%s" % reason.replace(" ", "_"))

    def on_disconnected(self, pending):
        self.out.line("disconnected pending=%d" % pending)

    @staticmethod
    def _shut(conn):
        try:
            conn.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def send(self, data):
        with self.lock:
            conn = self.conn
        if conn is None:
            return "no connection"
        try:
            conn.sendall(data)
        except OSError as e:
            return "send failed: %s" % e
        return None

    def close_current(self):
        with self.lock:
            conn = self.conn
        if conn is None:
            return "no connection"
        self._shut(conn)
        return None

    def wait_connected(self, timeout):
        end = time.monotonic() + timeout
        with self.lock:
            while self.conn is None:
                left = end - time.monotonic()
                if left <= 0:
                    return "no connection within the timeout"
                self.connected.wait(left)
        return None

    def stop(self):
        self.stopping = True
        try:
            self.listener.close()
        except OSError:
            pass
        with self.lock:
            conn = self.conn
        if conn is not None:
            self._shut(conn)


def parse_fields(words):
    fields = {}
    for w in words:
        key, sep, value = w.partition("=")
        if not sep:
            raise ValueError("field without '=': %s" % w)
        fields[key] = value
    return fields


def number(fields, key, bits, default=None):
    if key not in fields:
        if default is None:
            raise ValueError("missing %s" % key)
        return default
    value = int(fields[key], 0)
    if value < 0 or value >= 1 << bits:
        raise ValueError("%s out of range" % key)
    return value


def frame_packet(fields):
    data = bytes.fromhex(fields.get("data", ""))
    head = struct.pack("<IHBBB", number(fields, "session", 32, 0), number(fields, "index", 16, 0),
                       number(fields, "kind", 8, 0), number(fields, "head7", 8, 0), number(fields, "head8", 8, 0))
    return struct.pack("<IB", 1 + HEAD_SIZE + len(data), 0) + head + data


def frame_raw(fields):
    data = bytes.fromhex(fields.get("data", ""))
    return struct.pack("<IB", 1 + len(data), 1) + data


def frame_flood(fields):
    count = number(fields, "count", 32)
    fields = dict(fields)
    return b"".join(frame_packet(dict(fields, session=str(i))) for i in range(count))


def run_command(peer, line):
    words = line.split()
    if not words or words[0].startswith("#"):
        return True
    cmd, fields = words[0], parse_fields(words[1:])
    if cmd == "quit":
        return False
    if cmd == "packet":
        err = peer.send(frame_packet(fields))
    elif cmd == "raw":
        err = peer.send(frame_raw(fields))
    elif cmd == "bytes":
        err = peer.send(bytes.fromhex(fields.get("data", "")))
    elif cmd == "flood":
        err = peer.send(frame_flood(fields))
    elif cmd == "stall":
        peer.reading.clear()
        err = None
    elif cmd == "resume":
        peer.reading.set()
        err = None
    elif cmd == "close":
        err = peer.close_current()
    elif cmd == "wait_connected":
        err = peer.wait_connected(number(fields, "timeout_ms", 32, 10000) / 1000.0)
    elif cmd == "sleep":
        time.sleep(number(fields, "ms", 32) / 1000.0)
        err = None
    else:
        err = "unknown command"
    if err:
        peer.out.line("error cmd=%s text=%s" % (cmd, err.replace(" ", "_")))
    else:
        peer.out.line("ok cmd=%s" % cmd)
    return True


def main():
    ap = argparse.ArgumentParser(description="GameServer test peer")
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--script")
    ap.add_argument("--max-frame", type=int, default=DEFAULT_MAX_FRAME)
    args = ap.parse_args()

    out = Output()
    peer = Peer(args.host, args.port, args.max_frame, out)
    out.line("listening port=%d" % peer.port)
    threading.Thread(target=peer.serve, daemon=True).start()

    source = open(args.script) if args.script else sys.stdin
    try:
        for line in source:
            try:
                if not run_command(peer, line.strip()):
                    break
            except ValueError as e:
                out.line("error cmd=%s text=%s" % (line.split()[0], str(e).replace(" ", "_")))
    finally:
        peer.stop()
        if source is not sys.stdin:
            source.close()


if __name__ == "__main__":
    main()
