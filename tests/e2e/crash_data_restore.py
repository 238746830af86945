#!/usr/bin/python3
"""The crash data of a backup past the frame limit, a GameServer that stalls
while they are on their way, and a backup file that the start cannot settle.

Each mode is a test of its own.

large
 1. The sample player logs in and the operator types "save": the real-time
    backup holds the player's save packet, a real one of the sample's size.
    The map manager kills the server (SIGKILL).
 2. In place of that backup the test puts one of 17,000 players, each entry
    that save packet with a player ID of its own (the body opens with the
    ID, the entry's head holds the body's CRC-32), the last the sample
    player's own, under the record's CRC: more than 16 MiB, the largest frame
    the link sends.
 3. The map manager starts the server again; the GameServer reads 64 KiB
    every 15 ms. As soon as the map has registered, the sample player logs
    in, and again each time the map refuses him: while the crash data are on
    their way it refuses him as a map not prepared (disServerNotPrepared).
    His crash entry, in the last packet, reaches the GameServer before the
    answer that lets him in; he walks and logs out, and his logout save is
    the last of his state that the GameServer gets.
 4. The server says that it sends the crash data in several packets and
    that the map waits for them; each that reaches the GameServer is a whole
    backup record under a good CRC, of at most 4 MiB, and together they hold
    the 17,000 entries in order, each once. The map reports itself prepared
    only after the last of them, and no player's save or login answer goes
    out before. Once all have arrived the backup file is emptied (the record
    of no player); its dated copy in "Backup/" holds the whole record.

stall
 1. and 2. as above.
 3. The server starts again and the GameServer stops reading right after it
    has answered the registration; it sends the server's data all the same
    and the map starts. The crash data wait in front of the GameServer: past
    a few logic passes the server has not taken them as arrived, and the
    backup file still holds the whole record. The log says once that the
    map waits for the GameServer to take them. The sample player logs in
    meanwhile: the map takes no player (the shared block counts none online
    and shows the map registered, not running) and its log refuses him.
 4. The map manager kills the server (SIGKILL); the GameServer reads what
    reached it: at most the first of the packets, not all the players.
 5. The server starts again with the GameServer reading 64 KiB every 15 ms:
    every one of the 17,000 players arrives, once, in order, from that
    start, only crash data go out before the map reports itself prepared,
    and the file is emptied.

unsettled-file
 1. The run folder holds the backup of a crashed run (the sample player's
    save packet), and the file is made unchangeable (chattr +i), so that no
    backup of the run could be renamed over it.
 2. The server starts: as it registers it ends with exit status 255 and says
    why and what to make writable, in its log (FATAL) and on standard error;
    no crash data go out, the map never starts, the file is left byte for
    byte, and nothing is left beside it: no "<file>_Temp", no dated copy.
 3. A second start ends the same way.
 4. The file is made changeable again (chattr -i): the third start sends the
    crash data, keeps its one dated copy and empties the file.

unsettled-folder
 1. As above, and the backup's folder is unchangeable too.
 2. The start ends as above, the file left byte for byte.
 3. The file is made changeable again, its folder still unchangeable: each
    backup of the run would need a new "<file>_Temp" there, so this start
    ends the same way, and says to make the folder writable.
 4. The folder is made changeable again: the start sends the crash data,
    keeps its one dated copy and empties the file.
The unsettled modes need chattr on the run folder's file system (the tests
run as root); where it is refused they are skipped (exit status 77) and say
why. The test makes everything changeable again however it ends.

Usage: crash_data_restore.py MODE --bin BUILD/bin [--run-dir DIR] [--keep]
MODE: large, stall, unsettled-file or unsettled-folder
"""
import functools
import glob
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from crash_restore import CRASH_HEAD, EMPTIED, seeded_backup  # noqa: E402
from map_manager import OFF_ONLINE, map_name_of  # noqa: E402
from map_session import KIND_LOGIN, SESSION, SYS_HEAD_PAD, Session, registered_map  # noqa: E402
import session_common  # noqa: E402
from served_map import BACKUP_CRC_START, ServedMap, read_backup  # noqa: E402
from server_words import (KIND_KICK, KIND_LOGIN_ANSWER, KIND_RELAY, SAVE_TO_BACKUP, SAVE_TO_DATABASE,  # noqa: E402
                          is_logout_save)

