#!/usr/bin/python3
"""Plays the other end of a real map-server session and says what happens.

It is the map manager and the GameServer at once (tests/e2e/map_manager.py,
tests/e2e/gameserver_peer.py):

 1. installs the server in a run folder, listens as the GameServer on
    127.0.0.1 and writes that address into the run folder's settings table;
 2. makes the shared block and starts MapServer with the map manager's
    command line (map argument, server version, map-list number, script root);
 3. answers the map's registration with its line number (tagBMSendLineNo),
    sends the server version (type 15), the system game data (type 96: the
    sample's tables as a table bundle) and the script data (type 97);
 4. waits for the map to start ("MAP SERVER START OK!" in its log) and for
    its world's start script to mark it initialised and report it ready (the
    prepared record and server state 3, in the state packet and the shared
    block); a map that no script marks so refuses every login
    (disPlayerFull);
 5. logs the saved player in (kind 4, built from --player), answers that it
    may start (type 5), and waits for what the map's "PlayerLogin" script
    sends: the client's login record, the map loaded, and the answer to the
    GameServer with the player slot; the NPCs that come into the player's
    sight are told; then relays that player's client packets (kind 1, with
    the player slot): the map loaded, a walk east and a stop. A player comes
    into a dungeon (a map whose prepared record gives a dungeon type other
    than 0) by a change of map; a login is taken only back into a copy that
    still holds the player, any other is sent back to the map it came from
    (type 19). So there the saved player comes by a change of map (type 8)
    from where it was saved into the dungeon's first copy, and the session
    waits for what the map's "ChangeMapInit" script sends, in the same order;
 6. logs the player out (kind 3, with save) and reads the save that comes
    back: the player's record, where its walk ended;
 7. writes the stop request into the shared block and waits for the server to
    stop in order.

Every step and every frame the map server sends is printed in plain words.
The session ends with exit status 1 when a step did not happen, the server
crashed or ended with another status than 0, a sanitizer reported, or the
server's log holds a line of level SYSTEMERROR, FATAL or CONFIGERROR, one that
a script's error wrote (OUTPUTERROR), or one that names a script the server
looked for and the registry lacks; with 0 when it passed.

Usage: map_session.py --bin BUILD/bin [--map SampleMap] [--player FILE]
                      [--run-dir DIR] [--check] [--keep]
"""
import os
import queue
import shutil
import struct
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from gameserver_peer import Output, Peer, frame_packet  # noqa: E402
from map_manager import OFF_ALIVE, OFF_FPS, OFF_ONLINE, OFF_PROCESS_ID, ORDERED_STOP_LINES, MapManager  # noqa: E402
from server_words import (END_LOAD_MAP, KIND_CLIENT, KIND_GAMESERVER, KIND_KICK, KIND_LOGIN_ANSWER,  # noqa: E402
                          KIND_RELAY, STATE_NAMES, VALUE_CHANGE_MAP_DONE, VALUE_LOGIN_DONE, Words, is_logout_save,
                          save_faults)

import session_common  # noqa: E402
from session_common import ROOT  # noqa: E402
sys.path.insert(0, os.path.join(ROOT, "tools"))
import login_packet  # noqa: E402

# The GameServer's own packets carry this kind and the index of no player.
KIND_SERVER = 2
KIND_LOGIN = 4
KIND_LOGOUT = 3
NO_PLAYER = 0xFFFF
SYS_HEAD_PAD = bytes(5)
STATE_RUNNING = 3   # the five bytes after the type of types 96, 97 and 19

# How long an interrupted session waits for its server's ordered stop.
INTERRUPTED_STOP_SECONDS = 20
# The longest the whole cleanup of an interrupted session takes (the ordered
# stop, the kill of a server that did not stop, the removals) before it says
# where it stands and ends.
INTERRUPTED_CLEANUP_SECONDS = 90
# The longest step of a wait for the server's frames: an interruption is
# acted on between two steps.
EVENT_WAIT_STEP = 0.1

# The GameServer's word that a player who logged in may start.
GM_PLAYER_CAN_START_INIT = 5

# The sample player's walk: from where it was saved, two steps east.
WALK_START = (14, 12)
WALK_EAST = (16, 18)
WALK_STEP_SECONDS = 1.5
# In a dungeon: from where the change of map puts it, in the first copy, two
# steps east (the sample dungeon's exit portal lies further east, at x 12).
DUNGEON_ENTRY = (5, 5)
DUNGEON_WALK_EAST = (7, 9)
DUNGEON_COPY = 0
# The GameServer hands a player to a map server by a change of map with this type.
CHANGE_MAP_ARRIVAL = 8

