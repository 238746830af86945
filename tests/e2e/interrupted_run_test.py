#!/usr/bin/python3
"""Ctrl-C (SIGINT) and SIGTERM on a session (map_session.py, what tools/run.sh
runs) and on a load run (tools/load/load_driver.py), once their server runs.

Ctrl-C in a terminal reaches every process of the foreground group, the
server too; SIGTERM reaches the session alone. Either way the run says in one
line that it was interrupted, prints no traceback, ends by the signal (a
status other than 0), and leaves nothing behind: its server has ended, and
its shared block, the shared tables of its data root, the session's lock
file and (a load run's) temporary folder are gone.

Usage: interrupted_run_test.py --bin BUILD/bin --relay BUILD/load/gs_relay
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
from map_manager import SHM, shared_data_name  # noqa: E402

SESSION = os.path.join(HERE, "map_session.py")
DRIVER = os.path.join(ROOT, "tools", "load", "load_driver.py")
# What the runs say as they go: their run folder, their block, their server.
INSTALLED = re.compile(r"installed map \S+ \(map \d+\) in (\S+)$")
BLOCK = re.compile(r"made the shared block (\S+)$")
STARTED = re.compile(r"started MapServer \(process (\d+)\)")
REGISTERED = "[ok]   the map registers at the GameServer"
PUBLISHED = "[ok]   the map server publishes itself in the shared block"

ARGS = None


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid, "rb") as fh:
            return fh.read().rsplit(b")", 1)[1].split()[0] != b"Z"
    except OSError:
        return False


def identity(path):
    """The device and inode of the file at path; None when there is none."""
    try:
        st = os.stat(path)
    except FileNotFoundError:
        return None
    return st.st_dev, st.st_ino


class InterruptedRunTest(unittest.TestCase):
    def interrupt(self, argv, when, signum, whole_group):
        """Runs argv until it prints the line `when`, sends it signum (to its
        whole process group, as a terminal's Ctrl-C, or to it alone); what it
        printed, its exit status, and what it had made while it ran (its run
        folder, its server, the identities of its block and lock file)."""
        said, made = [], {}
        with subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              start_new_session=True) as run:
            self.play_until(run, said, made, when, signum, whole_group)
        return "".join(said), run.returncode, made

    def play_until(self, run, said, made, when, signum, whole_group):
        try:
            for line in run.stdout:
                said.append(line)
                line = line.rstrip("\n")
                for key, pattern in (("run_dir", INSTALLED), ("block", BLOCK), ("server", STARTED)):
                    found = pattern.search(line)
                    if found:
                        made[key] = found.group(1)
                if line.startswith(when):
                    break
            self.assertTrue(said and said[-1].startswith(when), "".join(said))
            made["block_id"] = identity(SHM + made["block"])
            lock = os.path.join(tempfile.gettempdir(), "mapserver-session-%d-%s.lock" % (os.getuid(), made["block"]))
            made["lock"] = (lock, identity(lock))
            made["tables"] = shared_data_name(made["run_dir"])
            if whole_group:
                os.killpg(run.pid, signum)
            else:
                run.send_signal(signum)
            said.append(run.stdout.read())
            run.wait(120)
        finally:
            if run.poll() is None:
                os.killpg(run.pid, signal.SIGKILL)
                run.wait()

    def assert_nothing_left(self, said, made):
        server = int(made["server"])
        end = time.monotonic() + 10
        while alive(server) and time.monotonic() < end:
            time.sleep(0.1)
        self.assertFalse(alive(server), "the server (process %d) still runs\n%s" % (server, said))
        tables = [n for n in os.listdir(SHM) if n == made["tables"] or n.startswith(made["tables"] + ".")]
        self.assertEqual(tables, [], said)
        # The block's and the lock file's names are one per map: another
        # session of the map may have made its own since.
        self.assertIsNotNone(made["block_id"])
        self.assertNotEqual(identity(SHM + made["block"]), made["block_id"], said)
        lock, lock_id = made["lock"]
        self.assertIsNotNone(lock_id)
        self.assertNotEqual(identity(lock), lock_id, said)

    def assert_said_interrupted(self, said, status, signum):
        self.assertNotIn("Traceback", said)
        lines = [line for line in said.splitlines() if line.startswith("Interrupted by ")]
        words = "Ctrl-C (SIGINT)" if signum == signal.SIGINT else "SIGTERM"
        self.assertEqual(len(lines), 1, said)
        self.assertTrue(lines[0].startswith("Interrupted by %s: " % words), said)
        # The line is the last thing the run says.
        self.assertEqual(said.rstrip("\n").splitlines()[-1], lines[0], said)
        self.assertEqual(status, -signum, said)

    def test_a_session_interrupted(self):
        cases = [
            ("Ctrl-C in the terminal, once the server has registered", REGISTERED, signal.SIGINT, True),
            ("SIGTERM to the session alone, once the server runs its passes", PUBLISHED, signal.SIGTERM, False),
        ]
        for what, when, signum, whole_group in cases:
            with self.subTest(what):
                work = tempfile.mkdtemp(prefix="interrupted-session-")
                self.addCleanup(shutil.rmtree, work, True)
                said, status, made = self.interrupt(
                    [sys.executable, SESSION, "--bin", ARGS.bin, "--run-dir", os.path.join(work, "run")],
                    when, signum, whole_group)
                self.assert_said_interrupted(said, status, signum)
                self.assert_nothing_left(said, made)

    def test_a_load_run_interrupted(self):
        said, status, made = self.interrupt(
            [sys.executable, DRIVER, "--bin", ARGS.bin, "--relay", ARGS.relay, "--players", "2", "--seconds", "30"],
            REGISTERED, signal.SIGINT, True)
        self.assert_said_interrupted(said, status, signal.SIGINT)
        self.assert_nothing_left(said, made)
        folder = os.path.dirname(made["run_dir"])
        self.assertTrue(os.path.basename(folder).startswith("mapserver-load-"), folder)
        self.assertFalse(os.path.exists(folder), said)


if __name__ == "__main__":
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bin", required=True, help="the build's bin folder (MapServer)")
    ap.add_argument("--relay", required=True, help="the gs_relay program")
    ARGS, rest = ap.parse_known_args()
    ARGS.bin = os.path.abspath(ARGS.bin)
    ARGS.relay = os.path.abspath(ARGS.relay)
    unittest.main(argv=[sys.argv[0]] + rest)