MODES = ("large", "stall", "unsettled-file", "unsettled-folder")
SKIPPED = 77

PLAYERS = 17000
FIRST_ID = 200001
FRAME_LIMIT = 16 << 20
PACKET_LIMIT = 4 << 20
BACKUP_VERSION = 0xFFC4
# Logic passes (about one a second) that the stalled GameServer lets go by.
STALL_PASSES = 5
# A GameServer that takes the crash data in some 4 s: 64 KiB every 15 ms.
PACE_BYTES, PACE_SECONDS = 64 * 1024, 0.015
# How often the GameServer tries a refused login again.
LOGIN_AGAIN_SECONDS = 0.25
STATE_REGISTERED = 2

RESTORE = "DataSaveControler::RestoreStreamData"
SENDS_IN = RESTORE + " sends the crash data of %d players in "
ARRIVED = RESTORE + ": the GameServer has the crash data of %d players"
WAITS = "the map waits for the GameServer to take them all before it takes players"
OPENS = "; the map takes players"
LOGIN_REFUSED = "the map waits for the GameServer to take the crash data of the last run and is not prepared; the " \
                "login is refused"
PLAYER_TAKEN = "玩家登录 index = "
NOT_ARRIVED = "did not reach the GameServer"
# What a start that could write no backup says: the file, the file, the
# step that fails and why, the folder.
CANNOT_WRITE = (RESTORE + ": this run could write no backup of its players: each backup writes %s_Temp and renames "
                "it over %s, and here that fails (%s). The server stops before it serves anyone and leaves the file "
                "as it is: make the file and its folder %s writable (chattr -i, chmod u+w) and start it again")
MAP_STARTED = "MAP SERVER START OK!"


def many_players(entry, count):
    """A backup record of count players made of one save packet: each entry
    the packet with a player ID of its own at the body's start and the CRC-32
    of its body in the head, the last the packet itself; the record's CRC
    over the bytes from its Count on. (record, entries)."""
    head, body = entry[:8], entry[8:]
    entries = []
    for i in range(count - 1):
        own = struct.pack("<I", FIRST_ID + i) + body[4:]
        entries.append(head[:3] + struct.pack("<I", zlib.crc32(own)) + head[7:8] + own)
    entries.append(entry)
    tail = struct.pack("<H", count) + b"".join(struct.pack("<I", len(e)) + e for e in entries)
    return struct.pack("<HIB", BACKUP_VERSION, zlib.crc32(tail, BACKUP_CRC_START), 0) + tail, entries


def entry_player(entry):
    """The player ID of a backup entry (a save packet: the body after its
    8-byte head opens with the ID)."""
    return struct.unpack_from("<I", entry, 8)[0] if len(entry) >= 12 else None


def record_fault(record):
    """What keeps a crash-data packet's record from being a whole backup
    record of at most PACKET_LIMIT bytes under a good CRC; "" when nothing."""
    if record is None:
        return "no crash-data head"
    read = read_backup(record)
    if read is None:
        return "does not read whole"
    if read[0] != BACKUP_VERSION or not read[1]:
        return "version %#x, CRC %s" % (read[0], "right" if read[1] else "WRONG")
    return "%d bytes" % len(record) if len(record) > PACKET_LIMIT else ""


def chattr(flag, path):
    """chattr flag path; None when done, else why not."""
    try:
        done = subprocess.run(["chattr", flag, path], capture_output=True, text=True)
    except OSError as error:
        return "chattr cannot run: %s" % error
    return None if done.returncode == 0 else (done.stderr.strip() or "chattr ended with %d" % done.returncode)


def chattr_refused(folder):
    """Why chattr +i cannot be used on a file in folder; None when it can."""
    fd, probe = tempfile.mkstemp(prefix="chattr-probe-", dir=folder)
    os.close(fd)
    try:
        why = chattr("+i", probe)
        if why is None:
            chattr("-i", probe)
        return why
    finally:
        os.unlink(probe)


