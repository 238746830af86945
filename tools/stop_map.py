#!/usr/bin/python3
"""Stops a map server in order, as the map manager does, and removes what it
leaves in /dev/shm: for a server that an operator started by hand.

    python3 tools/stop_map.py FOLDER MAP [--root DIR] [--timeout SECONDS]

FOLDER is the server's folder (its Map/MapID.txt gives the map's ID), MAP the
map argument it was started with. The tool finds the server's shared block
"<map name>_<map ID>_Config" and the MapServer process that has that very
block mapped. A server that has run its logic passes, which begin once it is
connected to its GameServer, has written its process ID into the block: the
tool writes the stop request into the block; the server clears it and stops in
order (the GameServer link, its threads, the world; every backup asked for is
written first), and ends with 0. A server still connecting (or still loading
its data before that) has run no logic pass: it has not registered, holds no
player, has restored and written no backup, and would take the request only
once connected. The tool says so and ends it with SIGTERM. Once the process
has gone, the tool removes the block and the game tables that the map servers
of its data root share ("Brindlemoor_..." with its lock object), unless
another server of that root still holds them. The data root is the one the
server runs with (its MAPSERVER_ROOT, else its working directory); --root
gives it for a server that has already gone (Ctrl-C, a crash), whose objects
the tool then removes. The block of a live server is never removed.

A server that has just started maps its block (a block left by an earlier
run, or one it makes) only at the end of its map's initialisation. When no
process has the block mapped, the tool looks for such a server by what
identifies it: a live process running this folder's MapServer (the program
itself, not the name it was started under) with this map argument and the
data root (--root, else FOLDER). It waits for that server to map its block,
up to the timeout, and then stops it as above. A MapServer of this map
argument that runs another program or with another data root is never
signalled: the tool names it and removes nothing.

Exit status 0 once the server has stopped in order, was ended while still
connecting, or was gone already, and its objects are removed; 1 when there is
no such block, when the server did not end within the timeout (the block and
the request then stay), when it ended without the ordered stop (its objects
are removed all the same), when the server cannot be told apart or runs
without its block, or when a server that is starting did not map its block
within the timeout or is not this folder's and root's (nothing is removed).
"""
import argparse
import os
import signal
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from map_manager import (OFF_PROCESS_ID, ORDERED_STOP_LINES, SHM, MapManager, real_map_id_of,  # noqa: E402
                         remove_shared_data)
from server_words import STATE_NAMES  # noqa: E402

# The last line of the ordered stop in the server's log.
STOPPED_IN_ORDER = ORDERED_STOP_LINES[-1]


