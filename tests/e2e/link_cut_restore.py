#!/usr/bin/python3
"""A GameServer that stops reading: the link is cut with a logout's save
queued, and the map server, started again, sends that save with the crash
data.

 1. The run folder's settings give the link to the GameServer a send budget
    of a little more than what the sockets of both ends can ever hold (their
    largest send buffer and the GameServer's receive buffer, some 8 MiB),
    and its console script is the test's (link_cut_scripts/Console.py): a
    "fill" line has a player say world lines, each a packet for the
    GameServer, and logs how many packets the link holds unsent.
 2. Ann and Bob log in. The GameServer stops reading.
 3. The operator types "fill" lines: Ann's world lines fill the sockets, then
    the link's queue, until it holds more than the sockets can take.
 4. Bob logs out with save: his save is queued behind them, never written
    (a socket that grows its buffer while the GameServer reads nothing could
    otherwise take it in).
 5. Ann's lines take the queue past its budget, and the link cuts the
    GameServer that takes nothing: when a send would take the queue past
    twice its budget, or 5 s after its last byte taken. The map server counts
    the packets it could not send and keeps Bob's save among them, reports the
    lost link, and writes its real-time backup: Ann as she is, and Bob's
    logout save.
 6. The GameServer reads again: what reached it holds no save of Bob's.
 7. The map manager kills the server (SIGKILL) and starts it again in the
    same folder: the crash data hold that backup, Ann's and Bob's saves, once.

With --mode, the same steps with Bob's logout save elsewhere when the link
is cut; Bob walks two cells before he leaves, so that his logout save is the
only one of his that stands there:

  pulse  the GameServer stops reading but sends a packet that the map server
         ignores every 20 ms, until it reads again after the cut. Ann's lines
         fill the GameServer's side of the connection until it advertises no
         room, the link's queue still empty; Bob's logout save is written
         whole into the map server's socket behind them, not acknowledged. Ann's lines then take the queue past its budget and the
         link cuts the GameServer. The packets that keep coming may reset the
         link's end of the connection, and with it what its socket holds: the
         save must not be in it alone, unacknowledged and not kept.
  slow   the GameServer reads at most 16 KiB every 20 ms. Ann's lines fill
         the sockets, then the link's queue; Bob logs out; a pass of Ann's
         lines would take the queue past twice its budget, and the link cuts
         the GameServer that still reads. The GameServer reads on, at its
         pace, until the connection ends.

In both, Bob's logout save reaches the GameServer whole (before the
connection's end) or comes back with the crash data after the SIGKILL and the
restart, never both: once the map server counts it as not received, it never
reaches the GameServer. Nothing of Bob's but that save does either. The test
says which.
The default mode, queued, is the one above.

Usage: link_cut_restore.py --bin BUILD/bin [--mode queued|pulse|slow]
                           [--run-dir DIR] [--check] [--keep]
"""
import argparse
import os
import shutil
import signal
import socket
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import session_common  # noqa: E402
from gameserver_peer import PULSE_KIND, frame_packet  # noqa: E402
from map_manager import read_table  # noqa: E402
from map_session import KIND_LOGOUT, NO_PLAYER  # noqa: E402
from players_session import PlayersSession  # noqa: E402
from served_map import ServedMap, read_backup  # noqa: E402
from server_words import SAVE_TO_BACKUP, save_faults  # noqa: E402