def run_with_chattr(session, play, undo):
    """Plays `play` where chattr +i can be used beside the run folder, and
    undoes the flags however it ends; marks the session skipped, with why,
    where it cannot."""
    args = session.args
    folder = os.path.dirname(os.path.abspath(args.run_dir)) if args.run_dir else \
        os.path.dirname(os.path.abspath(args.bin))
    session.skipped = chattr_refused(folder)
    if session.skipped:
        return
    try:
        play()
    finally:
        undo()


def skipped_verdict(session):
    """SKIPPED, said with why, for a session that run_with_chattr marked
    skipped; None for one that ran."""
    if not session.skipped:
        return None
    session.out.line("Session skipped: chattr +i is refused beside the run folder (%s), so no backup file can be "
                     "made unchangeable" % session.skipped)
    return SKIPPED


class CrashDataRestore(ServedMap):
    def __init__(self, args, mode):
        self.mode = mode
        self.unsettled = mode.startswith("unsettled")
        with open(args.player, "rb") as fh:
            self.seeded = seeded_backup(fh.read())
        super().__init__(args, prepare=self.leave_crashed_backup if self.unsettled else None)
        self.large = None           # (record, entries) of the backup of many players
        self.unchangeable = []      # the paths made unchangeable, undone however the test ends
        self.skipped = None
        self.left = None            # the backup file's bytes as the test left it
        # The start that must send the large backup whole.
        self.restore_run = {"large": 2, "stall": 3}.get(mode)
        # The login of the large mode's restore run, sent as soon as the map
        # registers: the answer that let the player in, and the refusals.
        self.login_first = False
        self.first_answer = None
        self.first_refusals = []

    # ------------------------------------------------------------ the session

    def run(self):
        if self.unsettled:
            run_with_chattr(self, super().run, lambda: self.make_changeable(self.unchangeable))
        else:
            super().run()

    def verdict(self):
        return skipped_verdict(self) or super().verdict()

    def play(self):
        if self.unsettled and self.run_number == 1:
            self.play_unsettled()
        else:
            Session.play(self)

    def after_start(self):
        if self.run_number == self.restore_run:
            self.check_large_restore()
        elif self.unsettled and self.run_number > 1:
            self.check_settled()

    def while_online(self):
        if self.run_number != 1 or self.unsettled:
            return
        if not self.make_large_backup():
            return
        if self.mode == "large":
            self.start_again()
            self.play_login_first()
        else:
            self.play_stalled()

    def send_server_data(self):
        """What the GameServer sends a map that has registered: the server
        version, the system game data and the script data."""
        self.say("GameServer: server version, system game data and script data")
        self.send_server(struct.pack("<Bi", 15, 15))
        self.send_server(bytes([96]) + SYS_HEAD_PAD + self.table_bundle()[0])
        self.send_server(bytes([97]) + SYS_HEAD_PAD)

    def wait_told(self, match, timeout):
        """Tells what the GameServer reads, whether or not the server still
        runs, until an event for which match(event) is true; that event, or
        None."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            event = self.next_event(min(end - time.monotonic(), 0.2))
            if event is not None:
                self.tell(event)
                if match(event):
                    return event
        return None

    def wait_disconnected(self, timeout):
        """Tells what the GameServer reads of a server that has ended, up to
        the end of its connection."""
        return self.wait_told(lambda e: e[0] == "disconnected", timeout)

    def kill(self):
        self.say("Map manager: SIGKILL to the map server")
        os.kill(self.manager.process.pid, signal.SIGKILL)
        self.manager.process.wait()

    # ------------------------------------------------------------ large and stall

    def make_large_backup(self):
        """A real save of the sample player, then the server killed and its
        backup replaced by one of PLAYERS players made of that save."""
        if not self.step("the sample player is in the map", self.player_slot is not None):
            return False
        if not self.step("\"save\" writes a backup", self.typed_save() is not None):
            return False
        read = read_backup(self.backup_record_on_disk())
        entry = read[2][0] if read and len(read[2]) == 1 else b""
        save = self.words.read_save(entry, SAVE_TO_BACKUP)
        if not self.step("the backup holds the player's save packet, whole",
                         read is not None and read[1] and save is not None and save["crc_ok"] and
                         save["player"]["PlayerID"] == self.player_id):
            return False
        self.kill()
        self.large = many_players(entry, PLAYERS)
        record = self.large[0]
        with open(self.backup_path(), "wb") as fh:
            fh.write(zlib.compress(record))
        self.say("Map manager: the backup is now one of %d players, each a save of %d bytes: %d bytes"
                 % (PLAYERS, len(entry), len(record)))
        return self.step("the backup is past the link's largest frame", len(record) > FRAME_LIMIT,
                         "%d bytes" % len(record))

    def crash_records(self, run_number):
        """The backup records of the crash data that reached the GameServer
        from that run; None for a packet that does not open with the head."""
        return [p[len(CRASH_HEAD):] if p[:len(CRASH_HEAD)] == CRASH_HEAD else None
                for p in self.crash_data(run_number)]

    def check_large_restore(self):
        said = self.wait_log(SENDS_IN % PLAYERS, 60)
        count = int(said.split(SENDS_IN % PLAYERS)[1].split()[0]) if said else 0
        self.step("the server says it sends the crash data of %d players in several packets" % PLAYERS, count > 1,
                  said.split("\t")[-1] if said else "no such line")
        arrived = self.wait_log(ARRIVED % PLAYERS, 120)
        self.step("the server learns that the GameServer has them all", arrived is not None)
        # The GameServer's TCP took the last of them: the peer reads it soon.
        end = time.monotonic() + 30
        while len(self.crash_data(self.run_number)) < count and time.monotonic() < end:
            self.drain(0.2)
        records = self.crash_records(self.run_number)
        faults = [record_fault(r) for r in records]
        self.step("each crash-data packet is a whole backup record of at most 4 MiB under a good CRC",
                  count > 1 and len(records) == count and not any(faults),
                  "; ".join("packet %d: %s" % (i + 1, f) for i, f in enumerate(faults) if f) or
                  "%d packets" % len(records))
        sent = [e for r, f in zip(records, faults) if not f for e in read_backup(r)[2]]
        self.step("together they hold the %d players in order, each once, as the backup held them" % PLAYERS,
                  sent == self.large[1], "%d entries" % len(sent))
        self.step("the backup file is emptied once they have all arrived", self.wait_emptied(), self.on_disk_text())
        self.step("a dated copy in Backup/ holds the whole record",
                  any(record == self.large[0] for _inode, record in self.dated_copies().values()))
        self.step("no crash data came back unsent", not self.said(NOT_ARRIVED))
        self.check_opens_after_crash_data()

    def run_frames(self):
        """The events of this run, in the order the GameServer read them."""
        return [e for n, e in self.frames if n == self.run_number]

    def check_opens_after_crash_data(self):
        """The map reports itself prepared only once the last crash-data
        packet has reached the GameServer, and before it nothing of a player
        goes out: no save, no login answer, nothing relayed for a session (a
        refused login's kick may)."""
        prepared = self.await_frame(lambda e: e[0] == "raw" and e[1][:1] == b"\x02", 30, self.run_start)
        frames = self.run_frames()
        at = next((i for i, e in enumerate(frames) if e is prepared), None)
        crash = [i for i, e in enumerate(frames) if e[0] == "packet" and e[1][0] == KIND_RELAY and
                 e[1][3][:2] == bytes([81, 81])]
        players = [e for e in frames[:at] if e[0] == "packet" and e[1][1] != 0 and
                   (e[1][0] == KIND_LOGIN_ANSWER or e[1][0] == KIND_RELAY or is_logout_save(e[1][0], e[1][3]))]
        self.step("the map reports itself prepared only after the last crash-data packet, and nothing of a player "
                  "goes out before",
                  at is not None and bool(crash) and crash[-1] < at and not players,
                  "no prepared record" if at is None else
                  "%d of %d crash-data packets after it; %d frames of players before it"
                  % (sum(1 for i in crash if i > at), len(crash), len(players)))
        self.step("the log says that the map takes players once the GameServer has the crash data",
                  self.said(ARRIVED % PLAYERS + OPENS) is not None)

    # ------------------------------------------------------------ large: the login first

    def play_login_first(self):
        """The restore run of the large backup: the GameServer reads slowly,
        and the sample player (the backup's last entry) logs in as soon as
        the map has registered, and again each time the map refuses him."""
        self.say("GameServer: reads at most %d KiB every %d ms from now on" % (PACE_BYTES // 1024,
                                                                            PACE_SECONDS * 1000))
        self.peer.set_pace(PACE_BYTES, PACE_SECONDS)
        registration = self.registered()
        if registration is None:
            return
        real = registered_map(registration)
        # The map's start script marks it initialised and reports it ready;
        # the login goes on whatever the map says meanwhile.
        self.initialised = True
        self.login_first = True
        self.login(real)
        self.logout()
        self.check_login_first()

    def login_answer(self, name, player_id, data):
        if not self.login_first:
            return super().login_answer(name, player_id, data)
        self.login_first = False
        self.say("GameServer: player %s (ID %d) logs in on session %d as soon as the map has registered"
                 % (name, player_id, SESSION))
        self.send_player(KIND_LOGIN, data)
        self.send_server_data()
        end = time.monotonic() + 120
        answer = None
        while time.monotonic() < end:
            answer = self.wait_frame(lambda e: e[0] == "packet" and e[1][1] == SESSION and
                                     e[1][0] in (KIND_LOGIN_ANSWER, KIND_KICK), end - time.monotonic())
            if answer is None or answer[1][0] == KIND_LOGIN_ANSWER:
                break
            self.first_refusals.append(answer[1][3])
            self.drain(LOGIN_AGAIN_SECONDS)
            self.say("GameServer: player %s logs in again" % name)
            self.send_player(KIND_LOGIN, data)
        refused = bytes([1, self.words.code("disServerNotPrepared")])
        self.step("while the crash data are on their way the map refuses the login as a map not prepared "
                  "(disServerNotPrepared), then lets the player in",
                  answer is not None and answer[1][0] == KIND_LOGIN_ANSWER and
                  bool(self.first_refusals) and all(r == refused for r in self.first_refusals),
                  "%d refusals (%s)%s" % (len(self.first_refusals),
                                          ", ".join(sorted({self.words.reason(r[1]) for r in self.first_refusals
                                                            if len(r) > 1})),
                                          "" if answer is not None and answer[1][0] == KIND_LOGIN_ANSWER else
                                          "; never let in"))
        self.first_answer = answer if answer is not None and answer[1][0] == KIND_LOGIN_ANSWER else None
        if answer is None:
            self.step("the map answers the login", False, "no answer")
        # The map is open: the crash data have all arrived, and the file is
        # emptied before the player's leaving backs up this run.
        self.check_large_restore()
        return answer

    def check_login_first(self):
        """The player's crash entry reached the GameServer before the answer
        that let him in, and his logout save is the last of his state there."""
        frames = self.run_frames()
        answer_at = next((i for i, e in enumerate(frames) if e is self.first_answer), None)
        own = self.player_id
        crash_at, saves_at, logout_at = [], [], []
        for i, e in enumerate(frames):
            if e[0] != "packet":
                continue
            kind, _session, _index, data = e[1]
            if kind == KIND_RELAY and data[:len(CRASH_HEAD)] == CRASH_HEAD:
                read = read_backup(data[len(CRASH_HEAD):])
                if read and any(entry_player(x) == own for x in read[2]):
                    crash_at.append(i)
            elif is_logout_save(kind, data):
                save = self.words.logout_save(kind, data)
                if save and save["player"]["PlayerID"] == own:
                    logout_at.append(i)
            elif kind == KIND_RELAY:
                save = self.words.read_save(data, SAVE_TO_DATABASE)
                if save and save["player"]["PlayerID"] == own:
                    saves_at.append(i)
        self.step("the player's crash entry reaches the GameServer, once, before the answer that lets him in",
                  len(crash_at) == 1 and answer_at is not None and crash_at[0] < answer_at,
                  "crash entry at frame %s, the answer at frame %s" % (crash_at, answer_at))
        last = max(crash_at + saves_at + logout_at, default=None)
        self.step("his logout save is the last of his state that the GameServer gets",
                  len(logout_at) == 1 and last == logout_at[0],
                  "logout save at frame %s; his crash entry at %s, other saves at %s" % (logout_at, crash_at,
                                                                                      saves_at))

    def play_stalled(self):
        """The start whose GameServer stops reading right after it has
        answered the registration, killed while the crash data wait."""
        self.start_again()
        if self.registered() is None:
            return
        self.say("GameServer: stops reading")
        self.peer.reading.clear()
        self.send_server_data()
        if not self.step("the map starts while the GameServer reads nothing",
                         self.wait_log(MAP_STARTED, 60) is not None):
            return
        self.step("the server says it sends the crash data in several packets",
                  self.wait_log(SENDS_IN % PLAYERS, 10) is not None)
        data, name, player_id = self.login_packet()
        self.say("GameServer: player %s (ID %d) logs in on session %d" % (name, player_id, SESSION))
        self.send_player(KIND_LOGIN, data)
        passes = sum(1 for _ in range(STALL_PASSES) if self.wait_logic_pass(10))
        self.step("the logic passes go on", passes == STALL_PASSES, "%d of %d seen" % (passes, STALL_PASSES))
        self.step("the server does not take the crash data as arrived", not self.said(ARRIVED % PLAYERS) and
                  not self.said(NOT_ARRIVED))
        self.step("the backup file still holds the whole backup", self.backup_record_on_disk() == self.large[0],
                  self.on_disk_text())
        self.pump_log()
        waits = [line for line in self.log_seen if WAITS in line]
        self.step("the log says once that the map waits for the GameServer to take the crash data", len(waits) == 1,
                  "%d lines" % len(waits))
        online, state = self.manager.read_int(OFF_ONLINE), self.manager.server_state()
        self.step("the map takes no player while it waits: none online, the login refused",
                  online == 0 and not self.said(PLAYER_TAKEN) and self.said(LOGIN_REFUSED) is not None,
                  "%d online; %s" % (online, "taken" if self.said(PLAYER_TAKEN) else
                                     "refused" if self.said(LOGIN_REFUSED) else "no word of the login"))
        self.step("the shared block shows the map registered, not running", state == STATE_REGISTERED,
                  "state %d" % state)
        self.kill()
        self.say("GameServer: reads again")
        self.peer.reading.set()
        self.wait_disconnected(30)
        records = self.crash_records(self.run_number)
        read = [read_backup(r) if r is not None else None for r in records]
        players = sum(len(r[2]) for r in read if r is not None)
        self.step("at most the first crash-data packet reached the GameServer before the kill",
                  len(records) <= 1 and players < PLAYERS, "%d packets, %d players" % (len(records), players))
        self.say("GameServer: reads at most %d KiB every %d ms from now on" % (PACE_BYTES // 1024,
                                                                            PACE_SECONDS * 1000))
        self.peer.set_pace(PACE_BYTES, PACE_SECONDS)
        self.restart()

    # ------------------------------------------------------------ unsettled

    def leave_crashed_backup(self, run_dir):
        path = os.path.join(run_dir, "ServerRealTimeBackup", "MapServer", self.args.map)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as fh:
            fh.write(zlib.compress(self.seeded))
        with open(path, "rb") as fh:
            self.left = fh.read()
        targets = [path] + ([os.path.dirname(path)] if self.mode == "unsettled-folder" else [])
        for target in targets:
            why = chattr("+i", target)
            if why:
                raise RuntimeError("chattr +i %s: %s" % (target, why))
            self.unchangeable.append(target)
        self.say("Map manager: the run folder holds the backup of a crashed run (one player); chattr +i on %s"
                 % " and ".join(os.path.relpath(t, run_dir) for t in targets))

    def make_changeable(self, paths):
        for path in list(paths):
            why = chattr("-i", path)
            self.step("chattr -i %s" % os.path.basename(path), why is None, why or "")
            if why is None:
                self.unchangeable.remove(path)

    def play_unsettled(self):
        path = self.backup_path()
        # (the step of each backup that fails at that start, what is made
        # changeable after it)
        if self.mode == "unsettled-file":
            plan = [("rename", []), ("rename", [path])]
        else:
            plan = [("create", [path]), ("create", [os.path.dirname(path)])]
        for start, (fails, then) in enumerate(plan, 1):
            if start > 1:
                self.start_again()
            if not self.refused_start(self.cannot_write(fails)):
                return
            self.make_changeable(then)
        self.restart()

    def cannot_write(self, fails):
        """What a start says that no backup of its run could be written: each
        fails to create <file>_Temp, or to rename it over the file."""
        path = self.backup_path()
        why = "create %s_Temp" % path if fails == "create" else "rename to %s from %s_Temp" % (path, path)
        line = CANNOT_WRITE % (path, path, why + ": Operation not permitted", os.path.dirname(path) + "/")
        self.provoked.append(line)
        return line

    def refused_start(self, line):
        """A start whose run could write no backup: it ends as it registers,
        before it sends its registration, and leaves the backup file and its
        folder as they were. The GameServer answers a registration that
        comes."""
        what = "start %d" % self.run_number
        self.run_start = len(self.told)
        came = self.wait_told(lambda e: e[0] == "disconnected" or e[0] == "raw" and e[1][:1] == b"\x01", 60)
        if came and came[0] == "raw":
            self.say("GameServer: registration acknowledged, line number 1")
            self.send_server(struct.pack("<BI", 1, 1))
            self.send_server_data()
        code = self.manager.wait(30)
        if code is not None and came and came[0] == "raw":
            self.wait_disconnected(10)
        self.pump_log()
        self.step("%s ends with exit status 255" % what, code == 255,
                  "still running after 30 s" if code is None else "exit status %d" % code)
        self.step("%s: its log's FATAL line says why and what to make writable" % what,
                  any(line in text and "\tFATAL\t" in text for text in self.log_seen))
        self.step("%s: standard error says it too" % what, line in self.manager.output())
        self.step("%s: no crash data reach the GameServer, the map never starts" % what,
                  not self.crash_data(self.run_number) and not self.said(MAP_STARTED))
        with open(self.backup_path(), "rb") as fh:
            self.step("%s leaves the backup file byte for byte" % what, fh.read() == self.left)
        self.step("%s leaves nothing beside it: no %s_Temp, no dated copy" % (what, os.path.basename(self.backup_path())),
                  not os.path.exists(self.backup_path() + "_Temp") and not self.dated_copies(),
                  "%d dated copies" % len(self.dated_copies()))
        # A server that runs on is stopped in order at the session's end.
        return code is not None

    def check_settled(self):
        sent = self.crash_data(self.run_number)
        self.step("the start sends the crash data the file holds, once", sent == [CRASH_HEAD + self.seeded],
                  "%d crash-data packets" % len(sent))
        self.step("the server learns that the GameServer has them", self.wait_log(ARRIVED % 1, 30) is not None)
        self.step("the backup file is emptied once they have arrived", self.wait_emptied(), self.on_disk_text())
        copies = self.dated_copies()
        self.step("Backup/ holds one dated copy of the record, this start's",
                  [record for _inode, record in copies.values()] == [self.seeded], "%d copies" % len(copies))

    # ------------------------------------------------------------ the backup file

    def said(self, text):
        """The log line of this run holding text; None when there is none."""
        self.pump_log()
        return next((line for line in self.log_seen if text in line), None)

    def wait_emptied(self):
        end = time.monotonic() + 20
        while self.backup_record_on_disk() != EMPTIED and time.monotonic() < end:
            self.drain(0.2)
        return self.backup_record_on_disk() == EMPTIED

    def on_disk_text(self):
        record = self.backup_record_on_disk()
        read = read_backup(record)
        return "%d bytes, %s" % (len(record), "%d players" % len(read[2]) if read else "does not read whole")

    def dated_copies(self):
        """The dated copies in Backup/: (inode, record) by path."""
        copies = {}
        for path in glob.glob(os.path.join(os.path.dirname(self.backup_path()), "Backup",
                                           map_name_of(self.args.map) + "-*")):
            with open(path, "rb") as fh:
                copies[path] = (os.fstat(fh.fileno()).st_ino, zlib.decompress(fh.read()))
        return copies


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in MODES:
        print("usage: crash_data_restore.py MODE --bin BUILD/bin [--run-dir DIR] [--keep]; MODE is one of %s"
              % ", ".join(MODES), file=sys.stderr)
        return 2
    mode = sys.argv.pop(1)
    return session_common.main(functools.partial(CrashDataRestore, mode=mode),
                               "The crash data of a large backup, a GameServer that stalls while they are on "
                               "their way, and a backup file that the start cannot settle (%s)." % mode)


if __name__ == "__main__":
    sys.exit(main())
