#!/usr/bin/python3
"""Stops a map server in order, as the map manager does, and removes what it
leaves in /dev/shm: for a server that an operator started by hand.

    python3 tools/stop_map.py FOLDER MAP [--root DIR] [--timeout SECONDS]

FOLDER is the server's folder, MAP the map argument it was started with. The
map's shared block is "<map name>_<map ID>_Config", one per map on the
machine. The server finds its map list (Map/MapID.txt, which gives the map's
ID) beside the program it runs: where FOLDER's MapServer leads when it is a
symlink into another folder, that folder's list gives the ID, as it does for
the server.

The servers of the map are known by their command line, read as a server
reads it, whatever their program file is called: entry 1 is the map
argument (or "ALL", the maps of one process being entries 7 on), and the map
list of the program's own folder gives its block. Whether such a server has
mapped the block (/proc/<pid>/maps) tells a server that runs from one that is
still starting; other processes that map the block (a map manager, a test
peer) are no servers.

The tool acts only on a server that runs the program that FOLDER's MapServer
resolves to (a symlink is followed) with the data root DIR (else FOLDER); the
data root of a server is its MAPSERVER_ROOT, else its working directory. Of
any other server of the map (another folder's, another root's, one process of
several maps started with ALL, which stops only on "quit" on its console) it
says whose server it is and touches nothing: no stop request, nothing
removed, exit status 1.

A server that has run its logic passes, which begin once it is connected to
its GameServer, has written its process ID into the block: the tool writes
the stop request into the block; the server clears it and stops in order (the
GameServer link, its threads, the world; every backup asked for is written
first), and ends with 0. A server still connecting (or still loading its data
before that) has run no logic pass: it has not registered, holds no player,
has restored and written no backup, and would take the request only once
connected. The tool says so and ends it with SIGTERM. A server that has not
mapped its block yet (at the first instant of its start) is waited for, up to
the timeout, and then stopped the same way. Once the process has gone, the
tool removes the block and the game tables that the map servers of its data
root share ("Brindlemoor_..." with its lock object), unless another server of
that root still holds them. --root gives the data root for a server that has
already gone (Ctrl-C, a crash), whose objects the tool then removes; a
relative DIR is taken from the current directory, as a server started there
takes it. The block of a live server is never removed.

Each process is signalled through a handle taken on it (a pidfd) when it was
found, never by a process ID read earlier, which the system may have given to
another process once the server ended. The block goes only while no server of
the map runs; one that another server maps, or that was replaced meanwhile,
stays.

Exit status 0 once the server has stopped in order or was ended while still
connecting, or when no process of the map runs and the tool has removed what
was left (it says what, or that nothing was there); 1 when a process of the
map runs on that the tool did not stop: not this folder's and root's, one of
several maps of one process, more than one, one without its block, one whose
map list gives the map another block, one that did not map its block or did
not end within the timeout (the block and the request then stay); also 1
when the server ended without the ordered stop (its objects are removed all
the same).
"""
import argparse
import collections
import os
import select
import signal
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from map_manager import (OFF_PROCESS_ID, ORDERED_STOP_LINES, SHM, MapManager, block_name_of,  # noqa: E402
                         read_table, real_map_id_of, remove_shared_data)
from server_words import STATE_NAMES  # noqa: E402

# The last line of the ordered stop in the server's log.
STOPPED_IN_ORDER = ORDERED_STOP_LINES[-1]
# A server's command line has at least this many entries; with fewer it ends
# at once, before it maps anything.
SERVER_MIN_ENTRIES = 5
# With "ALL" as entry 1, the hosted maps are the entries from this one on.
ALL_FIRST_MAP = 7
BLANK_OR_CONTROL = "".join(chr(c) for c in range(33)) + chr(127)

# A server of the map: its process ID and a handle on the process, the
# program it runs, its data root as it took it (the shared tables' name hashes
# that text) and as a path, whether it hosts several maps (ALL), and whether
# it has the block mapped: "mapped", "removed" (a block removed from under it)
# or None (not yet).
Server = collections.namedtuple("Server", "pid handle program root_text root all_maps block")


