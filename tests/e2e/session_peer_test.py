#!/usr/bin/python3
"""The session peer's own reading and writing, against bytes written out here:
the record codec that builds client packets and names what the server sends,
the plain words for the server's own records, the map manager's names and
what it removes from /dev/shm; a session's exit status; the GameServer peer
run without commands."""
import argparse
import contextlib
import fcntl
import io
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from gameserver_peer import MailDesk  # noqa: E402
from map_manager import SHM, MapManager, map_name_of, remove_shared_data, shared_data_name  # noqa: E402
from map_session import Session  # noqa: E402
from session_common import ROOT  # noqa: E402
from server_words import RecordError, Words, save_faults  # noqa: E402

WORDS = Words()
BOOK = WORDS.book


class RecordCodecTest(unittest.TestCase):
    def test_fixed_client_records(self):
        cases = [
            ("tagCPlayerMove", {"StartX": 14, "StartY": 12, "DestX": 16, "DestY": 12, "WorldTick": -2},
             bytes([0x05, 0x01, 14, 0, 12, 0, 16, 0, 12, 0, 0xFE, 0xFF, 0xFF, 0xFF])),
            ("tagCPlayerStopMove", {"PosX": 18, "PosY": 12, "Dir": 3, "WorldTick": 7},
             bytes([0x05, 0x02, 18, 0, 12, 0, 3, 7, 0, 0, 0])),
            ("tagCInitMapOK", {"Type": 0, "MapID": 101}, bytes([0x01, 0x07, 0, 101, 0])),
        ]
        for name, values, wire in cases:
            with self.subTest(name):
                self.assertEqual(BOOK.encode(name, values), wire)
                self.assertEqual(BOOK.decode(name, wire), (values, len(wire)))

    def test_lengths_and_texts_come_from_what_they_describe(self):
        # tagRoleItem: GUID text[40], PlayerID, ItemTypeID, Count, IsLocked,
        # ItemPlaceType, ItemPlaceIndex, IsBind, GearScore, RemainHour,
        # CreateTime text[30], UserDataLen u32, UserData, IsSuite.
        wire = (b"G-1" + bytes(37) + bytes([1, 0, 0, 0]) + bytes([0xD1, 0x07, 0, 0]) + bytes([5, 0]) +
                bytes([0, 2, 0, 0, 0]) + bytes(4) + bytes(2) + b"t" + bytes(29) + bytes([2, 0, 0, 0]) + b"{}" +
                bytes([0]))
        values = {"GUID": b"G-1", "PlayerID": 1, "ItemTypeID": 2001, "Count": 5, "ItemPlaceType": 2,
                  "CreateTime": b"t", "UserData": b"{}"}
        self.assertEqual(BOOK.encode("tagRoleItem", values), wire)
        read, used = BOOK.decode("tagRoleItem", wire)
        self.assertEqual(used, len(wire))
        self.assertEqual((read["GUID"], read["ItemTypeID"], read["UserData"]), (b"G-1", 2001, b"{}"))

    def test_bytes_that_end_inside_a_record_are_refused(self):
        # A move cut after StartX; an item cut inside its CreateTime.
        for name, wire in (("tagCPlayerMove", bytes([0x05, 0x01, 14, 0])), ("tagRoleItem", b"G-1" + bytes(60))):
            with self.subTest(name):
                with self.assertRaises(RecordError):
                    BOOK.decode(name, wire)


