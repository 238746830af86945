#!/usr/bin/python3
"""Hostile calls at the script boundary, from a script run by the real map
server with two players logged in (Ann, the subject, and Bob beside her).

The run folder's console script is replaced by tests/e2e/hostile_scripts/
(Console.py and HostileSweep.py), and the test drives it with console lines.
Inside the server's interpreter HostileSweep.py makes the table of what to
call from the script modules themselves: every class, every function of it
(methods, constructor, destructor) with its arity and argument types, asked of
each function by calls that fail before anything runs. It finds a live view of
each class it can reach from Ann and the world (or makes one), then calls each
function in turn with a plain argument list and with hostile values in each
place: None, a text where another type is asked, -1, 0, 2**31-1, 2**31,
2**63, -2**63, a 1 MiB text, a text with zero bytes, a view of the wrong
class, a view whose object is gone; None as the object itself; too few and
too many arguments. Functions that end something (logout, kick, close,
clear, delete, free, ...) run after all the others, those of the player and
the world last.

The test fails on a crash, a sanitizer report, a call that does not end (or
ends in more than a second), a record to a client that does not read whole with
the record tables (but for the bytes a script sends as a fake pack, which are
its own), a malformed frame, or a SYSTEMERROR, FATAL, CONFIGERROR or script
error line outside the sweep and the logout after it (there such lines are the
calls' logged refusals and what they left).

A run in CI is bounded: every function gets its plain call, None as the
object and the two wrong counts; a sample of HOSTILE_LIMIT functions (250 by
default), drawn with the seed HOSTILE_SEED (1 by default), gets every hostile
value too. The full sweep gives every function every hostile value:

    HOSTILE_FULL=1 ctest --test-dir build-test -R e2e_hostile_calls --timeout 3600
    (or: HOSTILE_FULL=1 tests/e2e/hostile_calls.py --bin build-test/bin --check)

What each call did is in <run folder>/hostile/calls.log, the table in
<run folder>/hostile/table.tsv (kept with --keep, or when the test fails).

Usage: hostile_calls.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import collections
import os
import shutil
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import session_common  # noqa: E402
from map_session import FAIL_LEVELS, KIND_LOGOUT, SCRIPT_ERROR_LEVEL  # noqa: E402
from players_session import PlayersSession  # noqa: E402
from served_map import ServedMap  # noqa: E402
from server_words import END_LOAD_MAP, KIND_CLIENT  # noqa: E402

SCRIPTS = os.path.join(HERE, "hostile_scripts")
ANN_AT, BOB_AT = (10, 13), (12, 13)
# A call that takes longer than this fails the test.
SLOW_SECONDS = 1.0
# A sweep whose calls log does not grow for this long has a call that does
# not end.
STUCK_SECONDS = 60


class HostileCalls(ServedMap, PlayersSession):
    def __init__(self, args):
        super().__init__(args, prepare=self.install_scripts)
        self.full = os.environ.get("HOSTILE_FULL", "") not in ("", "0")
        self.seed = int(os.environ.get("HOSTILE_SEED", "1"))
        self.limit = 0 if self.full else int(os.environ.get("HOSTILE_LIMIT", "250"))
        self.clients = []
        # A count without bound must end the server with a report, not take
        # the machine's memory: one allocation or the whole process beyond
        # these limits is a sanitizer report (a build without sanitizers
        # ignores them).
        asan = os.environ.get("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0")
        os.environ["ASAN_OPTIONS"] = asan + ":max_allocation_size_mb=1024:hard_rss_limit_mb=3072"
        self.sweep_lines = (None, None)   # log lines seen before and after the sweep

    def install_scripts(self, run_dir):
        for name in sorted(os.listdir(SCRIPTS)):
            if not name.endswith(".py"):
                continue
            target = os.path.join(run_dir, "Script", name)
            # The run folder's scripts are links to the build's: never write through one.
            if os.path.exists(target):
                os.unlink(target)
            shutil.copyfile(os.path.join(SCRIPTS, name), target)
        self.say("Map manager: the run folder's console script is the hostile-call sweep")

    def tell(self, event):
        # The sweep's frames are kept, not told one by one: thousands come.
        if self.quiet and event[0] == "packet":
            kind, session, _index, data = event[1]
            self.sent[session].append((kind, data))
            self.told.append(event)
            return
        super().tell(event)

    def folder(self):
        return os.path.join(self.manager.run_dir, "hostile")

    def status(self):
        try:
            with open(os.path.join(self.folder(), "status.txt")) as fh:
                words = fh.read().split()
        except OSError:
            return None
        return words[0], [int(w) for w in words[1:]]

    def calls_size(self):
        try:
            return os.path.getsize(os.path.join(self.folder(), "calls.log"))
        except OSError:
            return -1

    def wait_status(self, states, after):
        """Waits for a status in states whose position is past after, while
        the calls log keeps growing; the status, None when it stopped."""
        size, grown = self.calls_size(), time.monotonic()
        while True:
            found = self.status()
            if found and found[0] in states and found[1][0] > after:
                return found
            if found and found[0] in ("done", "broken"):
                return found
            if self.server_ended():
                return None
            now = self.calls_size()
            if now != size:
                size, grown = now, time.monotonic()
            elif time.monotonic() - grown > STUCK_SECONDS:
                return None
            self.drain(0.05)

    # ------------------------------------------------------------ the session

    def login(self, real):
        if not self.ready_for_players():
            return
        ann = self.make(20301, b"Ann", ANN_AT)
        bob = self.make(20302, b"Bob", BOB_AT)
        if not self.log_in([ann, bob], "Ann and Bob"):
            return
        self.clients = [ann, bob]
        self.drain(1.0)
        self.quiet = True
        self.pump_log()
        before = len(self.log_seen)
        self.sweep(ann)
        self.quiet = False
        self.check_calls()
        self.check_records()
        # What the sweep left shows at the logout too.
        self.log_out()
        self.pump_log()
        self.sweep_lines = (before, len(self.log_seen))

    def sweep(self, ann):
        what = "the whole table" if self.full else "seed %d, %d functions with every value" % (self.seed, self.limit)
        self.type_line("hostile start %d %d %d" % (self.seed, self.limit, ann.id))
        ready = self.wait_status(("ready",), -1)
        if not self.step("the sweep makes its table in the server (%s)" % what,
                         ready is not None and ready[0] == "ready", self.unfinished() or self.sweep_error()):
            return
        _state, (_at, planned, _calls, sampled, functions, unknown) = ready
        self.say("  %d functions in the table, %d with an arity, %d of them with every hostile value; "
                 "%d whose arity could not be asked" % (functions, planned, sampled, unknown))
        self.step("every function of the table tells its arity", unknown == 0, self.unknown_arity())
        at = -1
        started = time.monotonic()
        while True:
            self.manager.process.stdin.write(b"hostile run\n")
            self.manager.process.stdin.flush()
            found = self.wait_status(("running", "done"), at)
            if found is None:
                self.step("every call of the sweep ends", False, self.unfinished())
                return
            at = found[1][0]
            if found[0] == "done":
                break
        self.step("every call of the sweep ends", True, "%d calls in %.0f s" % (found[1][2],
                                                                            time.monotonic() - started))

    def sweep_error(self):
        try:
            with open(os.path.join(self.folder(), "error.txt")) as fh:
                return fh.read()
        except OSError:
            return ""

    def unknown_arity(self):
        try:
            with open(os.path.join(self.folder(), "table.tsv")) as fh:
                rows = [line.rstrip("\n").split("\t") for line in fh][1:]
        except OSError:
            return ""
        return "; ".join("%s: %s" % (r[2], r[5]) for r in rows if r[3] == "?")[:600]

    def calls(self):
        """(sequence, function, case, seconds, outcome) of each call; the
        last one's seconds and outcome are None when it did not end."""
        out = []
        try:
            with open(os.path.join(self.folder(), "calls.log"), encoding="utf-8", errors="replace") as fh:
                for line in fh:
                    fields = line.rstrip("\n").split("\t")
                    done = line.endswith("\n") and len(fields) >= 5
                    out.append((fields[0], fields[1] if len(fields) > 1 else "", fields[2] if len(fields) > 2 else "",
                                float(fields[3]) if done else None, fields[4] if done else None))
        except OSError:
            pass
        return out

    def unfinished(self):
        calls = self.calls()
        if calls and calls[-1][3] is None:
            return "the call in progress: %s (%s), call %s" % (calls[-1][1], calls[-1][2], calls[-1][0])
        return ""

    def check_calls(self):
        calls = [c for c in self.calls() if c[3] is not None]
        if not calls:
            return
        slow = ["%s (%s): %.2f s" % (c[1], c[2], c[3]) for c in calls if c[3] > SLOW_SECONDS]
        self.step("no call takes more than %.0f s" % SLOW_SECONDS, not slow, "; ".join(slow[:10]))
        # The interpreter's own refusal of a wrapper that answered with an
        # error still set: an exception all the same, told here.
        broken = ["%s (%s)" % (c[1], c[2]) for c in calls if c[4].startswith("SystemError")]
        if broken:
            self.say("  calls that ended in a SystemError: " + "; ".join(broken[:10]))
        endings = collections.Counter(c[4].split(":")[0] for c in calls)
        self.say("  how the calls ended: " + ", ".join("%s %d" % kv for kv in endings.most_common()))

    def check_records(self):
        """Every record sent to a client reads whole with the record tables."""
        try:
            with open(os.path.join(self.folder(), "fakepacks.txt")) as fh:
                fakes = {bytes.fromhex(line.strip()) for line in fh}
        except OSError:
            fakes = set()
        bad = collections.Counter()
        count = 0
        for session, frames in self.sent.items():
            for kind, data in frames:
                if kind != KIND_CLIENT:
                    continue
                count += 1
                if data == END_LOAD_MAP or any(f.startswith(data) for f in fakes):
                    continue
                if self.words.decode_client_record(data) is None:
                    bad["(%s) of %d bytes" % (", ".join(str(b) for b in data[:2]), len(data))] += 1
        self.step("every record to a client reads whole (%d records)" % count, not bad,
                  "; ".join("%s x%d" % kv for kv in bad.most_common(10)))
        broken = [e[1] for e in self.told if e[0] in ("bad", "disconnected")]
        self.step("the link to the GameServer stays whole", not broken, "; ".join(map(str, broken[:3])))

    def logout(self):
        pass

    def log_out(self):
        online = [c for c in self.clients if c.slot is not None]
        if online and not self.server_ended():
            for c in online:
                self.send(c, KIND_LOGOUT, struct.pack("<BIB", 3, c.id, 1), c.slot)
            self.drain(2.0)

    def check_run(self):
        # What the server logged during the sweep is how it refused the calls:
        # those texts fail no check, wherever they stand.
        before, after = self.sweep_lines
        if before is not None:
            texts = {"\t".join(line.rstrip("\r").split("\t")[1:]) for line in self.log_seen[before:after]}
            self.provoked += sorted(t for t in texts if t.split("\t")[0] in FAIL_LEVELS + (SCRIPT_ERROR_LEVEL,))
        super().check_run()


if __name__ == "__main__":
    sys.exit(session_common.main(HostileCalls, "Hostile calls at the script boundary in a map-server session."))
