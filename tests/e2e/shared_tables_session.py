#!/usr/bin/python3
"""Two map servers of one data root, the first of which ends on its backup:
the other gets the shared game tables and serves.

The map servers of a data root share their game tables: the first to
register asks the GameServer for the data and marks the tables loading; the
others wait until they are loaded. The test is the map manager of two
servers installed in one run folder, the dungeon server (SampleFB) and the
field server (SampleMap), and their GameServer (one connection after the
other):

 1. The tables are held by another user of the data root, as by a map
    server that has attached to them: here the test itself, with a shared
    lock on their head, so that they outlive the first server.
 2. The dungeon server starts over the backup of a crashed run whose file is
    unchangeable (chattr +i): no backup of its run could be renamed over it.
    It ends with exit status 255 and says why, and it has asked for nothing:
    no registration reached the GameServer, and the tables are as it found
    them (their two load states 0).
 3. The field server starts and registers: it asks for the data itself (the
    registration's data-requested byte is 1), and the GameServer sends the
    data only to a server that asked. The map starts on them, the sample
    player logs in, walks, and logs out with save, and the server stops in
    order on the stop request.

It needs chattr on the run folder's file system (the tests run as root);
where it is refused it is skipped (exit status 77) and says why. The test
makes the file changeable again however it ends.

Usage: shared_tables_session.py --bin BUILD/bin [--run-dir DIR] [--keep]
"""
import fcntl
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from crash_data_restore import chattr, run_with_chattr, skipped_verdict  # noqa: E402
from crash_restore import seeded_backup  # noqa: E402
from map_manager import SHM, MapManager, _lock_file_within, real_map_id_of, shared_data_name  # noqa: E402
from map_session import SANITIZER_MARKS, SYS_HEAD_PAD, Session, registered_map  # noqa: E402
import session_common  # noqa: E402

FIELD, DUNGEON = "SampleMap", "SampleFB"
MAP_STARTED = "MAP SERVER START OK!"
NO_BACKUP = "DataSaveControler::RestoreStreamData: this run could write no backup of its players"

# The head of the shared tables: 128 bytes, the layout's magic and version,
# then the load states of the system data and of the script data.
HEAD_SIZE = 128
HEAD_MAGIC = 0x48534D42
HEAD_VERSION = 1
OFF_LOAD_STATES = 8


