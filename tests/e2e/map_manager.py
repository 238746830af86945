"""The map manager's side of a map server's life, for the test peer.

The map manager installs a map server, starts it with its command line, shares
a block of memory with it and stops it by writing the stop request into that
block. Here that is:

- a run folder of its own: the executable and its libraries linked (or copied)
  from the build, the sample's maps, tables and scripts (the build puts the
  scripts' proxy modules in Script/ipy/), and a settings table
  whose rows carry the GameServer's address (edt_ip, edt_port) besides the
  sample's keys; MAPSERVER_ROOT points there, so the logs are in
  <run folder>/ServerLog/;
- the shared block "<map name>_<real map ID>_Config" (2196 bytes, the map
  server's tagMapServerData), made before the server starts, as the map manager
  does; its name is one per map, so sessions of the same map on this machine
  take turns through a lock file in the temporary folder, which goes with the
  block;
- the process: its command line, its output in <run folder>/MapServer.out;
  it runs in a process group of its own, as a service the map manager
  starts does: Ctrl-C in the terminal of a session reaches the session
  alone, which stops the server in order;
- what is left in /dev/shm once the process has ended: the block, and the
  game tables that the map servers of one data root share (the shared-data
  library's objects "Brindlemoor_<user ID>_<hash of the root>", with ".lock"
  and ".data.<n>" beside them), which the last server to stop in order
  removes itself and one that was killed leaves.

tools/stop_map.py stops a map server started by hand the same way.
"""
import fcntl
import mmap
import os
import shutil
import struct
import subprocess
import tempfile
import time

# How long the removal of the shared tables waits for their lock, which a
# server holds only while it makes or takes them.
SHARED_LOCK_SECONDS = 30
# The longest step of the waits here: between two steps the caller's
# checkpoint runs (a session acts there on Ctrl-C or SIGTERM).
WAIT_STEP = 0.1

BLOCK_SIZE = 2196
# Offsets in the block (ShareDefine/tagMapServerData.h).
OFF_ONLINE = 4
OFF_FPS = 12
OFF_STATE = 24
OFF_ALIVE = 28
OFF_PROCESS_ID = 40
OFF_STOP = 68

def map_name_of(argument):
    """The map name of a map argument: all before its last underscore."""
    at = argument.rfind("_")
    return argument[:at] if at >= 0 else ""


SHM = "/dev/shm/"
# What the server logs as it stops in order, in this order.
ORDERED_STOP_LINES = ("GameServer Disconnect...", "Thread Stop...", "GameWorld DeInit...", "Server Stop OK!",
                      "Thread FreeAll...", "Server Closed!")


def block_name_of(argument, real_map_id):
    """The shared block's name of a map argument and its real map ID."""
    return "%s_%d_Config" % (map_name_of(argument), real_map_id)


def real_map_id_of(folder, argument):
    """The real map ID of a map argument in the map list of an installed
    server's folder; None when the list has no such map."""
    head, rows = read_table(os.path.join(folder, "Map", "MapID.txt"))
    for row in rows:
        entry = dict(zip(head, row))
        if entry.get("MapName") == argument:
            return int(entry["MapID"])
    return None