SCRIPTS = os.path.join(HERE, "link_cut_scripts")
BUDGET = 1 << 20
# Ann's world lines: the bytes each says, and how many a console line says,
# which go to the link as one block (the pass's send batch). Once more
# packets stay queued than a block holds, a whole block waits behind the
# one the sockets have taken in part.
LINE = 32000
STEP = 8
# The lines of one "fill" while the queue is filled up to what the sockets
# can take: about 1 MiB.
AHEAD_STEP = 32
# The slow mode fills the sockets until this many packets stay queued: more
# than a block holds, so a whole block waits behind the one they took in part.
QUEUED = STEP + 1
ANN_AT, BOB_AT = (10, 13), (12, 13)
# What the GameServer's socket takes in while it does not read.
PEER_RECEIVE_BUFFER = 64 * 1024
CRASH_HEAD = bytes.fromhex("51" "51" "01" "3c00" "00000000")
EMPTIED = bytes(9)
# What the line of either cut says: "the GameServer has taken no bytes for
# 5000 ms and the send queue holds ..." or "the send queue holds ... and would
# pass twice its budget ...".
CUT = "the send queue holds "
KEPT_LINE = "DataSaveControler: the save of player %d that the link to the GameServer never sent is kept"
# The cut of a GameServer that takes bytes, but slower than they are sent.
CUT_TWICE = "would pass twice its budget"
LOST_LINK = "Disconnect From GameServer!"
# Where Bob walks to before he leaves in the modes other than queued.
BOB_LEAVES_AT = (14, 13)
# The pulse mode's GameServer: a packet every 20 ms while it does not read.
PULSE_SECONDS = 0.02
# The slow mode's GameServer: at most 16 KiB every 20 ms.
PACE = (16 * 1024, 0.02)
# A save's body opens with the player's record of this many bytes.
PLAYER_RECORD = 846
# Where the kernel's tcp_info holds the window that this end of a connection
# advertised last (tcpi_rcv_wnd, Linux 6.2 and later): the struct only grows
# at its end, so the place is fixed.
RECEIVE_WINDOW_AT = 232
MODES = ("queued", "pulse", "slow")


def add_setting(run_dir, key, value):
    """Gives every row of the run folder's settings table the key's value."""
    path = os.path.join(run_dir, "MapServerSetting.txt")
    head, rows = read_table(path)
    if key not in head:
        head = head + [key]
    os.unlink(path)  # a link to the build's file: never written through
    with open(path, "w", encoding="latin-1") as fh:
        fh.write("\t".join(head) + "\n")
        for row in rows:
            row = row + [""] * (len(head) - len(row))
            row[head.index(key)] = value
            fh.write("\t".join(row) + "\n")


def most_the_sockets_take(listener):
    """The most bytes that the map server's socket and the GameServer's can
    hold between them: the largest send buffer the system gives a socket
    (grown by itself, or set by its program) and the GameServer's receive
    buffer, which its connection takes over from the listener."""
    most = 4 << 20
    try:
        with open("/proc/sys/net/ipv4/tcp_wmem") as fh:
            most = max(most, int(fh.read().split()[2]))
        with open("/proc/sys/net/core/wmem_max") as fh:
            most = max(most, 2 * int(fh.read().split()[0]))
    except (OSError, IndexError, ValueError):
        pass
    return most + listener.getsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF)


def advertises_no_room(peer):
    """Whether the GameServer's end of the present connection advertises no
    room to the map server (a window of 0): nothing the map server writes
    from then on is acknowledged until the GameServer reads again. None when
    there is no connection or the kernel does not tell."""
    with peer.lock:
        conn = peer.conn
    if conn is None:
        return None
    try:
        info = conn.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 512)
    except OSError:
        return None
    if len(info) < RECEIVE_WINDOW_AT + 4:
        return None
    return struct.unpack_from("<I", info, RECEIVE_WINDOW_AT)[0] == 0