class ServerWordsTest(unittest.TestCase):
    def test_the_servers_own_records(self):
        registration = bytes([1, 101, 0, 0, 0, 101, 0, 0, 0]) + bytes(10) + bytes([0, 0, 1, 0])
        cases = [
            (WORDS.raw(registration), "registers map 101 (data map 101), and asks for the shared game data"),
            (WORDS.raw(bytes([84, 0, 0])), "lists the 0 default maps of the map list"),
            (WORDS.packet(6, 0, 0xFFFF, bytes([8, 7, 0, 101, 0, 0, 0, 2])),
             "reports the state of map 101: registered"),
            (WORDS.packet(3, 77, 3, bytes([1, 7])), "ends session 77 (index 3): disPlayerFull (7)"),
            (WORDS.packet(3, 77, 3, bytes([1, 99])), "ends session 77 (index 3): disCRCCheckError (99)"),
            (WORDS.packet(2, 0, 0, bytes([37])), "announces that it has started"),
            (WORDS.packet(2, 0, 0xFFFF, bytes([81, 81, 1, 60, 0, 0, 0, 0, 0]) + bytes(9)),
             "sends the backup of its last run for the database server (9 bytes after the head)"),
            (WORDS.packet(3, 77, 3, bytes([0, 80, 1]) + bytes(5)),
             "saves the player of session 77 for the database server (7 bytes) and ends its session"),
            (WORDS.packet(4, 77, 3, bytes([2, 0, 0, 0, 101, 0, 0, 0, 101, 0, 0, 0])),
             "takes the player of session 77 into the map: player slot 2, on map 101 (data map 101)"),
            # A map of its own, 102, on the cells of data map 101.
            (WORDS.packet(4, 77, 3, bytes([2, 0, 0, 0, 102, 0, 0, 0, 101, 0, 0, 0])),
             "takes the player of session 77 into the map: player slot 2, on map 102 (data map 101)"),
        ]
        for said, expected in cases:
            with self.subTest(expected):
                self.assertEqual(said, expected)

    def test_a_client_record_is_named_by_its_head(self):
        # tagPlayerDisappear (4, 5) to a client: a count of 1, then the ID 9;
        # a record of the wrong length is only numbered.
        said = WORDS.packet(1, 77, 3, bytes([4, 5, 1, 9, 0, 0, 0]))
        self.assertTrue(said.startswith("tells the client of session 77: tagPlayerDisappear PlayerIDs=[1]"), said)
        self.assertEqual(WORDS.client_record(bytes([5, 1, 0])), "record (5, 1) of 3 bytes")

    def test_what_a_session_shows_in_plain_words(self):
        login = bytearray(549)
        login[0:2] = bytes([1, 2])
        login[2:5] = b"acc"
        login[67:71] = struct.pack("<I", 10001)
        login[71:79] = b"Wanderer"
        login[110:112] = struct.pack("<H", 10)
        login[213] = 1
        login[214:220] = struct.pack("<HHH", 101, 14, 12)
        npc = bytes([4, 6]) + struct.pack("<IIIIIIHHHH", 5, 1001, 5000, 0, 5000, 0, 30, 10, 10, 400)
        move = bytes([5, 1]) + struct.pack("<IBBHHHHH", 6, 2, 1, 300, 25, 8, 27, 8)
        cases = [
            (WORDS.client_record(bytes(login)),
             "you are Wanderer (player 10001, account acc), level 10, on data map 101 at (14, 12), line 1 "
             "(tagPlayerLoginData)"),
            (WORDS.client_record(npc), "NPC Guard (type 1001, object 5, level 30) is in sight at (10, 10) (tagNPCAppear)"),
            (WORDS.client_record(move), "NPC 6 moves from (25, 8) to (27, 8) (tagObjMove)"),
            (WORDS.client_record(bytes([4, 3, 0])), "the map is loaded, show it (4, 3)"),
            (WORDS.packet(2, 77, 3, bytes([25, 1, 0, 0, 0])), "tells the GameServer the player's country: 1"),
            (WORDS.packet(2, 77, 3, bytes([28, 10, 0, 0, 0])), "tells the GameServer the player's level: 10"),
            (WORDS.packet(2, 77, 3, bytes([6, 2, 0, 0, 0])),
             "tells the GameServer that the player of session 77 is in, in player slot 2"),
            (WORDS.packet(2, 77, 3, bytes([5, 2, 0, 0, 0])),
             "tells the GameServer that the player of session 77 came by a change of map, in player slot 2"),
            (WORDS.client_record(bytes([19, 1, 2, 1])), "the exam (kind 2) begins (tagExamState)"),
            (WORDS.client_record(bytes([19, 1, 2, 0])), "the exam (kind 2) ends (tagExamState)"),
            (WORDS.client_record(bytes([19, 2, 1, 4]) + b"2+2?" + bytes([2, 1]) + b"3" + bytes([2]) + b"14"),
             'exam question 1: "2+2?", options "3", "14" (tagExamSubject)'),
            (WORDS.client_record(bytes([19, 4, 2, 3]) + b"Ann" + bytes([20, 0, 3]) + b"Bob" + bytes([0, 0])),
             "the exam's billboard: Ann with 20, Bob with 0 (tagExamBillboard)"),
        ]
        for said, expected in cases:
            with self.subTest(expected):
                self.assertEqual(said, expected)

    def test_a_save_is_read_from_its_head_and_player_record(self):
        # The save head (type 80, 2, reason 1, CRC-32 of the body, 0), then a
        # body that is the 846-byte player record: ID at 0, name at 69, the
        # map the player is on at 236 and its data map at 240, the position
        # at 248.
        def record(real_map, data_map):
            body = bytearray(846)
            body[0:4] = struct.pack("<I", 10001)
            body[69:77] = b"Wanderer"
            body[236:244] = struct.pack("<II", real_map, data_map)
            body[248:252] = struct.pack("<HH", 18, 12)
            return bytes(body)
        body = record(101, 101)
        own = record(102, 101)
        for body_, crc, said in ((body, zlib.crc32(body), "map 101 at (18, 12), CRC right"),
                                 (body, zlib.crc32(body) ^ 1, "map 101 at (18, 12), CRC WRONG"),
                                 (own, zlib.crc32(own), "map 102 at (18, 12), CRC right")):
            with self.subTest(said):
                head = bytes([0, 80, 2, 1]) + struct.pack("<I", crc) + bytes([0])
                self.assertEqual(WORDS.packet(3, 77, 3, head + body_),
                                 "saves the player of session 77 for the database server (854 bytes: Wanderer on "
                                 "%s) and ends its session" % said)
        save = WORDS.read_save(bytes([80, 2, 1]) + struct.pack("<I", zlib.crc32(body)) + bytes([0]) + body)
        self.assertEqual((save["reason"], save["crc_ok"], save["player"]["PosX"]), (1, True, 18))
        # A backup's save (81) and a body cut inside the player record are no
        # save to read.
        self.assertIsNone(WORDS.read_save(bytes([81, 2, 0, 0, 0, 0, 0, 0]) + body))
        self.assertIsNone(WORDS.read_save(bytes([80, 2, 1, 0, 0, 0, 0, 0]) + body[:845]))

        # A logout with save is a kick frame whose data opens with 0; the kick
        # of a session (1, reason) and a relayed frame carry none.
        good = bytes([0, 80, 2, 1]) + struct.pack("<I", zlib.crc32(body)) + bytes([0]) + body
        self.assertEqual(WORDS.logout_save(3, good)["player"]["PlayerID"], 10001)
        for kind, data in ((3, bytes([1, 14])), (2, good), (3, bytes([0]))):
            with self.subTest(kind=kind, data=data[:2]):
                self.assertIsNone(WORDS.logout_save(kind, data))
        bad_crc = bytes([0, 80, 2, 2]) + struct.pack("<I", zlib.crc32(body) ^ 1) + bytes([0]) + body
        faults = (
            (good, 10001, (18, 12), 1, ""),
            (good, 10002, (18, 12), 1, "ID 10001 (should be 10002)"),
            (good, 10001, (18, 13), None, "at (18, 12) (should stand at (18, 13))"),
            (bad_crc, 10001, (18, 12), 1, "CRC WRONG, reason 2 (should be 1)"),
            (bad_crc, 10001, (18, 12), None, "CRC WRONG"),
        )
        for frame, player_id, place, reason, said in faults:
            with self.subTest(said):
                self.assertEqual(save_faults(WORDS.logout_save(3, frame), player_id, place, reason), said)
        self.assertEqual(save_faults(None, 10001, (18, 12)), "no save")


