#!/usr/bin/python3
"""A map server killed in the middle of a backup, and started again.

 1. Before the first start the run folder holds the backup that a crashed run
    left: the sample player's save packet under a good CRC. Right after its
    registration the server sends it to the GameServer in the crash-data
    packet, keeps a dated copy in "Backup/" and empties the backup file.
 2. The session logs the player in (when the map takes it) and the operator
    types "save": a backup of every online player.
 3. The operator types "save" again and again until the server is caught
    between making "<file>_Temp" and renaming it over the backup file; there
    it is killed with SIGKILL. The backup file that stood is the last whole
    backup: it is still there, unchanged, under a good CRC.
 4. The map manager starts the server again in the same folder. The crash-data
    packet carries exactly that last whole backup; its copy goes to "Backup/",
    the file is emptied (the temporary file the killed run left is deleted
    first) and nothing of it is lost.

Usage: crash_restore.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import glob
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from map_manager import map_name_of  # noqa: E402
import session_common  # noqa: E402
from served_map import BACKUP_CRC_START, ServedMap, read_backup  # noqa: E402

# The crash-data packet's head: type 81, subtype 81, flag 1, data version 60,
# four reserved bytes.
CRASH_HEAD = bytes.fromhex("51" "51" "01" "3c00" "00000000")
EMPTIED = bytes(9)
KILL_TRIES = 200


def seeded_backup(saved_player):
    """The backup a crashed run left: one entry, the player's save packet
    (type 81, 2, reason 0, the CRC-32 of the body, 0, the body)."""
    entry = struct.pack("<BBBIB", 81, 2, 0, zlib.crc32(saved_player), 0) + saved_player
    tail = struct.pack("<H", 1) + struct.pack("<I", len(entry)) + entry
    return struct.pack("<HIB", 0xFFC4, zlib.crc32(tail, BACKUP_CRC_START), 0) + tail


class CrashRestore(ServedMap):
    def __init__(self, args):
        with open(args.player, "rb") as fh:
            self.seeded = seeded_backup(fh.read())
        super().__init__(args, prepare=self.leave_crashed_backup)
        self.standing = None

    def leave_crashed_backup(self, run_dir):
        path = os.path.join(run_dir, "ServerRealTimeBackup", "MapServer", self.args.map)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as fh:
            fh.write(zlib.compress(self.seeded))
        self.say("Map manager: the run folder holds the backup of a crashed run (%d bytes, one player)"
                 % len(self.seeded))

    def after_start(self):
        if self.run_number == 1:
            self.check_restore(self.seeded, "the crashed run's backup")
        else:
            self.check_restore(self.standing, "the last whole backup of the killed run")

    def while_online(self):
        if self.run_number == 1:
            self.kill_in_the_middle()
            if self.standing is not None:
                self.restart()

    # ------------------------------------------------------------ restore

    def check_restore(self, record, what):
        sent = self.crash_data(self.run_number)
        self.step("the server sends %s to the GameServer, once, in the crash-data packet" % what,
                  sent == [CRASH_HEAD + record],
                  "%d packets; first %d bytes, expected %d" % (len(sent), len(sent[0]) if sent else 0,
                                                               len(CRASH_HEAD) + len(record)))
        # A copy is named by the map's name (the map argument up to its last
        # underscore: none for the sample's) and the date.
        copies = sorted(glob.glob(os.path.join(os.path.dirname(self.backup_path()), "Backup",
                                               map_name_of(self.args.map) + "-*")))
        kept = [zlib.decompress(open(p, "rb").read()) for p in copies]
        self.step("a dated copy of it is kept in Backup/", record in kept, "%d copies" % len(copies))
        self.step("the backup file is emptied once restored", self.backup_record_on_disk() == EMPTIED,
                  self.backup_record_on_disk()[:16].hex())
        if self.run_number > 1:
            self.step("the temporary file the killed run left is deleted first",
                      any("Delete Temp File %s_Temp" % self.backup_path() in line for line in self.log_seen) and
                      not os.path.exists(self.backup_path() + "_Temp"))

    # ------------------------------------------------------------ kill

    def kill_in_the_middle(self):
        done = self.typed_save()
        if not self.step("\"save\" writes a backup while the player is online", done is not None):
            return
        whole = self.backup_record_on_disk()
        read = read_backup(whole)
        online = 0 if self.player_slot is None else 1
        self.step("the backup holds every online player under a good CRC",
                  read is not None and read[0] == 0xFFC4 and read[1] and len(read[2]) == online, whole[:16].hex())
        standing = self.kill_in_backup(KILL_TRIES)
        if not self.step("the server is killed while it writes the next backup", standing is not None,
                         "" if standing else "not caught in %d tries" % KILL_TRIES):
            return
        self.step("the killed server leaves its unfinished file",
                  os.path.exists(self.backup_path() + "_Temp"))
        with open(self.backup_path(), "rb") as fh:
            after = fh.read()
        record = zlib.decompress(standing)
        read = read_backup(record)
        self.step("the backup file that stood is still there, whole, under a good CRC",
                  after == standing and read is not None and read[0] == 0xFFC4 and read[1] and
                  len(read[2]) == online)
        if online:
            # A save packet: type 81, 2, reason 0, the CRC of its body, 0, then
            # the player's record, which starts with its ID.
            entry = read[2][0] if read and read[2] else b""
            self.step("it holds the online player's save packet", entry[:3] == bytes([81, 2, 0]) and
                      entry[3:7] == struct.pack("<I", zlib.crc32(entry[8:])) and
                      entry[8:12] == struct.pack("<I", self.player_id))
        self.standing = record


if __name__ == "__main__":
    sys.exit(session_common.main(CrashRestore, "A map server killed in the middle of a backup, and started again."))
