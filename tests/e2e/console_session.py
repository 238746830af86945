#!/usr/bin/python3
"""The operator's console of a running map server, through its standard input.

After the session's start and login (map_session.py) the operator types:

 1. "save", in two pieces ("sa", then "ve" and Enter): one real-time backup,
    told in detail; the backup file holds every online player (with none, the
    9-byte record of an empty server) and is readable by its owner only;
 2. "DumpOnlinePlayer": the count line, the column line, a line per online
    player and the closing line;
 3. "ReloadConfig" with a damaged settings table (a row short of a value,
    whose backup interval would be 3600 s): the server says which file and
    line are wrong, and does not say the reload went well; it keeps the table
    in force (the next backup still runs every 60 s), stays connected and
    keeps running;
 4. "ReloadConfig" with a good table whose interval is 120 s: the server says
    it reloaded the file and the map's row, and the table is taken at once.

Then the session ends as usual: logout, stop request, orderly stop, no crash,
no sanitizer report, no SYSTEMERROR or FATAL line.

Usage: console_session.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import os
import stat
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from map_manager import OFF_ONLINE  # noqa: E402
import session_common  # noqa: E402
from served_map import BACKUP_WRITTEN, ServedMap, read_backup  # noqa: E402

# The backup of a server with no player online: Version 65476, the CRC-32
# from 65416 over Flag's successor bytes (Count 0), Flag 0, Count 0.
EMPTY_SERVER_BACKUP = bytes.fromhex("c4ff" "31ef819f" "00" "0000")
DUMP_COLUMNS = ("Index, ID, Name, InitOK, MapLoadOK, Pos(LineID, MapID, X, Y), From(LineID, MapID, X, Y), "
                "GameServerInitOK, IsFirstLoginInMap, FBRegistered, ChangeMapNeedInit")
DUMP_END = "-----------------------"
# What the server logs once "ReloadConfig" has taken the file and the map's row.
RELOADED = "ReloadConfig OK, file = %s, config name = %s"


def message(line):
    """The text of a log line: its last tab-separated field."""
    return line.split("\t")[-1]


class ConsoleSession(ServedMap):
    def online(self):
        return 0 if self.player_slot is None else 1

    def while_online(self):
        self.disconnected_before = self.disconnections()
        self.save()
        self.dump_online_players()
        self.reload_damaged()
        self.reload_good()
        self.step("the server stays connected to the GameServer through the console commands",
                  self.disconnections() == self.disconnected_before and not self.server_ended())

    def disconnections(self):
        return sum(1 for _n, e in self.frames if e[0] == "disconnected")

    # ------------------------------------------------------------ save

    def save(self):
        self.say("Operator: types \"sa\" on the server's console")
        self.type_keys(b"sa")
        time.sleep(0.3)
        self.type_line("ve")
        done = self.wait_new_log(BACKUP_WRITTEN, 20)
        if not self.step("\"save\" typed in two pieces runs one backup", done is not None):
            return
        told = [message(line) for line in self.lines_after("DataSaveControler::RealTimeBackupLogic, OnlineCnt")]
        runs = sum(1 for text in told if text.startswith("RealTimeBackup OK!"))
        self.step("the backup ran once", runs == 1, "%d backups" % runs)
        counted = [message(line) for line in self.log_seen
                   if "DataSaveControler::RealTimeBackupLogic, OnlineCnt" in line][-1:]
        self.step("the typed backup tells its steps, with the online count",
                  counted == ["DataSaveControler::RealTimeBackupLogic, OnlineCnt = %d" % self.online()] and
                  "DataSaveControler::RealTimeBackupLogic  MakeCRC" in told and
                  "DataSaveControler::RealTimeBackupLogic  OK" in told, "; ".join(counted + told[:4]))
        path = self.backup_path()
        mode = stat.S_IMODE(os.stat(path).st_mode)
        self.step("the backup file is readable by its owner only", mode == 0o600, "mode %o" % mode)
        self.step("no temporary file is left beside it", not os.path.exists(path + "_Temp"))
        record = self.backup_record_on_disk()
        if self.online() == 0:
            self.step("the backup of a server with no player is the 9-byte empty record",
                      record == EMPTY_SERVER_BACKUP, record.hex())
            return
        read = read_backup(record)
        self.step("the backup holds the online player whole, under a good CRC",
                  read is not None and read[0] == 65476 and read[1] and len(read[2]) == 1 and
                  read[2][0][:3] == bytes([81, 2, 0]) and read[2][0][8:12] == self.player_id.to_bytes(4, "little"),
                  record[:16].hex())

    # ------------------------------------------------------------ dump

    def dump_online_players(self):
        self.type_line("DumpOnlinePlayer")
        head = self.wait_new_log("----CMD DumpOnlinePlayer----", 10)
        if not self.step("\"DumpOnlinePlayer\" writes its dump", head is not None):
            return
        self.wait_new_log(DUMP_END, 5)
        self.drain(0.3)
        dump = [message(line) for line in self.lines_after("----CMD DumpOnlinePlayer----")]
        dump = [message(head)] + dump[:dump.index(DUMP_END) + 1] if DUMP_END in dump else dump
        expected_head = ["----CMD DumpOnlinePlayer----Count(%d)" % self.online(), DUMP_COLUMNS]
        rows = dump[2:-1]
        ok = dump[:2] == expected_head and dump[-1:] == [DUMP_END] and len(rows) == self.online()
        if ok and rows:
            fields = rows[0].split(", ")
            ok = fields[0] == "0" and fields[1] == str(self.player_id) and fields[2] == self.player_name
        self.step("the dump shows the count, the columns, each online player and the closing line", ok,
                  " | ".join(dump))

    # ------------------------------------------------------------ settings

    def settings_path(self):
        return os.path.join(self.manager.run_dir, "MapServerSetting.txt")

    def settings_with_interval(self, seconds, drop_last=False):
        """The run folder's settings table with the backup interval of every row
        set to seconds; drop_last takes the last value off the map's row."""
        with open(self.settings_path(), encoding="latin-1") as fh:
            lines = [line.rstrip("\n") for line in fh if line.strip()]
        head = lines[0].split("\t")
        column = head.index("edtDataStreamSaveInterval")
        out = [lines[0]]
        for line in lines[1:]:
            values = line.split("\t")
            values[column] = str(seconds)
            if drop_last and values[0] == self.args.map:
                values.pop()
            out.append("\t".join(values))
        return "\n".join(out) + "\n"

    def backup_interval_after_save(self):
        if self.typed_save() is None:
            return None
        done = next((line for line in self.log_seen[self.typed_at:] if "RealTimeBackup OK!" in line), None)
        return done and message(done).split("Interval = ")[1].split(",")[0]

    def reload_damaged(self):
        good = open(self.settings_path(), encoding="latin-1").read()
        damaged = self.settings_with_interval(3600, drop_last=True)
        with open(self.settings_path(), "w", encoding="latin-1") as fh:
            fh.write(damaged)
        self.say("Operator: damages the settings table (the map's row lacks a value, its interval says 3600 s)")
        self.type_line("ReloadConfig")
        row = 1 + [line.split("\t")[0] for line in damaged.splitlines()[1:]].index(self.args.map)
        keys = len(damaged.splitlines()[0].split("\t"))
        said = self.wait_new_log("Invalid config in", 10)
        reload_lines = self.typed_at
        expected = ("Invalid config in %s:Value count(%d) is not equal to key count(%d), config line = %d"
                    % (self.settings_path(), keys - 1, keys, row))
        # The one configuration error of the session, asked for.
        self.provoked.append(expected)
        self.step("the server names the damaged file and line", said is not None and message(said) == expected
                  and "\tCONFIGERROR\t" in said, said and message(said))
        self.wait_logic_pass(10)
        interval = self.backup_interval_after_save()
        self.step("the settings in force stay (the backup interval is still 60 s)", interval == "60000",
                  "interval %s ms" % interval)
        # The save typed since came after the reload: every line of the
        # reload is in by now.
        reloaded = [message(line) for line in self.log_seen[reload_lines:] if "ReloadConfig" in line]
        self.step("the server does not say that the damaged table was reloaded", not reloaded, "; ".join(reloaded))
        online = self.manager.read_int(OFF_ONLINE)
        self.step("the server keeps running, with its players online", not self.server_ended() and
                  online == self.online(), "%d online" % online)
        with open(self.settings_path(), "w", encoding="latin-1") as fh:
            fh.write(good)

    def reload_good(self):
        table = self.settings_with_interval(120)
        with open(self.settings_path(), "w", encoding="latin-1") as fh:
            fh.write(table)
        self.say("Operator: repairs the settings table, with a backup interval of 120 s")
        self.type_line("ReloadConfig")
        reload_lines = self.typed_at
        # The console runs its lines in order: once the next one is done the
        # reload is, and the pass after it applies the table.
        self.type_line("DumpFBState")
        self.wait_new_log("----CMD DumpFBState----", 10)
        reloaded = [message(line) for line in self.log_seen[reload_lines:] if "ReloadConfig" in line]
        expected = RELOADED % (self.settings_path(), self.args.map)
        self.step("the server says it reloaded the table and the map's row", reloaded == [expected],
                  "; ".join(reloaded) or "no line")
        self.wait_logic_pass(10)
        interval = self.backup_interval_after_save()
        self.step("\"ReloadConfig\" of a good table takes it (the backup interval is 120 s)", interval == "120000",
                  "interval %s ms" % interval)


if __name__ == "__main__":
    sys.exit(session_common.main(ConsoleSession, "The operator's console of a running map server."))
