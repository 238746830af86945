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
With port 0 the system picks a port. Commands come one per line from FILE,
and the peer ends at its end or on "quit"; or from standard input, and the
peer serves on after its end (its input may be /dev/null, a pipe, or a
terminal it runs in the background of) until "quit", Ctrl-C or SIGTERM.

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
    pace bytes=N ms=M       reads at most N bytes every M ms from then on, a
                            slow GameServer; bytes=0 reads as fast as it can
                            again (stall and resume still stop and start it)
    pulse ms=M session=N index=N kind=N head7=N head8=N data=HEX
                            sends that packet every M ms from then on, on the
                            present connection, reading or not, until
                            "pulse ms=0", a send fails or the connection is
                            another; kind 7 (which the map server ignores)
                            and index 0xFFFF by default
    unacked                 tells how many bytes the map server's socket has
                            sent and this end has not acknowledged (an IPv4
                            connection, as /proc/net/tcp shows it)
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
    pulse_stopped sent=N text=TEXT  the pulse sent N packets and stopped
                                    (its send failed, or the connection is
                                    another)
    unacked bytes=N                 the answer to "unacked"; bytes=-1 when
                                    the socket is not found
    ok cmd=NAME                     a command was carried out
    error cmd=NAME text=TEXT        a command could not be carried out
"""

import argparse
import signal
import socket
import struct
import sys
import threading
import time

HEAD_SIZE = 9
DEFAULT_MAX_FRAME = 16 * 1024 * 1024
# A packet of this kind from the GameServer is taken and dropped by the map
# server (it sends its own heartbeat with it); the index of no player.
PULSE_KIND = 7
NO_PLAYER_INDEX = 0xFFFF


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
    def __init__(self, host, port, max_frame, out, listening=True):
        self.out = out
        self.max_frame = max_frame
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((host, port))
        self.port = self.listener.getsockname()[1]
        self.listening = threading.Event()
        if listening:
            self.listen()
        self.lock = threading.Lock()
        self.connected = threading.Condition(self.lock)
        self.conn = None
        self.stopping = False
        self.reading = threading.Event()
        self.reading.set()
        # (bytes, seconds): at most that many bytes read in each such period;
        # None reads as fast as the map server sends.
        self.pace = None
        # Sends of the test's thread and of the pulse never interleave.
        self.send_lock = threading.Lock()
        self.pulse_number = 0

    def listen(self):
        """Takes connections from now on. Until then the port is held but a
        connection to it is refused, as where no GameServer runs yet."""
        self.listener.listen(4)
        self.listening.set()

    def serve(self):
        self.listening.wait()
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
        period_end, left = 0.0, 0
        while True:
            while not self.reading.wait(0.05):
                if self.stopping:
                    return
            size = 65536
            pace = self.pace
            if pace is not None:
                now = time.monotonic()
                if now >= period_end:
                    period_end, left = now + pace[1], pace[0]
                elif left <= 0:
                    time.sleep(period_end - now)
                    continue
                size = min(size, left)
            try:
                data = conn.recv(size)
            except OSError:
                data = b""
            left -= len(data)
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

    def on_pulse_stopped(self, sent, why):
        self.out.line("pulse_stopped sent=%d text=%s" % (sent, why.replace(" ", "_")))

    @staticmethod
    def _shut(conn):
        try:
            conn.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def send(self, data, only_on=None):
        """Sends data on the present connection (only when it is only_on, if
        given); the error in words, None when sent."""
        with self.lock:
            conn = self.conn
        if conn is None or (only_on is not None and conn is not only_on):
            return "no connection"
        try:
            with self.send_lock:
                conn.sendall(data)
        except OSError as e:
            return "send failed: %s" % e
        return None

    def set_pace(self, size, seconds):
        """Reads at most size bytes every that many seconds from now on; size
        0 reads as fast as the map server sends again."""
        self.pace = (size, seconds) if size > 0 else None

    def start_pulse(self, frame, seconds):
        """Sends frame every that many seconds on the present connection, in
        place of a pulse already going."""
        with self.lock:
            self.pulse_number += 1
            number, conn = self.pulse_number, self.conn
        if conn is None:
            return "no connection"
        threading.Thread(target=self._pulse, args=(number, conn, frame, seconds), daemon=True).start()
        return None

    def stop_pulse(self):
        with self.lock:
            self.pulse_number += 1

    def _pulse(self, number, conn, frame, seconds):
        sent = 0
        due = time.monotonic()
        while self.pulse_number == number and not self.stopping:
            err = self.send(frame, only_on=conn)
            if err:
                self.on_pulse_stopped(sent, err)
                return
            sent += 1
            due += seconds
            time.sleep(max(0.0, due - time.monotonic()))

    def unacknowledged(self):
        """The bytes that the map server's end of the present connection has
        sent and this end has not acknowledged (its socket's send queue, as
        /proc/net/tcp shows it); None when there is no connection or the
        system does not show it."""
        with self.lock:
            conn = self.conn
        if conn is None:
            return None
        try:
            theirs, ours = conn.getpeername(), conn.getsockname()
        except OSError:
            return None

        def address(host_port):
            host = socket.inet_aton(host_port[0])
            return "%08X:%04X" % (struct.unpack("<I", host)[0], host_port[1])
        try:
            with open("/proc/net/tcp") as fh:
                for line in fh.read().splitlines()[1:]:
                    fields = line.split()
                    if fields[1] == address(theirs) and fields[2] == address(ours):
                        return int(fields[4].split(":")[0], 16)
        except (OSError, IndexError, ValueError):
            return None
        return None

    def close_current(self):
        with self.lock:
            conn = self.conn
        if conn is None:
            return "no connection"
        self._shut(conn)
        return None

    def wait_connected(self, timeout):
        """None once the map server is connected, waiting up to timeout for
        it; the error in words when it is not. The wait holds no lock: Ctrl-C
        or SIGTERM, raised in the waiting thread, may end it at any instant
        and leave the peer's lock free for stop()."""
        end = time.monotonic() + timeout
        while self.conn is None:
            if time.monotonic() >= end:
                return "no connection within the timeout"
            time.sleep(0.01)
        return None

    def stop(self):
        self.stopping = True
        self.listening.set()
        try:
            self.listener.close()
        except OSError:
            pass
        with self.lock:
            conn = self.conn
        if conn is not None:
            self._shut(conn)


