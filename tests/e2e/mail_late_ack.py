#!/usr/bin/python3
"""A mail's request that the GameServer reads while its acknowledgements come
late, in flight when the link is cut: it is counted as received, or not
received and its player withheld, never read and withheld; the sword it
moves exists once after a SIGKILL and a restart.

The map server and the GameServer (the test peer, which is the database side
too: gameserver_peer.MailDesk) each run in a network namespace of the test's
own, joined by a veth pair: the map server's end 169.254.71.1, the
GameServer's 169.254.71.2, where the run folder's settings point the link.
The namespaces are made with unshare and kept open as files only, so the
kernel removes them, the pair with them, however the test ends. A tbf queue
on the GameServer's end of the pair holds what it sends (its acknowledgements)
at 8 bit/s while the test says so, and lets it all go on in order when
released. The run folder is the mail-cut test's (mail_cut_restore.py), its
link's send budget 1 MiB.

--mode send: Ann (a potion and a sword in her pack) writes Bob a mail with
the sword and 25 gold; the GameServer is asked for Bob (7/1). Its answer
moves them out of her pack into the mail (tagGSendMail, 7/2).
--mode take: the database side holds a mail from Ann to Bob with the sword;
Bob opens it. His client's take (18/4) moves the sword into his pack, and
the request that clears the mail's items (16) goes to the database side.

 1. The map server is stopped for an instant (SIGSTOP) while the GameServer
    sends the answer, or relays the take, and the map server's end
    acknowledges it; the GameServer's acknowledgements are then held and the
    map server goes on (SIGCONT). The request goes out, and the GameServer,
    reading as fast as it can, reads it; the map server's socket sees none
    of it acknowledged.
 2. The other player's world lines take the link's queue past twice its
    budget: the cut. 3 s later the held acknowledgements go on.
 3. The request is counted as received: its player is not withheld.
 4. SIGKILL and a restart: the crash data hold both players online, and the
    sword is in exactly one place across the mails, Ann and Bob (in the send
    mode Ann's gold too).

It needs root, iproute2 (ip, tc) and the kernel's tbf queue; where any is
missing it is skipped (exit status 77) and says why.

--mode send_stop and take_stop: the same request in flight at the cut, and
the map manager writes the stop request into the shared block while the
link waits for the held acknowledgements (STOP_AFTER_SECONDS after the cut,
before they go on). The server stops in order once the wait has settled what
was acknowledged, writes the backup that the link's end asks for, and ends
with 0; started again (no SIGKILL), it sends that backup as its crash data,
and the sword exists once.

Usage: mail_late_ack.py --bin BUILD/bin [--mode send|take|send_stop|take_stop] [--run-dir DIR] [--keep]
(send by default)
"""
import ctypes
import ctypes.util
import fcntl
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import session_common  # noqa: E402
from link_cut_restore import CRASH_HEAD, LOST_LINK, add_setting, mode_argument  # noqa: E402
from mail_cut_restore import HELD_MAIL_ID, MONEY, SWORD, WITHHELD_LINE, MailCutRestore  # noqa: E402
from mail_session import CONTENT, LETTER_TYPE, TITLE  # noqa: E402
from ordered_stop_restore import check_stop_backup  # noqa: E402
from server_words import KIND_CLIENT, KIND_GAMESERVER  # noqa: E402
from store_session import text_field  # noqa: E402

SKIPPED = 77
MODES = ("send", "take", "send_stop", "take_stop")
MAP_ADDRESS = "169.254.71.1"
GAMESERVER_ADDRESS = "169.254.71.2"
CLONE_NEWNET = 0x40000000
# How late the held acknowledgements go on after the cut: within the link's
# wait for them (5 s), and far later than a kernel ever delays one.
LATE_SECONDS = 3
# The stop modes: when the map manager writes the stop request, after the
# cut and before the held acknowledgements go on.
STOP_AFTER_SECONDS = 1.4
# The tbf queue's burst (bytes) while it holds: no larger packet passes, and
# what passes uses up the burst, which comes back at 1 byte a second. The
# test's own datagram of DRAIN_PAYLOAD bytes (92 with its Ethernet, IP and UDP
# heads) uses it up, so that every acknowledgement behind it waits.
HELD_BURST = 100
DRAIN_PAYLOAD = 50

_libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)


def _setns(fd):
    if _libc.setns(fd, CLONE_NEWNET) != 0:
        err = ctypes.get_errno()
        raise OSError(err, "setns: %s" % os.strerror(err))


def run_command(argv, ns=None):
    """Runs a command (in the namespace open as fd ns, else the calling
    thread's); None when it ended with 0, else what it said."""
    try:
        done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=20,
                              preexec_fn=(lambda: _setns(ns)) if ns is not None else None)
    except (OSError, subprocess.SubprocessError) as error:
        return "\"%s\" cannot run: %s" % (" ".join(argv), error)
    if done.returncode == 0:
        return None
    return "\"%s\" failed: %s" % (" ".join(argv), done.stdout.decode(errors="replace").strip())


def queue(how, held):
    return ["tc", "qdisc", how, "dev", "gs71", "root", "tbf", "rate", "8bit" if held else "10gbit", "burst",
            str(HELD_BURST) if held else "100000", "limit", "10000000"]


class Namespaces:
    """The map server's namespace and the GameServer's. The calling (main)
    thread stays in the GameServer's from make() on: the peer's sockets and
    threads are made there; the map server is started from the other."""

    def __init__(self):
        self.home = self.map = self.gameserver = None

    def try_make(self):
        """make(), with a refusal of the system as the reason it gives."""
        try:
            return self.make()
        except OSError as error:
            return str(error)

    def make(self):
        """None when made, else why they cannot be made here."""
        if os.geteuid() != 0:
            return "it needs root (network namespaces, a veth pair and tc)"
        for tool in ("ip", "tc"):
            if shutil.which(tool) is None:
                return "there is no %s (iproute2)" % tool
        self.home = os.open("/proc/thread-self/ns/net", os.O_RDONLY | os.O_CLOEXEC)
        made = []
        for _ in range(2):
            if _libc.unshare(CLONE_NEWNET) != 0:
                return "no network namespace can be made: %s" % os.strerror(ctypes.get_errno())
            made.append(os.open("/proc/thread-self/ns/net", os.O_RDONLY | os.O_CLOEXEC))
            _setns(self.home)
        self.map, self.gameserver = made
        gameserver_side = "/proc/%d/fd/%d" % (os.getpid(), self.gameserver)
        for argv, ns in (
                (["ip", "link", "add", "ms71", "type", "veth", "peer", "name", "gs71", "netns", gameserver_side],
                 self.map),
                (["ip", "addr", "add", MAP_ADDRESS + "/30", "dev", "ms71"], self.map),
                (["ip", "link", "set", "ms71", "up"], self.map),
                (["ip", "link", "set", "lo", "up"], self.map),
                (["ip", "addr", "add", GAMESERVER_ADDRESS + "/30", "dev", "gs71"], self.gameserver),
                (["ip", "link", "set", "gs71", "up"], self.gameserver),
                (["ip", "link", "set", "lo", "up"], self.gameserver),
                (queue("add", False), self.gameserver)):
            why = run_command(argv, ns)
            if why:
                return why
        _setns(self.gameserver)
        return None

    def in_map(self, call, *args):
        """call(*args) with the calling thread in the map server's namespace."""
        _setns(self.map)
        try:
            return call(*args)
        finally:
            _setns(self.gameserver)

    def hold(self):
        """What the GameServer's end sends waits in its queue from now on. The
        queue's burst lets one small packet through at once: the test's own
        datagram takes it, and nothing behind it goes on until release()."""
        why = run_command(queue("change", True))
        if why is None:
            why = self.datagram(DRAIN_PAYLOAD)
        return why

    def release(self):
        """All that the queue held goes on, in order; a datagram behind it has
        the queue look at what it holds at once."""
        return run_command(queue("change", False)) or self.datagram(0)

    @staticmethod
    def datagram(size):
        try:
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sock:
                sock.sendto(bytes(size), (MAP_ADDRESS, 9))
        except OSError as error:
            return "the GameServer's side cannot send: %s" % error
        return None