def process_state(pid):
    """The state letter of a process (/proc/<pid>/stat), None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid, "rb") as fh:
            return fh.read().rsplit(b")", 1)[1].split()[0]
    except (OSError, IndexError):
        return None


class Handle:
    """A process held by a pidfd: its signals reach that process or none,
    even once its ID has been given to another."""

    def __init__(self, pid):
        self.pid = pid
        self.fd = os.pidfd_open(pid)

    def exited(self):
        """Whether the process has ended (its pidfd reads as ready)."""
        poller = select.poll()
        poller.register(self.fd, select.POLLIN)
        return bool(poller.poll(0))

    def alive(self):
        """Whether the process runs: not ended, and no zombie. While it has
        not ended, its ID is still its own, so what /proc says under that ID
        is its."""
        return not self.exited() and process_state(self.pid) not in (None, b"Z") and not self.exited()

    def signal(self, signum):
        """Sends a signal to the process; False when it has ended."""
        try:
            signal.pidfd_send_signal(self.fd, signum)
        except ProcessLookupError:
            return False
        return True

    def close(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None


def take_handle(pid):
    """A handle on the process that has the ID now; None when none has."""
    try:
        return Handle(pid)
    except ProcessLookupError:
        return None


def executable_of(pid):
    """The path of the program a process runs (its /proc exe link, which the
    process cannot set as it can its argv[0], and which names the program a
    symlink led to); None when it cannot be read."""
    try:
        path = os.readlink("/proc/%d/exe" % pid)
    except OSError:
        return None
    return path[:-len(" (deleted)")] if path.endswith(" (deleted)") else path


def arguments_of(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as fh:
            return [os.fsdecode(a) for a in fh.read().split(b"\0")[:-1]]
    except OSError:
        return []


def trimmed(entry):
    """A map argument of ALL as the server takes it: without leading and
    trailing blanks and control characters."""
    return entry.strip(BLANK_OR_CONTROL)


class MapLists:
    """The map lists of the programs' folders, each read once: map argument
    -> real map ID; None for a folder whose list does not read."""

    def __init__(self):
        self.lists = {}

    def of(self, folder):
        if folder not in self.lists:
            try:
                head, rows = read_table(os.path.join(folder, "Map", "MapID.txt"))
                ids = {}
                for row in rows:
                    entry = dict(zip(head, row))
                    ids.setdefault(entry.get("MapName"), int(entry["MapID"]))
                self.lists[folder] = ids
            except (OSError, IndexError, KeyError, ValueError):
                self.lists[folder] = None
        return self.lists[folder]


def hosted_maps(argv):
    """The map arguments that a server's command line hosts, and whether it
    is one process of several maps (ALL)."""
    if argv[1] == "ALL":
        return [m for m in (trimmed(a) for a in argv[ALL_FIRST_MAP:]) if m], True
    return [argv[1]], False


def names_block(argv, program, block_name, map_argument, lists):
    """Whether a command line is a map server's whose block is block_name, as
    the server finds it: by the map list of its program's folder. When that
    list does not read, a command line that names the map argument itself.
    With block_name None: whether it hosts the map argument, whatever block
    its list gives it."""
    if len(argv) < SERVER_MIN_ENTRIES or program is None:
        return False
    maps, _all = hosted_maps(argv)
    ids = lists.of(os.path.dirname(program))
    if ids is None or block_name is None:
        return map_argument in maps
    return any(m in ids and block_name_of(m, ids[m]) == block_name for m in maps)


def block_of(program, map_argument, lists):
    """The block that a server of the program gives the map argument, by the
    map list of the program's folder; None when that list does not read or
    lacks the map."""
    ids = lists.of(os.path.dirname(program)) if program else None
    if not ids or map_argument not in ids:
        return None
    return block_name_of(map_argument, ids[map_argument])


def mapped_objects(pid):
    """The fields of each line of the process's /proc maps that names what it
    maps; none when they cannot be read."""
    try:
        with open("/proc/%d/maps" % pid, "rb") as fh:
            lines = fh.read().splitlines()
    except OSError:
        return []
    return [fields for fields in (line.split(None, 5) for line in lines) if len(fields) == 6]


def block_mapped(pid, path, ident):
    """"mapped" when the process maps the object at path whose device and
    inode are ident, "removed" when it maps one removed from under it, None
    when neither."""
    name = os.fsencode(path)
    removed = False
    for fields in mapped_objects(pid):
        if fields[5] == name + b" (deleted)":
            removed = True
        elif fields[5] == name and ident is not None:
            major, minor = (int(part, 16) for part in fields[3].split(b":"))
            if (os.makedev(major, minor), int(fields[4])) == ident:
                return "mapped"
    return "removed" if removed else None


def data_root_of(pid):
    """The data root a server runs with, as it took it (MAPSERVER_ROOT of its
    environment, else its working directory) and as a path (a relative one
    from its working directory); (None, None) when it cannot be read."""
    try:
        cwd = os.readlink("/proc/%d/cwd" % pid)
        with open("/proc/%d/environ" % pid, "rb") as fh:
            items = fh.read().split(b"\0")
    except OSError:
        return None, None
    text = cwd
    for item in items:
        if item.startswith(b"MAPSERVER_ROOT=") and len(item) > len(b"MAPSERVER_ROOT="):
            text = os.fsdecode(item[len(b"MAPSERVER_ROOT="):])
    return text, os.path.normpath(os.path.join(cwd, text))


def block_ident(block_name):
    """The device and inode of the block in /dev/shm; None when there is none."""
    try:
        st = os.stat(SHM + block_name)
    except FileNotFoundError:
        return None
    return st.st_dev, st.st_ino


def servers_of(block_name, map_argument, ident):
    """The live map servers (not this tool) whose command line names the
    block (block_name None: that host the map argument, whatever their
    block), each with a handle on it and whether it has the block mapped.
    What is read of a process is read after its handle was taken and while
    it still runs, so that it is that process's."""
    lists = MapLists()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        pid = int(entry)
        if len(arguments_of(pid)) < SERVER_MIN_ENTRIES:
            continue
        handle = take_handle(pid)
        if handle is None:
            continue
        argv = arguments_of(pid)
        program = executable_of(pid)
        if not names_block(argv, program, block_name, map_argument, lists):
            handle.close()
            continue
        root_text, root = data_root_of(pid)
        mapped = block_mapped(pid, SHM + block_name, ident) if block_name else None
        if not handle.alive():
            handle.close()
            continue
        found.append(Server(pid, handle, program, root_text, root, hosted_maps(argv)[1], mapped))
    return found


