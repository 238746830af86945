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
 6. The folder's MapServer becomes a symlink to MapServer.real, as in a
    deployment that keeps several builds, and the server is started through
    it: once it runs its passes, the tool stops it in order as in step 3.
    Then the symlink leads into another server folder, whose map list gives
    the map the ID 298: the server reads that list (the one beside the
    program it runs) and runs on the block "_298_Config", not on the one this
    folder's list names. The tool, given this folder, finds the server by
    the list the server reads and stops it in order (exit 0, the server 0,
    neither block left); it never says "nothing to stop" while it runs.
    Given the build's folder, whose list gives the map the ID of no running
    server's block, the tool names the server that runs on the other block
    and touches nothing (exit 1).
 7. The folder's server is started with ALL, hosting the map among the maps
    of one process, over the block that Ctrl-C left. It is the real server,
    held at the first instant of its start: its settings table is a FIFO
    that nobody writes yet, which it opens after it has logged its map's
    initialisation and before it maps its block. The tool names the process
    as one of several maps, which stops only on "quit", and touches nothing:
    no stop request in the block, the block kept, exit status 1. The same
    once the settings are written into the FIFO and the process has mapped
    the block. The process is then killed; its block stays for step 8's
    runs to start over.
 8. Another folder's server of the same map (the block's name is one per map
    on the machine) runs its passes. The tool given this folder, with and
    without --root, names that server's process, program and data root and
    touches nothing (exit 1, no stop request, the server runs on). Ended
    with Ctrl-C, it leaves its block and its root's tables; the tool given
    its folder and a relative --root, run from the folder above, removes
    them all and ends with 0; run again with the absolute root, it says that
    nothing was there and ends with 0.

