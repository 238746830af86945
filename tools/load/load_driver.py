#!/usr/bin/python3
"""Load driver: how many walking players a map server holds.

For each player count it plays the map manager and the GameServer of one
real MapServer process, as the end-to-end peer does (tests/e2e/map_session.py,
whose start, registration, system data, initialisation and ordered stop it
reuses), and between start and stop:

 1. logs N players in, all at once as a crowd does (or, with --login-rate,
    at a steady rate), each a session of its own made from the sample player
    with its own ID, name, account and place (the login header names no
    player slot), lets each start and tells the map loaded;
 2. keeps every player that is in walking as a client does: a move packet
    (tagCPlayerMove) every 500 ms, from where its walk has brought it toward
    the end of its route, back and forth (the sample scripts show every walk
    to the players who see the walker, so the load holds those broadcasts);
 3. after a warm-up, measures for a window of seconds while they walk;
 4. logs them out with save at a steady rate and checks every save (its
    CRC, its reason, the player's ID, a place on the player's route) with the
    peer's save reader;
 5. stops the server through the shared block and checks that it stops in
    order and that its log holds no error line.

The GameServer's socket is read by tools/load/gs_relay (C++): it takes every
frame, counts the records to clients and hands the driver only the others.

What it reports per run, for the window:
- the map and its size in cells;
- frames a second: the server's own figure, which it publishes in the shared
  block once a second (the mean and the lowest reading of the window: a lost
  frame lowers the mean where a median would hide it);
- pass time: the logic thread's passes timed from outside by the relay, from
  the thread's scheduler figures read every millisecond (median, 99th
  percentile, longest; passes shorter than about 0.1 ms are not seen, passes
  less than 5 ms apart count as one, and a pass that waits more than 5 ms for
  a core shows as pieces), and the mean pass on a core (the logic thread's
  CPU over the server's frame count);
- the server's CPU (utime + stime from /proc/<pid>/stat, per cent of one
  core), its resident memory (VmRSS at the window's end, and the peak VmHWM
  before the stop), the driver's own share of a core (this script, and the
  relay beside it) in the window and while the players log in, so that a
  driver that cannot keep up is seen;
- bytes a second the server sent the GameServer, records to clients a second,
  the walks shown a second;
- login latency (login sent -> the map's answer; login sent -> the player in)
  and save latency (logout sent -> the save), median, 99th percentile and
  longest; saves right out of N;
- the probe: one more player, placed as the others are, logs in halfway
  through the window while the N walk (a login that comes to a full map):
  how long its answer and its entry took, and whether its save came back
  right.

Maps: "sample" is the sample map (40 x 30) as the build has it; "large"
generates a map of W x H walkable cells (default 1024 x 1024) in the cell
file format of data/FORMATS.md, with its rows in the map list, the map table
and the settings table, in the run's temporary folder. Placements: "crowded"
puts every player in one 16 x 16 block (every player sees every other),
"spread" spreads them over the whole map. The settings table's player
capacity is raised to N + 1 (the probe) and the logins' reserve
(edtKeepPlayerCount) where it is below that. The link's send budget
(edtGameServerSendBudget) is the sample's (64 MiB) unless --send-budget
gives one in MiB.

Each run works in a temporary folder of its own (mapserver-load-* in the
system's temporary folder: the build's files to install from, the server's
run folder with its logs), which goes with the run, whether it passed or
failed, unless --keep keeps it; then the driver names it, the server's log
folder and its output. Ctrl-C (SIGINT) or SIGTERM ends the driver as a
failed run ends: it says in one line that it was interrupted, stops the
server, removes its shared block, the shared tables, the session's lock file
and (unless kept) the temporary folder, and ends by that signal.

Usage:
    load_driver.py --bin BUILD/bin --relay PATH [--map sample|large]
                   [--placement crowded|spread] --players 100,500,...
                   [--seconds 20] [--warmup 5] [--results FILE] [--keep]
                   [--login-rate N] [--rate N] [--send-budget MIB]
                   [--server-cpus LIST]
"""
import argparse
import collections
import json
import os
import queue
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from gameserver_peer import HEAD_SIZE, frame_packet  # noqa: E402
from map_manager import OFF_FPS, OFF_ONLINE, MapManager, link_or_copy, read_table  # noqa: E402
import session_common  # noqa: E402
from map_session import (CLIENT_IP, GM_PLAYER_CAN_START_INIT, INTERRUPTED_CLEANUP_SECONDS, KIND_LOGIN,  # noqa: E402
                         KIND_LOGOUT, KIND_SERVER, NO_PLAYER, Session)
from server_words import KIND_CLIENT, KIND_KICK, KIND_LOGIN_ANSWER, KIND_RELAY, VALUE_LOGIN_DONE  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "tools"))
import login_packet  # noqa: E402