class TablesHold:
    """Holds the game tables of a data root as a map server attached to them
    does: under their lock, their head made as a server makes it where there
    is none, then a shared lock on it for as long as it is held."""

    def __init__(self, root):
        self.name = shared_data_name(root)
        lock_fd = _lock_file_within(SHM + self.name + ".lock", 60)
        try:
            fd = os.open(SHM + self.name, os.O_CREAT | os.O_RDWR, 0o600)
            if os.fstat(fd).st_size < HEAD_SIZE:
                os.ftruncate(fd, HEAD_SIZE)
            try:
                fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
                os.pwrite(fd, struct.pack("<II", HEAD_MAGIC, HEAD_VERSION) + bytes(HEAD_SIZE - 8), 0)
            except BlockingIOError:
                pass
            fcntl.flock(fd, fcntl.LOCK_SH)
            self.fd = fd
        finally:
            os.close(lock_fd)

    def load_states(self):
        """The load states of the system data and of the script data."""
        return struct.unpack("<II", os.pread(self.fd, 8, OFF_LOAD_STATES))

    def release(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None


class SharedTables(Session):
    """The field server's session; the dungeon server comes and goes first."""

    def __init__(self, args):
        args.map = FIELD
        super().__init__(args)
        self.skipped = None
        self.hold = None
        self.unchangeable = None
        self.dungeon = None

    def run(self):
        run_with_chattr(self, super().run, self.make_changeable)

    def verdict(self):
        return skipped_verdict(self) or super().verdict()

    def make_changeable(self):
        if self.unchangeable:
            why = chattr("-i", self.unchangeable)
            self.step("chattr -i %s" % os.path.basename(self.unchangeable), why is None, why or "")
            if why is None:
                self.unchangeable = None

    # ------------------------------------------------------------ the dungeon server

    def start_server(self):
        run_dir = self.manager.run_dir
        self.hold = TablesHold(run_dir)
        self.say("Another user of the data root: holds the shared game tables %s (load states %d and %d)"
                 % ((self.hold.name,) + self.hold.load_states()))
        self.dungeon_ends(run_dir)
        self.say("---- the field server %s starts in the same folder ----" % FIELD)
        super().start_server()

    def dungeon_ends(self, run_dir):
        backup = os.path.join(run_dir, "ServerRealTimeBackup", "MapServer", DUNGEON)
        os.makedirs(os.path.dirname(backup), exist_ok=True)
        with open(self.args.player, "rb") as fh:
            left = zlib.compress(seeded_backup(fh.read()))
        with open(backup, "wb") as fh:
            fh.write(left)
        why = chattr("+i", backup)
        if not self.step("the dungeon's backup of a crashed run is made unchangeable", why is None, why or ""):
            return
        self.unchangeable = backup
        self.say("Map manager: the run folder holds the backup of a crashed run of %s (one player); chattr +i on it"
                 % DUNGEON)

        m = self.dungeon = MapManager(self.args.bin, DUNGEON, run_dir)
        m.real_map_id = real_map_id_of(run_dir, DUNGEON)
        block = m.make_block()
        pid = m.start(m.command_line())
        self.say("Map manager: made the shared block %s and started %s (process %d)" % (block, DUNGEON, pid))
        code = m.wait(60)
        self.drain(0.5)
        output = m.output()
        os.replace(os.path.join(run_dir, "MapServer.out"), os.path.join(run_dir, "MapServer-%s.out" % DUNGEON))
        self.step("the dungeon server ends with exit status 255", code == 255,
                  "still running after 60 s" if code is None else "exit status %d" % code)
        if code is None:
            m.kill()
        marks = [line for line in output.splitlines() if any(mark in line for mark in SANITIZER_MARKS)]
        self.step("no sanitizer report in the dungeon server's run", not marks, marks[0] if marks else "")
        told = [line for line in output.splitlines() if NO_BACKUP in line]
        self.step("it says why on standard error: no backup of its run could be written", bool(told),
                  told[0] if told else "")
        self.provoked += told
        self.step("it asked the GameServer for nothing: no registration came",
                  not any(e[0] == "raw" and e[1][:1] == b"\x01" for e in self.told))
        states = self.hold.load_states()
        self.step("it leaves the shared tables as it found them: nobody has asked for their data", states == (0, 0),
                  "load states %d and %d" % states)
        with open(backup, "rb") as fh:
            self.step("it leaves its backup file byte for byte", fh.read() == left)

    # ------------------------------------------------------------ the field server

    def play(self):
        registration = self.registered("the field server")
        if registration is None:
            return
        asked = len(registration) > 21 and registration[21] == 1
        self.step("it asks for the shared data itself (the registration's data-requested byte is 1)", asked,
                  "byte 21 is %d" % registration[21] if len(registration) > 21 else "a short registration")
        self.say("GameServer: server version 15")
        self.send_server(struct.pack("<Bi", 15, 15))
        if asked:
            bundle = self.table_bundle()
            self.say("GameServer: system game data, %d tables in %d bytes; script data" % (bundle[1], len(bundle[0])))
            self.send_server(bytes([96]) + SYS_HEAD_PAD + bundle[0])
            self.send_server(bytes([97]) + SYS_HEAD_PAD)
        else:
            self.say("GameServer: no data for a server that did not ask for them")
        started = self.wait_log(MAP_STARTED, 20)
        if not self.step("the map starts on the shared tables", started is not None,
                         "" if started else "load states %d and %d" % self.hold.load_states()):
            return
        self.drain(1.0)
        self.check_block()
        self.wait_initialised()
        self.login(registered_map(registration))
        self.logout()

    def finish(self):
        try:
            if self.hold is not None:
                self.hold.release()
                self.say("Another user of the data root: lets go of the shared game tables")
        finally:
            try:
                super().finish()
            finally:
                if self.dungeon is not None:
                    self.dungeon.close()


if __name__ == "__main__":
    sys.exit(session_common.main(SharedTables, "Two map servers of one data root, the first ending on its backup: "
                                 "the other gets the shared game tables and serves.", map_default=FIELD))
