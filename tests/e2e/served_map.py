"""A map-server session that a test drives further than the plain session
(map_session.py) does: it types lines on the server's console (its standard
input), kills the server and starts it again in the same run folder, and keeps
every frame the server sent, by run.

The test's own steps run while the sample player is in the map, that is after
the session's login and before its logout (`while_online`): when the map does
not take the login yet, they run all the same, with no player online.
"""
import os
import signal
import struct
import sys
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from map_manager import BLOCK_SIZE, OFF_PROCESS_ID, MapManager  # noqa: E402
from map_session import SANITIZER_MARKS, Session  # noqa: E402
from server_words import KIND_RELAY  # noqa: E402

# The backup record's CRC-32 starts from this value.
BACKUP_CRC_START = 65416
# The last line of a backup asked for on the console: the file is renamed.
BACKUP_WRITTEN = "DataSaveControler::RealTimeBackupLogic  OK"


def read_backup(data):
    """(version, crc_ok, entries) of a decompressed backup record; None when it
    does not read whole."""
    if len(data) < 9:
        return None
    version, crc, _flag, count = struct.unpack_from("<HIBH", data, 0)
    entries, at = [], 9
    for _ in range(count):
        if at + 4 > len(data):
            return None
        size = struct.unpack_from("<I", data, at)[0]
        if at + 4 + size > len(data):
            return None
        entries.append(data[at + 4:at + 4 + size])
        at += 4 + size
    if at != len(data):
        return None
    return version, zlib.crc32(data[7:], BACKUP_CRC_START) == crc, entries


class PreparedFolder(MapManager):
    """The map manager's run folder, with what a test puts in it before the
    first start."""

    def __init__(self, bin_dir, map_argument, run_dir, prepare):
        super().__init__(bin_dir, map_argument, run_dir)
        self.prepare = prepare

    def install(self, gameserver_port):
        run_dir = super().install(gameserver_port)
        self.prepare(run_dir)
        return run_dir


class FolderWatch:
    """Tells at once when a file is made in a folder (inotify through libc)."""

    IN_CREATE = 0x100
    IN_NONBLOCK = 0o4000
    IN_CLOEXEC = 0o2000000

    def __init__(self, folder):
        import ctypes
        import ctypes.util
        libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.fd = libc.inotify_init1(self.IN_NONBLOCK | self.IN_CLOEXEC)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, folder.encode(), self.IN_CREATE) < 0:
            raise OSError(ctypes.get_errno(), "inotify on %s" % folder)

    def wait_made(self, name, timeout):
        """True as soon as a file `name` is made, False after timeout."""
        import select
        poller = select.poll()
        poller.register(self.fd, select.POLLIN)
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0 or not poller.poll(int(left * 1000) + 1):
                return False
            data = os.read(self.fd, 65536)
            at = 0
            while at + 16 <= len(data):
                _wd, _mask, _cookie, size = struct.unpack_from("<iIII", data, at)
                made = data[at + 16:at + 16 + size].split(b"\0")[0].decode()
                at += 16 + size
                if made == name:
                    return True

    def close(self):
        os.close(self.fd)