# What the sample scripts give every player: 250 ms a cell, so two cells
# between two moves of its client.
MOVE_INTERVAL = 0.5
CELLS_PER_MOVE = 2
ROUTE = 6
TICK = 0.01
CROWD_BLOCK = (2, 7, 16)    # x, y and side of the block a crowd stands in
LARGE_MAP_ID = 301
LARGE_MAP_NAME = "LoadMap"
SAMPLE_MAP_NAME = "SampleMap"
CELL_WALK = 0x03
# Logins and logouts: given up once no player has come further for STALL
# seconds, or after MOST_WAIT in all.
STALL = 180
MOST_WAIT = 900


class Frame(tuple):
    """(kind, session, index, data) of a packet, with its receive time .t."""


class RelayPeer:
    """The GameServer's end through gs_relay; what the session peer offers
    map_session.Session (events, send, serve, stop, port, listening)."""

    def __init__(self, relay):
        # A process group of its own, as the server's: Ctrl-C in the terminal
        # would end the link under the server's ordered stop; the driver ends
        # the relay (it ends too when its input closes, the driver gone).
        self.proc = subprocess.Popen([relay], stdin=subprocess.PIPE, stdout=subprocess.PIPE, start_new_session=True)
        self.events = queue.Queue()
        self.texts = queue.Queue()
        self.lock = threading.Lock()
        first = self._read()
        if first is None or first[0] != "T" or not first[1].startswith(b"listening port="):
            self.stop()
            raise RuntimeError("%s did not start as the relay: it said %s" % (relay, "nothing" if first is None
                                                                               else repr(first)))
        self.port = int(first[1].split(b"=")[1])
        # The relay listens from its start, before the server is started.
        self.listening = threading.Event()
        self.listening.set()

    def _read(self):
        head = self.proc.stdout.read(5)
        if len(head) < 5:
            return None
        size = struct.unpack_from("<I", head, 1)[0]
        return chr(head[0]), self.proc.stdout.read(size)

    def serve(self):
        while True:
            message = self._read()
            if message is None:
                return
            what, body = message
            if what == "F":
                at = struct.unpack_from("<Q", body, 0)[0] / 1e9   # the monotonic clock, as time.monotonic()
                frame = body[8:]
                if frame[0] == 0:
                    session, index, kind = struct.unpack_from("<IHB", frame, 1)
                    packet = Frame((kind, session, index, frame[1 + HEAD_SIZE:]))
                    packet.t = at
                    self.events.put(("packet", packet))
                else:
                    self.events.put(("raw", frame[1:]))
                continue
            text = body.decode()
            if text.startswith("connected peer="):
                host, port = text.split("=", 1)[1].rsplit(":", 1)
                self.events.put(("connected", (host, int(port))))
            elif text.startswith("disconnected pending="):
                self.events.put(("disconnected", int(text.split("=", 1)[1])))
            elif text.startswith("bad reason="):
                self.events.put(("bad", text.split("=", 1)[1]))
            else:
                self.texts.put(text)

    def _write(self, what, data):
        with self.lock:
            try:
                self.proc.stdin.write(what + struct.pack("<I", len(data)) + data)
                self.proc.stdin.flush()
            except (BrokenPipeError, ValueError):
                return "the relay is gone"
        return None

    def send(self, data):
        return self._write(b"S", data)

    def command(self, text, timeout=30):
        """A command and the relay's answer to it."""
        if self._write(b"C", text.encode()):
            return "error the relay is gone"
        end = time.monotonic() + timeout
        while True:
            # An interruption is acted on between two steps of the wait.
            session_common.check_interrupted()
            try:
                return self.texts.get(timeout=max(0.0, min(0.1, end - time.monotonic())))
            except queue.Empty:
                if time.monotonic() >= end:
                    return "error no answer"

    def cpu_seconds(self):
        return process_cpu(self.proc.pid)

    def stop(self):
        try:
            self.proc.stdin.close()
        except (BrokenPipeError, ValueError):
            pass
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def process_cpu(pid):
    """utime + stime of a process in seconds."""
    with open("/proc/%d/stat" % pid) as fh:
        return process_cpu_fields(fh.read())


def thread_cpu(pid):
    """utime + stime in seconds of each thread of a process, by "name/tid"."""
    out = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/stat" % (pid, tid)) as fh:
                text = fh.read()
        except OSError:
            continue
        name = text[text.index("(") + 1:text.rindex(")")]
        out["%s/%s" % (name, tid)] = process_cpu_fields(text)
    return out


def process_cpu_fields(text):
    fields = text.rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def memory_kb(pid, key):
    with open("/proc/%d/status" % pid) as fh:
        for line in fh:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def percentiles(values):
    if not values:
        return None
    values = sorted(values)
    at = lambda q: values[min(len(values) - 1, int(q * (len(values) - 1) + 0.5))]  # noqa: E731
    return {"median": at(0.5), "p99": at(0.99), "max": values[-1]}


# ------------------------------------------------------------------ the run folder

def rewrite(path, data):
    """Writes a file anew (the build's file may be linked to it)."""
    with open(path + ".new", "wb") as fh:
        fh.write(data)
    os.replace(path + ".new", path)