def let_go(servers):
    for server in servers:
        server.handle.close()


def same_path(a, b):
    try:
        return os.path.samefile(a, b)
    except OSError:
        return os.path.normpath(a) == os.path.normpath(b)


def log_size(path):
    try:
        return os.path.getsize(path)
    except OSError:
        return 0


def log_since(path, offset):
    try:
        with open(path, "rb") as fh:
            fh.seek(offset)
            return fh.read().decode("utf-8", "replace").splitlines()
    except OSError:
        return []


def remove_block(manager, ident, args):
    """Removes the block, the one whose device and inode are ident, when no
    map server of it runs at that instant (a map manager or peer that maps
    it is none); whether it was removed."""
    manager.unmap_block()
    now = block_ident(manager.block_name)
    if now is None:
        print("the shared block %s is gone already" % manager.block_name)
        return False
    if now != ident:
        print("the shared block %s is no longer the one the tool found: it stays" % manager.block_name)
        return False
    running = servers_of(manager.block_name, args.map, ident)
    let_go(running)
    if running:
        print("stop_map: MapServer process %s of map %s runs on the block %s: it stays"
              % (", ".join(str(s.pid) for s in running), args.map, manager.block_name), file=sys.stderr)
        return False
    try:
        os.unlink(SHM + manager.block_name)
    except FileNotFoundError:
        return False
    print("removed the shared block %s" % manager.block_name)
    return True