def unacknowledged_at_the_map_server(pid, port):
    """The bytes that the map server's socket to the GameServer holds and has
    not seen acknowledged (its send queue, as /proc/net/tcp of its own
    namespace shows it); None when not found."""
    def address(host, p):
        return "%08X:%04X" % (struct.unpack("<I", socket.inet_aton(host))[0], p)
    try:
        with open("/proc/%d/net/tcp" % pid) as fh:
            for line in fh.read().splitlines()[1:]:
                fields = line.split()
                if fields[1].startswith(address(MAP_ADDRESS, 0)[:9]) and fields[2] == address(GAMESERVER_ADDRESS,
                                                                                               port):
                    return int(fields[4].split(":")[0], 16)
    except (OSError, IndexError, ValueError):
        return None
    return None


class MailLateAck(MailCutRestore):
    def __init__(self, args, mode, namespaces):
        self.namespaces = namespaces
        # The stop modes stop the server in order during the cut's wait.
        mode, _, stop = mode.partition("_")
        self.stops_in_wait = stop == "stop"
        # The link's budget of the modes whose request is written into the
        # socket (1 MiB); the player who moves the sword is Ann (send) or Bob
        # (take).
        super().__init__(args, mode + "_unacked")
        self.how = "late"
        # The GameServer listens on its end of the pair (the main thread is in
        # its namespace); its receive buffer as the link-cut tests set it.
        old = self.peer.listener
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, old.getsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF))
        listener.bind((GAMESERVER_ADDRESS, 0))
        listener.listen(4)
        self.peer.listener, self.peer.port = listener, listener.getsockname()[1]
        old.close()
        # Every start of the map server, the restart too, is in its namespace.
        start = self.manager.start
        self.manager.start = lambda argv: namespaces.in_map(start, argv)
        self.before = None

    def prepare_folder(self, run_dir):
        super().prepare_folder(run_dir)
        add_setting(run_dir, "edt_ip", GAMESERVER_ADDRESS)
        self.say("Map manager: the GameServer's address is %s:%d, across the veth pair"
                 % (GAMESERVER_ADDRESS, self.peer.port))

    def while_online(self):
        if self.run_number > 1 or self.ann is None or self.ann.slot is None or self.bob.slot is None:
            return
        self.mover, self.filler = (self.ann, self.bob) if self.moves == "send" else (self.bob, self.ann)
        if not self.request_in_flight():
            return
        cut = self.push_past_twice_the_budget()
        if not self.step("%s's lines take the queue past twice its budget, and the link cuts the GameServer"
                         % self.filler.name.decode(), cut is not None, cut or "no cut"):
            return
        if self.stops_in_wait:
            self.say("Map manager: stop request written into the shared block, %.1f s after the cut"
                     % STOP_AFTER_SECONDS)
            self.drain(STOP_AFTER_SECONDS)
            self.manager.request_stop()
            end = time.monotonic() + LATE_SECONDS - STOP_AFTER_SECONDS - 0.5
            while self.manager.stop_request_pending() and time.monotonic() < end and not self.server_ended():
                self.drain(0.05)
            ended = self.said("disconnect handler returned")
            self.step("the server takes the stop request while the link waits for the acknowledgements",
                      not self.manager.stop_request_pending() and ended is None,
                      "the link had ended" if ended else "")
        if not self.acknowledgements_go_on():
            return
        if self.stops_in_wait:
            self.stopped_in_the_wait()
            return
        if not self.lost_link():
            return
        withheld = self.said(WITHHELD_LINE % self.mover.id) is not None
        self.step("the request the GameServer read is counted as received: %s is not withheld"
                  % self.mover.name.decode(), not withheld,
                  "the log says the request did not reach the GameServer" if withheld else "")
        self.end_of_the_first_run()

    def stopped_in_the_wait(self):
        """The server, asked to stop during the cut's wait, stops in order
        once the wait has ended and writes the backup the link's end asks
        for; the map manager starts it again (no SIGKILL)."""
        code = self.manager.wait(30)
        self.drain(0.2)
        self.pump_log()
        if not self.step("the server stops in order on the stop request", code == 0,
                         "still running after 30 s" if code is None else "exit status %d" % code):
            return
        self.check_stop_order()
        self.step("the link's end finds the stop flag set: no lost link is reported",
                  self.said("disconnect handler returned 1000") is not None and self.said(LOST_LINK) is None)
        withheld = self.said(WITHHELD_LINE % self.mover.id) is not None
        self.step("the request the GameServer read is counted as received: %s is not withheld"
                  % self.mover.name.decode(), not withheld,
                  "the log says the request did not reach the GameServer" if withheld else "")
        check_stop_backup(self)
        self.left_behind = self.backup_record_on_disk() if os.path.exists(self.backup_path()) else None
        self.step("the connection ends",
                  self.await_frame(lambda e: e[0] == "disconnected", 30, self.run_start) is not None)
        self.after_the_first_run()
        self.restart()

    def acknowledgements_go_on(self):
        """The held acknowledgements go on LATE_SECONDS after the cut; whether
        they do."""
        self.say("GameServer: its acknowledgements go on %d s after the cut" % LATE_SECONDS)
        # A stop request taken during the wait has used part of it.
        self.drain(LATE_SECONDS - (STOP_AFTER_SECONDS if self.stops_in_wait else 0))
        why = self.namespaces.release()
        return self.step("the held acknowledgements go on", why is None, why or "")

    # ------------------------------------------------------------ the request

    def ask_for_bob(self):
        """Ann writes Bob a mail with the sword; the GameServer is asked for
        Bob. The ask's answer, which takes the sword and the gold out of her
        pack into the mail, is the GameServer's to send; None when a step
        failed."""
        ann = self.ann
        since = self.mark(ann)
        self.say("Client of Ann: writes Bob a mail with the sword (pack slot 1) and %d gold" % MONEY)
        self.send(ann, KIND_CLIENT, struct.pack("<BB", 18, 2) + text_field(b"Bob", 33) + text_field(TITLE, 21) +
                  struct.pack("<H", len(CONTENT)) + CONTENT + struct.pack("<iBB", MONEY, LETTER_TYPE, 1) + bytes([1]),
                  ann.slot)
        asked = self.wait_until(lambda: [d for d in self.records_of(ann, KIND_GAMESERVER, since)
                                         if d[:2] == b"\x07\x01"], 10)
        if not self.step("the GameServer is asked for Bob (7/1)", bool(asked)):
            return None
        before = self.pack(ann)
        if not self.step("Ann's pack holds the sword", before is not None and SWORD in before[1], str(before)):
            return None
        self.before = before
        return "answers the ask: Bob (ID %d) may get the mail" % self.bob.id, self.desk.take(KIND_GAMESERVER,
                                                                                              asked[0])

    def open_the_mail(self):
        """The database side holds a mail from Ann to Bob with the sword; Bob
        opens it. His client's take of the sword (18/4) is the GameServer's to
        relay; None when a step failed."""
        if not self.open_sword_mail():
            return None
        mail_id = text_field(HELD_MAIL_ID, 40)
        return ("relays Bob's client: takes the sword out of the mail (18/4)",
                [(KIND_CLIENT, struct.pack("<BB", 18, 4) + mail_id)])

    def moved(self):
        """Whether the request has moved the sword (and the gold) out of the
        mover's pack, or into it; the pack as told."""
        held = self.wait_pack(self.mover, self.has_moved)
        return held is not None and self.has_moved(held), held

    def has_moved(self, held):
        if self.moves == "send":
            return held[0] == self.before[0] - MONEY and SWORD not in held[1]
        return SWORD in held[1]

    def request_read(self):
        """Whether the GameServer (the database side behind it) has read the
        request: it holds the mail, or the mail's items are cleared."""
        if self.moves == "send":
            return bool(self.desk.mails)
        return not self.desk.mails[HELD_MAIL_ID]["Items"]

    def request_in_flight(self):
        """The request is read by the GameServer and not acknowledged.
        Whether it is."""
        prepared = self.ask_for_bob() if self.moves == "send" else self.open_the_mail()
        if prepared is None:
            return False
        what, sends = prepared
        pid = self.manager.process.pid
        self.say("Map manager: SIGSTOP to the map server for an instant")
        os.kill(pid, signal.SIGSTOP)
        try:
            self.say("GameServer: " + what)
            for kind, data in sends:
                self.send(self.mover, kind, data, self.mover.slot)
            if not self.step("the map server's end acknowledges it", self.all_acknowledged()):
                return False
            self.say("GameServer: its acknowledgements are held from now on; it reads as fast as it can")
            why = self.namespaces.hold()
            if not self.step("the GameServer's acknowledgements are held", why is None, why or ""):
                return False
        finally:
            os.kill(pid, signal.SIGCONT)
            self.say("Map manager: SIGCONT to the map server")
        done, held = self.moved()
        if not self.step("the sword %s %s's pack" % ("and %d gold leave" % MONEY if self.moves == "send"
                                                     else "comes into", self.mover.name.decode()), done, str(held)):
            return False
        if not self.step("the GameServer reads the request at once (%s)"
                         % ("the mail, 7/2" if self.moves == "send" else "the clear of the mail's items, 16"),
                         self.wait_until(self.request_read, 10), "mails %s" % sorted(self.desk.mails)):
            return False
        unacked = unacknowledged_at_the_map_server(pid, self.peer.port)
        return self.step("the map server's socket has seen none of it acknowledged", bool(unacked),
                         "%s bytes not acknowledged" % unacked)

    def all_acknowledged(self):
        """Whether the GameServer's end has seen all it sent acknowledged
        within 5 s."""
        with self.peer.lock:
            conn = self.peer.conn
        end = time.monotonic() + 5
        while conn is not None and time.monotonic() < end:
            held = struct.unpack("i", fcntl.ioctl(conn.fileno(), termios.TIOCOUTQ, b"\0\0\0\0"))[0]
            if held == 0:
                return True
            time.sleep(0.01)
        return False

    # ------------------------------------------------------------ the checks

    def after_the_first_run(self):
        if self.moves == "send":
            self.step("the GameServer got the mail once", len(self.desk.mails) == 1,
                      "mails %s" % sorted(self.desk.mails))

    def check_crash_data(self):
        entries = self.crash_entries()
        if entries is None:
            if not self.stops_in_wait:
                return
            # The players come back as the crash data that did come hold
            # them, else at their saves: where the sword is then.
            sent = self.crash_data(self.run_number)
            entries = (self.entries_of(sent[0][len(CRASH_HEAD):]) if sent else None) or {}
        other = self.bob if self.mover is self.ann else self.ann
        self.holds_as_online(entries, other)
        # The mover, when the link counted the request as received, is in
        # them as he was online; withheld, he is not (check_once tells where
        # he comes back from).
        if not any(WITHHELD_LINE % self.mover.id in line for line in self.earlier_log):
            self.holds_as_online(entries, self.mover)
        self.check_once(entries)


def main():
    mode = mode_argument(MODES)
    namespaces = Namespaces()
    why = namespaces.try_make()
    if why:
        print("Session skipped: a GameServer whose acknowledgements come late cannot be made here: %s" % why,
              flush=True)
        return SKIPPED
    return session_common.main(lambda args: MailLateAck(args, mode, namespaces),
                               "A mail the GameServer reads while its acknowledgements come late, in flight at the "
                               "cut; the restart.")


if __name__ == "__main__":
    sys.exit(main())