def process_state(pid):
    """The state letter of a process (/proc/<pid>/stat), None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid, "rb") as fh:
            return fh.read().rsplit(b")", 1)[1].split()[0]
    except (OSError, IndexError):
        return None


def executable_of(pid):
    """The path of the program a process runs (its /proc exe link, which the
    process cannot set as it can its argv[0]); None when it cannot be read."""
    try:
        path = os.readlink("/proc/%d/exe" % pid)
    except OSError:
        return None
    return path[:-len(" (deleted)")] if path.endswith(" (deleted)") else path


def server_process(pid):
    """Whether pid is a live MapServer."""
    exe = executable_of(pid)
    return exe is not None and os.path.basename(exe) == "MapServer" and process_state(pid) not in (None, b"Z")


def live_servers():
    """The process IDs of the live MapServer processes (not this tool)."""
    for entry in os.listdir("/proc"):
        if entry.isdigit() and int(entry) != os.getpid() and server_process(int(entry)):
            yield int(entry)


def mapped_objects(pid):
    """The fields of each line of the process's /proc maps that names what it
    maps; none when they cannot be read."""
    try:
        with open("/proc/%d/maps" % pid, "rb") as fh:
            lines = fh.read().splitlines()
    except OSError:
        return []
    return [fields for fields in (line.split(None, 5) for line in lines) if len(fields) == 6]


def arguments_of(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as fh:
            return [os.fsdecode(a) for a in fh.read().split(b"\0")[:-1]]
    except OSError:
        return []


def same_path(a, b):
    try:
        return os.path.samefile(a, b)
    except OSError:
        return False


def starting_servers(args, expected_root):
    """The live MapServer processes of this map argument (not this tool),
    found by what identifies them rather than by the block, which one that
    has just started has not mapped yet: (ours, others). Ours run the
    folder's own MapServer with the data root expected; others are every
    other MapServer of that map argument (another folder, another root), which
    the tool never signals."""
    ours, others = [], []
    for pid in live_servers():
        argv = arguments_of(pid)
        if len(argv) < 2 or argv[1] != args.map:
            continue
        try:
            root = data_root_of(pid)
        except OSError:
            root = None
        # A relative root is the server's from its working directory.
        if (same_path("/proc/%d/exe" % pid, os.path.join(args.folder, "MapServer")) and root is not None and
                same_path(os.path.join("/proc/%d/cwd" % pid, root), expected_root)):
            ours.append(pid)
        else:
            others.append((pid, executable_of(pid), root))
    return ours, others


def maps_path(pid, path):
    """Whether the process has the object at path mapped (not one removed)."""
    return any(fields[5] == os.fsencode(path) for fields in mapped_objects(pid))


def wait_mapped(pid, path, seconds):
    """Waits for a starting server to map its block at path; whether it has
    (False when it ended or the time ran out)."""
    end = time.monotonic() + seconds
    while server_process(pid):
        if maps_path(pid, path):
            return True
        if time.monotonic() > end:
            return False
        time.sleep(0.02)
    return False


def servers_mapping(path, ident=None):
    """The live MapServer processes (not this tool) that have the shared
    object at path mapped: the object whose device and inode are ident, or,
    without ident, one removed from under them."""
    found = []
    for pid in live_servers():
        for fields in mapped_objects(pid):
            if not fields[5].startswith(os.fsencode(path)):
                continue
            if ident is None:
                hit = fields[5] == os.fsencode(path) + b" (deleted)"
            else:
                major, minor = (int(part, 16) for part in fields[3].split(b":"))
                hit = fields[5] == os.fsencode(path) and (os.makedev(major, minor), int(fields[4])) == ident
            if hit:
                found.append(pid)
                break
    return found


def data_root_of(pid):
    """The data root a server runs with: MAPSERVER_ROOT of its environment,
    else its working directory."""
    with open("/proc/%d/environ" % pid, "rb") as fh:
        for item in fh.read().split(b"\0"):
            if item.startswith(b"MAPSERVER_ROOT=") and len(item) > len(b"MAPSERVER_ROOT="):
                return os.fsdecode(item[len(b"MAPSERVER_ROOT="):])
    return os.readlink("/proc/%d/cwd" % pid)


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


def remove_objects(manager, root):
    manager.drop_block()
    print("removed the shared block %s" % manager.block_name)
    remove_tables(root)


def remove_tables(root):
    """Removes the game tables that the map servers of root share, when none
    holds them."""
    if root is None:
        return
    removed = remove_shared_data(root)
    if removed:
        print("removed the shared game tables of data root %s: %s" % (root, ", ".join(removed)))


def wait_gone(pid, seconds):
    """Waits for the server to end; whether it has."""
    end = time.monotonic() + seconds
    while server_process(pid):
        if time.monotonic() > end:
            return False
        time.sleep(0.1)
    return True


def hold_still(pid, seconds=5):
    """Stops every thread of the process (SIGSTOP) and waits until all are
    stopped; whether they are."""
    os.kill(pid, signal.SIGSTOP)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            threads = os.listdir("/proc/%d/task" % pid)
        except OSError:
            return False
        if all(process_state(int(t)) in (b"T", None) for t in threads):
            return True
        time.sleep(0.01)
    return False


def end_before_connected(manager, pid, args):
    """Ends a server that has run no logic pass: it has not registered, holds
    no player, has neither restored nor written a backup, so SIGTERM loses
    nothing. It is held still while the block is read again, so that it
    cannot reach its first pass between that look and the signal. False when
    it got there after all: it is let go on, to be stopped in order."""
    if not hold_still(pid):
        os.kill(pid, signal.SIGCONT)
        return False
    try:
        if manager.read_int(OFF_PROCESS_ID) == pid:
            return False
        state = manager.server_state()
        print("MapServer %s (process %d) has not connected to its GameServer yet (state %d, %s, in %s): it takes "
              "the stop request only in its logic passes, which begin once it is connected. It holds no player and "
              "has written no backup: ending it with SIGTERM"
              % (args.map, pid, state, STATE_NAMES.get(state, "unknown"), manager.block_name))
        os.kill(pid, signal.SIGTERM)
    finally:
        os.kill(pid, signal.SIGCONT)
    return True


def wait_started(manager, pid, args):
    """Waits (up to the timeout) for a server that is starting to map its
    block, so that it can be stopped as any other; True once it has, or has
    ended; False, said, when it still runs without it."""
    print("MapServer %s (process %d) is starting and has not mapped its shared block %s yet: waiting up to %g s "
          "for it" % (args.map, pid, manager.block_name, args.timeout))
    if wait_mapped(pid, SHM + manager.block_name, args.timeout):
        return True
    if not server_process(pid):
        print("the server ended while starting")
        return True
    print("stop_map: the server has not mapped its block within %g s: it was not stopped; the block stays"
          % args.timeout, file=sys.stderr)
    return False


def main(argv):
    ap = argparse.ArgumentParser(description="Stops a map server in order through its shared block.")
    ap.add_argument("folder", help="the server's folder (MapServer, Map/MapID.txt)")
    ap.add_argument("map", help="the map argument the server was started with")
    ap.add_argument("--root", help="the data root, for a server that has already gone")
    ap.add_argument("--timeout", type=float, default=60, help="seconds to wait for the server to end (60)")
    args = ap.parse_args(argv)

    real = real_map_id_of(args.folder, args.map)
    if real is None:
        print("stop_map: the map list of %s has no map %s" % (args.folder, args.map), file=sys.stderr)
        return 1
    manager = MapManager(args.folder, args.map, args.folder)
    manager.real_map_id = real
    waited = False
    while True:
        servers = []
        opened = manager.open_block()
        if opened:
            block = os.fstat(manager.block_fd)
            servers = servers_mapping(SHM + manager.block_name, (block.st_dev, block.st_ino))
            if servers:
                break
        else:
            orphans = servers_mapping(SHM + manager.block_name)
            if orphans:
                print("stop_map: MapServer process %s runs with its shared block %s removed from /dev/shm: it cannot "
                      "be stopped in order; SIGTERM (kill %d) ends it at once, without a last backup"
                      % (", ".join(map(str, orphans)), manager.block_name, orphans[0]), file=sys.stderr)
                return 1
        # No server has the block mapped. One that has just started maps it
        # (or makes it) only at the end of its map's initialisation: until
        # then it is known by its program, its map argument and its data root.
        ours, others = starting_servers(args, args.root or args.folder)
        if others:
            for pid, exe, root in others:
                print("stop_map: MapServer process %d of map %s runs %s with data root %s, not %s with data root %s: "
                      "the tool does not stop it, and removes nothing"
                      % (pid, args.map, exe, root, os.path.join(args.folder, "MapServer"), args.root or args.folder),
                      file=sys.stderr)
            return 1
        if not ours:
            break
        if len(ours) > 1 or waited:
            print("stop_map: MapServer process %s of map %s %s not mapped the block %s: stop %s by hand; the block "
                  "stays" % (", ".join(map(str, ours)), args.map, "have" if len(ours) > 1 else "has still",
                             manager.block_name, "them" if len(ours) > 1 else "it"), file=sys.stderr)
            return 1
        waited = True
        if not wait_started(manager, ours[0], args):
            return 1
        manager.unmap_block()
    if not opened:
        print("stop_map: there is no shared block %s of map %s (%d): no map server of it runs here"
              % (manager.block_name, args.map, real), file=sys.stderr)
        remove_tables(args.root)
        return 1
    if len(servers) > 1:
        print("stop_map: MapServer processes %s all have the block %s mapped: stop them by hand; the block stays"
              % (", ".join(map(str, servers)), manager.block_name), file=sys.stderr)
        return 1
    if not servers:
        print("no map server of %s runs on the block %s (it names process %d): nothing to stop"
              % (args.map, manager.block_name, manager.read_int(OFF_PROCESS_ID)))
        remove_objects(manager, args.root)
        if args.root is None:
            print("(the game tables that a server which did not stop in order leaves for its data root go with "
                  "--root DIR)")
        return 0
    pid = servers[0]
    root = args.root or data_root_of(pid)
    if manager.read_int(OFF_PROCESS_ID) != pid and end_before_connected(manager, pid, args):
        if not wait_gone(pid, args.timeout):
            print("stop_map: the server still runs %g s after SIGTERM; the block stays" % args.timeout,
                  file=sys.stderr)
            return 1
        print("the server has ended")
        remove_objects(manager, root)
        return 0
    log = os.path.join(root, "ServerLog", args.map + ".txt")
    start = log_size(log)
    manager.request_stop()
    print("wrote the stop request into %s for MapServer %s (process %d)" % (manager.block_name, args.map, pid))
    end = time.monotonic() + args.timeout
    taken = False
    while server_process(pid):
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
        remove_objects(manager, root)
        return 0
    print("stop_map: the server ended without the ordered stop (no \"%s\" in %s)" % (STOPPED_IN_ORDER, log),
          file=sys.stderr)
    remove_objects(manager, root)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
