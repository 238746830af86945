#!/usr/bin/python3
"""Ctrl-C (SIGINT) and SIGTERM on a session (map_session.py, what tools/run.sh
runs) and on a load run (tools/load/load_driver.py), once their server runs.

Ctrl-C or the hangup of a terminal reaches every process of the foreground
group; the session's server runs in a group of its own, so the session alone
takes them and stops its server in order, as it does on SIGTERM. Either way the run says
in one line that it was interrupted, prints no traceback, ends by the signal
(a status other than 0), and leaves nothing behind: its server has ended (in
order once it ran its passes), and its shared block, the shared tables of its
data root, the session's lock file and (a load run's) temporary folder are
gone.

Every wait here is bounded and a run that does not come as far fails naming
the step it was waited for, with what it said; whatever it left running is
ended.

Usage: interrupted_run_test.py --bin BUILD/bin --relay BUILD/load/gs_relay
"""
import argparse
import faulthandler
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
from map_manager import ORDERED_STOP_LINES, SHM, shared_data_name  # noqa: E402

SESSION = os.path.join(HERE, "map_session.py")
DRIVER = os.path.join(ROOT, "tools", "load", "load_driver.py")
# What the runs say as they go: their run folder, their block, their server.
INSTALLED = re.compile(r"installed map \S+ \(map \d+\) in (\S+)$")
BLOCK = re.compile(r"made the shared block (\S+)$")
STARTED = re.compile(r"started MapServer \(process (\d+)\)")
REGISTERED = "[ok]   the map registers at the GameServer"
PUBLISHED = "[ok]   the map server publishes itself in the shared block"
# How long a run may take to come to the line the signal waits for (its
# server's start on a loaded machine of two cores), and then to end.
UNTIL_LINE_SECONDS = 120
UNTIL_END_SECONDS = 120
# How long a server may take to go once its run has ended.
SERVER_GONE_SECONDS = 10
# The whole test ends, saying where each of its threads stands, well before
# the CTest timeout would end it without a word.
WHOLE_TEST_SECONDS = 280

ARGS = None


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid, "rb") as fh:
            return fh.read().rsplit(b")", 1)[1].split()[0] != b"Z"
    except OSError:
        return False


def is_map_server(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as fh:
            return os.path.basename(fh.read().split(b"\0")[0]) == b"MapServer"
    except OSError:
        return False


def identity(path):
    """The device and inode of the file at path; None when there is none."""
    try:
        st = os.stat(path)
    except FileNotFoundError:
        return None
    return st.st_dev, st.st_ino


class Run:
    """A run in a session of its own (its process group, as a terminal's
    foreground job), its output read by waits that each end at their own
    bound."""

    def __init__(self, argv):
        self.proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     start_new_session=True)
        self.pending = b""
        self.said = []
        self.ended = False

    def text(self):
        return "".join(self.said)

    def next_line(self, end):
        """The next line it says before the monotonic time end; None at the
        end of its output; raises TimeoutError when none comes in time."""
        while b"\n" not in self.pending and not self.ended:
            left = end - time.monotonic()
            if left <= 0:
                raise TimeoutError()
            if select.select([self.proc.stdout], [], [], left)[0]:
                data = os.read(self.proc.stdout.fileno(), 65536)
                self.pending += data
                self.ended = not data
        if not self.pending:
            return None
        line, sep, self.pending = self.pending.partition(b"\n")
        line = (line + sep).decode("utf-8", "replace")
        self.said.append(line)
        return line

    def until_end(self, seconds):
        """Its exit status once its output has ended and it has ended, within
        seconds; None when it has not."""
        end = time.monotonic() + seconds
        try:
            while self.next_line(end) is not None:
                pass
            return self.proc.wait(max(0.0, end - time.monotonic()))
        except (TimeoutError, subprocess.TimeoutExpired):
            return None

    def close_output(self):
        """Our end of its output goes, as a terminal that closes."""
        self.proc.stdout.close()

    def kill(self):
        """Ends its group if it still runs, and lets go of its output."""
        if self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.proc.wait()
        self.proc.stdout.close()