class ServedMap(Session):
    def __init__(self, args, prepare=None):
        super().__init__(args)
        self.manager = PreparedFolder(args.bin, args.map, args.run_dir, prepare or (lambda run_dir: None))
        self.run_number = 1
        self.frames = []        # (run number, event) of every frame told
        self.earlier_log = []   # the log lines of the runs before this one
        self.typed_at = 0       # the log lines seen when the operator last typed

    # ------------------------------------------------------------ hooks

    def after_start(self):
        """The test's steps once the map has started, before the login."""

    def while_online(self):
        """The test's steps; the server runs, the player (if taken) is in."""

    def check_block(self):
        super().check_block()
        self.after_start()

    def logout(self):
        run = self.run_number
        self.while_online()
        # A run that was killed (and perhaps followed by another) has no player to log out.
        if run == self.run_number and not self.server_ended():
            super().logout()

    def tell(self, event):
        self.frames.append((self.run_number, event))
        super().tell(event)

    # ------------------------------------------------------------ the console

    def type_line(self, line):
        """Types a line on the server's console and Enter."""
        self.say("Operator: types \"%s\" on the server's console" % line)
        self.type_keys(line.encode() + b"\n")

    def type_keys(self, keys):
        """Types keys on the server's console; the log lines that follow are
        those wait_new_log looks at."""
        self.pump_log()
        self.typed_at = len(self.log_seen)
        self.manager.process.stdin.write(keys)
        self.manager.process.stdin.flush()

    def typed_save(self):
        """Types "save"; the log line that ends the backup once its file is
        written, None when none comes."""
        self.type_line("save")
        return self.wait_new_log(BACKUP_WRITTEN, 20)

    def wait_logic_pass(self, timeout):
        """Waits for the logic pass to refresh the shared block (about once a
        second): settings that a console command asked for are applied at the
        start of that pass. The process ID field is cleared and waited for."""
        struct.pack_into("<i", self.manager.block, OFF_PROCESS_ID, 0)
        end = time.monotonic() + timeout
        while self.manager.read_int(OFF_PROCESS_ID) != self.manager.process.pid:
            if time.monotonic() > end or self.server_ended():
                return False
            self.drain(0.05)
        return True

    def wait_new_log(self, text, timeout):
        """A log line holding text that came after the last keys typed."""
        mark = self.typed_at
        end = time.monotonic() + timeout
        while True:
            self.pump_log()
            found = next((line for line in self.log_seen[mark:] if text in line), None)
            if found is not None or time.monotonic() > end or self.server_ended():
                return found
            self.drain(0.05)

    def lines_after(self, text):
        """The log lines of this run after the last one holding text."""
        self.pump_log()
        at = max((i for i, line in enumerate(self.log_seen) if text in line), default=None)
        return [] if at is None else self.log_seen[at + 1:]

    # ------------------------------------------------------------ the backup

    def backup_path(self):
        return os.path.join(self.manager.run_dir, "ServerRealTimeBackup", "MapServer", self.args.map)

    def backup_record_on_disk(self):
        with open(self.backup_path(), "rb") as fh:
            return zlib.decompress(fh.read())

    def crash_data(self, run_number):
        """The crash-data packets that the run sent to the GameServer."""
        return [e[1][3] for n, e in self.frames if n == run_number and e[0] == "packet" and
                e[1][0] == KIND_RELAY and e[1][3][:2] == bytes([81, 81])]

    # ------------------------------------------------------------ kill and start

    def kill_in_backup(self, tries):
        """Types "save" until the server is caught between making the new
        backup file "<file>_Temp" and renaming it over the old one, and kills
        it there with SIGKILL. The server is stopped (SIGSTOP) the moment the
        file is made, so the test sees where it is before it kills; a server
        that had already renamed is let go on and asked again. Returns the
        bytes of the backup file that stood when it was killed (None when it
        was never caught)."""
        temp_name = os.path.basename(self.backup_path()) + "_Temp"
        watch = FolderWatch(os.path.dirname(self.backup_path()))
        pid = self.manager.process.pid
        try:
            for attempt in range(1, tries + 1):
                self.type_keys(b"save\n")
                if not watch.wait_made(temp_name, 10):
                    self.drain(0.05)
                    continue
                os.kill(pid, signal.SIGSTOP)
                if os.path.exists(self.backup_path() + "_Temp"):
                    with open(self.backup_path(), "rb") as fh:
                        standing = fh.read()
                    self.say("Map manager: SIGKILL to the map server while it writes %s (attempt %d)"
                             % (temp_name, attempt))
                    os.kill(pid, signal.SIGKILL)
                    self.manager.process.wait()
                    return standing
                os.kill(pid, signal.SIGCONT)
                self.wait_new_log(BACKUP_WRITTEN, 10)
            return None
        finally:
            watch.close()

    def restart(self):
        """Starts the server again in the same run folder, as the map manager
        does after a crash (the same shared block, zeroed), and plays the
        session with it."""
        self.start_again()
        Session.play(self)

    def start_again(self):
        """Starts the server again in the same run folder, as restart() does,
        without playing the session: the test plays that start itself."""
        self.check_output("run %d" % self.run_number)
        self.pump_log()
        self.earlier_log += self.log_seen
        self.log_seen = []
        self.typed_at = 0
        os.replace(os.path.join(self.manager.run_dir, "MapServer.out"),
                   os.path.join(self.manager.run_dir, "MapServer-%d.out" % self.run_number))
        self.manager.out_file.close()
        self.manager.process.stdin.close()
        self.manager.block[:] = bytes(BLOCK_SIZE)
        self.run_number += 1
        pid = self.manager.start(self.manager.command_line())
        self.say("Map manager: started MapServer again (process %d)" % pid)

    def check_output(self, which):
        """No sanitizer report in a run's output."""
        marks = [line for line in self.manager.output().splitlines() if any(m in line for m in SANITIZER_MARKS)]
        self.step("no sanitizer report in %s" % which, not marks, marks[0] if marks else "")
