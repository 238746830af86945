#!/usr/bin/python3
"""A map server run by hand, without the map manager, and stopped with
tools/stop_map.py.

 1. The server is started in its folder with the map manager's command line,
    but no block made for it, and no GameServer up yet: it makes its shared
    block itself and tries to connect every 3 s. Its block shows it
    connecting, with no process ID: the server writes that only in its logic
    passes, which begin once it is connected. The operator stops it with
    tools/stop_map.py: the tool says that the server has not connected yet
    and ends it (SIGTERM), and /dev/shm holds nothing of it: neither its
    block nor the game tables of its data root ("Brindlemoor_...", its lock
    object among them).
 2. It is started again the same way, and the GameServer comes up while it
    tries: it connects, and the session plays as the plain one
    (map_session.py): registration, the map's start, the sample player's
    login, walk and logout with save.
 3. The operator stops it with the tool: the tool writes the stop request
    into the block; the server stops in order and ends with 0; the tool
    removes the block, and /dev/shm holds nothing of the server.
 4. The server is started again by hand in the same folder and ended with
    Ctrl-C (SIGINT): it ends at once, without the ordered stop, and leaves its
    block and the shared game tables of its root. The tool, given the data
    root, finds no server to stop and removes them.
 5. Three times: the block that Ctrl-C left is put back in /dev/shm, the
    server is started again and the tool run at once, before the server has
    mapped the block. The tool waits for the server to map it and then stops
    it as in steps 1 and 3 (in order once it has connected to the GameServer,
    which now listens; by SIGTERM before); it never ends with 0 while the
    server runs, and nothing of the server is left in /dev/shm.

Usage: stop_map_session.py --bin BUILD/bin [--run-dir DIR] [--keep]
"""
import os
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from map_manager import OFF_PROCESS_ID, SHM, shared_data_name  # noqa: E402
from served_map import ServedMap  # noqa: E402
from server_words import STATE_NAMES  # noqa: E402
import session_common  # noqa: E402
from session_common import ROOT  # noqa: E402

STOP_TOOL = os.path.join(ROOT, "tools", "stop_map.py")
# How often the tool is run at the first instant of a start.
START_RACES = 3
STATE_CONNECTING = 1
# What the tool says of a server that it ends before it has connected.
NOT_CONNECTED_YET = "has not connected to its GameServer yet"