def remove_objects(manager, ident, args, root):
    remove_block(manager, ident, args)
    remove_tables(root)


def remove_tables(root):
    """Removes the game tables that the map servers of root share, when none
    holds them; whether there were any to remove."""
    if root is None:
        return False
    removed = remove_shared_data(root)
    if removed:
        print("removed the shared game tables of data root %s: %s" % (root, ", ".join(removed)))
    return bool(removed)


def wait_gone(handle, seconds):
    """Waits for the server to end; whether it has."""
    end = time.monotonic() + seconds
    while handle.alive():
        if time.monotonic() > end:
            return False
        time.sleep(0.1)
    return True


def hold_still(handle, seconds=5):
    """Stops every thread of the process (SIGSTOP) and waits until all are
    stopped; whether they are (False too when it has ended)."""
    if not handle.signal(signal.SIGSTOP):
        return False
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            threads = os.listdir("/proc/%d/task" % handle.pid)
        except OSError:
            return False
        stopped = all(process_state(int(t)) in (b"T", None) for t in threads)
        # What /proc said is this process's only while it has not ended.
        if handle.exited():
            return False
        if stopped:
            return True
        time.sleep(0.01)
    return False


def end_before_connected(manager, handle, args):
    """Ends a server that has run no logic pass: it has not registered, holds
    no player, has neither restored nor written a backup, so SIGTERM loses
    nothing. It is held still while the block is read again, so that it
    cannot reach its first pass between that look and the signal. False when
    it got there after all: it is let go on, to be stopped in order."""
    pid = handle.pid
    if not hold_still(handle):
        handle.signal(signal.SIGCONT)
        return False
    try:
        if manager.read_int(OFF_PROCESS_ID) == pid:
            return False
        state = manager.server_state()
        print("MapServer %s (process %d) has not connected to its GameServer yet (state %d, %s, in %s): it takes "
              "the stop request only in its logic passes, which begin once it is connected. It holds no player and "
              "has written no backup: ending it with SIGTERM"
              % (args.map, pid, state, STATE_NAMES.get(state, "unknown"), manager.block_name))
        handle.signal(signal.SIGTERM)
    finally:
        handle.signal(signal.SIGCONT)
    return True


def wait_mapped(server, block_name, seconds):
    """Waits for a server that is starting to map its block; whether it has
    (False when it ended or the time ran out)."""
    end = time.monotonic() + seconds
    while server.handle.alive():
        mapped = block_mapped(server.pid, SHM + block_name, block_ident(block_name)) == "mapped"
        if mapped and not server.handle.exited():
            return True
        if time.monotonic() > end:
            return False
        time.sleep(0.02)
    return False


def whose(server, args):
    """Says whose server a server of the map that the tool leaves alone is."""
    where = ("with its block mapped" if server.block == "mapped" else
             "starting, before it maps its block" if server.block is None else "with its block removed")
    said = "program %s, data root %s" % (server.program, server.root if server.root else "unknown")
    if server.all_maps:
        print("stop_map: MapServer process %d (%s) hosts map %s among the maps of one process (ALL), %s; that "
              "process stops only on \"quit\" on its console: the tool does not stop it, and removes nothing"
              % (server.pid, said, args.map, where), file=sys.stderr)
    else:
        print("stop_map: MapServer process %d of map %s runs %s, %s; this folder's is program %s, data root %s: it "
              "is not this folder's server, the tool does not stop it, and removes nothing"
              % (server.pid, args.map, said, where, args.program, args.expected_root), file=sys.stderr)