def _text(value, width):
    return value[:width].ljust(width, b"\0")


def _until_zero(field):
    return field.split(b"\0", 1)[0]


class MailDesk:
    """The mail as the database side keeps it behind the GameServer, for a
    session that plays both: it keeps the mails the map server sends
    (tagGSendMail, 7/2), names a receiver's ID on the permission request
    (7/1, the mail ID and the receiver's name) and answers the database
    requests of a player's session: the mail list (14), a mail's detail (15)
    and a change (16: its gold or its items taken) or a delete (17).

    take(kind, data) is given what the map server sent on a player's session;
    it answers what goes back on that session, as (kind, bytes). Every answer
    is built here from the records' layouts, never by the server's writer.
    Each mail is a dict of its fields; items is a list of dicts."""

    KIND_DATABASE = 2
    KIND_GAMESERVER = 6
    SEND_ALLOWED = 1

    def __init__(self, names):
        self.names = dict(names)      # player name -> ID
        self.mails = {}               # mail ID (as sent, up to its first zero) -> mail
        self.order = []
        self.faults = []              # what could not be read, in words

    def take(self, kind, data):
        if kind == self.KIND_GAMESERVER and data[:2] == b"\x07\x01" and len(data) == 75:
            mail_id = data[2:42]
            receiver = self.names.get(_until_zero(data[42:75]), 0)
            result = self.SEND_ALLOWED if receiver else 0
            return [(self.KIND_GAMESERVER, b"\x07\x01" + mail_id + struct.pack("<iB", receiver, result))]
        if kind == self.KIND_GAMESERVER and data[:2] == b"\x07\x02":
            mail = self.read_send_mail(data)
            if mail is not None:
                self.mails[mail["MailID"]] = mail
                self.order.append(mail["MailID"])
            return []
        if kind != self.KIND_DATABASE or not data:
            return []
        if data[0] == 14 and len(data) == 9:
            return [(self.KIND_DATABASE, self.mail_list(struct.unpack_from("<I", data, 5)[0]))]
        if data[0] == 15 and len(data) == 41:
            mail = self.mails.get(_until_zero(data[1:41]))
            return [(self.KIND_DATABASE, self.mail_detail(mail))] if mail else []
        if data[0] == 16 and len(data) == 48:
            mail = self.mails.get(_until_zero(data[1:41]))
            if mail:
                if data[41]:
                    mail["MailType"] = data[42]
                if data[43]:
                    mail["LetterType"] = data[44]
                if data[45]:
                    mail["Money"] = 0
                if data[46]:
                    mail["Items"] = []
            return []
        if data[0] == 17 and len(data) == 41:
            mail_id = _until_zero(data[1:41])
            if self.mails.pop(mail_id, None) is not None:
                self.order.remove(mail_id)
        return []

    def read_send_mail(self, data):
        """tagGSendMail: 115 bytes and the content, then each tagGMailItem
        (161 bytes and its user data); None (and a fault) when it does not
        read to its last byte."""
        try:
            player_id, receiver = struct.unpack_from("<II", data, 2)
            content_len = struct.unpack_from("<H", data, 104)[0]
            pos = 106 + content_len
            title_sys, content_sys, money, letter_type, _reserved, count = struct.unpack_from("<BBIBBB", data, pos)
            mail = dict(SenderID=player_id, ReceverID=receiver, MailID=_until_zero(data[10:50]), MailType=0,
                        SenderName=_until_zero(data[50:83]), Title=_until_zero(data[83:104]), Money=money,
                        LetterType=letter_type, ExistTime=0, Content=data[106:pos],
                        TitleUseSysMessage=title_sys, ContentUseSysMessage=content_sys, Items=[])
            pos += 9
            for _ in range(count):
                if data[pos:pos + 2] != b"\x07\x02":
                    raise ValueError("an attachment without its head")
                fields = struct.unpack_from("<I40sHBBIIBBHI33s9HI", data, pos + 42)
                item = dict(zip(("ItemID", "ItemGUID", "Count", "ItemStarLV", "IdentifyPar", "CurDurg", "MaxDurg",
                                 "CanPlaceStoneCount", "ItemProperty", "SoulProperty", "Maker", "MakerName"),
                                fields[:12]))
                item["Stones"] = list(fields[12:21])
                user_len = fields[21]
                item["UserData"] = data[pos + 161:pos + 161 + user_len]
                pos += 161 + user_len
                mail["Items"].append(item)
            if pos != len(data):
                raise ValueError("%d bytes of %d read" % (pos, len(data)))
            return mail
        except (struct.error, ValueError) as e:
            self.faults.append("tagGSendMail %s: %s" % (data.hex(), e))
            return None

    def mail_list(self, player_id):
        """tagDBGetPlayerMail (type 9): the count, then a 98-byte tagDBMailInfo
        for each of the player's mails."""
        mails = [self.mails[m] for m in self.order if self.mails[m]["ReceverID"] == player_id]
        out = struct.pack("<BH", 9, len(mails))
        for m in mails:
            out += _text(m["MailID"], 40) + struct.pack("<BB", m["MailType"], m["LetterType"])
            out += _text(m["SenderName"], 33) + _text(m["Title"], 21)
            out += struct.pack("<BB", m["TitleUseSysMessage"], m["ExistTime"])
        return out

    @staticmethod
    def mail_detail(m):
        """tagDBMailDetailView (type 10): the tagDBMailList with its length,
        then the attachments with their length: a 32-bit count and a
        tagDBMailItemList each."""
        record = struct.pack("<II", m["SenderID"], m["ReceverID"]) + _text(m["MailID"], 40)
        record += struct.pack("<B", m["MailType"]) + _text(m["SenderName"], 33) + _text(m["Title"], 21)
        record += struct.pack("<IBBH", m["Money"], m["LetterType"], m["ExistTime"], len(m["Content"]))
        record += m["Content"] + struct.pack("<BB", m["TitleUseSysMessage"], m["ContentUseSysMessage"])
        items = struct.pack("<I", len(m["Items"]))
        for index, it in enumerate(m["Items"]):
            items += _text(m["MailID"], 40) + struct.pack("<B", index) + _text(it["ItemGUID"], 40)
            items += struct.pack("<IHBBIIBBHI", it["ItemID"], it["Count"], it["ItemStarLV"], it["IdentifyPar"],
                                 it["CurDurg"], it["MaxDurg"], it["CanPlaceStoneCount"], it["ItemProperty"],
                                 it["SoulProperty"], it["Maker"])
            items += _text(it["MakerName"], 33) + struct.pack("<9H", *it["Stones"])
            items += struct.pack("<I", len(it["UserData"])) + it["UserData"]
        return struct.pack("<BI", 10, len(record)) + record + struct.pack("<I", len(items)) + items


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
    elif cmd == "pace":
        peer.set_pace(number(fields, "bytes", 32), number(fields, "ms", 32, 1) / 1000.0)
        err = None
    elif cmd == "pulse":
        fields = dict({"kind": str(PULSE_KIND), "index": str(NO_PLAYER_INDEX)}, **fields)
        period = number(fields, "ms", 32)
        if period:
            err = peer.start_pulse(frame_packet(fields), period / 1000.0)
        else:
            peer.stop_pulse()
            err = None
    elif cmd == "unacked":
        unacked = peer.unacknowledged()
        peer.out.line("unacked bytes=%d" % (-1 if unacked is None else unacked))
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

    # SIGTERM ends the peer as Ctrl-C does; a read of the terminal from the
    # background fails instead of stopping the whole peer.
    signal.signal(signal.SIGTERM, lambda _signum, _frame: sys.exit(0))
    signal.signal(signal.SIGTTIN, signal.SIG_IGN)
    out = Output()
    peer = Peer(args.host, args.port, args.max_frame, out)
    # Both signals must reach this thread, where their handlers run, even
    # while it waits: the peer's threads, started with them blocked, keep
    # them blocked.
    stopping = {signal.SIGINT, signal.SIGTERM}
    signal.pthread_sigmask(signal.SIG_BLOCK, stopping)
    threading.Thread(target=peer.serve, daemon=True).start()
    signal.pthread_sigmask(signal.SIG_UNBLOCK, stopping)
    out.line("listening port=%d" % peer.port)
    try:
        if args.script:
            with open(args.script) as source:
                run_commands(peer, out, source)
        elif run_commands(peer, out, sys.stdin):
            threading.Event().wait()
    except KeyboardInterrupt:
        pass
    finally:
        peer.stop()


def run_commands(peer, out, source):
    """Carries out the commands of source; False once one was "quit", True at
    the end of source (or when it cannot be read)."""
    try:
        for line in source:
            try:
                if not run_command(peer, line.strip()):
                    return False
            except ValueError as e:
                out.line("error cmd=%s text=%s" % (line.split()[0], str(e).replace(" ", "_")))
    except OSError:
        pass
    return True


if __name__ == "__main__":
    main()