def write_table(path, head, rows):
    rewrite(path, "".join("\t".join(r) + "\n" for r in [head] + rows).encode("latin-1"))


def cell_file(width, height, flags=CELL_WALK):
    """A cell file (Map/<name>.col): signature, width, height, a flag byte per cell."""
    return b"MCOL" + struct.pack("<II", width, height) + bytes([flags]) * (width * height)


def stage(bin_dir, folder, players, large, send_budget):
    """A copy of the build's bin folder to install from: the settings table's
    capacity raised to the player count, the link's send budget set (bytes,
    0 leaves the table's), and the large map added."""
    for name in os.listdir(bin_dir):
        src, dst = os.path.join(bin_dir, name), os.path.join(folder, name)
        if os.path.isdir(src):
            if name in ("Map", "GameData", "Script"):
                shutil.copytree(src, dst, copy_function=link_or_copy)
        elif name == "MapServer" or name.endswith((".so", ".ini", ".txt")):
            link_or_copy(src, dst)
    settings = os.path.join(folder, "MapServerSetting.txt")
    head, rows = read_table(settings)
    capacity, reserve = head.index("edtMapPlayerCount"), head.index("edtKeepPlayerCount")
    for row in rows:
        # The capacity holds the logins' reserve too.
        row[capacity] = str(max(int(row[capacity] or 0), players + 1 + int(row[reserve] or 0)))
        if send_budget:
            row[head.index("edtGameServerSendBudget")] = str(send_budget)
    if large:
        sample = next(r for r in rows if r[0] == SAMPLE_MAP_NAME)
        rows.append([LARGE_MAP_NAME] + sample[1:])
    write_table(settings, head, rows)
    if not large:
        return
    width, height = large
    rewrite(os.path.join(folder, "Map", LARGE_MAP_NAME + ".col"), cell_file(width, height))
    maps = os.path.join(folder, "Map", "MapID.txt")
    head, rows = read_table(maps)
    entry = {"MapID": str(LARGE_MAP_ID), "MapName": LARGE_MAP_NAME, "DataMapID": str(LARGE_MAP_ID),
             "CopyCount": "1", "MaxFbCount": "0", "FirstLineID": "1"}
    write_table(maps, head, rows + [[entry[k] for k in head]])
    info = os.path.join(folder, "GameData", "MapInfo.txt")
    head, rows = read_table(info)
    row = list(next(r for r in rows if r[head.index("MapID")] == "101"))
    row[head.index("MapID")] = str(LARGE_MAP_ID)
    write_table(info, head, rows + [row])


# ------------------------------------------------------------------ players

class Client:
    def __init__(self, number, session, place, route_end):
        self.number = number
        self.id = 100000 + number
        self.name = b"Load%05d" % number
        self.session = session
        self.gs_index = number + 1
        self.row = place[1]
        self.ends = (place[0], route_end)
        self.x = float(place[0])
        self.target = route_end
        self.slot = None
        self.prefix = None
        self.login = b""
        self.sent_login = self.answered = self.entered = self.sent_logout = self.saved = None
        self.walking = False
        self.save_ok = None
        self.kicked = None

    def next_move(self):
        """Where the client stands and where it walks, after two more cells."""
        start = (int(round(self.x)), self.row)
        step = CELLS_PER_MOVE if self.target > self.x else -CELLS_PER_MOVE
        self.x = min(self.x + step, self.target) if step > 0 else max(self.x + step, self.target)
        if self.x == self.target:
            self.target = self.ends[0] if self.target == self.ends[1] else self.ends[1]
        return start, (self.target, self.row)

    def on_route(self, x, y):
        return y == self.row and min(self.ends) <= x <= max(self.ends)


def placements(count, placement, size, seed):
    """(place, route end) of each player: routes of ROUTE cells along a row."""
    rnd = random.Random(seed)
    out = []
    for _ in range(count):
        if placement == "crowded":
            x0, y0, side = CROWD_BLOCK
            x = rnd.randint(x0, x0 + side - 1 - ROUTE)
            y = rnd.randint(y0, y0 + side - 1)
        else:
            width, height = size
            x = rnd.randint(2, width - 3 - ROUTE)
            y = rnd.randint(2, height - 3)
        out.append(((x, y), x + ROUTE))
    return out


# ------------------------------------------------------------------ the session