def other_blocks(manager, args):
    """Names each process of the map that runs on another block than the
    tool's (the map list of its program's folder gives the map another ID),
    or that started meanwhile; whether there is one."""
    others = servers_of(None, args.map, None)
    let_go(others)
    lists = MapLists()
    for server in others:
        block = block_of(server.program, args.map, lists)
        if block == manager.block_name:
            print("stop_map: MapServer process %d of map %s started meanwhile: run the tool again"
                  % (server.pid, args.map), file=sys.stderr)
            continue
        print("stop_map: MapServer process %d of map %s runs program %s, data root %s, whose map list (%s) gives "
              "it the block %s, not %s: the tool does not stop it, and removes nothing"
              % (server.pid, args.map, server.program, server.root if server.root else "unknown",
                 os.path.join(os.path.dirname(server.program), "Map", "MapID.txt"),
                 block if block else "that the tool cannot tell", manager.block_name), file=sys.stderr)
    return bool(others)


def clean_up(manager, args, ident):
    """No server runs on the block: removes the block that one left and,
    with --root, its root's shared tables; the exit status. While a process
    of the map runs on another block, nothing is removed and the exit status
    is 1."""
    if other_blocks(manager, args):
        return 1
    removed = False
    if ident is not None:
        if not manager.open_block():
            print("stop_map: /dev/shm/%s is no map server's block (not its size): it stays"
                  % manager.block_name, file=sys.stderr)
            return 1
        print("no map server of %s runs on the block %s (it names process %d): nothing to stop"
              % (args.map, manager.block_name, manager.read_int(OFF_PROCESS_ID)))
        remove_objects(manager, ident, args, args.root)
        removed = True
    else:
        print("no map server of %s runs, and there is no shared block %s: nothing to stop"
              % (args.map, manager.block_name))
        removed = remove_tables(args.root)
    if args.root is None:
        print("(the game tables that a server which did not stop in order leaves for its data root go with "
              "--root DIR)")
    elif not removed:
        print("nothing of map %s or of data root %s was left in /dev/shm" % (args.map, args.root))
    # A server that started while the tool looked: it is not done.
    return 1 if other_blocks(manager, args) else 0


def stop(manager, server, ident, args):
    """Stops this folder's server, which has its block mapped; the exit status."""
    pid = server.pid
    handle = server.handle
    if manager.read_int(OFF_PROCESS_ID) != pid and end_before_connected(manager, handle, args):
        if not wait_gone(handle, args.timeout):
            print("stop_map: the server still runs %g s after SIGTERM; the block stays" % args.timeout,
                  file=sys.stderr)
            return 1
        print("the server has ended")
        remove_objects(manager, ident, args, server.root_text)
        return 0
    log = os.path.join(server.root, "ServerLog", args.map + ".txt")
    start = log_size(log)
    manager.request_stop()
    print("wrote the stop request into %s for MapServer %s (process %d)" % (manager.block_name, args.map, pid))
    end = time.monotonic() + args.timeout
    taken = False
    while handle.alive():
        if not taken and not manager.stop_request_pending():
            taken = True
            print("the server took the stop request")
        if time.monotonic() > end:
            print("stop_map: the server still runs after %g s%s; the block and the request stay"
                  % (args.timeout, "" if taken else " and has not taken the request"), file=sys.stderr)
            return 1
        time.sleep(0.1)
    stopped = [line.split("\t")[-1] for line in log_since(log, start)]
    if STOPPED_IN_ORDER in stopped:
        print("the server stopped in order (its log: %s)" % ", ".join(s for s in stopped if s in ORDERED_STOP_LINES))
        remove_objects(manager, ident, args, server.root_text)
        return 0
    print("stop_map: the server ended without the ordered stop (no \"%s\" in %s)" % (STOPPED_IN_ORDER, log),
          file=sys.stderr)
    remove_objects(manager, ident, args, server.root_text)
    return 1


