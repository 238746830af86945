#!/usr/bin/python3
"""The built folder started by hand, as the README tells a new user to.

 1. The operator copies the build's bin folder as it stands (cp -a) and
    points the copy's settings table at the GameServer (edt_ip, edt_port);
    nothing else is put into it. The copy's files are hard links to the
    build's where the folders allow it (the build's folder holds the test
    programs too): the same folder to the server, which writes no file of it
    in place (the settings table is written anew). What earlier runs wrote
    into the build's folder (logs, backups, dumps, bytecode caches; other
    tests may be writing them meanwhile) is no part of the build and is left
    out.
 2. The server is started from the copy with the map manager's command line
    and the data root in MAPSERVER_ROOT, but without a map manager: no block
    is made for it, so it makes its own. The session plays as the plain one
    (map_session.py): registration, the game data, the map's start, its
    scripts marking it initialised, the sample player's login, walk and
    logout with save; every script the server runs must import the script
    modules' proxies from the copy alone.
 3. The operator stops it with tools/stop_map.py: the server stops in order
    and ends with 0, and nothing of it is left in /dev/shm.
It fails on any script error or missing script in the logs, as every
session does.

Usage: hand_start_session.py --bin BUILD/bin [--run-dir DIR] [--keep]
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from link_cut_restore import add_setting  # noqa: E402
from map_manager import SHM, MapManager, link_or_copy, real_map_id_of, shared_data_name  # noqa: E402
from map_session import Session  # noqa: E402
import session_common  # noqa: E402
from session_common import ROOT  # noqa: E402

STOP_TOOL = os.path.join(ROOT, "tools", "stop_map.py")
# What a run writes into the folder of its program, and Python's bytecode
# caches: no part of the build.
RUN_OUTPUT = ("ServerLog", "ServerRealTimeBackup", "UserLogs", "ProfileDump", "__pycache__")


class CopiedFolder(MapManager):
    """A copy of the built folder, made as an operator makes it."""

    def install(self, gameserver_port):
        if self.run_dir is None:
            self.run_dir = os.path.join(tempfile.mkdtemp(prefix="hand-start-", dir=os.path.dirname(self.bin_dir)),
                                        "MapServer")
        else:
            self.run_dir = os.path.abspath(self.run_dir)
            shutil.rmtree(self.run_dir, ignore_errors=True)
        shutil.copytree(self.bin_dir, self.run_dir, symlinks=True, copy_function=link_or_copy,
                        ignore=shutil.ignore_patterns(*RUN_OUTPUT))
        add_setting(self.run_dir, "edt_ip", "127.0.0.1")
        add_setting(self.run_dir, "edt_port", str(gameserver_port))
        self.real_map_id = real_map_id_of(self.run_dir, self.map_argument)
        if self.real_map_id is None:
            raise RuntimeError("the map list has no map %s" % self.map_argument)
        return self.run_dir


class HandStartSession(Session):
    def __init__(self, args):
        super().__init__(args)
        self.manager = CopiedFolder(args.bin, args.map, args.run_dir)

    def start_server(self):
        """As the README says: no block made first; the server makes its own."""
        self.say("Operator: cp -a %s %s, and the copy's settings point at the GameServer"
                 % (self.manager.bin_dir, self.manager.run_dir))
        self.manager.take_turn()
        self.start_process("Operator")
        self.step("the server makes its shared block %s" % self.manager.block_name, self.manager.open_block(30))

    def left_in_shm(self):
        tables = shared_data_name(self.manager.run_dir)
        return sorted(n for n in os.listdir(SHM) if n == self.manager.block_name or n == tables or
                      n.startswith(tables + "."))

    def stop(self):
        """As the README says: tools/stop_map.py with the folder and the map."""
        self.manager.unmap_block()
        argv = [sys.executable, STOP_TOOL, self.manager.run_dir, self.args.map]
        self.say("Operator: python3 tools/stop_map.py %s" % " ".join(argv[2:]))
        done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)
        for line in done.stdout.splitlines():
            self.say("  stop_map: " + line)
        code = self.manager.wait(60)
        self.drain(0.2)
        self.pump_log()
        left = self.left_in_shm()
        self.step("the tool stops the server in order: the tool ends with 0, the server with 0, nothing left in "
                  "/dev/shm", done.returncode == 0 and code == 0 and not left,
                  "tool %s, server %s%s" % (done.returncode, "still running" if code is None else code,
                                           "; left: " + ", ".join(left) if left else ""))
        if code is not None:
            self.check_stop_order()

    def verdict(self):
        status = super().verdict()
        if status == 0 and not self.args.keep and not self.args.run_dir:
            shutil.rmtree(os.path.dirname(self.manager.run_dir), ignore_errors=True)
        return status


if __name__ == "__main__":
    sys.exit(session_common.main(HandStartSession, "The built folder, copied as it stands, started by hand."))
