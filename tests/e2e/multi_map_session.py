#!/usr/bin/python3
"""One map-server process that hosts two maps ("ALL"): each registration is
acknowledged for its own map, and a lost link reaches both.

The test is the map manager and the GameServer of a process started with
"ALL" for the field map SampleMap and the dungeon SampleFB, in one run
folder (tests/e2e/map_manager.py, gameserver_peer.py). The two maps share
the process's one connection and read one server queue; the GameServer's
acknowledgement of a registration names no map.

 1. Both maps register; the GameServer acknowledges each, in the order the
    registrations came, with a line number of its own (7, then 8). Each
    map's block shows state 2, each map says "registered" in its state
    packet and logs its line number, and each runs its daily save (the
    settings switch it on from midnight), which waits for its registration.
 2. The GameServer sends the game data; both maps start and their scripts
    mark them initialised.
 3. The GameServer's end of the connection goes: both blocks show state 6.
    (Players are not put on the maps here: a login or a change of map is
    read by whichever map's pass drains the shared queue first, and a map
    that it is not for sends it back or drops it.)
 4. "quit" on the console ends the process (exit status 1, as the mode
    does).

Usage: multi_map_session.py --bin BUILD/bin [--run-dir DIR] [--keep]
"""
import os
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from link_cut_restore import add_setting  # noqa: E402
from map_manager import MapManager, real_map_id_of  # noqa: E402
from map_session import STATE_RUNNING, SYS_HEAD_PAD, LogReader, registered_map  # noqa: E402
from players_session import PlayersSession  # noqa: E402
from server_words import KIND_GAMESERVER  # noqa: E402

import session_common  # noqa: E402

FIELD, DUNGEON = "SampleMap", "SampleFB"
LOG_NAME = "Both"
LINE_NUMBERS = (7, 8)
STATE_REGISTERED = 2
STATE_DISCONNECT = 6