# The sample player's session at the GameServer.
SESSION = 0x5A17
GS_INDEX = 3
CLIENT_IP = b"127.0.0.1"

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "WARNING: ThreadSanitizer", "ERROR: ThreadSanitizer", "SUMMARY: UndefinedBehaviorSanitizer")
FAIL_LEVELS = ("SYSTEMERROR", "FATAL", "CONFIGERROR")
# What the server writes when a script it runs is not registered: the sample
# registers every one, so a normal session writes none of these.
SCRIPT_MISSING_MARKS = ("ScriptLoader::FindClassScript, curScript Name =", "ScriptLoader::RunNPCBackgroundScript script",
                        "scriptInfo is Null!")
# The level of what a script's error writes (its message and call stack).
SCRIPT_ERROR_LEVEL = "OUTPUTERROR"


class SessionPeer(Peer):
    """The GameServer: every frame from the map server goes on a queue."""

    def __init__(self, out, listening=True):
        super().__init__("127.0.0.1", 0, 16 * 1024 * 1024, out, listening)
        self.events = queue.Queue()

    def on_connected(self, addr):
        self.events.put(("connected", addr))

    def on_packet(self, length, session, index, kind, head7, head8, payload):
        self.events.put(("packet", (kind, session, index, payload)))

    def on_raw(self, length, body):
        self.events.put(("raw", body))

    def on_bad(self, reason):
        self.events.put(("bad", reason))

    def on_disconnected(self, pending):
        self.events.put(("disconnected", pending))


class LogReader:
    """Follows the server's log file from its start."""

    def __init__(self, path):
        self.path = path
        self.pos = 0
        self.partial = b""

    def lines(self):
        try:
            with open(self.path, "rb") as fh:
                fh.seek(self.pos)
                data = fh.read()
        except OSError:
            return []
        self.pos += len(data)
        data = self.partial + data
        parts = data.split(b"\n")
        self.partial = parts.pop()
        return [p.decode("utf-8", "replace") for p in parts]


def registered_map(registration):
    """The real map ID that a registration record registers."""
    return struct.unpack_from("<I", registration, 1)[0]