class LoadSession(Session):
    def __init__(self, args, bin_dir, map_name, players, size):
        super().__init__(argparse.Namespace(bin=bin_dir, map=map_name, run_dir=args.run_dir, player=args.player,
                                            check=True, keep=args.keep))
        self.peer.stop()   # the plain peer's listener is not used: the relay is the GameServer
        self.peer = RelayPeer(args.relay)
        self.opts = args
        self.count = players
        self.size = size
        self.by_session = {}
        self.clients = []
        self.probe = None
        self.buckets = [[] for _ in range(int(MOVE_INTERVAL / TICK))]
        self.done = collections.Counter()   # players entered, saved, kicked
        self.moves_sent = 0
        self.last_bucket = None
        self.result = {"map": args.map, "map_size": "%d x %d" % size, "placement": args.placement,
                       "players": players}
        with open(args.player, "rb") as fh:
            self.template = fh.read()
        self.template_record, self.template_used = self.words.book.decode("tagDBPlayer", self.template)

    # Frames of the players are kept quiet; the rest is told as the session tells it.
    def tell(self, event):
        if event[0] == "packet" and event[1][1] in self.by_session:
            self.on_player_frame(self.by_session[event[1][1]], event[1])
            return
        super().tell(event)

    def logout(self):
        pass

    def login(self, real):
        if not self.initialised:
            self.step("the map is initialised for the players", False)
            return
        self.real = real
        if self.opts.server_cpus:
            self.pin_server(self.opts.server_cpus)
        tid = self.logic_thread()
        answer = self.peer.command("sample %d %d" % (self.manager.process.pid, tid)) if tid else "no logic thread"
        self.step("the logic thread's passes are timed", answer == "ok sample", answer)
        self.make_clients()
        self.check_move_frame()
        self.login_counts = self.counts()
        self.login_start = time.monotonic()
        self.peer.command("begin")
        self.run_logins()
        entered = sum(c.entered is not None for c in self.clients)
        if not self.step("every player enters the map", entered == self.count, "%d of %d" % (entered, self.count)):
            self.run_logouts()
            return
        if self.opts.placement == "crowded":
            # Every player of a crowd is shown each other player once; the
            # walk starts for good when all have been.
            want = self.count * (self.count - 1)
            self.loop(120, done=lambda: self.counts()["appears"] - self.login_counts["appears"] >= want)
            shown = self.counts()["appears"] - self.login_counts["appears"]
            self.result["all_shown_s"] = round(time.monotonic() - self.login_start, 1)
            self.step("every player of the crowd is shown every other", shown >= want,
                      "%d appearances for %d players, %.1f s after the first login" % (
                          shown, self.count, time.monotonic() - self.login_start))
        self.loop(self.opts.warmup)
        arrival = self.window_end("the GameServer link holds through the logins")
        if arrival is None:
            return
        self.result["appears_at_login"] = int(arrival["appears"])
        self.result["login_pass_max_ms"] = float(arrival["pass_max"])
        self.measure()
        self.run_logouts()

    def window_end(self, name):
        """The relay's figures of the window just ended, or None, a failed
        step, when it could not measure (the server closed the link)."""
        answer = self.peer.command("end")
        measured = answer.startswith("window ") and not self.server_ended()
        if not self.step(name, measured, "" if measured else answer):
            return None
        return window_figures(answer)

    def counts(self):
        answer = self.peer.command("counts")
        if not answer.startswith("counts "):
            raise RuntimeError("the relay did not count: %s" % answer)
        return {k: int(v) for k, v in (item.split("=", 1) for item in answer.split()[1:])}

    def pin_server(self, cpus):
        """Keeps every thread of the server on the cores given (those it
        starts later inherit them), away from the driver's."""
        pid = self.manager.process.pid
        for tid in os.listdir("/proc/%d/task" % pid):
            try:
                os.sched_setaffinity(int(tid), cpus)
            except OSError:
                continue
        self.say("The server runs on cores %s" % ",".join(str(c) for c in sorted(cpus)))

    def logic_thread(self):
        task = "/proc/%d/task" % self.manager.process.pid
        for tid in os.listdir(task):
            try:
                with open(os.path.join(task, tid, "comm")) as fh:
                    if fh.read().strip() == "GameLogicThread":
                        return int(tid)
            except OSError:
                continue
        return None

    def make_clients(self):
        book = self.words.book
        for number, (place, end) in enumerate(placements(self.count + 1, self.opts.placement, self.size,
                                                         self.opts.seed)):
            c = Client(number, 0x10000 + number, place, end)
            values = dict(self.template_record)
            values.update(PlayerID=c.id, PlayerName=c.name, AccID=c.name.lower(), PosX=place[0], PosY=place[1],
                          FromPosX=place[0], FromPosY=place[1], RealMapID=self.real, MapID=self.real)
            body = book.encode("tagDBPlayer", values) + self.template[self.template_used:]
            c.login = login_packet.login_data(body, c.gs_index, c.session, CLIENT_IP,
                                              login_packet.account_record(c.name.lower()))
            self.by_session[c.session] = c
            if number == self.count:
                # The last placement is the probe's: it logs in during the
                # window and never walks.
                self.probe = c
                continue
            self.clients.append(c)
            self.buckets[number % len(self.buckets)].append(c)

    def move_data(self, start, dest):
        return struct.pack("<BBHHHHI", 5, 1, start[0], start[1], dest[0], dest[1], 0)

    def check_move_frame(self):
        """The quick move frame is the record the tables describe, framed as the peer frames it."""
        want = self.words.book.encode("tagCPlayerMove", {"StartX": 3, "StartY": 4, "DestX": 5, "DestY": 6,
                                                         "WorldTick": 0})
        got = self.move_data((3, 4), (5, 6))
        framed = frame_packet({"session": "7", "index": "9", "kind": str(KIND_CLIENT), "data": got.hex()})
        if want != got or framed != self.frame_prefix(7, 9) + got:
            raise RuntimeError("the move frame does not match the record tables")

    @staticmethod
    def frame_prefix(session, index):
        return struct.pack("<IBIHBBB", 1 + HEAD_SIZE + 14, 0, session, index, KIND_CLIENT, 0, 0)

    def send_frame(self, c, kind, data, index):
        self.peer.send(frame_packet({"session": str(c.session), "index": str(index), "kind": str(kind),
                                     "data": data.hex()}))

    # ------------------------------------------------------------ what comes for a player

    def on_player_frame(self, c, frame):
        kind, _session, _index, data = frame
        if kind == KIND_LOGIN_ANSWER and len(data) == 12 and c.slot is None:
            c.slot = struct.unpack_from("<I", data, 0)[0]
            c.answered = frame.t
            self.send_frame(c, KIND_SERVER, bytes([GM_PLAYER_CAN_START_INIT]), c.slot)
        elif kind == KIND_RELAY and c.slot is not None and data == bytes([VALUE_LOGIN_DONE]) + struct.pack("<i", c.slot):
            c.entered = frame.t
            self.send_frame(c, KIND_CLIENT, self.words.book.encode("tagCInitMapOK", {"Type": 0, "MapID": self.real}),
                            c.slot)
            c.prefix = self.frame_prefix(c.session, c.slot)
            c.walking = True
            self.done["entered"] += 1
        elif kind == KIND_KICK and data[:1] == b"\0":
            save = self.words.read_save(data[1:])
            c.saved = frame.t
            self.done["saved"] += 1
            c.walking = False
            player = save and save["player"]
            c.save_ok = bool(save and save["crc_ok"] and save["reason"] == 1 and player["PlayerID"] == c.id and
                             c.on_route(player["PosX"], player["PosY"]))
            if not c.save_ok:
                c.save_detail = "no save record" if not save else "CRC %s, reason %d, ID %d, at (%d, %d)" % (
                    "right" if save["crc_ok"] else "WRONG", save["reason"], player["PlayerID"], player["PosX"],
                    player["PosY"])
        elif kind == KIND_KICK and data[:1] == b"\x01":
            c.kicked = data[1] if len(data) > 1 else -1
            c.walking = False
            self.done["kicked"] += 1

    # ------------------------------------------------------------ the loop

    def loop(self, seconds, work=None, done=None, every_second=None):
        """Walks the players that are in and takes what comes, for seconds or
        until done(); work(now) runs every tick, every_second(now) each second."""
        start = time.monotonic()
        end = start + seconds
        next_second = start + 1
        while True:
            session_common.check_interrupted()
            now = time.monotonic()
            if now >= end or (done and done()) or self.server_ended():
                return
            self.walk(now)
            if work:
                work(now)
            if every_second and now >= next_second:
                every_second(now)
                next_second += 1
            stop = now + TICK
            while True:
                left = stop - time.monotonic()
                try:
                    event = self.peer.events.get(timeout=left) if left > 0 else self.peer.events.get_nowait()
                except queue.Empty:
                    break
                self.tell(event)

    def walk(self, now):
        """Sends the moves that are due: each walking client every 500 ms, in
        phases spread over the interval (a client's phase is its bucket)."""
        bucket = int(now / TICK)
        last = bucket - 1 if self.last_bucket is None else self.last_bucket
        self.last_bucket = bucket
        out = []
        for b in range(max(last + 1, bucket - len(self.buckets) + 1), bucket + 1):
            for c in self.buckets[b % len(self.buckets)]:
                if c.walking:
                    start, dest = c.next_move()
                    out.append(c.prefix + self.move_data(start, dest))
        if out:
            self.moves_sent += len(out)
            self.peer.send(b"".join(out))

    def until(self, finished, counters):
        """done() for loop(): finished(), or no player has come as far for
        STALL seconds (an overloaded server may take minutes, a stuck one
        never comes)."""
        state = {"seen": None, "at": time.monotonic()}

        def done():
            seen = sum(self.done[k] for k in counters)
            if seen != state["seen"]:
                state["seen"], state["at"] = seen, time.monotonic()
            return finished() or time.monotonic() - state["at"] > STALL
        return done

    def paced(self, pending, rate, send):
        """Work for loop(): sends from pending at rate a second, or all at
        once with rate 0."""
        state = {"start": None, "sent": 0}

        def work(now):
            if state["start"] is None:
                state["start"] = now
            allowed = int((now - state["start"]) * rate) + 1 if rate > 0 else len(pending) + state["sent"]
            while pending and state["sent"] < allowed:
                send(pending.popleft(), now)
                state["sent"] += 1
        return work

    def run_logins(self):
        pending = collections.deque(self.clients)

        def send(c, now):
            c.sent_login = time.monotonic()
            self.send_frame(c, KIND_LOGIN, c.login, NO_PLAYER)
        rate = self.opts.login_rate
        self.say("GameServer: %d players log in, %s" % (self.count, "%d a second" % rate if rate else "all at once"))
        own0, relay0, t0 = sum(os.times()[:2]), self.peer.cpu_seconds(), time.monotonic()
        self.loop(MOST_WAIT, self.paced(pending, rate, send),
                  self.until(lambda: not pending and self.done["entered"] + self.done["kicked"] >= self.count,
                             ("entered", "kicked")))
        seconds = max(time.monotonic() - t0, 1e-3)
        self.result["login_s"] = round(seconds, 2)
        self.result["login_driver_cpu_pct"] = round(100 * (sum(os.times()[:2]) - own0) / seconds, 1)
        self.result["login_relay_cpu_pct"] = round(100 * (self.peer.cpu_seconds() - relay0) / seconds, 1)
        answer = [c.answered - c.sent_login for c in self.clients if c.answered]
        enter = [c.entered - c.sent_login for c in self.clients if c.entered]
        self.result["login_answer_ms"] = scaled(percentiles(answer), 1000)
        self.result["login_enter_ms"] = scaled(percentiles(enter), 1000)
        self.result["kicked"] = sum(c.kicked is not None for c in self.clients)

    def run_logouts(self):
        leaving = [c for c in self.clients + [self.probe] if c.slot is not None and c.kicked is None]
        pending = collections.deque(leaving)
        kicked = self.done["kicked"]

        def send(c, now):
            c.walking = False
            c.sent_logout = time.monotonic()
            self.send_frame(c, KIND_LOGOUT, struct.pack("<BIB", 3, c.id, 1), c.slot)
        self.say("GameServer: %d players log out with save, %d a second" % (len(leaving), self.opts.rate))
        self.loop(MOST_WAIT, self.paced(pending, self.opts.rate, send),
                  self.until(lambda: not pending and self.done["saved"] + self.done["kicked"] - kicked >= len(leaving),
                             ("saved", "kicked")))
        saves = [c.saved - c.sent_logout for c in leaving if c.saved]
        right = sum(bool(c.save_ok) for c in self.clients)
        if self.probe.sent_login is not None:
            self.result["probe_saved_right"] = bool(self.probe.save_ok)
        self.result["save_ms"] = scaled(percentiles(saves), 1000)
        self.result["saves_right"] = right
        wrong = [c for c in self.clients if not c.save_ok]
        self.step("every player's save comes back whole: its CRC, the player, a place on its route",
                  right == self.count and self.count > 0,
                  "; ".join(["%d of %d" % (right, self.count)] + [
                      "%s: %s" % (c.name.decode(), getattr(c, "save_detail", "no save")) for c in wrong[:3]]))

    def measure(self):
        pid = self.manager.process.pid
        fps, online = [], []
        self.moves_sent = 0
        cpu0, own0, relay0, t0 = process_cpu(pid), sum(os.times()[:2]), self.peer.cpu_seconds(), time.monotonic()
        threads0 = thread_cpu(pid)
        self.peer.command("begin")

        probe = self.probe

        def each_second(now):
            if probe.sent_login is None and now - t0 >= self.opts.seconds / 2:
                probe.sent_login = time.monotonic()
                self.send_frame(probe, KIND_LOGIN, probe.login, NO_PLAYER)
            fps.append(self.manager.read_int(OFF_FPS))
            online.append(self.manager.read_int(OFF_ONLINE))
            if self.opts.trace:
                self.say("  %.1f s: %d frames a second, %d players online, server CPU %.1f s, load %s" % (
                    now - t0, fps[-1], online[-1], process_cpu(pid), os.getloadavg()[0]))
        self.say("Load: %d players walk; measuring for %d s" % (self.count, self.opts.seconds))
        self.loop(self.opts.seconds, every_second=each_second)
        window = self.window_end("the GameServer link holds through the window")
        if window is None:
            return
        seconds = time.monotonic() - t0
        r = self.result
        r["seconds"] = round(seconds, 2)
        r["fps_mean"] = round(sum(fps) / len(fps), 2) if fps else None
        r["fps_min"] = min(fps) if fps else None
        r["online_min"] = min(online) if online else None
        r["server_cpu_pct"] = round(100 * (process_cpu(pid) - cpu0) / seconds, 1)
        r["server_thread_cpu_pct"] = {name: round(100 * (cpu - threads0.get(name, 0)) / seconds, 1)
                                      for name, cpu in thread_cpu(pid).items()}
        # The mean pass on a core: the logic thread's CPU over the passes the
        # server counted (its work between passes, moving packets on, is in
        # it too, and small).
        logic = sum(v for k, v in r["server_thread_cpu_pct"].items() if k.startswith("GameLogicThread/"))
        r["pass_mean_core_ms"] = round(10 * logic / (sum(fps) / len(fps)), 2) if fps and sum(fps) else None
        r["driver_cpu_pct"] = round(100 * (sum(os.times()[:2]) - own0) / seconds, 1)
        r["relay_cpu_pct"] = round(100 * (self.peer.cpu_seconds() - relay0) / seconds, 1)
        r["rss_mb"] = round(memory_kb(pid, "VmRSS") / 1024, 1)
        r["moves_sent_per_s"] = round(self.moves_sent / seconds)
        win = float(window["seconds"])
        r["bytes_per_s"] = round(int(window["bytes"]) / win)
        r["client_records_per_s"] = round(int(window["client_frames"]) / win)
        r["walks_shown_per_s"] = round(int(window["moves_shown"]) / win)
        r["passes"] = int(window["passes"])
        r["passes_per_s"] = round(int(window["passes"]) / win, 1)
        r["pass_ms"] = {"median": float(window["pass_median"]), "p99": float(window["pass_p99"]),
                        "max": float(window["pass_max"])}
        r["pass_core_ms"] = {"median": float(window["core_median"]), "p99": float(window["core_p99"]),
                             "max": float(window["core_max"])}
        r["load_average"] = round(os.getloadavg()[0], 1)
        r["passes_over_33ms"] = int(window["passes_over_33"])
        r["passes_over_100ms"] = int(window["passes_over_100"])
        r["pass_busy_pct"] = round(100 * float(window["pass_busy_ms"]) / 1000 / win, 1)
        # A probe still on its way is waited for, after the window's figures.
        self.loop(STALL, done=lambda: probe.sent_login is None or probe.entered is not None or
                  probe.kicked is not None)
        for key, at in (("probe_answer_ms", probe.answered), ("probe_enter_ms", probe.entered)):
            r[key] = None if at is None or probe.sent_login is None else round(1000 * (at - probe.sent_login), 1)
        if probe.sent_login is not None:
            self.step("the probe logs in during the window", probe.entered is not None,
                      "answered in %s ms, in the map in %s ms" % (r["probe_answer_ms"], r["probe_enter_ms"]))

    def finish(self):
        pid = self.manager.process.pid if self.manager.process else None
        if pid and not self.server_ended():
            self.result["rss_peak_mb"] = round(memory_kb(pid, "VmHWM") / 1024, 1)
        super().finish()

    def say_where_to_look(self):
        """The run folder goes with the run unless it is kept: run_one says
        where to look in one that is."""

    def interrupted_words(self):
        return "%s, and %s its temporary folder %s" % (super().interrupted_words(),
                                                      "keeps" if self.opts.keep else "removes",
                                                      os.path.dirname(self.manager.run_dir))