class MultiMapSession(PlayersSession):
    def __init__(self, args):
        args.map = FIELD
        super().__init__(args)
        self.dungeon = MapManager(args.bin, DUNGEON)

    def maps(self):
        return (self.manager, self.dungeon)

    # ------------------------------------------------------------ the start

    def start_server(self):
        run_dir = self.manager.run_dir
        for key, value in (("edtDataStreamSaveInterval", "3600"), ("chkEnableSaveToDB", "1"),
                           ("SaveToDBTime", "0:00:00")):
            add_setting(run_dir, key, value)
        self.say("Map manager: both maps back up once an hour and save to the database daily from midnight")
        self.dungeon.run_dir = run_dir
        self.dungeon.real_map_id = real_map_id_of(run_dir, DUNGEON)
        for m in self.maps():
            self.say("Map manager: made the shared block %s" % m.make_block())
        self.log = LogReader(os.path.join(self.manager.log_dir(), "ALL_%s.txt" % LOG_NAME))
        argv = [os.path.join(run_dir, "MapServer"), "ALL", "0", "0", os.path.join(run_dir, "Script") + "/", "",
                LOG_NAME, FIELD, DUNGEON]
        pid = self.manager.start(argv)
        self.say("Map manager: started MapServer (process %d): %s" % (pid, " ".join(argv[1:])))

    def blocks_show(self, state, timeout):
        """Waits until both blocks show state; the states they show."""
        end = time.monotonic() + timeout
        while True:
            states = [m.server_state() for m in self.maps()]
            if all(s == state for s in states) or time.monotonic() > end or self.server_ended():
                return states
            self.drain(0.1)

    def log_count(self, text):
        self.pump_log()
        return sum(text in line for line in self.log_seen)

    def play(self):
        if self.register_both() and self.start_both():
            self.cut()

    def register_both(self):
        registrations = []
        for _ in range(2):
            got = self.wait_frame(lambda e: e[0] == "raw" and e[1][:1] == b"\x01", 60)
            if got is not None:
                registrations.append(registered_map(got[1]))
        if not self.step("both maps register at the GameServer, once each",
                         sorted(registrations) == sorted(m.real_map_id for m in self.maps()),
                         self.why("maps %s" % registrations)):
            return False
        lines = dict(zip(registrations, LINE_NUMBERS))
        for real in registrations:
            self.say("GameServer: the registration of map %d acknowledged, line number %d" % (real, lines[real]))
            self.send_server(struct.pack("<BI", 1, lines[real]))
        states = self.blocks_show(STATE_REGISTERED, 20)
        self.step("both maps' blocks show state 2", states == [STATE_REGISTERED] * 2,
                  self.why("%s shows %d, %s shows %d" % (FIELD, states[0], DUNGEON, states[1])))
        said = {}
        for m in self.maps():
            said[m.real_map_id] = self.await_frame(
                lambda e, real=m.real_map_id: e[0] == "packet" and e[1][0] == KIND_GAMESERVER and
                e[1][3][:3] == b"\x08\x07\x00" and e[1][3][3:8] == struct.pack("<IB", real, STATE_REGISTERED),
                10, self.run_start)
        self.step("each map tells the GameServer that it is registered", all(said.values()),
                  "no state packet from map %s" % [real for real, e in said.items() if e is None])
        missing = [n for n in LINE_NUMBERS if not self.wait_log("Map Register LineNO:%d" % n, 10)]
        self.step("each map logs its line number", not missing, "missing: %s" % missing)
        end = time.monotonic() + 20
        while self.log_count("SaveToDB begin...") < 2 and time.monotonic() < end and not self.server_ended():
            self.drain(0.2)
        saves = self.log_count("SaveToDB begin...")
        self.step("each map runs its daily save, once", saves == 2, "%d daily saves" % saves)
        return True

    def start_both(self):
        self.say("GameServer: server version, system game data and script data")
        self.send_server(struct.pack("<Bi", 15, 15))
        self.send_server(bytes([96]) + SYS_HEAD_PAD + self.table_bundle()[0])
        self.send_server(bytes([97]) + SYS_HEAD_PAD)
        states = self.blocks_show(STATE_RUNNING, 60)
        self.initialised = states == [STATE_RUNNING] * 2
        return self.step("both maps start and their scripts mark them initialised", self.initialised,
                         self.why("%s shows %d, %s shows %d" % (FIELD, states[0], DUNGEON, states[1])))

    # ------------------------------------------------------------ the cut

    def cut(self):
        self.say("GameServer: its end of the connection goes")
        self.peer.close_current()
        self.provoked.append("Disconnect From GameServer!")
        states = self.blocks_show(STATE_DISCONNECT, 20)
        self.step("both maps' blocks show state 6: every map of the process sees the lost link",
                  states == [STATE_DISCONNECT] * 2,
                  self.why("%s shows %d, %s shows %d" % (FIELD, states[0], DUNGEON, states[1])))

    # ------------------------------------------------------------ the end

    def finish(self):
        try:
            if self.manager.process is not None:
                if not self.server_ended():
                    self.say("Operator: types \"quit\" on the server's console")
                    self.manager.process.stdin.write(b"quit\n")
                    self.manager.process.stdin.flush()
                    code = self.manager.wait(60)
                    self.step("the process ends on \"quit\"", code == 1,
                              "still running after 60 s" if code is None else "exit status %d" % code)
                elif not self.broken_off:
                    self.step("the process runs until \"quit\"", False,
                              "it ended by itself with status %d" % self.manager.process.returncode)
                self.check_run()
        finally:
            self.peer.stop()
            self.dungeon.drop_block()
            self.manager.close()
        self.say_where_to_look()


if __name__ == "__main__":
    sys.exit(session_common.main(MultiMapSession, "Plays one process hosting two maps (ALL) as its map manager "
                                 "and GameServer."))
