#!/usr/bin/python3
"""A GameServer that stops reading: the link is cut with a logout's save
queued, and the map server, started again, sends that save with the crash
data.

 1. The run folder's settings give the link to the GameServer a send budget of
    1 MiB, and its console script is the test's (link_cut_scripts/Console.py):
    a "fill" line has a player say world lines, each a packet for the
    GameServer, and logs how many packets the link holds unsent. The
    GameServer takes little into its socket, so that what it does not read
    piles up in the map server.
 2. Ann and Bob log in. The GameServer stops reading.
 3. The operator types "fill" lines: Ann's world lines fill the sockets, then
    the link's queue.
 4. Bob logs out with save: his save is queued behind them, never written.
 5. Ann's lines take the queue past its budget, and the link cuts the
    GameServer that takes nothing: when a send would take the queue past
    twice its budget, or 5 s after its last byte taken. The map server counts
    the packets it could not send and keeps Bob's save among them, reports the
    lost link, and writes its real-time backup: Ann as she is, and Bob's
    logout save.
 6. The GameServer reads again: what reached it holds no save of Bob's.
 7. The map manager kills the server (SIGKILL) and starts it again in the
    same folder: the crash data hold that backup, Ann's and Bob's saves, once.

Usage: link_cut_restore.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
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
from map_manager import read_table  # noqa: E402
from map_session import KIND_LOGOUT  # noqa: E402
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


class LinkCutRestore(ServedMap, PlayersSession):
    def __init__(self, args):
        super().__init__(args, prepare=self.prepare_folder)
        # Set before the map server connects: the connection takes it over.
        self.peer.listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, PEER_RECEIVE_BUFFER)
        self.ann = self.bob = None
        self.left_behind = None   # the backup the lost link left on disk

    def prepare_folder(self, run_dir):
        add_setting(run_dir, "edtGameServerSendBudget", str(BUDGET))
        target = os.path.join(run_dir, "Script", "Console.py")
        if os.path.exists(target):
            os.unlink(target)
        shutil.copyfile(os.path.join(SCRIPTS, "Console.py"), target)
        self.say("Map manager: a send budget of %d bytes for the link; the console script is the test's" % BUDGET)

    # ------------------------------------------------------------ the console

    def fill(self, lines):
        """Ann says that many world lines in one pass; the packets the link
        then holds unsent (None when the server does not answer)."""
        self.type_line("fill %d %d %d" % (self.ann.id, lines, LINE))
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
            self.check_restore()

    def login(self, real):
        if self.run_number > 1 or not self.ready_for_players():
            return
        self.ann = self.make(20401, b"Ann", ANN_AT)
        self.bob = self.make(20402, b"Bob", BOB_AT)
        self.log_in([self.ann, self.bob], "Ann and Bob")

    def while_online(self):
        if self.run_number > 1 or self.ann is None or self.bob is None or self.bob.slot is None:
            return
        self.say("GameServer: stops reading")
        self.peer.reading.clear()
        if not self.fill_the_queue():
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

    def fill_the_queue(self):
        """Ann's lines, a batch's worth at a time, fill the sockets until
        some stay queued in the link."""
        held = 0
        for _ in range(200):
            if self.fill(STEP) is None:
                break
            held = self.queued() or 0
            if held >= QUEUED or self.said(CUT) is not None:
                break
        return self.step("Ann's lines fill the sockets, then the link's queue",
                         held >= QUEUED and self.said(CUT) is None, "%d packets queued" % held)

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
        end = time.monotonic() + 120
        while self.said(CUT) is None and time.monotonic() < end and not self.server_ended():
            if self.fill(STEP) is None:
                break
            self.wait_said(CUT, None, 6)
        cut = self.said(CUT)
        if not self.step("the link cuts the GameServer that takes nothing", cut is not None):
            return False
        self.say("  (%s)" % cut.split("\t")[-1])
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


if __name__ == "__main__":
    sys.exit(session_common.main(LinkCutRestore, "A GameServer that stops reading, a logout's save queued, the cut "
                                                 "and the restart."))