def window_figures(text):
    """The relay's "window key=value ..." answer as a dict."""
    if not text.startswith("window "):
        raise RuntimeError("the relay did not measure: %s" % text)
    return dict(item.split("=", 1) for item in text.split()[1:])


def scaled(p, factor):
    return None if p is None else {k: round(v * factor, 1) for k, v in p.items()}


def run_one(args, players):
    """One run of the driver in a temporary folder of its own (a copy of the
    build to install from, the server's run folder), which goes with the run
    unless --keep keeps it, also when Ctrl-C or SIGTERM interrupts it; the
    run's figures and its failed steps."""
    folder = tempfile.mkdtemp(prefix="mapserver-load-")
    session = None
    try:
        large = (args.width, args.height) if args.map == "large" else None
        result = {"map": args.map, "placement": args.placement, "players": players}
        try:
            bin_dir = os.path.join(folder, "bin")
            os.makedirs(bin_dir)
            stage(os.path.abspath(args.bin), bin_dir, players, large, args.send_budget * 1024 * 1024)
            args.run_dir = os.path.join(folder, "run")
            session = LoadSession(args, bin_dir, LARGE_MAP_NAME if large else SAMPLE_MAP_NAME, players,
                                  large or (40, 30))
        except Exception as error:
            # Nothing of the run has started: the step that failed is said as a
            # session says its steps.
            name = "the load run is set up"
            print(session_common.step_line(name, False, session_common.error_words(error)), flush=True)
            result["failures"] = [name]
        if session is not None:
            try:
                session.run()
            finally:
                session.peer.stop()
            # A signal that came while the session stopped its server in order.
            session_common.check_interrupted()
            result = session.result
            result["failures"] = session.failures
    except session_common.Interrupted as interruption:
        session_common.hold_interrupts(INTERRUPTED_CLEANUP_SECONDS)
        session_common.say_interrupted(interruption, "the load run %s its temporary folder %s"
                                       % ("keeps" if args.keep else "removes", folder))
        if session is not None:
            session.peer.stop()
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)
        raise
    if args.keep:
        print("Run folder kept: %s" % folder, flush=True)
        for what, path in session.where_to_look() if session else []:
            print("%s: %s" % (what, path), flush=True)
    else:
        shutil.rmtree(folder, ignore_errors=True)
    return result