class InterruptedRunTest(unittest.TestCase):
    def interrupt(self, argv, when, signum, whole_group):
        """Runs argv until it says the line `when`, sends it signum (to its
        whole process group, as a terminal's Ctrl-C, or to it alone); what it
        said, its exit status, and what it had made while it ran (its run
        folder, its server, the identities of its block and lock file).
        Fails, naming the step waited for, when it does not come so far or
        does not end in time."""
        run = Run(argv)
        made = {}
        self.addCleanup(self.end_left_behind, run, made)
        self.play_until(run, made, when)
        made["block_id"] = identity(SHM + made["block"])
        lock = os.path.join(tempfile.gettempdir(), "mapserver-session-%d-%s.lock" % (os.getuid(), made["block"]))
        made["lock"] = (lock, identity(lock))
        made["tables"] = shared_data_name(made["run_dir"])
        if whole_group:
            os.killpg(run.proc.pid, signum)
        else:
            run.proc.send_signal(signum)
        status = run.until_end(UNTIL_END_SECONDS)
        if status is None:
            self.fail("waited %d s for the run to end after %s; it said:\n%s"
                      % (UNTIL_END_SECONDS, signal.Signals(signum).name, run.text()))
        return run.text(), status, made

    def play_until(self, run, made, when):
        end = time.monotonic() + UNTIL_LINE_SECONDS
        while True:
            try:
                line = run.next_line(end)
            except TimeoutError:
                self.fail("waited %d s for the run to say \"%s\"; it said:\n%s"
                          % (UNTIL_LINE_SECONDS, when, run.text()))
            if line is None:
                self.fail("the run ended (status %s) before it said \"%s\"; it said:\n%s"
                          % (run.proc.wait(), when, run.text()))
            line = line.rstrip("\n")
            for key, pattern in (("run_dir", INSTALLED), ("block", BLOCK), ("server", STARTED)):
                found = pattern.search(line)
                if found:
                    made[key] = found.group(1)
            if line.startswith(when):
                return

    @staticmethod
    def end_left_behind(run, made):
        """Ends what a failed run left running: the run's group, and its
        server, which runs in a group of its own."""
        run.kill()
        server = int(made.get("server", 0))
        if server and alive(server) and is_map_server(server):
            os.kill(server, signal.SIGKILL)

    def assert_nothing_left(self, said, made):
        server = int(made["server"])
        end = time.monotonic() + SERVER_GONE_SECONDS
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

    def assert_stopped_in_order(self, said, made):
        """The server's log shows the ordered stop, line by line in its order:
        it was not ended by the signal nor killed."""
        path = os.path.join(made["run_dir"], "ServerLog", "SampleMap.txt")
        with open(path, encoding="utf-8", errors="replace") as fh:
            log = fh.read().splitlines()
        at = []
        for text in ORDERED_STOP_LINES:
            found = [i for i, line in enumerate(log) if text in line]
            self.assertTrue(found, "no \"%s\" in the server's log %s\n%s" % (text, path, said))
            at.append(found[0])
        self.assertEqual(at, sorted(at), "the ordered stop's lines out of order in %s" % path)

    def assert_said_interrupted(self, said, status, signum):
        self.assertNotIn("Traceback", said)
        lines = [line for line in said.splitlines() if line.startswith("Interrupted by ")]
        words = "Ctrl-C (SIGINT)" if signum == signal.SIGINT else signal.Signals(signum).name
        self.assertEqual(len(lines), 1, said)
        self.assertTrue(lines[0].startswith("Interrupted by %s: " % words), said)
        # The line is the last thing the run says.
        self.assertEqual(said.rstrip("\n").splitlines()[-1], lines[0], said)
        self.assertEqual(status, -signum, said)

    def test_a_session_interrupted(self):
        # (what, the line the signal waits for, the signal, to the whole
        # group, whether the server has run its passes and so stops in order)
        cases = [
            ("Ctrl-C in the terminal, once the server has registered", REGISTERED, signal.SIGINT, True, False),
            ("Ctrl-C in the terminal, once the server runs its passes", PUBLISHED, signal.SIGINT, True, True),
            ("SIGTERM to the session alone, once the server runs its passes", PUBLISHED, signal.SIGTERM, False, True),
            # The server no longer takes the terminal's hangup either.
            ("the terminal hangs up, once the server runs its passes", PUBLISHED, signal.SIGHUP, True, True),
        ]
        for what, when, signum, whole_group, in_order in cases:
            with self.subTest(what):
                work = tempfile.mkdtemp(prefix="interrupted-session-")
                self.addCleanup(shutil.rmtree, work, True)
                said, status, made = self.interrupt(
                    [sys.executable, SESSION, "--bin", ARGS.bin, "--run-dir", os.path.join(work, "run")],
                    when, signum, whole_group)
                self.assert_said_interrupted(said, status, signum)
                self.assert_nothing_left(said, made)
                if in_order:
                    self.assert_stopped_in_order(said, made)

    def test_a_session_whose_output_goes(self):
        """The reader of a session's output ends (a closed terminal, a pipe
        whose reader quit): the session can say nothing more, and still
        leaves no server, block, tables or lock file behind."""
        work = tempfile.mkdtemp(prefix="interrupted-session-")
        self.addCleanup(shutil.rmtree, work, True)
        run = Run([sys.executable, SESSION, "--bin", ARGS.bin, "--run-dir", os.path.join(work, "run")])
        made = {}
        self.addCleanup(self.end_left_behind, run, made)
        self.play_until(run, made, PUBLISHED)
        made["block_id"] = identity(SHM + made["block"])
        lock = os.path.join(tempfile.gettempdir(), "mapserver-session-%d-%s.lock" % (os.getuid(), made["block"]))
        made["lock"] = (lock, identity(lock))
        made["tables"] = shared_data_name(made["run_dir"])
        run.close_output()
        try:
            status = run.proc.wait(UNTIL_END_SECONDS)
        except subprocess.TimeoutExpired:
            self.fail("waited %d s for the session to end once its output had gone" % UNTIL_END_SECONDS)
        self.assertNotEqual(status, 0)
        self.assert_nothing_left("(the session's output was gone)", made)

    def test_a_load_run_interrupted(self):
        said, status, made = self.interrupt(
            [sys.executable, DRIVER, "--bin", ARGS.bin, "--relay", ARGS.relay, "--players", "2", "--seconds", "30"],
            REGISTERED, signal.SIGINT, True)
        self.assert_said_interrupted(said, status, signal.SIGINT)
        self.assert_nothing_left(said, made)
        folder = os.path.dirname(made["run_dir"])
        self.assertTrue(os.path.basename(folder).startswith("mapserver-load-"), folder)
        self.assertFalse(os.path.exists(folder), said)