class LinkCutRestore(ServedMap, PlayersSession):
    def __init__(self, args, mode="queued"):
        super().__init__(args, prepare=self.prepare_folder)
        # Set before the map server connects: the connection takes it over.
        self.peer.listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, PEER_RECEIVE_BUFFER)
        self.mode = mode
        self.budget = BUDGET
        self.sockets_most = most_the_sockets_take(self.peer.listener)
        if mode == "queued":
            # Bob's save must stay in the link until the cut: what is queued
            # ahead of it passes what the sockets can take, within the budget.
            self.budget = (self.sockets_most + (2 << 20)) // (1 << 20) * (1 << 20)
        self.ann = self.bob = None
        self.filler = None        # the player whose world lines fill the link
        self.left_behind = None   # the backup the lost link left on disk

    def prepare_folder(self, run_dir):
        add_setting(run_dir, "edtGameServerSendBudget", str(self.budget))
        target = os.path.join(run_dir, "Script", "Console.py")
        if os.path.exists(target):
            os.unlink(target)
        shutil.copyfile(os.path.join(SCRIPTS, "Console.py"), target)
        self.say("Map manager: a send budget of %d bytes for the link; the console script is the test's"
                 % self.budget)

    # ------------------------------------------------------------ the console

    def fill(self, lines):
        """The filler (Ann here) says that many world lines in one pass; the
        packets the link then holds unsent (None when the server does not
        answer)."""
        self.type_line("fill %d %d %d" % (self.filler.id, lines, LINE))
        said = self.wait_new_log("fill: the link holds ", 30)
        return None if said is None else int(said.split("fill: the link holds ")[1].split()[0])

    def queued(self):
        """The packets the link holds unsent once it has written what the
        sockets take (or none, when it has ended)."""
        self.drain(0.5)
        return self.fill(0)

    # ------------------------------------------------------------ the session

    def after_start(self):
        if self.run_number > 1:
            if self.mode == "queued":
                self.check_restore()
            else:
                self.check_logout_save()

    def login(self, real):
        if self.run_number > 1 or not self.ready_for_players():
            return
        self.ann = self.make(20401, b"Ann", ANN_AT)
        self.bob = self.make(20402, b"Bob", BOB_AT)
        self.filler = self.ann
        if self.log_in([self.ann, self.bob], "Ann and Bob") and self.mode != "queued":
            self.say("Client of Bob: walks from %s to %s and stops" % (BOB_AT, BOB_LEAVES_AT))
            self.walk_and_stop([(self.bob, BOB_LEAVES_AT)])

    def while_online(self):
        if self.run_number > 1 or self.ann is None or self.bob is None or self.bob.slot is None:
            return
        if self.mode == "pulse":
            self.save_in_socket()
            return
        if self.mode == "slow":
            self.slow_reader()
            return
        self.say("GameServer: stops reading")
        self.peer.reading.clear()
        if not self.fill_ahead():
            return
        bob = self.bob
        self.say("GameServer: Bob's client left; logout with save")
        self.send(bob, KIND_LOGOUT, struct.pack("<BIB", 3, bob.id, 1), bob.slot)
        saved = self.wait_log("Player::DoDisconnect, SessionId = %u, PlayerId = %d" % (bob.session, bob.id), 20)
        if not self.step("Bob's logout saves him while the GameServer reads nothing", saved is not None):
            return
        if not self.cut():
            return
        self.check_backup()
        self.say("GameServer: reads again")
        self.peer.reading.set()
        self.wait_frame(lambda e: e[0] == "disconnected", 30)
        self.step("Bob's logout save never reached the GameServer",
                  self.logout_save_of(bob, 0) is None)
        self.say("Map manager: SIGKILL to the map server, then starts it again")
        os.kill(self.manager.process.pid, signal.SIGKILL)
        self.manager.process.wait()
        self.restart()

    def fill_ahead(self):
        """The filler's lines fill the sockets, then the link's queue until
        it holds more than the sockets can ever take: what is queued behind
        them stays in the link until the cut."""
        held = 0
        for _ in range(100):
            held = self.fill(AHEAD_STEP)
            if held is None or held * LINE > self.sockets_most or self.said(CUT) is not None:
                break
        return self.step("%s's lines fill the sockets, then the link's queue past what the sockets can take"
                         % self.filler.name.decode(),
                         held is not None and held * LINE > self.sockets_most and self.said(CUT) is None,
                         "%s packets queued; the sockets take at most %d bytes" % (held, self.sockets_most))

    def said(self, text, after=None):
        """A log line of this run holding text (after the last one holding
        after, when given); None when there is none."""
        lines = self.lines_after(after) if after else (self.pump_log() or self.log_seen)
        return next((line for line in lines if text in line), None)

    def wait_said(self, text, after, timeout):
        end = time.monotonic() + timeout
        while self.said(text, after) is None and time.monotonic() < end and not self.server_ended():
            self.drain(0.1)
        return self.said(text, after)

    def cut(self):
        """Ann's lines take the queue past its budget, a step at a time, until
        the link cuts the GameServer: 5 s after it took its last byte with the
        queue past the budget, or at once when a send would take the queue
        past twice its budget."""
        cut = self.push_to_cut(STEP, 120, 6)
        if not self.step("the link cuts the GameServer that takes nothing", cut is not None):
            return False
        self.say("  (%s)" % cut)
        # The link ends once: these lines are said once in the run.
        kept = self.wait_said("queued frame(s) were not sent; ", None, 10)
        self.step("the packets the link could not send are counted, some of them kept", kept is not None,
                  kept or "")
        self.step("the map server reports the lost link",
                  self.wait_said("Disconnect From GameServer!", None, 10) is not None)
        self.step("Bob's save that the link never sent is kept for the backup",
                  self.wait_said(KEPT_LINE % self.bob.id, None, 10) is not None)
        written = "Rename New File %s_Temp->%s" % (self.backup_path(), self.backup_path())
        return self.step("the backup that the lost link asks for is written",
                         self.wait_said(written, "Disconnect From GameServer!", 30) is not None)

    # ------------------------------------------------------------ the other modes

    def leaves(self, client):
        """The client's player leaves with save; whether the map server saved
        him."""
        self.say("GameServer: %s's client left; logout with save" % client.name.decode())
        self.send(client, KIND_LOGOUT, struct.pack("<BIB", 3, client.id, 1), client.slot)
        saved = self.wait_log("Player::DoDisconnect, SessionId = %u, PlayerId = %d" % (client.session, client.id), 20)
        return self.step("the map server takes %s's logout with save" % client.name.decode(), saved is not None)

    def fill_unacknowledged(self):
        """The filler's lines, a line at a time, fill the GameServer's end of
        the connection, which reads nothing, until it advertises no room (its
        receive buffer is fixed, so it cannot grow): what follows stays in the
        map server's socket, not acknowledged, the link's queue empty. Bytes
        merely on their way would not do: they are acknowledged, and what
        follows them too. Whether they did."""
        full = None
        for _ in range(60):
            if self.fill(1) is None:
                break
            self.drain(0.1)
            full = advertises_no_room(self.peer)
            if full is not False:
                break
        unacked = self.peer.unacknowledged() or 0
        held = self.queued()
        window = {True: "no room advertised", False: "room still advertised",
                  None: "the kernel does not tell the window the GameServer's end advertises"}[full]
        return self.step("%s's lines fill the GameServer's end of the connection until it advertises no room; the "
                         "map server's socket holds bytes not acknowledged, the link's queue none"
                         % self.filler.name.decode(), full is True and unacked > 0 and held == 0,
                         "%s; %d bytes not acknowledged, %s packets queued" % (window, unacked, held))

    def written_unacknowledged(self, what, before, least):
        """A step: what the map server sent since the socket held `before`
        bytes not acknowledged is written whole into the socket behind them
        (at least `least` bytes more), the link's queue empty, and not
        acknowledged."""
        held = self.queued()
        after = self.peer.unacknowledged() or 0
        return self.step("%s is written whole into the socket, behind them, and not acknowledged" % what,
                         held == 0 and after - before >= least,
                         "%d more bytes not acknowledged, %s packets queued" % (after - before, held))

    def save_in_socket(self):
        self.say("GameServer: stops reading, and sends the map server a packet it ignores (kind %d) every %d ms"
                 % (PULSE_KIND, PULSE_SECONDS * 1000))
        self.peer.reading.clear()
        self.peer.start_pulse(frame_packet({"kind": str(PULSE_KIND), "index": str(NO_PLAYER)}), PULSE_SECONDS)
        if not self.fill_unacknowledged():
            return
        before = self.peer.unacknowledged() or 0
        if not self.leaves(self.bob) or not self.written_unacknowledged("Bob's logout save", before, PLAYER_RECORD):
            return
        cut = self.push_past_twice_the_budget()
        if self.step("the link cuts the GameServer that takes nothing, past its budget", cut is not None,
                     cut or "no cut") and self.lost_link():
            self.end_of_the_first_run()

    def slow_reader(self):
        self.say("GameServer: reads at most %d bytes every %d ms" % (PACE[0], PACE[1] * 1000))
        self.peer.set_pace(*PACE)
        held = 0
        for _ in range(200):
            held = self.fill(STEP)
            if held is None or held >= QUEUED or self.said(CUT) is not None:
                break
        if not self.step("Ann's lines fill the sockets faster than the GameServer reads, then the link's queue",
                         held is not None and held >= QUEUED and self.said(CUT) is None,
                         "%s packets queued" % held):
            return
        if not self.leaves(self.bob):
            return
        cut = self.push_past_twice_the_budget()
        if self.step("Ann's lines would take the queue past twice its budget, and the link cuts the GameServer that "
                     "still reads", cut is not None and CUT_TWICE in cut, cut or "no cut") and self.lost_link():
            self.end_of_the_first_run()

    def push_to_cut(self, lines, seconds, wait):
        """Passes of the filler's lines, lines at a time, each followed by up
        to wait seconds for the cut, until the link cuts the GameServer (a
        send that would take the queue past twice its budget, or 5 s without
        a byte taken past the budget) or seconds have passed; the cut's words,
        None when none comes."""
        end = time.monotonic() + seconds
        while self.said(CUT) is None and time.monotonic() < end and not self.server_ended():
            if self.fill(lines) is None:
                break
            self.wait_said(CUT, None, wait)
        cut = self.said(CUT)
        return cut and cut.split("\t")[-1]

    def push_past_twice_the_budget(self):
        """Passes of twice the budget each until the link cuts the GameServer;
        the cut's words, None when none comes."""
        return self.push_to_cut(2 * self.budget // LINE + 1, 60, 1.5)

    def lost_link(self):
        """The map server reports the lost link and writes the backup that it
        asks for."""
        if not self.step("the map server reports the lost link", self.wait_said(LOST_LINK, None, 15) is not None):
            return False
        written = "Rename New File %s_Temp->%s" % (self.backup_path(), self.backup_path())
        return self.step("the backup that the lost link asks for is written",
                         self.wait_said(written, LOST_LINK, 30) is not None)

    def end_of_the_first_run(self):
        """The GameServer reads (as fast as it can) until the connection ends;
        the map manager kills the server and starts it again."""
        self.left_behind = self.backup_record_on_disk()
        self.say("GameServer: reads again, as fast as it can (and sends nothing of its own)")
        # A pulse goes on until here: past the cut, the map server's end may
        # answer its packets with a reset.
        self.peer.stop_pulse()
        self.peer.set_pace(0, 0)
        self.peer.reading.set()
        # A GameServer that read on may have met the end already.
        self.step("the connection ends",
                  self.await_frame(lambda e: e[0] == "disconnected", 60, self.run_start) is not None)
        self.after_the_first_run()
        self.say("Map manager: SIGKILL to the map server, then starts it again")
        os.kill(self.manager.process.pid, signal.SIGKILL)
        self.manager.process.wait()
        self.restart()

    def after_the_first_run(self):
        """What the test looks at once the first run's connection has ended."""

    def entries_of(self, record):
        """The saves of a backup record by player ID; None when it does not
        read whole under a good CRC."""
        read = read_backup(record)
        if read is None or not read[1]:
            return None
        entries = {}
        for entry in read[2]:
            save = self.words.read_save(entry, SAVE_TO_BACKUP)
            player = save["player"]["PlayerID"] if save is not None else None
            entries.setdefault(player, []).append(save)
        return entries

    def crash_entries(self):
        """The saves of the crash data that this run sent, by player ID, once
        checked to be the backup the lost link left, sent once; None when
        they are not."""
        sent = self.crash_data(self.run_number)
        if not self.step("the server started again sends the backup the lost link left to the GameServer, once, in "
                         "the crash data", self.left_behind is not None and sent == [CRASH_HEAD + self.left_behind],
                         "%d crash data packets" % len(sent)):
            return None
        entries = self.entries_of(sent[0][len(CRASH_HEAD):])
        self.step("the crash data read whole under a good CRC, every entry a save", entries is not None and
                  None not in entries, "players %s" % sorted(entries or {}, key=str))
        self.step("the backup file is emptied once restored", self.backup_record_on_disk() == EMPTIED)
        return entries or {}

    def holds_as_online(self, entries, client):
        """A step: the crash data hold the client's player once, whole, where
        he stands."""
        faults = save_faults((entries.get(client.id) or [None])[0], client.id, client.place, reason=0)
        return self.step("the crash data hold %s online once: whole, at %s" % (client.name.decode(), client.place),
                         len(entries.get(client.id, [])) == 1 and not faults, faults)

    def check_logout_save(self):
        """Bob's logout save reached the GameServer or came back with the
        crash data, not both; no other save of his did either."""
        bob = self.bob
        entries = self.crash_entries()
        if entries is None:
            return
        self.holds_as_online(entries, self.ann)
        reached = [save for save in (self.words.logout_save(kind, data) for kind, data in self.sent[bob.session])
                   if save is not None]
        kept = entries.get(bob.id, [])
        wrong = []
        # A logout's save says so (reason 1); an entry of the backup, kept or
        # of a player online, has reason 0.
        for where, saves, reason in (("reached the GameServer", reached, 1), ("in the crash data", kept, 0)):
            if len(saves) > 1:
                wrong.append("%d saves %s" % (len(saves), where))
            wrong += ["%s: %s" % (where, f) for f in (save_faults(s, bob.id, BOB_LEAVES_AT, reason) for s in saves) if f]
        if reached and kept and reached[0]["body"] != kept[0]["body"]:
            wrong.append("the save in the crash data is not the one that reached the GameServer")
        self.step("nothing of Bob's but his logout save, whole and where he left, reaches the GameServer or comes "
                  "back with the crash data", not wrong, "; ".join(wrong))
        which = {(True, True): "both: it reached the GameServer, though the map server counted it as not "
                               "received, and it came back with the crash data",
                 (True, False): "it reached the GameServer before the connection's end",
                 (False, True): "it came back with the crash data",
                 (False, False): "neither: it is lost"}[(bool(reached), bool(kept))]
        self.step("Bob's logout save reaches the GameServer or comes back with the crash data, not both",
                  bool(reached) != bool(kept), which)

    def check_entries(self, record, what):
        """A backup record holds Ann as she is and Bob's logout save, one
        entry each, under a good CRC."""
        read = read_backup(record)
        entries = {}
        for entry in (read[2] if read else []):
            save = self.words.read_save(entry, SAVE_TO_BACKUP)
            if save is not None:
                entries.setdefault(save["player"]["PlayerID"], []).append(save)
        self.step("%s reads whole under a good CRC, one entry for Ann and one for Bob" % what,
                  read is not None and read[1] and len(read[2]) == 2 and
                  sorted(entries) == [self.ann.id, self.bob.id] and all(len(v) == 1 for v in entries.values()),
                  "the players %s" % sorted(entries))
        for client in (self.ann, self.bob):
            faults = save_faults((entries.get(client.id) or [None])[0], client.id, client.place, reason=0)
            self.step("%s: %s's entry is whole, the player's, where the player stood" % (what, client.name.decode()),
                      not faults, faults)

    def check_backup(self):
        self.left_behind = self.backup_record_on_disk()
        self.check_entries(self.left_behind, "the backup the lost link left")

    def check_restore(self):
        sent = self.crash_data(self.run_number)
        self.step("the server started again sends that backup to the GameServer, once, in the crash data",
                  self.left_behind is not None and sent == [CRASH_HEAD + self.left_behind],
                  "%d crash data packets" % len(sent))
        if sent and sent[0][:len(CRASH_HEAD)] == CRASH_HEAD:
            self.check_entries(sent[0][len(CRASH_HEAD):], "the crash data")
        self.step("the backup file is emptied once restored", self.backup_record_on_disk() == EMPTIED)


def mode_argument(modes):
    """The --mode of the command line, taken out of it (the rest is the
    session's): one of modes, the first when none is given. One that is none
    of them ends the test as a failed step, in words."""
    ap = argparse.ArgumentParser(add_help=False)
    ap.add_argument("--mode", default=modes[0])
    known, rest = ap.parse_known_args()
    sys.argv[1:] = rest
    if known.mode not in modes:
        sys.exit(session_common.failed_before_playing([("the mode (--mode) is one of %s" % ", ".join(modes),
                                                        "there is no mode %s" % known.mode)]))
    return known.mode


if __name__ == "__main__":
    MODE = mode_argument(MODES)
    sys.exit(session_common.main(lambda args: LinkCutRestore(args, MODE),
                                 "A GameServer that stops reading (--mode queued), sends while it does not read "
                                 "(--mode pulse) or reads slowly (--mode slow); a logout's save on its way, the cut "
                                 "and the restart."))