class Session:
    # Whether the GameServer listens before the server starts; a session that
    # starts a server with no GameServer up yet lets it listen later.
    GAMESERVER_LISTENS_FIRST = True

    def __init__(self, args):
        self.args = args
        self.out = Output()
        self.words = Words()
        self.peer = SessionPeer(self.out, self.GAMESERVER_LISTENS_FIRST)
        self.manager = MapManager(args.bin, args.map, args.run_dir)
        self.log = None
        self.log_seen = []
        self.failures = []
        self.steps = []
        self.told = []          # every event told, in order
        self.run_start = 0      # the first event of the server's present run
        self.player_slot = None
        self.player_id = 0
        self.player_name = ""
        self.initialised = False
        self.dungeon_type = 0
        self.walk_end = None
        # Texts of log lines a test provokes on purpose: they fail no check.
        self.provoked = []
        # A signal with which the test itself ends the server: no crash.
        self.signal_sent = 0
        # What the session last said it did, and whether an error broke its
        # steps off there.
        self.last_action = ""
        self.broken_off = False
        # The Ctrl-C or SIGTERM that interrupted the session, if one did.
        self.interruption = None

    # ------------------------------------------------------------ output

    def say(self, text):
        if not text.startswith(" "):
            self.last_action = text
        self.out.line(text)

    def step(self, name, ok, detail=""):
        """Says a step; one that failed says why, and when nothing else does,
        that the server has ended (a step that waited on a server that is
        gone failed for that)."""
        self.steps.append((name, ok))
        if not ok and not detail and self.server_ended():
            detail = self.server_end_words()
        self.out.line(session_common.step_line(name, ok, detail))
        if not ok:
            self.failures.append(name)
        return ok

    def break_off(self, error):
        """An error that the session met on its way (its input, the machine, a
        fault of its own) ends its steps: it fails as a step after what the
        session did last, in words."""
        self.broken_off = True
        self.step("the session goes on%s" % (' after "%s"' % self.last_action if self.last_action else ""), False,
                  session_common.error_words(error))

    # ------------------------------------------------------------ waiting

    def pump_log(self):
        if self.log is None:
            return
        for line in self.log.lines():
            self.log_seen.append(line)

    def wait_log(self, text, timeout):
        """Waits for a log line holding text; frames that come meanwhile are told."""
        end = time.monotonic() + timeout
        checked = 0
        while True:
            self.pump_log()
            for line in self.log_seen[checked:]:
                if text in line:
                    return line
            checked = len(self.log_seen)
            if time.monotonic() > end or self.server_ended():
                self.pump_log()
                return next((line for line in self.log_seen[checked:] if text in line), None)
            self.drain(0.1)

    def server_ended(self):
        return self.manager.process is not None and self.manager.process.poll() is not None

    def server_end_words(self):
        """How the server ended, in words."""
        code = self.manager.process.returncode
        return ("the server has ended: %s" % ("killed by signal %d" % -code if code < 0 else "exit status %d" % code))

    def why(self, text):
        """A failed step's reason: text, and how the server ended when it has."""
        return "; ".join(t for t in (text, self.server_end_words() if self.server_ended() else "") if t)

    def next_event(self, timeout):
        """The next frame or event of the GameServer's end, waiting up to
        timeout for it; None when none comes. A Ctrl-C or SIGTERM is raised
        here, between two steps of the wait."""
        end = time.monotonic() + timeout
        while True:
            session_common.check_interrupted()
            left = end - time.monotonic()
            try:
                return self.peer.events.get(timeout=min(left, EVENT_WAIT_STEP)) if left > 0 else \
                    self.peer.events.get_nowait()
            except queue.Empty:
                if left <= EVENT_WAIT_STEP:
                    return None

    def drain(self, timeout):
        """Tells every frame that comes within timeout."""
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            event = self.next_event(left)
            if event is not None:
                self.tell(event)

    def wait_frame(self, match, timeout):
        """Tells frames until one for which match(event) is true; returns it."""
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0 or (self.server_ended() and self.peer.events.empty()):
                return None
            event = self.next_event(min(left, 0.2))
            if event is None:
                continue
            self.tell(event)
            if match(event):
                return event

    def await_frame(self, match, timeout, since):
        """The first event from told[since] on for which match(event) is true,
        waiting up to timeout for it to come; None when it does not."""
        for event in self.told[since:]:
            if match(event):
                return event
        return self.wait_frame(match, timeout)

    def tell(self, event):
        self.told.append(event)
        what, body = event
        if what == "connected":
            self.say("  GameServer: the map server connected from %s:%d" % body)
        elif what == "raw":
            self.say("  map server %s" % self.words.raw(body))
        elif what == "packet":
            kind, session, index, data = body
            self.say("  map server %s" % self.words.packet(kind, session, index, data))
        elif what == "bad":
            self.say("  GameServer: the map server sent malformed frames: %s" % body)
        elif what == "disconnected":
            self.say("  GameServer: the map server closed the connection")

    # ------------------------------------------------------------ sending

    def send_server(self, data):
        self.peer.send(frame_packet({"session": "0", "index": str(NO_PLAYER), "kind": str(KIND_SERVER),
                                     "data": data.hex()}))

    def send_player(self, kind, data, index=NO_PLAYER, session=SESSION):
        """A packet of a player's session: the login goes with the index of no
        player (the GameServer's own index of the player is in its data),
        every later packet with the player slot that the map server answered."""
        self.peer.send(frame_packet({"session": str(session), "index": str(index), "kind": str(kind),
                                     "data": data.hex()}))

    def player_index(self):
        return NO_PLAYER if self.player_slot is None else self.player_slot

    # ------------------------------------------------------------ the script

    def run(self):
        # The map manager's waits (its turn, the server's end) act on an
        # interruption as the session's own do.
        self.manager.checkpoint = session_common.check_interrupted
        threading.Thread(target=self.peer.serve, daemon=True).start()
        try:
            try:
                self.say("GameServer: %s 127.0.0.1:%d" % ("listening on" if self.peer.listening.is_set() else
                                                            "not up yet: nothing listens on", self.peer.port))
                run_dir = self.manager.install(self.peer.port)
                self.say("Map manager: installed map %s (map %d) in %s"
                         % (self.args.map, self.manager.real_map_id, run_dir))
                self.log = LogReader(self.manager.log_file())
                self.start_server()
                self.play()
            except Exception as error:
                self.break_off(error)
            # The ordered stop is under way: a signal now is acted on once it
            # has ended (its waits are bounded), by the caller.
            with session_common.interrupts_deferred():
                try:
                    self.finish()
                except Exception as error:
                    self.break_off(error)
        except session_common.Interrupted as interruption:
            self.end_interrupted(interruption)
            raise
        except BaseException:
            # What kept the session from finishing (its output gone, a fault
            # in telling one) leaves no server or block behind: they go by
            # force.
            self.peer.stop()
            self.manager.close()
            raise

    def end_interrupted(self, interruption):
        """Ctrl-C or SIGTERM: says so in one line, then stops the server and
        removes what the session made, as finish() does for a session that
        failed, saying nothing more; the caller ends the process."""
        session_common.hold_interrupts(INTERRUPTED_CLEANUP_SECONDS)
        session_common.say_interrupted(interruption, self.interrupted_words())
        self.interruption = interruption
        # Steps and frames are no longer told: the line above is the last.
        self.out.line = lambda _text: None
        try:
            self.finish()
        except Exception:
            # What finish() could not stop or remove, close() does by force.
            self.peer.stop()
            self.manager.close()

    def start_server(self):
        """As the map manager starts a map server: the shared block first."""
        block = self.manager.make_block()
        self.say("Map manager: made the shared block %s" % block)
        self.start_process("Map manager")

    def start_process(self, who):
        # A signal that came meanwhile ends the session before it has a
        # server more to stop.
        session_common.check_interrupted()
        argv = self.manager.command_line()
        pid = self.manager.start(argv)
        self.say("%s: started MapServer (process %d): %s" % (who, pid, " ".join(os.path.basename(a) if i == 0 else a
                                                                              for i, a in enumerate(argv))))

    def verdict(self):
        """Says how the session went; the exit status of the test."""
        passed = not self.failures
        self.out.line(session_common.verdict_line(self.failures))
        if passed and not self.args.keep and not self.args.run_dir:
            shutil.rmtree(self.manager.run_dir, ignore_errors=True)
        return 0 if passed else 1

    def registered(self, who="the map"):
        """Waits for the map's registration and acknowledges it with the line
        number 1; the registration record, None (a failed step) when none
        came. What this run of the server sends is told from here on (a test
        may start the server again in the same session)."""
        self.run_start = len(self.told)
        registration = self.wait_frame(lambda e: e[0] == "raw" and e[1][:1] == b"\x01", 60)
        if not self.step("%s registers at the GameServer" % who, registration is not None,
                         "" if registration else self.why("no registration record came")):
            return None
        self.say("GameServer: registration acknowledged, line number 1")
        self.send_server(struct.pack("<BI", 1, 1))
        return registration[1]

    def play(self):
        registration = self.registered()
        if registration is None:
            return
        real = registered_map(registration)
        state = self.wait_frame(lambda e: e[0] == "packet" and e[1][0] == KIND_GAMESERVER and e[1][3][:2] == b"\x08\x07"
                                and e[1][3][7] == 2, 20)
        self.step("the map reports itself registered", state is not None,
                  "" if state else self.why("no state packet \"registered\" came"))

        self.say("GameServer: server version 15")
        self.send_server(struct.pack("<Bi", 15, 15))
        bundle = self.table_bundle()
        self.say("GameServer: system game data, %d tables in %d bytes" % (bundle[1], len(bundle[0])))
        self.send_server(bytes([96]) + SYS_HEAD_PAD + bundle[0])
        self.say("GameServer: script data (the sample has none)")
        self.send_server(bytes([97]) + SYS_HEAD_PAD)
        started = self.wait_log("MAP SERVER START OK!", 30)
        if not self.step("the map starts on its data", started is not None,
                         "" if started else self.why("no \"MAP SERVER START OK!\" in its log")):
            return
        self.drain(1.5)
        self.check_block()

        self.wait_initialised()
        self.login(real)
        self.logout()

    def check_block(self):
        """The map server refreshes its fields in the shared block once a second."""
        m = self.manager
        end = time.monotonic() + 5
        while m.read_int(OFF_PROCESS_ID) != m.process.pid and time.monotonic() < end:
            self.drain(0.2)
        state = m.server_state()
        self.say("Map manager: the shared block shows process %d, state %s, %d players online, %d frames a second"
                 % (m.read_int(OFF_PROCESS_ID), STATE_NAMES.get(state, str(state)), m.read_int(OFF_ONLINE),
                    m.read_int(OFF_FPS)))
        published = m.read_int(OFF_PROCESS_ID) == m.process.pid and m.read_int(OFF_ALIVE) == 1
        self.step("the map server publishes itself in the shared block", published,
                  "" if published else self.why("the block names process %d (the server is %d), alive %d"
                                                % (m.read_int(OFF_PROCESS_ID), m.process.pid, m.read_int(OFF_ALIVE))))

    def table_bundle(self):
        """The sample's game tables as the GameServer sends them: a table bundle."""
        folder = os.path.join(self.manager.run_dir, "GameData")
        out = bytearray()
        names = sorted(n for n in os.listdir(folder) if n.endswith(".txt"))
        for name in names:
            with open(os.path.join(folder, name), "rb") as fh:
                text = fh.read()
            out += struct.pack("<B", len(name)) + name.encode() + struct.pack("<I", len(text)) + text
        return bytes(out), len(names)

    def login_packet(self):
        """The login packet's data for the saved player and its account record."""
        with open(self.args.player, "rb") as fh:
            body = fh.read()
        with open(os.path.splitext(self.args.player)[0] + ".acc", "rb") as fh:
            account = fh.read()
        data = login_packet.login_data(body, GS_INDEX, SESSION, CLIENT_IP, account)
        name = body[69:69 + 33].split(b"\0")[0].decode("gbk", "replace")
        player_id = struct.unpack_from("<I", body, 0)[0]
        return data, name, player_id

    def wait_initialised(self):
        """The world's start script marks the map initialised and reports it
        ready: the prepared record, then the state packet with state 3, which
        the shared block shows too."""
        since = self.run_start
        prepared = self.await_frame(lambda e: e[0] == "raw" and e[1][:1] == b"\x02", 20, since)
        running = self.await_frame(lambda e: e[0] == "packet" and e[1][0] == KIND_GAMESERVER and
                                   e[1][3][:2] == b"\x08\x07" and e[1][3][7] == STATE_RUNNING, 20, since)
        # The server refreshes its fields in the shared block once a second;
        # a sanitizer build on a loaded machine of two cores can take many
        # times that.
        end = time.monotonic() + 20
        while self.manager.server_state() != STATE_RUNNING and time.monotonic() < end and not self.server_ended():
            self.drain(0.2)
        state = self.manager.server_state()
        self.initialised = state == STATE_RUNNING
        if prepared is not None and len(prepared[1]) > 10:
            self.dungeon_type = prepared[1][10]
        self.say("Map manager: the shared block shows state %s" % STATE_NAMES.get(state, str(state)))
        missing = [what for what, there in (("no prepared record", prepared), ("no state packet \"running\"", running),
                                            ("the block shows state %s" % STATE_NAMES.get(state, str(state)),
                                             self.initialised)) if not there]
        self.step("the map's scripts mark it initialised and report it ready", not missing,
                  self.why(", ".join(missing)) if missing else "")

    def client_frame(self, head):
        """Matches a record to the sample player's client that starts with head."""
        return lambda e: (e[0] == "packet" and e[1][0] == KIND_CLIENT and e[1][1] == SESSION and
                          e[1][3][:len(head)] == head)

    def relay_frame(self, data):
        return lambda e: e[0] == "packet" and e[1][0] == KIND_RELAY and e[1][1] == SESSION and e[1][3] == data

    def login(self, real):
        data, name, player_id = self.login_packet()
        self.player_slot = None
        self.walk_end = None
        self.player_id = player_id
        self.player_name = name
        if not self.initialised:
            self.login_refused(name, player_id, data)
            return
        mark = len(self.told)
        if self.dungeon_type:
            done_value = VALUE_CHANGE_MAP_DONE
            route = (DUNGEON_ENTRY, DUNGEON_WALK_EAST)
            self.player_slot = self.arrive_in_dungeon(name, player_id, real)
        else:
            done_value = VALUE_LOGIN_DONE
            route = (WALK_START, WALK_EAST)
            self.player_slot = self.enter_by_login(name, player_id, data)
        if self.player_slot is None:
            return
        record = self.await_frame(self.client_frame(b"\x01\x02"), 10, mark)
        loaded = self.await_frame(self.client_frame(END_LOAD_MAP), 10, mark)
        done = self.await_frame(self.relay_frame(bytes([done_value]) + struct.pack("<i", self.player_slot)), 10, mark)
        came = [(what, e) for what, e in (("the login record", record), ("the map loaded", loaded),
                                          ("the GameServer's answer", done)) if e is not None]
        in_order = [what for what, _e in sorted(came, key=lambda c: self.told.index(c[1]))]
        entered = len(came) == 3 and in_order == [what for what, _e in came]
        self.step("the player's client gets its login record, then the map loaded, then the GameServer its answer",
                  entered, "" if entered else self.why("came: %s" % (", ".join(in_order) or "none of them")))
        if record is not None:
            values = self.words.decode_client_record(record[1][3])
            player = values and values[1]
            self.step("the login record is the saved player's",
                      player is not None and player["PlayerID"] == player_id and
                      player["PlayerName"].decode("gbk", "replace") == name,
                      "it does not read whole" if player is None else "player %d, %s" % (
                          player["PlayerID"], player["PlayerName"].decode("gbk", "replace")))
        # What is around comes into sight once the client has loaded the map.
        self.map_loaded(name, real)
        self.await_frame(self.client_frame(b"\x04\x06"), 10, mark)
        self.drain(1.0)
        seen = [self.words.decode_client_record(e[1][3]) for e in self.told[mark:]
                if self.client_frame(b"\x04\x06")(e)]
        npcs = sorted({self.words.npc_names.get(v["NPCID"], str(v["NPCID"])) for _n, v in filter(None, seen)})
        if not self.dungeon_type:
            self.step("the player sees the sample NPCs", bool(npcs),
                      ", ".join(npcs) or self.why("no NPC came into sight"))
        self.walk(name, *route)

    def enter_by_login(self, name, player_id, data):
        """The login, answered with the player slot (None when it is not) and
        the GameServer's word that the player may start."""
        answer = self.login_answer(name, player_id, data)
        if answer is None:
            return None
        kind, _session, _index, body = answer[1]
        if kind == KIND_KICK:
            self.step("the player enters the map", False, "the map server refused the login: " +
                      self.words.reason(body[1] if len(body) > 1 else -1))
            return None
        slot = struct.unpack_from("<I", body, 0)[0]
        self.step("the player enters the map", True, "player slot %d" % slot)
        # The GameServer lets the player start; the map's "PlayerLogin" script
        # finishes the entry.
        self.say("GameServer: the player of session %d may start (type %d)" % (SESSION, GM_PLAYER_CAN_START_INIT))
        self.send_player(KIND_SERVER, bytes([GM_PLAYER_CAN_START_INIT]), slot)
        return slot

    def arrive_in_dungeon(self, name, player_id, real):
        """The saved player comes into the dungeon's first copy by a change of
        map from where it was saved; its player slot, None when it does not
        come in. The map's "ChangeMapInit" script finishes the entry."""
        with open(self.args.player, "rb") as fh:
            body = fh.read()
        with open(os.path.splitext(self.args.player)[0] + ".acc", "rb") as fh:
            account = fh.read()
        saved = self.words.book.decode("tagDBPlayer", body)[0]
        origin = (saved["RealMapID"], saved["MapID"], saved["CopyMapID"], saved["PosX"], saved["PosY"],
                  saved["CopyMapID"] + 1)
        self.say("GameServer: map %d is a dungeon (dungeon type %d): a player comes into one of its copies by a "
                 "change of map from another map" % (real, self.dungeon_type))
        self.say("GameServer: player %s (ID %d) on session %d changes map: from map %d at (%d, %d), line %d, into copy "
                 "%d of map %d at (%d, %d) (type %d)" % (name, player_id, SESSION, origin[0], origin[3], origin[4],
                                                         origin[5], DUNGEON_COPY, real, DUNGEON_ENTRY[0],
                                                         DUNGEON_ENTRY[1], CHANGE_MAP_ARRIVAL))
        mark = len(self.told)
        self.send_player(KIND_SERVER, login_packet.remap_data(body, account, player_id, SESSION, GS_INDEX,
                                                              (real, *DUNGEON_ENTRY, DUNGEON_COPY), origin,
                                                              type_byte=CHANGE_MAP_ARRIVAL))
        done = self.await_frame(lambda e: e[0] == "packet" and e[1][0] == KIND_RELAY and e[1][1] == SESSION and
                                len(e[1][3]) == 5 and e[1][3][0] == VALUE_CHANGE_MAP_DONE, 20, mark)
        slot = None if done is None else struct.unpack_from("<i", done[1][3], 1)[0]
        self.step("the player comes into a copy of the dungeon", slot is not None,
                  "player slot %d" % slot if slot is not None else "no word of its arrival")
        return slot

    def client_cut_off(self, name):
        """Whether the server has ended: the client then does nothing more,
        and says so."""
        if not self.server_ended():
            return False
        self.say("Client of %s: the map server is gone; the client does nothing more" % name)
        return True

    def map_loaded(self, name, real):
        if self.client_cut_off(name):
            return
        self.say("Client of %s: the map is loaded" % name)
        self.send_player(KIND_CLIENT, self.words.book.encode("tagCInitMapOK", {"Type": 0, "MapID": real}),
                         self.player_index())

    def walk(self, name, start=WALK_START, east=WALK_EAST):
        """The client walks east from start to each x of east, and stops;
        not once the server has ended."""
        book = self.words.book
        index = self.player_index()
        x, y = start
        for dest_x in east:
            if self.client_cut_off(name):
                return
            self.say("Client of %s: walks from (%d, %d) to (%d, %d)" % (name, x, y, dest_x, y))
            self.send_player(KIND_CLIENT, book.encode("tagCPlayerMove", {"StartX": x, "StartY": y, "DestX": dest_x,
                                                                         "DestY": y, "WorldTick": 0}), index)
            x = dest_x
            self.drain(WALK_STEP_SECONDS)
        if self.client_cut_off(name):
            return
        self.say("Client of %s: stops at (%d, %d)" % (name, x, y))
        self.send_player(KIND_CLIENT, book.encode("tagCPlayerStopMove", {"PosX": x, "PosY": y, "Dir": 0,
                                                                          "WorldTick": 0}), index)
        self.drain(1.0)
        self.walk_end = (x, y)

    def login_answer(self, name, player_id, data):
        """Sends the player's login as the GameServer; the map's answer (the
        login's answer or a kick), None (a failed step) when none comes."""
        self.say("GameServer: player %s (ID %d) logs in on session %d" % (name, player_id, SESSION))
        self.send_player(KIND_LOGIN, data)
        answer = self.wait_frame(lambda e: e[0] == "packet" and e[1][1] == SESSION and
                                 e[1][0] in (KIND_LOGIN_ANSWER, KIND_KICK), 20)
        if answer is None:
            self.step("the map answers the login", False, "no answer")
        return answer

    def login_refused(self, name, player_id, data):
        """A map that no script marked initialised refuses every login."""
        state = self.manager.server_state()
        self.say("Map manager: the map is not initialised (state %s): no script has marked it so"
                 % STATE_NAMES.get(state, str(state)))
        answer = self.login_answer(name, player_id, data)
        if answer is None:
            return
        kind, _session, _index, body = answer[1]
        self.step("a login before the map is initialised is refused",
                  kind == KIND_KICK and body == bytes([1, self.words.code("disPlayerFull")]),
                  self.words.packet(kind, _session, _index, body))
        self.drain(1.0)
        self.say("  (no player of session %d is on the map: the map server drops its client packets)" % SESSION)
        self.map_loaded(name, 0)
        self.drain(0.5)
        self.walk(name)

    def logout(self):
        self.say("GameServer: the player's client left; logout with save")
        mark = len(self.told)
        self.send_player(KIND_LOGOUT, struct.pack("<BIB", 3, self.player_id, 1), self.player_index())
        if self.player_slot is None:
            self.drain(2.0)
            return
        left = self.await_frame(lambda e: e[0] == "packet" and e[1][1] == SESSION and
                                is_logout_save(e[1][0], e[1][3]), 20, mark)
        if left is None:
            self.step("the player is saved on logout", False, self.why("no save came"))
            return
        faults = save_faults(self.words.logout_save(left[1][0], left[1][3]), self.player_id, self.walk_end, reason=1)
        self.step("the player is saved on logout: whole, the player's, where its walk ended", not faults, faults)
        self.drain(0.5)

    def stop(self):
        self.say("Map manager: stop request written into the shared block")
        self.manager.request_stop()
        code = self.manager.wait(60)
        self.drain(0.2)
        self.pump_log()
        if code is None:
            self.step("the server stops on the stop request", False, "still running after 60 s")
            return
        self.step("the server stops on the stop request", code == 0, "exit status %d" % code)
        self.check_stop_order()

    def check_stop_order(self):
        """The server's log shows the ordered stop, line by line in its order."""
        for text in ORDERED_STOP_LINES:
            if not any(text in line for line in self.log_seen):
                self.step("the stop runs in order", False, "no log line \"%s\"" % text)
                return
        order = [next(i for i, line in enumerate(self.log_seen) if text in line) for text in ORDERED_STOP_LINES]
        self.step("the stop runs in order", order == sorted(order), "" if order == sorted(order) else
                  "the log's order: " + ", ".join(text for _i, text in sorted(zip(order, ORDERED_STOP_LINES))))

    def finish(self):
        try:
            if self.manager.process is not None:
                if self.interruption:
                    self.stop_interrupted()
                elif not self.server_ended():
                    self.stop()
                elif not self.broken_off:
                    self.step("the server runs until the stop request", False,
                              "it ended by itself with status %d" % self.manager.process.returncode)
                if not self.interruption:
                    self.check_run()
        finally:
            self.peer.stop()
            self.manager.close()
        if not self.interruption:
            self.say_where_to_look()

    def interrupted_words(self):
        """What an interrupted session still does, said in its one line."""
        return "the session stops its server and removes its shared block, the shared tables and its lock file"

    def stop_interrupted(self):
        """The server of an interrupted session: one that runs its logic
        passes (it has published itself in the block) takes the stop request
        and stops in order, its backups written; one that has not, holds no
        player and is ended by close(), as is one that does not stop."""
        m = self.manager
        if self.server_ended() or m.block is None or m.read_int(OFF_PROCESS_ID) != m.process.pid:
            return
        m.request_stop()
        m.wait(INTERRUPTED_STOP_SECONDS)

    def where_to_look(self):
        """(what, path) of the server's logs and its output, those that are
        there: a session that broke off early made none."""
        if self.manager.run_dir is None:
            return []
        paths = (("Logs", self.manager.log_dir()),
                 ("Server output", os.path.join(self.manager.run_dir, "MapServer.out")))
        return [(what, path) for what, path in paths if os.path.exists(path)]

    def say_where_to_look(self):
        for what, path in self.where_to_look():
            self.say("%s: %s" % (what, path))

    def check_run(self):
        code = self.manager.process.returncode
        if code is not None and code < 0 and -code != self.signal_sent:
            self.step("the server does not crash", False, "ended by signal %d" % -code)
        output = self.manager.output()
        marks = [line for line in output.splitlines() if any(m in line for m in SANITIZER_MARKS)]
        self.step("no sanitizer report", not marks, marks[0] if marks else "")
        bad = []
        missing = []
        script_errors = []
        for name in sorted(os.listdir(self.manager.log_dir())) if os.path.isdir(self.manager.log_dir()) else []:
            path = os.path.join(self.manager.log_dir(), name)
            if not os.path.isfile(path):
                continue
            with open(path, "rb") as fh:
                for line in fh.read().decode("utf-8", "replace").splitlines():
                    fields = line.split("\t")
                    if any(text in line for text in self.provoked):
                        continue
                    if len(fields) >= 3 and fields[1] in FAIL_LEVELS:
                        bad.append("%s: %s" % (name, line))
                    elif any(mark in line for mark in SCRIPT_MISSING_MARKS):
                        missing.append("%s: %s" % (name, line))
                    elif len(fields) >= 3 and fields[1] == SCRIPT_ERROR_LEVEL:
                        script_errors.append("%s: %s" % (name, line))
        for line in bad + missing + script_errors:
            self.say("  " + line)
        self.step("no SYSTEMERROR, FATAL or CONFIGERROR line in the logs", not bad,
                  "%d lines" % len(bad) if bad else "")
        self.step("every script the server runs is registered", not missing,
                  "%d lines name a missing script" % len(missing) if missing else "")
        self.step("the sample scripts raise no error", not script_errors,
                  "%d lines" % len(script_errors) if script_errors else "")


if __name__ == "__main__":
    sys.exit(session_common.main(Session, "Plays a map-server session as its map manager and GameServer."))