def row(r):
    def p(key):
        v = r.get(key)
        return "%s / %s / %s" % (v["median"], v["p99"], v["max"]) if v else "-"
    mb = r.get("bytes_per_s")
    return ("| %s %s | %s | %d | %s (%s) | %s | %s | %s | %s / %s | %s | %s / %s | %s | %s | %s | %s / %s | %s | %s+%s | %s+%s | %d/%d | %s |" % (
        r["map"], r["placement"], r.get("map_size", "-"), r["players"], r.get("fps_mean", "-"), r.get("fps_min", "-"),
        r.get("pass_mean_core_ms", "-"), p("pass_ms"), p("pass_core_ms"), r.get("passes_over_33ms", "-"), r.get("passes_over_100ms", "-"),
        r.get("server_cpu_pct", "-"), r.get("rss_mb", "-"), r.get("rss_peak_mb", "-"),
        "-" if mb is None else round(mb / 1e6, 2), r.get("client_records_per_s", "-"), p("login_enter_ms"),
        r.get("probe_answer_ms", "-"), r.get("probe_enter_ms", "-"), p("save_ms"), r.get("login_driver_cpu_pct", "-"), r.get("login_relay_cpu_pct", "-"),
        r.get("driver_cpu_pct", "-"), r.get("relay_cpu_pct", "-"), r.get("saves_right", 0),
        r["players"], r.get("load_average", "-")))