Usage: stop_map_session.py --bin BUILD/bin [--run-dir DIR] [--keep]
"""
import os
import shutil
import signal
import subprocess
import tempfile
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from map_manager import (OFF_PROCESS_ID, OFF_STOP, SHM, MapManager, block_name_of, read_table,  # noqa: E402
                         shared_data_name)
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
# What it says of a process of several maps, and of another folder's server.
SEVERAL_MAPS = "among the maps of one process (ALL)"
NOT_THIS_FOLDERS = "is not this folder's server"
# The log of the process of several maps: ServerLog/ALL_<this>.txt.
ALL_LOG_NAME = "stoptest"
# What a server logs just before it reads its settings table.
MAP_INIT_LOGGED = "Map Init MapID = "
# The map's ID in the map list of the folder that a symlinked MapServer leads into.
LED_INTO_MAP_ID = 298


def renumber_map(folder, old_id, new_id):
    """Gives the map of ID old_id in the folder's map list the ID new_id, and
    its map table's row to that ID too (every map needs one); the map keeps
    its cells and areas (its data map)."""
    for table in (os.path.join("Map", "MapID.txt"), os.path.join("GameData", "MapInfo.txt")):
        path = os.path.join(folder, table)
        head, rows = read_table(path)
        column = head.index("MapID")
        renumbered = [row[:column] + [str(new_id)] + row[column + 1:] for row in rows if row[column] == str(old_id)]
        if table.startswith("Map"):
            rows = [row for row in rows if row[column] != str(old_id)]
        rows += renumbered
        os.unlink(path)  # a link to the build's file: never written through
        with open(path, "w", encoding="latin-1") as fh:
            fh.write("".join("\t".join(row) + "\n" for row in [head] + rows))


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

    def run_tool(self, *extra, folder=None):
        """Runs the stop tool as an operator does, on this folder or another;
        its exit status and what it said."""
        argv = [sys.executable, STOP_TOOL, folder or self.manager.run_dir, self.args.map, *extra]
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
        self.through_symlink()
        self.several_maps(left_block)
        self.another_folder()

    def wait_published(self, process, block=None, seconds=30):
        """Waits for a server to run its passes: its block (the session's, or
        the one that the map manager block views) names its process."""
        block = block or self.manager
        end = time.monotonic() + seconds
        while time.monotonic() < end and process.poll() is None:
            if block.open_block() and block.read_int(OFF_PROCESS_ID) == process.pid:
                return True
            block.unmap_block()
            self.drain(0.2)
        return False

    def block_untouched(self, ident):
        """Whether the block in /dev/shm is still the one whose device and
        inode are ident, with no stop request in it."""
        try:
            st = os.stat(SHM + self.manager.block_name)
        except FileNotFoundError:
            return False
        if (st.st_dev, st.st_ino) != ident:
            return False
        with open(SHM + self.manager.block_name, "rb") as fh:
            return int.from_bytes(fh.read()[OFF_STOP:OFF_STOP + 4], "little") == 0

    def block_ident(self):
        try:
            st = os.stat(SHM + self.manager.block_name)
        except FileNotFoundError:
            return None
        return st.st_dev, st.st_ino

    def through_symlink(self):
        """Step 6: the server started through a symlink to its program."""
        self.next_run()
        folder = self.manager.run_dir
        os.replace(os.path.join(folder, "MapServer"), os.path.join(folder, "MapServer.real"))
        os.symlink("MapServer.real", os.path.join(folder, "MapServer"))
        self.say("Operator: %s/MapServer is now a symlink to MapServer.real" % folder)
        self.start_process("Operator")
        if not self.step("the server started through the symlink runs its passes",
                         self.wait_published(self.manager.process)):
            return
        self.manager.unmap_block()
        self.tool_stops_in_order("the tool stops the server started through a symlink in order: the tool ends with "
                                 "0, the server with 0, nothing left in /dev/shm")
        self.symlink_into_another_folder()

    def tool_stops_in_order(self, name, other_blocks=()):
        """Runs the tool on the server, which runs its passes: a step that it
        stops it in order and leaves nothing of it (nor other_blocks) in
        /dev/shm."""
        status, said = self.run_tool()
        code = self.manager.wait(60)
        if code is None:
            self.say("Operator: the server still runs; SIGKILL")
            self.signal_sent = signal.SIGKILL
            self.manager.kill()
        left = self.left_in_shm() + sorted(n for n in os.listdir(SHM) if n in other_blocks)
        self.step(name, status == 0 and code == 0 and not left and "nothing to stop" not in said,
                  "tool %s, server %s%s" % (status, "still running" if code is None else code,
                                           "; left: " + ", ".join(left) if left else ""))

    def symlink_into_another_folder(self):
        """Step 6, second half: the symlink leads into another server folder,
        whose map list gives the map another ID."""
        self.next_run()
        folder = self.manager.run_dir
        other = MapManager(self.args.bin, self.args.map,
                           tempfile.mkdtemp(prefix="stop-map-led-into-", dir=os.path.dirname(folder)))
        view = MapManager(self.args.bin, self.args.map, folder)
        view.real_map_id = LED_INTO_MAP_ID
        view.block_name = block_name_of(self.args.map, LED_INTO_MAP_ID)
        try:
            other.install(self.peer.port)
            own_id = self.manager.real_map_id
            renumber_map(other.run_dir, own_id, LED_INTO_MAP_ID)
            os.replace(os.path.join(other.run_dir, "MapServer"), os.path.join(other.run_dir, "MapServer.real"))
            link = os.path.join(folder, "MapServer")
            os.unlink(link)
            os.symlink(os.path.join(other.run_dir, "MapServer.real"), link)
            self.say("Operator: %s now leads to %s, whose map list gives %s the ID %d (this folder's: %d)"
                     % (link, os.path.join(other.run_dir, "MapServer.real"), self.args.map, LED_INTO_MAP_ID, own_id))
            self.start_process("Operator")
            if not self.step("the server started through the symlink into the other folder runs its passes on "
                             "the block %s" % view.block_name, self.wait_published(self.manager.process, view)):
                return
            view.unmap_block()
            # The build's folder, whose list gives the map this folder's ID:
            # no server runs on that block, but a process of the map runs.
            status, said = self.run_tool(folder=self.args.bin)
            self.step("the tool given a folder whose map list gives the map the block that no server runs on, while "
                      "a server of the map runs on another, names that server and touches nothing: exit 1",
                      status == 1 and "nothing to stop" not in said and str(self.manager.process.pid) in said and
                      view.block_name in said and not self.server_ended(), "tool %s" % status)
            self.tool_stops_in_order("the tool, given this folder, stops the server that reads the other folder's "
                                     "map list in order: the tool ends with 0, the server with 0, nothing left in "
                                     "/dev/shm", (view.block_name,))
        finally:
            self.manager.kill()
            if os.path.exists(SHM + view.block_name):
                os.unlink(SHM + view.block_name)
            link = os.path.join(folder, "MapServer")
            if os.path.islink(link):
                os.unlink(link)
                os.symlink("MapServer.real", link)
            other.close()
            shutil.rmtree(other.run_dir, ignore_errors=True)

    def several_maps(self, left_block):
        """Step 7: a process of several maps (ALL), at its first instant and
        once it has mapped the block."""
        self.next_run()
        folder = self.manager.run_dir
        settings = os.path.join(folder, "MapServerSetting.txt")
        os.replace(settings, settings + ".kept")
        os.mkfifo(settings)
        fd = os.open(SHM + self.manager.block_name, os.O_CREAT | os.O_TRUNC | os.O_WRONLY, 0o600)
        with os.fdopen(fd, "wb") as fh:
            fh.write(left_block)
        ident = self.block_ident()
        argv = [os.path.join(folder, "MapServer"), "ALL", "0", "0", os.path.join(folder, "Script") + "/", "",
                ALL_LOG_NAME, self.args.map]
        try:
            pid = self.manager.start(argv)
            self.say("Operator: puts back the block the killed run left and starts MapServer ALL (process %d), "
                     "hosting %s; its settings table is a FIFO nobody writes yet" % (pid, self.args.map))
            log = os.path.join(folder, "ServerLog", "ALL_%s.txt" % ALL_LOG_NAME)
            end = time.monotonic() + 30
            while not self.log_holds(log, MAP_INIT_LOGGED) and time.monotonic() < end and not self.server_ended():
                time.sleep(0.05)
            held = self.log_holds(log, MAP_INIT_LOGGED) and not self.server_ended()
            if not self.step("the process of several maps is held before it maps its block (it logged its map's "
                             "initialisation and waits on its settings table)", held):
                return
            outcomes = [("at its first instant",) + self.run_tool()]
            # Not blocking: a process that no longer reads it is an error, not a wait.
            fifo = os.open(settings, os.O_WRONLY | os.O_NONBLOCK)
            with os.fdopen(fifo, "wb") as fh, open(settings + ".kept", "rb") as kept:
                fh.write(kept.read())
            os.replace(settings + ".kept", settings)
            self.say("Operator: writes the settings into the FIFO; the process goes on")
            mapped = self.wait_mapped_by(pid)
            outcomes.append(("with its block mapped",) + self.run_tool())
            untouched = self.block_untouched(ident)
            self.step("the tool knows a process of several maps hosting the map, at its first instant and with its "
                      "block mapped, and touches nothing: exit 1 each time, no stop request, the block kept",
                      mapped and untouched and not self.server_ended() and
                      all(status == 1 and SEVERAL_MAPS in said for _when, status, said in outcomes),
                      "; ".join("%s: tool %s" % (when, status) for when, status, _said in outcomes) +
                      ("" if mapped else "; the process did not map its block") +
                      ("" if untouched else "; the block was removed, replaced or asked to stop"))
        finally:
            if os.path.exists(settings + ".kept"):
                os.replace(settings + ".kept", settings)
            self.signal_sent = signal.SIGKILL
            self.say("Operator: kills the process of several maps")
            self.manager.kill()

    def log_holds(self, path, text):
        try:
            with open(path, "rb") as fh:
                return text.encode() in fh.read()
        except OSError:
            return False

    def wait_mapped_by(self, pid, seconds=30):
        """Waits for a process to map the block; whether it has."""
        name = os.fsencode(SHM + self.manager.block_name)
        end = time.monotonic() + seconds
        while time.monotonic() < end and not self.server_ended():
            try:
                with open("/proc/%d/maps" % pid, "rb") as fh:
                    if any(line.endswith(b" " + name) for line in fh.read().splitlines()):
                        return True
            except OSError:
                return False
            self.drain(0.05)
        return False

    def another_folder(self):
        """Step 8: another folder's server of the same map."""
        self.next_run()
        other = MapManager(self.args.bin, self.args.map,
                           tempfile.mkdtemp(prefix="stop-map-other-", dir=os.path.dirname(self.manager.run_dir)))
        try:
            other.install(self.peer.port)
            if os.path.exists(SHM + self.manager.block_name):
                os.unlink(SHM + self.manager.block_name)
            pid = other.start(other.command_line())
            self.say("Another user: started MapServer (process %d) in another folder, %s" % (pid, other.run_dir))
            if not self.step("the other folder's server runs its passes", self.wait_published(other.process)):
                return
            ident = self.block_ident()
            self.manager.unmap_block()
            outcomes = [(extra,) + self.run_tool(*extra) for extra in ((), ("--root", self.manager.run_dir))]
            self.step("the tool given this folder names the other folder's server and touches nothing: exit 1, "
                      "no stop request, the block kept, that server running",
                      all(status == 1 and NOT_THIS_FOLDERS in said and str(pid) in said and other.run_dir in said
                          for _extra, status, said in outcomes) and self.block_untouched(ident) and
                      other.process.poll() is None,
                      "; ".join("%s: tool %s" % (" ".join(extra) or "no --root", status)
                                for extra, status, _said in outcomes))
            self.say("Another user: Ctrl-C on that server")
            other.process.send_signal(signal.SIGINT)
            code = other.wait(30)
            tables = shared_data_name(other.run_dir)
            before = sorted(n for n in os.listdir(SHM) if n == tables or n.startswith(tables + "."))
            above, name = os.path.split(other.run_dir)
            said = []
            for root in (name, other.run_dir):
                argv = [sys.executable, STOP_TOOL, name, self.args.map, "--root", root]
                self.say("Another user, in %s: python3 tools/stop_map.py %s" % (above, " ".join(argv[2:])))
                done = subprocess.run(argv, cwd=above, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                      timeout=120)
                for line in done.stdout.splitlines():
                    self.say("  stop_map: " + line)
                left = sorted(n for n in os.listdir(SHM) if n == self.manager.block_name or n == tables or
                              n.startswith(tables + "."))
                said.append((done.returncode, done.stdout, left))
            (first, _first_said, first_left), (again, again_said, again_left) = said
            self.step("after Ctrl-C, the tool given a relative --root removes the block and that root's tables, "
                      "and ends with 0", code == -signal.SIGINT and len(before) >= 2 and first == 0 and not first_left,
                      "server %s, tables %s; tool %s%s" % (code, ", ".join(before) or "none", first,
                                                         "; left: " + ", ".join(first_left) if first_left else ""))
            self.step("run again, with nothing left, the tool says so and ends with 0",
                      again == 0 and "nothing" in again_said and not again_left, "tool %s" % again)
        finally:
            other.close()
            shutil.rmtree(other.run_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(session_common.main(StopMapSession, "A map server run by hand and stopped with tools/stop_map.py."))