def shared_data_name(root):
    """The name under which the map servers of one data root share their game
    tables: the user's ID and the server's 64-bit hash of the root as it takes
    it (with a closing slash): FNV-1a's steps from the server's own start
    value (SysTableShareData::DefaultName)."""
    root = os.fsencode(root)
    if not root.endswith(b"/"):
        root += b"/"
    value = 1469598103934665603
    for byte in root:
        value = ((value ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return "Brindlemoor_%d_%016x" % (os.getuid(), value)


def remove_shared_data(root):
    """Removes the shared game tables of a data root from /dev/shm when no map
    server holds them any more (a server killed leaves them; the last one to
    stop in order removes them itself). Holds their lock meanwhile, as the
    servers do, so that a server starting at that moment waits and then makes
    them anew. The names removed; none while a server holds them."""
    name = shared_data_name(root)
    if not os.path.exists(SHM + name) and not os.path.exists(SHM + name + ".lock"):
        return []
    # The shared tables' lock, taken as the servers take it.
    lock_fd = _lock_file_within(SHM + name + ".lock", SHARED_LOCK_SECONDS,
                                "a map server holds the shared tables' lock %s%s.lock" % (SHM, name))
    try:
        try:
            head_fd = os.open(SHM + name, os.O_RDONLY)
        except FileNotFoundError:
            head_fd = None
        try:
            # Every server that uses the tables holds a shared lock on the head.
            if head_fd is not None:
                try:
                    fcntl.flock(head_fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
                except BlockingIOError:
                    return []
            removed = sorted(entry for entry in os.listdir(SHM)
                             if entry == name or entry.startswith(name + ".data."))
            for entry in removed:
                os.unlink(SHM + entry)
            # The lock object last, still held.
            os.unlink(SHM + name + ".lock")
            return removed + [name + ".lock"]
        finally:
            if head_fd is not None:
                os.close(head_fd)
    finally:
        os.close(lock_fd)


def read_table(path):
    with open(path, encoding="latin-1") as fh:
        lines = [line.rstrip("\r\n") for line in fh if line.strip()]
    head = lines[0].split("\t")
    return head, [line.split("\t") for line in lines[1:]]


class MapManager:
    def __init__(self, bin_dir, map_argument, run_dir=None):
        self.bin_dir = os.path.abspath(bin_dir)
        self.map_argument = map_argument
        self.run_dir = run_dir
        self.block = None
        self.block_fd = None
        self.block_name = None
        self.lock_fd = None
        self.lock_path = None
        self.process = None
        self.out_file = None
        self.real_map_id = None
        # Runs between the steps of every wait here: a session raises its
        # interruption there (session_common.check_interrupted).
        self.checkpoint = lambda: None

    # ------------------------------------------------------------ install

    def install(self, gameserver_port):
        """Makes the run folder: the server's files and a settings table that
        points it at the GameServer on 127.0.0.1:gameserver_port."""
        if self.run_dir is None:
            self.run_dir = tempfile.mkdtemp(prefix="session-", dir=os.path.dirname(self.bin_dir))
        else:
            self.run_dir = os.path.abspath(self.run_dir)
            if os.path.exists(self.run_dir):
                shutil.rmtree(self.run_dir)
            os.makedirs(self.run_dir)
        for name in os.listdir(self.bin_dir):
            src = os.path.join(self.bin_dir, name)
            dst = os.path.join(self.run_dir, name)
            if name == "MapServerSetting.txt":
                continue
            if os.path.isdir(src):
                if name in ("Map", "GameData", "Script"):
                    shutil.copytree(src, dst, copy_function=link_or_copy)
            elif name == "MapServer" or name.endswith((".so", ".ini", ".txt")):
                link_or_copy(src, dst)
        head, rows = read_table(os.path.join(self.bin_dir, "MapServerSetting.txt"))
        address = {"edt_ip": "127.0.0.1", "edt_port": str(gameserver_port)}
        head = head + [key for key in address if key not in head]
        with open(os.path.join(self.run_dir, "MapServerSetting.txt"), "w", encoding="latin-1") as fh:
            fh.write("\t".join(head) + "\n")
            for row in rows:
                row = row + [""] * (len(head) - len(row))
                for key, value in address.items():
                    row[head.index(key)] = value
                fh.write("\t".join(row) + "\n")
        self.real_map_id = real_map_id_of(self.run_dir, self.map_argument)
        if self.real_map_id is None:
            raise RuntimeError("the map list has no map %s" % self.map_argument)
        return self.run_dir

    def log_dir(self):
        return os.path.join(self.run_dir, "ServerLog")

    def log_file(self):
        return os.path.join(self.log_dir(), self.map_argument + ".txt")

    # ------------------------------------------------------------ the block

    def take_turn(self, wait_seconds=120):
        """Waits for a session of the same map on this machine to end (the
        block's name is one per map), then removes a block that a crashed
        session left. The block's name."""
        self.block_name = block_name_of(self.map_argument, self.real_map_id)
        self.lock_path = os.path.join(tempfile.gettempdir(),
                                      "mapserver-session-%d-%s.lock" % (os.getuid(), self.block_name))
        self.lock_fd = _lock_file_within(self.lock_path, wait_seconds,
                                         "another session of this map runs on this machine (its lock file %s)" % self.lock_path,
                                         self.checkpoint)
        if os.path.exists(SHM + self.block_name):
            os.unlink(SHM + self.block_name)
        return self.block_name

    def make_block(self, wait_seconds=120):
        """Creates the shared block, zeroed, mode 0600, in its turn."""
        self.take_turn(wait_seconds)
        self.block_fd = os.open(SHM + self.block_name, os.O_CREAT | os.O_EXCL | os.O_RDWR, 0o600)
        os.ftruncate(self.block_fd, BLOCK_SIZE)
        self.block = mmap.mmap(self.block_fd, BLOCK_SIZE)
        return self.block_name

    def open_block(self, wait_seconds=0):
        """Maps the shared block that a server started without the map manager
        made itself, waiting up to wait_seconds for it; False when there is
        none (or it is not a block of the server's size)."""
        self.block_name = block_name_of(self.map_argument, self.real_map_id)
        end = time.monotonic() + wait_seconds
        while True:
            try:
                fd = os.open(SHM + self.block_name, os.O_RDWR)
                break
            except FileNotFoundError:
                if time.monotonic() >= end:
                    return False
                self.checkpoint()
                time.sleep(0.05)
        if os.fstat(fd).st_size != BLOCK_SIZE:
            os.close(fd)
            return False
        self.block_fd = fd
        self.block = mmap.mmap(fd, BLOCK_SIZE)
        return True

    def read_int(self, offset):
        return struct.unpack_from("<i", self.block, offset)[0]

    def server_state(self):
        return self.read_int(OFF_STATE)

    def request_stop(self):
        struct.pack_into("<i", self.block, OFF_STOP, 1)

    def stop_request_pending(self):
        return self.read_int(OFF_STOP) != 0

    def unmap_block(self):
        """Lets go of the block without removing it; whether it was mapped."""
        if self.block is not None:
            self.block.close()
            self.block = None
        if self.block_fd is None:
            return False
        os.close(self.block_fd)
        self.block_fd = None
        return True

    def drop_block(self):
        if self.unmap_block():
            try:
                os.unlink(SHM + self.block_name)
            except FileNotFoundError:
                pass
        if self.lock_fd is not None:
            # The turn's lock file goes with the turn, removed while still
            # held: a session that waits on it takes its turn on the file that
            # the name gives once it holds the lock.
            try:
                os.unlink(self.lock_path)
            except FileNotFoundError:
                pass
            os.close(self.lock_fd)
            self.lock_fd = None

    # ------------------------------------------------------------ the process

    def command_line(self, server_version=0, map_list_number=0):
        """The command line the map manager starts a map server with: the map
        argument, the server version, the map-list number and the script root."""
        return [os.path.join(self.run_dir, "MapServer"), self.map_argument, str(server_version),
                str(map_list_number), os.path.join(self.run_dir, "Script") + "/"]

    def start(self, argv):
        env = dict(os.environ, MAPSERVER_ROOT=self.run_dir)
        # As tools/test.sh runs the tests: the embedded interpreter keeps its
        # arenas until exit, so leaks are not reported; the first report of
        # undefined behaviour ends the server.
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        self.out_file = open(os.path.join(self.run_dir, "MapServer.out"), "wb")
        # A session of its own: Ctrl-C in the terminal, which reaches the
        # whole foreground group, would end the server at once, with no
        # ordered stop and no backup; the session that started it stops it.
        self.process = subprocess.Popen(argv, cwd=self.run_dir, env=env, stdin=subprocess.PIPE,
                                        stdout=self.out_file, stderr=subprocess.STDOUT, start_new_session=True)
        return self.process.pid

    def wait(self, timeout):
        """The server's exit status once it has ended, waiting up to timeout
        seconds; None when it still runs."""
        end = time.monotonic() + timeout
        while True:
            self.checkpoint()
            try:
                return self.process.wait(max(0.0, min(WAIT_STEP, end - time.monotonic())))
            except subprocess.TimeoutExpired:
                if time.monotonic() >= end:
                    return None

    def kill(self):
        """Ends the server this manager started (by its own handle), if it still runs."""
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def close(self):
        self.kill()
        if self.process is not None and self.process.stdin:
            self.process.stdin.close()
        if self.out_file is not None:
            self.out_file.close()
        self.drop_block()
        if self.process is not None:
            remove_shared_data(self.run_dir)

    def output(self):
        try:
            with open(os.path.join(self.run_dir, "MapServer.out"), "rb") as fh:
                return fh.read().decode("utf-8", "replace")
        except OSError:
            return ""


def link_or_copy(src, dst):
    """Puts the file src at dst as a hard link, or a copy where a link cannot
    be made; the copy function of the run folders (also the load driver's)."""
    try:
        os.link(src, dst)
    except OSError:
        shutil.copy2(src, dst)
    return dst


def _lock_file_within(path, seconds, holder=None, checkpoint=lambda: None):
    """Holds the lock file at path, waiting up to seconds for it; its
    descriptor. A RuntimeError names the holder (what holds it, in words)
    when it is not free in time. The lock counts only on the file that path
    names once it is held: the holder before may have removed the one waited
    on."""
    end = time.monotonic() + seconds
    while True:
        fd = os.open(path, os.O_CREAT | os.O_RDWR, 0o600)
        try:
            fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            os.close(fd)
            if time.monotonic() > end:
                raise RuntimeError("%s and did not let go of it in %d s"
                                   % (holder or "another process holds the lock file " + path, seconds))
            checkpoint()
            time.sleep(0.2)
            continue
        try:
            if os.stat(path).st_ino == os.fstat(fd).st_ino:
                return fd
        except FileNotFoundError:
            pass
        os.close(fd)