def main(argv):
    ap = argparse.ArgumentParser(description="Stops a map server in order through its shared block.")
    ap.add_argument("folder", help="the server's folder (MapServer, Map/MapID.txt)")
    ap.add_argument("map", help="the map argument the server was started with")
    ap.add_argument("--root", help="the data root (the folder by default); a relative one is taken from the "
                                   "current directory")
    ap.add_argument("--timeout", type=float, default=60, help="seconds to wait for the server to end (60)")
    args = ap.parse_args(argv)
    # The root as a server started here takes it: the shared tables' name
    # hashes that text.
    if args.root is not None:
        args.root = os.path.abspath(args.root)
    args.expected_root = args.root or os.path.abspath(args.folder)
    args.program = os.path.realpath(os.path.join(args.folder, "MapServer"))
    # The server reads the map list beside the program it runs, which is not
    # FOLDER's when FOLDER's MapServer is a symlink into another folder.
    listed = os.path.dirname(args.program)
    map_list = os.path.join(listed, "Map", "MapID.txt")
    if not same_path(listed, args.folder):
        print("%s leads to %s: its server reads the map list %s" % (os.path.join(args.folder, "MapServer"),
                                                                 args.program, map_list))
    try:
        real = real_map_id_of(listed, args.map)
    except (OSError, IndexError, KeyError, ValueError) as error:
        print("stop_map: the map list %s does not read (%s): the tool cannot tell the map's block"
              % (map_list, error), file=sys.stderr)
        return 1
    if real is None:
        print("stop_map: the map list %s has no map %s" % (map_list, args.map), file=sys.stderr)
        return 1
    manager = MapManager(args.folder, args.map, args.folder)
    manager.real_map_id = real
    manager.block_name = block_name_of(args.map, real)
    waited = False
    # A block replaced between the look and the opening is looked at again.
    for _look in range(10):
        ident = block_ident(manager.block_name)
        servers = servers_of(manager.block_name, args.map, ident)
        theirs = [s for s in servers if s.all_maps or s.program != args.program or s.root is None or
                  not same_path(s.root, args.expected_root)]
        for server in theirs:
            whose(server, args)
        if theirs:
            return 1
        if not servers:
            return clean_up(manager, args, ident)
        if len(servers) > 1:
            print("stop_map: MapServer processes %s of map %s all run: stop them by hand; the block stays"
                  % (", ".join(str(s.pid) for s in servers), args.map), file=sys.stderr)
            return 1
        server = servers[0]
        if server.block == "removed":
            print("stop_map: MapServer process %d runs with its shared block %s removed from /dev/shm: it cannot "
                  "be stopped in order; SIGTERM (kill %d) ends it at once, without a last backup"
                  % (server.pid, manager.block_name, server.pid), file=sys.stderr)
            return 1
        if server.block == "mapped":
            if manager.open_block() and (os.fstat(manager.block_fd).st_dev,
                                         os.fstat(manager.block_fd).st_ino) == ident:
                return stop(manager, server, ident, args)
            manager.unmap_block()
            let_go(servers)
            continue
        # The server has just started: it maps its block (one left by an
        # earlier run, or one it makes) only at the end of its map's
        # initialisation.
        if waited:
            print("stop_map: MapServer process %d of map %s has still not mapped the block %s: stop it by hand; the "
                  "block stays" % (server.pid, args.map, manager.block_name), file=sys.stderr)
            return 1
        waited = True
        print("MapServer %s (process %d) is starting and has not mapped its shared block %s yet: waiting up to %g s "
              "for it" % (args.map, server.pid, manager.block_name, args.timeout))
        if not wait_mapped(server, manager.block_name, args.timeout):
            if server.handle.alive():
                print("stop_map: the server has not mapped its block within %g s: it was not stopped; the block "
                      "stays" % args.timeout, file=sys.stderr)
                return 1
            print("the server ended while starting")
        let_go(servers)
    print("stop_map: the block %s was replaced again and again while the tool looked: nothing was done"
          % manager.block_name, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
