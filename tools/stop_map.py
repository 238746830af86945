#!/usr/bin/python3
"""Stops a map server in order, as the map manager does, and removes what it
leaves in /dev/shm: for a server that an operator started by hand.

    python3 tools/stop_map.py FOLDER MAP [--root DIR] [--timeout SECONDS]

FOLDER is the server's folder (its Map/MapID.txt gives the map's ID), MAP the
map argument it was started with. The tool finds the server's shared block
"<map name>_<map ID>_Config" and the server's process ID in it, and writes the
stop request into the block; the server clears it and stops in order (the
GameServer link, its threads, the world; every backup asked for is written
first), and ends with 0. Once the process has gone, the tool removes the block
and the game tables that the map servers of its data root share
("Brindlemoor_..." with its lock object), unless another server of that root
still holds them. The data root is the one the server runs with (its
MAPSERVER_ROOT, else its working directory); --root gives it for a server
that has already gone (Ctrl-C, a crash), whose objects the tool then removes.

The server takes the request in its logic passes, which run once it is
connected to its GameServer: a server still connecting stops only then.

Exit status 0 once the server has stopped in order (or was gone already)
and its objects are removed; 1 when there is no such block, when the server
did not end within the timeout (the block and the request then stay), or
when it ended without the ordered stop (its objects are removed all the same).
"""
import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from map_manager import OFF_PROCESS_ID, ORDERED_STOP_LINES, MapManager, real_map_id_of, remove_shared_data  # noqa: E402

# The last line of the ordered stop in the server's log.
STOPPED_IN_ORDER = ORDERED_STOP_LINES[-1]


def server_process(pid, map_argument):
    """Whether pid is a live MapServer started with map_argument."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as fh:
            argv = fh.read().split(b"\0")
        with open("/proc/%d/stat" % pid, "rb") as fh:
            state = fh.read().rsplit(b")", 1)[1].split()[0]
    except OSError:
        return False
    return (state != b"Z" and len(argv) > 1 and os.path.basename(argv[0]) == b"MapServer" and
            argv[1] == os.fsencode(map_argument))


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
    if not manager.open_block():
        print("stop_map: there is no shared block %s of map %s (%d): no map server of it runs here"
              % (manager.block_name, args.map, real), file=sys.stderr)
        remove_tables(args.root)
        return 1
    pid = manager.read_int(OFF_PROCESS_ID)
    if not server_process(pid, args.map):
        print("no map server of %s runs on the block %s (it names process %d): nothing to stop"
              % (args.map, manager.block_name, pid))
        remove_objects(manager, args.root)
        if args.root is None:
            print("(the game tables that a server which did not stop in order leaves for its data root go with "
                  "--root DIR)")
        return 0
    root = args.root or data_root_of(pid)
    log = os.path.join(root, "ServerLog", args.map + ".txt")
    start = log_size(log)
    manager.request_stop()
    print("wrote the stop request into %s for MapServer %s (process %d)" % (manager.block_name, args.map, pid))
    end = time.monotonic() + args.timeout
    taken = False
    while server_process(pid, args.map):
        if not taken and not manager.stop_request_pending():
            taken = True
            print("the server took the stop request")
        if time.monotonic() > end:
            print("stop_map: the server still runs after %g s%s; the block and the request stay"
                  % (args.timeout, "" if taken else " and has not taken the request (it takes it once its logic "
                     "passes run: is it connected to its GameServer?)"), file=sys.stderr)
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