class MapNameTest(unittest.TestCase):
    def test_map_name_of_the_argument(self):
        for argument, name in (("A_B_3", "A_B"), ("Town_2", "Town"), ("SampleMap", "")):
            with self.subTest(argument):
                self.assertEqual(map_name_of(argument), name)


class SharedDataLeftTest(unittest.TestCase):
    """The game tables that the map servers of a data root share, as a server
    killed leaves them in /dev/shm: its head, a bundle, its lock object."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="shared-data-test-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.name = shared_data_name(self.root)
        self.addCleanup(remove_shared_data, self.root)

    def plant(self):
        names = [self.name, self.name + ".data.3", self.name + ".lock"]
        for name in names:
            with open(SHM + name, "wb") as fh:
                fh.write(bytes(128 if name == self.name else 0))
        return names

    def left(self):
        return sorted(n for n in os.listdir(SHM) if n == self.name or n.startswith(self.name + "."))

    def test_the_name_follows_the_user_and_the_root(self):
        # The server's names of these roots (its hash of "/srv/maps/run/" and "/").
        for root, value in (("/srv/maps/run", "ba79666af56c0e60"), ("/srv/maps/run/", "ba79666af56c0e60"),
                            ("/", "44bd54d473cd3d44")):
            with self.subTest(root):
                self.assertEqual(shared_data_name(root), "Brindlemoor_%d_%s" % (os.getuid(), value))
        self.assertNotEqual(shared_data_name(self.root + "x"), self.name)

    def test_they_go_once_no_server_holds_them(self):
        names = self.plant()
        other = shared_data_name(self.root + "-other")
        with open(SHM + other, "wb"):
            pass
        self.addCleanup(os.unlink, SHM + other)
        # A server that uses the tables holds a shared lock on the head.
        holder = os.open(SHM + self.name, os.O_RDONLY)
        fcntl.flock(holder, fcntl.LOCK_SH)
        self.assertEqual(remove_shared_data(self.root), [])
        self.assertEqual(self.left(), sorted(names))
        os.close(holder)
        self.assertEqual(sorted(remove_shared_data(self.root)), sorted(names))
        self.assertEqual(self.left(), [])
        self.assertTrue(os.path.exists(SHM + other), "another root's tables are not touched")
        self.assertEqual(remove_shared_data(self.root), [], "nothing left, nothing made")
        self.assertEqual(self.left(), [])

    def test_the_map_manager_removes_them_once_its_server_has_ended(self):
        self.plant()
        manager = MapManager(self.root, "SampleMap", self.root)
        manager.run_dir = self.root
        manager.start(["/bin/true"])
        manager.close()
        self.assertEqual(self.left(), [])


class TurnTest(unittest.TestCase):
    """Sessions of one map take turns through a lock file, which goes with
    the turn."""

    def manager(self):
        folder = tempfile.mkdtemp(prefix="turn-test-")
        self.addCleanup(shutil.rmtree, folder, True)
        manager = MapManager(folder, "TurnTest_1", folder)
        manager.real_map_id = 99001
        self.addCleanup(manager.drop_block)
        return manager

    def test_the_lock_file_goes_with_the_turn_and_turns_exclude_each_other(self):
        first, second, third = self.manager(), self.manager(), self.manager()
        first.take_turn(0)
        path = first.lock_path
        self.assertTrue(os.path.isfile(path))
        with self.assertRaisesRegex(RuntimeError, "another session of this map runs on this machine"):
            second.take_turn(0.3)
        first.drop_block()
        self.assertFalse(os.path.exists(path))
        # A turn waited for is taken once the one before ends.
        waiting = threading.Thread(target=second.take_turn, args=(10,))
        first.take_turn(0)
        waiting.start()
        time.sleep(0.5)
        self.assertIsNone(second.lock_fd)
        first.drop_block()
        waiting.join(10)
        self.assertIsNotNone(second.lock_fd)
        self.assertTrue(os.path.isfile(path))
        with self.assertRaisesRegex(RuntimeError, "another session of this map runs on this machine"):
            third.take_turn(0.3)
        second.drop_block()
        self.assertFalse(os.path.exists(path))


class SessionVerdictTest(unittest.TestCase):
    def test_a_session_that_failed_ends_with_1(self):
        for failed, check, status in ((False, False, 0), (True, False, 1), (True, True, 1), (False, True, 0)):
            with self.subTest(failed=failed, check=check):
                run_dir = tempfile.mkdtemp(prefix="verdict-test-")
                self.addCleanup(shutil.rmtree, run_dir, True)
                session = Session(argparse.Namespace(bin=run_dir, map="SampleMap", player=None, run_dir=run_dir,
                                                     check=check, keep=False))
                session.peer.stop()
                with contextlib.redirect_stdout(io.StringIO()) as said:
                    session.step("a step", not failed)
                    self.assertEqual(session.verdict(), status)
                self.assertIn("Session failed: a step" if failed else "Session passed", said.getvalue())


class SessionAfterTheServerEndedTest(unittest.TestCase):
    """Once the server has gone (killed), the client does nothing more and
    every failed step says why."""

    def test_the_client_stops_and_each_failed_step_says_why(self):
        run_dir = tempfile.mkdtemp(prefix="ended-test-")
        self.addCleanup(shutil.rmtree, run_dir, True)
        session = Session(argparse.Namespace(bin=run_dir, map="SampleMap", player=None, run_dir=run_dir,
                                             check=False, keep=False))
        session.peer.stop()
        session.manager.process = subprocess.Popen(["sleep", "60"])
        session.manager.process.kill()
        session.manager.process.wait()
        session.player_slot, session.player_id = 2, 10001
        gone = "Client of Wanderer: the map server is gone; the client does nothing more"
        with contextlib.redirect_stdout(io.StringIO()) as said:
            session.map_loaded("Wanderer", 101)
            session.walk("Wanderer")
            session.step("a step that waited for the server", False)
            session.step("a step with its own reason", False, "no answer")
            session.logout()
        self.assertEqual(said.getvalue().splitlines(), [
            gone,
            gone,
            "[FAIL] a step that waited for the server: the server has ended: killed by signal 9",
            "[FAIL] a step with its own reason: no answer",
            "GameServer: the player's client left; logout with save",
            "[FAIL] the player is saved on logout: no save came; the server has ended: killed by signal 9",
        ])
        self.assertIsNone(session.walk_end)


class SessionFailureWordsTest(unittest.TestCase):
    """A session that cannot play, or breaks off on its way, fails as a step
    in words and ends with 1: never with a traceback."""

    SAMPLE = os.path.join(ROOT, "data", "sample")

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="session-words-test-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        # A bin folder as the build lays it out, but for the server itself,
        # which none of these sessions gets to start.
        self.bin = os.path.join(self.dir, "bin")
        os.makedirs(os.path.join(self.bin, "Map"))
        shutil.copy(os.path.join(self.SAMPLE, "Map", "MapID.txt"), os.path.join(self.bin, "Map"))
        shutil.copy(os.path.join(self.SAMPLE, "MapServerSetting.txt"), self.bin)
        with open(os.path.join(self.bin, "MapServer"), "wb"):
            pass
        with open(os.path.join(self.SAMPLE, "Player", "SamplePlayer.sav"), "rb") as fh:
            self.saved = fh.read()
        with open(os.path.join(self.SAMPLE, "Player", "SamplePlayer.acc"), "rb") as fh:
            self.account = fh.read()

    def player(self, name, saved, account):
        """A saved player and its account record (None: no such file)."""
        path = os.path.join(self.dir, name + ".sav")
        for file, data in ((path, saved), (os.path.join(self.dir, name + ".acc"), account)):
            if data is not None:
                with open(file, "wb") as fh:
                    fh.write(data)
        return path

    def play(self, peer, *argv):
        run_dir = os.path.join(self.dir, "run")
        done = subprocess.run([sys.executable, os.path.join(HERE, peer), "--run-dir", run_dir, *argv],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
        self.assertFalse(os.path.exists(run_dir), "nothing is started for a session that cannot play")
        return done

    def test_what_the_command_line_names_is_checked_before_anything_starts(self):
        cut = self.player("cut", self.saved[:500], self.account)
        cases = [
            ("a save cut to 500 bytes", ["--bin", self.bin, "--player", cut],
             [("the saved player (--player) reads whole",
               "%s holds 500 bytes: a saved player starts with its 846-byte record (tagDBPlayer)" % cut)]),
            ("no save", ["--bin", self.bin, "--player", os.path.join(self.dir, "none.sav")],
             [("the saved player (--player) reads whole",
               "No such file or directory: %s" % os.path.join(self.dir, "none.sav")),
              ("the saved player's account record (beside it, .acc) reads",
               "No such file or directory: %s" % os.path.join(self.dir, "none.acc"))]),
            ("no account record beside the save",
             ["--bin", self.bin, "--player", self.player("alone", self.saved, None)],
             [("the saved player's account record (beside it, .acc) reads",
               "No such file or directory: %s" % os.path.join(self.dir, "alone.acc"))]),
            ("an account record too long for the login",
             ["--bin", self.bin, "--player", self.player("long", self.saved, bytes(0x10000))],
             [("the saved player's account record (beside it, .acc) reads",
               "%s holds 65536 bytes: the login gives the account record's length in 16 bits"
               % os.path.join(self.dir, "long.acc"))]),
            ("a map the map list lacks", ["--bin", self.bin, "--map", "NoSuchMap"],
             [("the map list names the map (--map)",
               "%s has no map NoSuchMap" % os.path.join(self.bin, "Map", "MapID.txt"))]),
            ("a folder without the server", ["--bin", self.dir],
             [("the build's bin folder (--bin) holds MapServer", "there is no MapServer in %s" % self.dir)]),
        ]
        for what, argv, failed in cases:
            with self.subTest(what):
                done = self.play("map_session.py", *argv)
                self.assertEqual(done.returncode, 1, done.stdout)
                self.assertEqual(done.stderr, "")
                said = ["[FAIL] %s: %s" % step for step in failed]
                said.append("Session failed: " + ", ".join(name for name, _why in failed))
                self.assertEqual(done.stdout.splitlines(), said)

    def test_every_session_peer_says_so(self):
        cut = self.player("cut", self.saved[:500], self.account)
        peers = []
        for name in sorted(n for n in os.listdir(HERE) if n.endswith(".py")):
            with open(os.path.join(HERE, name), "rb") as fh:
                if b"\n    sys.exit(session_common.main(" in fh.read():
                    peers.append(name)
        self.assertGreater(len(peers), 15)
        for peer in peers:
            with self.subTest(peer):
                done = self.play(peer, "--bin", self.bin, "--player", cut)
                self.assertEqual((done.returncode, done.stderr), (1, ""))
                self.assertEqual(done.stdout.splitlines()[-1],
                                 "Session failed: the saved player (--player) reads whole")

    def test_an_error_on_the_way_fails_as_the_step_after_what_was_done_last(self):
        def no_block(session):
            raise RuntimeError("the server made no shared block _101_Config")

        def reads_a_field_it_lacks(session):
            return {}["PosX"]

        cases = [
            ("start_server", no_block,
             "the server made no shared block _101_Config (session_peer_test.py line %d, in no_block)"),
            ("play", reads_a_field_it_lacks,
             "KeyError 'PosX' (session_peer_test.py line %d, in reads_a_field_it_lacks)"),
        ]
        for where, fault, words in cases:
            with self.subTest(where):
                run_dir = os.path.join(self.dir, "run-" + where)
                broken = type("Broken", (Session,), {where: fault, "start_server": lambda session: None}
                              if where == "play" else {where: fault})
                session = broken(argparse.Namespace(bin=self.bin, map="SampleMap", player=None, run_dir=run_dir,
                                                    check=False, keep=False))
                with contextlib.redirect_stdout(io.StringIO()) as said:
                    session.run()
                    status = session.verdict()
                step = 'the session goes on after "Map manager: installed map SampleMap (map 101) in %s"' % run_dir
                self.assertEqual(status, 1)
                lines = said.getvalue().splitlines()
                self.assertIn("[FAIL] %s: %s" % (step, words % (fault.__code__.co_firstlineno + 1)), lines)
                self.assertEqual(lines[-1], "Session failed: " + step)
                self.assertTrue(session.peer.stopping, "the session's GameServer is stopped all the same")


class GameServerPeerInputTest(unittest.TestCase):
    """The GameServer peer started with no commands to read, as in the
    background or under a script, serves until it is stopped."""

    def start(self, stdin):
        peer = subprocess.Popen([sys.executable, "-u", os.path.join(HERE, "gameserver_peer.py"), "--port", "0"],
                                stdin=stdin, stdout=subprocess.PIPE, text=True)
        self.addCleanup(peer.kill)
        self.addCleanup(peer.stdout.close)
        line = peer.stdout.readline()
        self.assertTrue(line.startswith("listening port="), line)
        return peer, int(line.split("=")[1])

    def test_it_serves_after_its_input_ends_until_stopped(self):
        for what, stdin, stop in (("/dev/null", subprocess.DEVNULL, signal.SIGTERM),
                                  ("a pipe closed", subprocess.PIPE, signal.SIGINT)):
            with self.subTest(what):
                peer, port = self.start(stdin)
                if peer.stdin:
                    peer.stdin.close()
                time.sleep(0.5)
                self.assertIsNone(peer.poll(), "the peer ended with its input")
                with socket.create_connection(("127.0.0.1", port), timeout=10):
                    self.assertTrue(peer.stdout.readline().startswith("connected peer=127.0.0.1:"))
                peer.send_signal(stop)
                self.assertEqual(peer.wait(10), 0)

    def test_it_ends_on_quit(self):
        peer, _port = self.start(subprocess.PIPE)
        peer.stdin.write("quit\n")
        peer.stdin.close()
        self.assertEqual(peer.wait(10), 0)


class MailDeskTest(unittest.TestCase):
    MAIL_ID = b"M-1".ljust(40, b"\0")
    # tagGSendMail from player 7 to player 9: "Ann", title "T%s", content
    # "a\0b" (3 bytes), no flags, 25 gold, letter type 1, one tagGMailItem:
    # item 2002, GUID "G", 1, star 2, 0, durability 3 of 4, 1 stone hole,
    # property 5, soul 6, maker 8 "Mo", stone 1 = 11, user data "{}".
    SEND = (bytes([7, 2]) + bytes([7, 0, 0, 0]) + bytes([9, 0, 0, 0]) + MAIL_ID + b"Ann" + bytes(30) +
            b"T%s" + bytes(18) + bytes([3, 0]) + b"a\0b" + bytes([0, 0]) + bytes([25, 0, 0, 0]) + bytes([1, 0, 1]) +
            bytes([7, 2]) + MAIL_ID + bytes([0xD2, 0x07, 0, 0]) + b"G" + bytes(39) + bytes([1, 0, 2, 0]) +
            bytes([3, 0, 0, 0, 4, 0, 0, 0]) + bytes([1, 5, 6, 0]) + bytes([8, 0, 0, 0]) + b"Mo" + bytes(31) +
            bytes([11, 0]) + bytes(16) + bytes([2, 0, 0, 0]) + b"{}")

    def test_a_mail_sent_is_listed_and_detailed_to_its_receiver(self):
        desk = MailDesk({b"Bob": 9})
        self.assertEqual(len(self.SEND), 115 + 3 + 161 + 2)
        self.assertEqual(desk.take(6, bytes([7, 1]) + self.MAIL_ID + b"Bob" + bytes(30)),
                         [(6, bytes([7, 1]) + self.MAIL_ID + bytes([9, 0, 0, 0, 1]))])
        self.assertEqual(desk.take(6, bytes([7, 1]) + self.MAIL_ID + b"Cid" + bytes(30)),
                         [(6, bytes([7, 1]) + self.MAIL_ID + bytes([0, 0, 0, 0, 0]))])
        self.assertEqual(desk.take(6, self.SEND), [])
        self.assertEqual(desk.faults, [])
        entry = self.MAIL_ID + bytes([0, 1]) + b"Ann" + bytes(30) + b"T%s" + bytes(18) + bytes([0, 0])
        self.assertEqual(desk.take(2, bytes([14, 0, 0, 0, 0, 9, 0, 0, 0])), [(2, bytes([9, 1, 0]) + entry)])
        self.assertEqual(desk.take(2, bytes([14, 0, 0, 0, 0, 7, 0, 0, 0])), [(2, bytes([9, 0, 0]))])
        mail = (bytes([7, 0, 0, 0, 9, 0, 0, 0]) + self.MAIL_ID + bytes([0]) + b"Ann" + bytes(30) + b"T%s" + bytes(18) +
                bytes([25, 0, 0, 0, 1, 0, 3, 0]) + b"a\0b" + bytes([0, 0]))
        item = (self.MAIL_ID + bytes([0]) + b"G" + bytes(39) + bytes([0xD2, 0x07, 0, 0, 1, 0, 2, 0]) +
                bytes([3, 0, 0, 0, 4, 0, 0, 0, 1, 5, 6, 0, 8, 0, 0, 0]) + b"Mo" + bytes(31) + bytes([11, 0]) +
                bytes(16) + bytes([2, 0, 0, 0]) + b"{}")
        detail = (bytes([10, len(mail), 0, 0, 0]) + mail + bytes([4 + len(item), 0, 0, 0, 1, 0, 0, 0]) + item)
        self.assertEqual(desk.take(2, bytes([15]) + self.MAIL_ID), [(2, detail)])
        # The items and then the gold taken: the mail holds neither.
        self.assertEqual(desk.take(2, bytes([16]) + self.MAIL_ID + bytes([0, 0, 0, 0, 0, 1, 0])), [])
        self.assertEqual(desk.take(2, bytes([16]) + self.MAIL_ID + bytes([0, 0, 0, 0, 1, 0, 0])), [])
        empty = mail[:103] + bytes(4) + mail[107:]
        self.assertEqual(desk.take(2, bytes([15]) + self.MAIL_ID),
                         [(2, bytes([10, len(empty), 0, 0, 0]) + empty + bytes([4, 0, 0, 0, 0, 0, 0, 0]))])
        # Deleted: neither listed nor detailed.
        self.assertEqual(desk.take(2, bytes([17]) + self.MAIL_ID), [])
        self.assertEqual(desk.take(2, bytes([14, 0, 0, 0, 0, 9, 0, 0, 0])), [(2, bytes([9, 0, 0]))])
        self.assertEqual(desk.take(2, bytes([15]) + self.MAIL_ID), [])

    def test_a_send_mail_that_does_not_read_whole_is_a_fault_and_kept_nowhere(self):
        for bad in (self.SEND[:-1], self.SEND + b"x", self.SEND[:120], self.SEND[:118] + b"\x07\x03" + self.SEND[120:]):
            with self.subTest(len(bad)):
                desk = MailDesk({})
                self.assertEqual(desk.take(6, bad), [])
                self.assertEqual(len(desk.faults), 1)
                self.assertEqual(desk.mails, {})


if __name__ == "__main__":
    unittest.main()