class StopMapSession(ServedMap):
    GAMESERVER_LISTENS_FIRST = False

    def start_server(self):
        """By hand: no block made first; the server makes its own. The first
        run is ended while it connects to no GameServer; the second connects
        once the GameServer is up, and plays the session."""
        self.manager.take_turn()
        self.start_connecting()
        self.stop_while_connecting()
        self.next_run()
        self.start_connecting()
        self.say("GameServer: comes up and listens on 127.0.0.1:%d" % self.peer.port)
        self.peer.listen()

    def start_connecting(self):
        """Starts the server by hand and waits for its block to show it
        connecting."""
        self.start_process("Operator")
        if not self.manager.open_block(30):
            self.manager.kill()
            raise RuntimeError("the server made no shared block %s" % self.manager.block_name)
        self.say("Operator: the server made its shared block %s" % self.manager.block_name)
        end = time.monotonic() + 30
        while self.manager.server_state() != STATE_CONNECTING and not self.server_ended():
            if time.monotonic() > end:
                break
            self.drain(0.1)
        state = self.manager.server_state()
        self.say("Operator: the block shows state %s, process %d"
                 % (STATE_NAMES.get(state, str(state)), self.manager.read_int(OFF_PROCESS_ID)))

    def stop_while_connecting(self):
        """Step 1: the tool ends the server that connects to no GameServer."""
        before = self.left_in_shm()
        self.say("/dev/shm holds %s" % ", ".join(before))
        unpublished = self.manager.read_int(OFF_PROCESS_ID) != self.manager.process.pid
        status, said = self.run_tool()
        code = self.manager.wait(30)
        if code is None:
            self.say("Operator: the server still runs; SIGKILL")
            self.manager.kill()
        left = self.left_in_shm()
        self.step("the tool ends the server still connecting, saying so: the tool ends with 0, the server by SIGTERM",
                  unpublished and status == 0 and code == -signal.SIGTERM and NOT_CONNECTED_YET in said,
                  "tool %s, server %s" % (status, "still running" if code is None else code))
        self.step("nothing of the server still connecting is left in /dev/shm",
                  self.manager.block_name in before and not left,
                  "left: %s" % ", ".join(left) if left else "")

    def next_run(self):
        """Puts the ended run's output aside for the next start."""
        self.check_output("run %d" % self.run_number)
        os.replace(os.path.join(self.manager.run_dir, "MapServer.out"),
                   os.path.join(self.manager.run_dir, "MapServer-%d.out" % self.run_number))
        self.manager.out_file.close()
        self.manager.process.stdin.close()
        self.manager.unmap_block()
        self.run_number += 1

    def left_in_shm(self):
        """What /dev/shm holds of this server: its block and its root's tables."""
        tables = shared_data_name(self.manager.run_dir)
        return sorted(n for n in os.listdir(SHM) if n == self.manager.block_name or n == tables or
                      n.startswith(tables + "."))

    def run_tool(self, *extra):
        """Runs the stop tool as an operator does; its exit status and what it said."""
        argv = [sys.executable, STOP_TOOL, self.manager.run_dir, self.args.map, *extra]
        self.say("Operator: python3 tools/stop_map.py %s" % " ".join(argv[2:]))
        done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)
        for line in done.stdout.splitlines():
            self.say("  stop_map: " + line)
        return done.returncode, done.stdout

    def stop(self):
        before = self.left_in_shm()
        self.say("/dev/shm holds %s" % ", ".join(before))
        status, _said = self.run_tool()
        code = self.manager.wait(60)
        self.drain(0.2)
        self.pump_log()
        self.step("the tool stops the server: the tool ends with 0, the server with 0",
                  status == 0 and code == 0, "tool %s, server %s" % (status, code))
        if code is None:
            return
        self.check_stop_order()
        left = self.left_in_shm()
        self.step("nothing of the server is left in /dev/shm", len(before) >= 2 and not left,
                  "left: %s" % ", ".join(left) if left else "")
        self.interrupted()

    def interrupted(self):
        """Step 4: Ctrl-C, then the tool with the data root."""
        self.next_run()
        self.start_process("Operator")
        end = time.monotonic() + 30
        while not self.manager.open_block(1) or self.manager.read_int(OFF_PROCESS_ID) != self.manager.process.pid:
            self.manager.unmap_block()
            if time.monotonic() > end or self.server_ended():
                self.step("the server started again publishes itself in its block", False)
                return
            self.drain(0.2)
        self.say("Operator: Ctrl-C on the server's console (SIGINT)")
        self.signal_sent = signal.SIGINT
        self.manager.process.send_signal(signal.SIGINT)
        code = self.manager.wait(30)
        self.drain(0.2)
        left = self.left_in_shm()
        self.step("Ctrl-C ends the server at once, leaving its block and its root's shared game tables",
                  code == -signal.SIGINT and self.manager.block_name in left and len(left) >= 3,
                  "exit status %s; left: %s" % (code, ", ".join(left)))
        left_block = bytes(self.manager.block)
        status, _said = self.run_tool("--root", self.manager.run_dir)
        left = self.left_in_shm()
        self.step("the tool, given the data root, removes them", status == 0 and not left,
                  "tool %s%s" % (status, "; left: " + ", ".join(left) if left else ""))
        self.stop_at_start(left_block)

    def stop_at_start(self, left_block):
        """Step 5: the tool run at once on a server started over the block
        that a killed run left."""
        outcomes = []
        for _ in range(START_RACES):
            self.next_run()
            fd = os.open(SHM + self.manager.block_name, os.O_CREAT | os.O_TRUNC | os.O_WRONLY, 0o600)
            with os.fdopen(fd, "wb") as fh:
                fh.write(left_block)
            self.say("Operator: puts back the block the killed run left, starts the server and runs the tool at once")
            self.start_process("Operator")
            status, said = self.run_tool()
            code = self.manager.wait(5)
            # The tool's SIGTERM, where it ends the server still connecting.
            self.signal_sent = signal.SIGTERM
            if code is None:
                self.say("Operator: the server still runs; SIGKILL")
                self.signal_sent = signal.SIGKILL
                self.manager.kill()
            left = self.left_in_shm()
            outcomes.append((status, "still running" if code is None else code, left))
            if left:
                self.say("Operator: removes what is left: %s" % ", ".join(left))
                self.run_tool("--root", self.manager.run_dir)
        self.step("the tool run at the first instant of a start waits for the server and stops it; it never ends "
                  "with 0 while the server runs, and leaves nothing in /dev/shm",
                  all(status == 0 and code in (0, -signal.SIGTERM) and not left for status, code, left in outcomes),
                  "; ".join("tool %s, server %s%s" % (status, code, ", left: " + ", ".join(left) if left else "")
                            for status, code, left in outcomes))


if __name__ == "__main__":
    sys.exit(session_common.main(StopMapSession, "A map server run by hand and stopped with tools/stop_map.py."))