# A child that notes Ctrl-C as a session does, with a process whose wait lock
# the signal comes in right after it is taken: the moment at which a handler
# that raised would leave the lock held and every later wait for the process
# blocked for good. It says what it found, one line each.
SIGNAL_IN_A_LOCK = textwrap.dedent("""
    import signal, subprocess, sys
    sys.path.insert(0, sys.argv[1])
    import session_common

    class SignalOnTaking:
        def __init__(self, lock):
            self.lock = lock
        def acquire(self, *args, **kwargs):
            taken = self.lock.acquire(*args, **kwargs)
            if taken:
                signal.raise_signal(signal.SIGINT)
            return taken
        def release(self):
            self.lock.release()
        __enter__ = acquire
        def __exit__(self, *exc):
            self.lock.release()

    session_common.catch_interrupts()
    child = subprocess.Popen(["sleep", "30"])
    lock = child._waitpid_lock
    child._waitpid_lock = SignalOnTaking(lock)
    try:
        print("poll:", child.poll())
    except BaseException as error:
        print("poll raised:", type(error).__name__)
    child._waitpid_lock = lock
    free = lock.acquire(False)
    print("lock free:", free)
    if free:
        lock.release()
    try:
        session_common.check_interrupted()
        print("not raised at the check")
    except session_common.Interrupted as interruption:
        print("raised at the check:", signal.Signals(interruption.signum).name)
    try:
        session_common.check_interrupted()
        print("not raised again")
    except session_common.Interrupted:
        print("raised again")
    child.kill()
    print("waited:", child.wait(5))
""")


class SignalNotedTest(unittest.TestCase):
    def test_a_signal_is_acted_on_at_the_check_not_inside_a_lock(self):
        child = subprocess.run([sys.executable, "-c", SIGNAL_IN_A_LOCK, HERE], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, timeout=60)
        self.assertEqual(child.stdout.splitlines(), ["poll: None", "lock free: True", "raised at the check: SIGINT",
                                                     "not raised again", "waited: -9"], child.stdout)
        self.assertEqual(child.returncode, 0, child.stdout)


if __name__ == "__main__":
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bin", required=True, help="the build's bin folder (MapServer)")
    ap.add_argument("--relay", required=True, help="the gs_relay program")
    ARGS, rest = ap.parse_known_args()
    ARGS.bin = os.path.abspath(ARGS.bin)
    ARGS.relay = os.path.abspath(ARGS.relay)
    faulthandler.dump_traceback_later(WHOLE_TEST_SECONDS, exit=True)
    unittest.main(argv=[sys.argv[0]] + rest)
