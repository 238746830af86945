#!/usr/bin/python3
"""The load driver (load_driver.py) against the real MapServer, short: that it
runs at all, so that a change to the session peers it builds on cannot break
it unseen. Its figures are not judged here (speed is measured in load runs
on a quiet machine, never in a test): a run passes when every step of the
driver does (every player in, shown, walking, saved whole, the server
stopped in order with a clean log).

- A crowd of a few dozen on the sample map, and as many spread over a small
  generated map, each for a few seconds: both pass, and leave no temporary
  folder behind.
- A run that fails (a relay that does not start; a server that ends at once)
  ends with 1 and removes its temporary folder, naming no path to look at;
  with --keep the folder stays and the paths it names are there.

Usage: load_driver_test.py --bin BUILD/bin --relay BUILD/load/gs_relay
"""
import argparse
import glob
import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
DRIVER = os.path.join(HERE, "load_driver.py")
# What the driver and the session print to say where to look.
WHERE_TO_LOOK = ("Run folder kept: ", "Logs: ", "Server output: ")

ARGS = None


def run_folders():
    """The driver's temporary run folders that are there now."""
    return set(glob.glob(os.path.join(tempfile.gettempdir(), "mapserver-load-*")))


class LoadDriverTest(unittest.TestCase):
    def drive(self, *argv, bin_dir=None, relay=None):
        """Runs the driver; its exit status, what it printed, and the run
        folders it left."""
        before = run_folders()
        done = subprocess.run([sys.executable, DRIVER, "--bin", bin_dir or ARGS.bin, "--relay", relay or ARGS.relay,
                               *argv], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=240)
        left = run_folders() - before
        for folder in left:
            self.addCleanup(shutil.rmtree, folder, True)
        return done.returncode, done.stdout, left

    def results(self, said):
        return [json.loads(line) for line in said.splitlines() if line.startswith("{")]

    def test_short_runs_pass_and_leave_nothing(self):
        cases = [
            ("a crowd on the sample map", ["--map", "sample", "--placement", "crowded"]),
            ("players spread over a small generated map",
             ["--map", "large", "--placement", "spread", "--width", "128", "--height", "96"]),
        ]
        for what, argv in cases:
            with self.subTest(what):
                status, said, left = self.drive(*argv, "--players", "30", "--seconds", "2", "--warmup", "1")
                self.assertEqual(status, 0, said)
                (result,) = self.results(said)
                self.assertEqual(result["failures"], [], said)
                self.assertEqual((result["players"], result["saves_right"], result["probe_saved_right"]),
                                 (30, 30, True), said)
                self.assertEqual(left, set(), said)

    def test_a_failed_run_removes_its_folder_unless_kept(self):
        work = tempfile.mkdtemp(prefix="load-driver-test-")
        self.addCleanup(shutil.rmtree, work, True)
        # A build whose server ends as soon as it starts.
        ending = os.path.join(work, "bin")
        os.makedirs(ending)
        for name in os.listdir(ARGS.bin):
            if name in ("Map", "GameData", "Script"):
                os.symlink(os.path.join(ARGS.bin, name), os.path.join(ending, name))
            elif name.endswith((".so", ".ini", ".txt")):
                os.symlink(os.path.join(ARGS.bin, name), os.path.join(ending, name))
        with open(os.path.join(ending, "MapServer"), "w") as fh:
            fh.write("#!/bin/sh\nexit 3\n")
        os.chmod(os.path.join(ending, "MapServer"), stat.S_IRWXU)
        cases = [
            ("the relay does not start", {"relay": "/bin/true"}, "the load run is set up: "),
            ("the server ends at once", {"bin_dir": ending}, "the map registers at the GameServer"),
        ]
        for what, where, failed in cases:
            for keep in (False, True):
                with self.subTest(what, keep=keep):
                    status, said, left = self.drive("--players", "2", "--seconds", "1", "--warmup", "0",
                                                    *(["--keep"] if keep else []), **where)
                    self.assertEqual(status, 1, said)
                    self.assertIn("[FAIL] " + failed, said)
                    self.assertNotIn("Traceback", said)
                    named = [line.split(": ", 1)[1] for line in said.splitlines() if line.startswith(WHERE_TO_LOOK)]
                    self.assertEqual([path for path in named if not os.path.exists(path)], [], said)
                    if keep:
                        (folder,) = left
                        self.assertIn("Run folder kept: %s" % folder, said)
                    else:
                        self.assertEqual((left, named), (set(), []), said)


if __name__ == "__main__":
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bin", required=True, help="the build's bin folder (MapServer)")
    ap.add_argument("--relay", required=True, help="the gs_relay program")
    ARGS, rest = ap.parse_known_args()
    ARGS.bin = os.path.abspath(ARGS.bin)
    unittest.main(argv=[sys.argv[0]] + rest)