HEADER = ("| run | map cells | N | frames/s mean (lowest) | mean pass on a core, ms | pass wall ms median / p99 / max | "
          "of it on a core | "
          "passes > 33 / > 100 ms | server CPU % | RSS MB window / peak | MB/s to GS | client records/s | "
          "login ms median / p99 / max | probe login ms, answer / in | save ms median / p99 / max | "
          "driver + relay % of a core, logins | driver + relay % of a core, window | saves right | load avg |\n" +
          "|---" * 19 + "|")


def cpu_list(text):
    """The cores of a list such as "4-7" or "2,3"."""
    out = set()
    for part in text.split(","):
        low, _, high = part.partition("-")
        out.update(range(int(low), int(high or low) + 1))
    return out


def main():
    ap = argparse.ArgumentParser(description="Load driver: N walking players on a real MapServer.")
    ap.add_argument("--bin", required=True, help="the release build's bin folder")
    ap.add_argument("--relay", required=True, help="the gs_relay program")
    ap.add_argument("--map", choices=("sample", "large"), default="sample")
    ap.add_argument("--placement", choices=("crowded", "spread"), default="crowded")
    ap.add_argument("--players", default="100", help="player counts, comma-separated; one run each")
    ap.add_argument("--width", type=int, default=1024, help="the large map's width")
    ap.add_argument("--height", type=int, default=1024, help="the large map's height")
    ap.add_argument("--seconds", type=int, default=20, help="the measuring window")
    ap.add_argument("--warmup", type=int, default=5, help="walking before the window")
    ap.add_argument("--login-rate", type=int, default=0,
                    help="logins a second; 0 (the default) sends every login at once, as a crowd comes")
    ap.add_argument("--rate", type=int, default=500, help="logouts a second")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--player", default=os.path.join(ROOT, "data", "sample", "Player", "SamplePlayer.sav"))
    ap.add_argument("--results", help="append each run's figures to this file (JSON lines)")
    ap.add_argument("--keep", action="store_true", help="keep the run folders")
    ap.add_argument("--send-budget", type=int, default=0,
                    help="the link's send budget in MiB (edtGameServerSendBudget; 0, the default, keeps the "
                         "sample's)")
    ap.add_argument("--trace", action="store_true", help="say the figures of each second of the window")
    ap.add_argument("--server-cpus", type=cpu_list, default=None,
                    help="cores for the server, such as 4-7 (run the driver itself with taskset on others)")
    args = ap.parse_args()
    session_common.catch_interrupts()
    if args.login_rate < 0 or args.rate < 1:
        ap.error("--login-rate takes 0 or more, --rate 1 or more")
    if not 0 <= args.send_budget < 2048:
        ap.error("--send-budget takes 0 to 2047 MiB: the setting is a 32-bit count of bytes")
    if args.map == "sample" and args.placement == "spread":
        ap.error("the sample map is too small to spread players over; spread them on --map large")
    results = []
    try:
        for n in [int(x) for x in args.players.split(",") if x]:
            r = run_one(args, n)
            results.append(r)
            print(json.dumps(r), flush=True)
            if args.results:
                with open(args.results, "a") as fh:
                    fh.write(json.dumps(r) + "\n")
            session_common.check_interrupted()
    except session_common.Interrupted as interruption:
        session_common.hold_interrupts()
        session_common.say_interrupted(interruption, "the load run ends; the runs before it are in the results")
        return session_common.end_interrupted(interruption)
    print(HEADER)
    for r in results:
        print(row(r))
    return 0 if all(not r["failures"] for r in results) else 1


if __name__ == "__main__":
    sys.exit(main())
