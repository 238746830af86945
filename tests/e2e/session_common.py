"""What every map-server session test shares: its command line and its run.

A session test is a class built on map_session.Session; its file ends with

    if __name__ == "__main__":
        sys.exit(session_common.main(TheSession, "What it plays."))

Whatever keeps a session from playing fails it as a step, in words: what the
command line names is checked before anything starts (the build's folder, the
map, the saved player), and an error that a session meets on its way ends its
steps as a failed step of its own (map_session.Session.run), not as a
traceback.

Ctrl-C (SIGINT) or SIGTERM on a session is no error of it either: the session
says in one line that it was interrupted, stops its server and removes what
it made (its shared block, the shared tables, its lock file), as a failed
session does, and ends by that signal. The signal's handler only notes the
signal: the session acts on it at its own points (check_interrupted, in its
waits), never in the middle of a lock held, a process started or a block
made, so that nothing of it is left half done for the cleanup to trip on.
The server runs in a process group of its own (map_manager.MapManager.start):
Ctrl-C in a terminal reaches the session alone, which stops the server in
order.
"""
import argparse
import contextlib
import faulthandler
import os
import signal
import sys
import threading
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools"))
import login_packet  # noqa: E402
from map_manager import real_map_id_of  # noqa: E402

# The errors the peers raise themselves, whose text is a sentence of its own;
# any other is a fault of the peer's code and is named by its class too.
SAID_ERRORS = (RuntimeError, ValueError, OSError)


# The signals that interrupt a run: Ctrl-C, SIGTERM, and the hangup of the
# terminal it runs in (which no longer reaches the server, in a process
# group of its own).
INTERRUPTING = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


class Interrupted(BaseException):
    """Ctrl-C (SIGINT), SIGTERM or SIGHUP. Not an Exception: no `except
    Exception` on its way takes it for an error of the session."""

    def __init__(self, signum):
        super().__init__(signum)
        self.signum = signum
        # Whether the interruption has been said.
        self.said = False

    def words(self):
        return "Ctrl-C (SIGINT)" if self.signum == signal.SIGINT else signal.Signals(self.signum).name


# The signal noted and what the run does with it: "held" once the run acts on
# it (it is raised no more), "deferred" while a stretch that must not be
# broken off runs. Only the handler and the main thread touch it, and the
# handler takes no lock: it runs in the main thread, between two of its steps.
_noted = {"signum": None, "held": False, "deferred": 0}


def _note(signum, _frame):
    if _noted["signum"] is None:
        _noted["signum"] = signum


def catch_interrupts():
    """From now on Ctrl-C, SIGTERM and SIGHUP are noted; check_interrupted raises
    Interrupted for them in the main thread, at the points the run chooses."""
    for signum in INTERRUPTING:
        # A run started under nohup keeps on when its terminal goes.
        if signum == signal.SIGHUP and signal.getsignal(signum) == signal.SIG_IGN:
            continue
        signal.signal(signum, _note)


def interruption_noted():
    """The signal (of INTERRUPTING) noted since catch_interrupts; None when none came."""
    return _noted["signum"]


def check_interrupted():
    """Raises Interrupted once, in the main thread, when Ctrl-C or SIGTERM
    has come; does nothing in another thread, while interrupts are deferred,
    or once the run acts on one."""
    signum = _noted["signum"]
    if (signum is None or _noted["held"] or _noted["deferred"] or
            threading.current_thread() is not threading.main_thread()):
        return
    _noted["held"] = True
    raise Interrupted(signum)


@contextlib.contextmanager
def interrupts_deferred():
    """A stretch that an interruption does not break off (an ordered stop
    already under way, whose waits are bounded): a signal that comes in it is
    acted on at the next check after it."""
    _noted["deferred"] += 1
    try:
        yield
    finally:
        _noted["deferred"] -= 1


def hold_interrupts(bound_seconds=None):
    """Another Ctrl-C or SIGTERM no longer breaks off what the interrupted run
    still removes. With bound_seconds, a cleanup that takes longer than that
    says where it stands (the stack of every thread) and ends the process: it
    never hangs silently."""
    _noted["held"] = True
    for signum in INTERRUPTING:
        signal.signal(signum, signal.SIG_IGN)
    if bound_seconds:
        faulthandler.dump_traceback_later(bound_seconds, exit=True, file=sys.stdout)


def say_interrupted(interruption, what):
    """Says once, in one line, that a run was interrupted and what it still
    does; nothing where its output has gone (a closed terminal, a reader
    that ended): the cleanup goes on unsaid."""
    if not interruption.said:
        interruption.said = True
        try:
            print("Interrupted by %s: %s" % (interruption.words(), what), flush=True)
        except OSError:
            pass


def end_interrupted(interruption):
    """Ends the process by the signal that interrupted it, as a program that
    Ctrl-C ends does (a shell that runs it then stops too); the exit status
    128 + the signal where that does not end it."""
    faulthandler.cancel_dump_traceback_later()
    for stream in (sys.stdout, sys.stderr):
        try:
            stream.flush()
        except OSError:
            pass
    signal.signal(interruption.signum, signal.SIG_DFL)
    os.kill(os.getpid(), interruption.signum)
    return 128 + interruption.signum


def arguments(description, map_default="SampleMap"):
    """The command line of a session test."""
    ap = argparse.ArgumentParser(description=description)
    ap.add_argument("--bin", required=True, help="the build's bin folder (MapServer, its libraries, the sample)")
    ap.add_argument("--map", default=map_default, help="the map argument")
    ap.add_argument("--player", default=os.path.join(ROOT, "data", "sample", "Player", "SamplePlayer.sav"),
                    help="the saved player (its account record beside it, .acc)")
    ap.add_argument("--run-dir", help="the run folder (made anew); a new one beside --bin by default")
    ap.add_argument("--check", action="store_true",
                    help="taken for older command lines: a session that failed always ends with exit status 1")
    ap.add_argument("--keep", action="store_true", help="keep the run folder of a session that passed")
    return ap.parse_args()


def step_line(name, ok, detail=""):
    """How a session tells one of its steps."""
    return "%s %s%s" % ("[ok]  " if ok else "[FAIL]", name, (": " + detail) if detail else "")


def verdict_line(failures):
    """How a session ends: passed, or the steps that failed."""
    return "Session %s" % ("failed: " + ", ".join(failures) if failures else "passed")


def error_words(error, where=True):
    """An error in words: its text (an OS error's, with the file it names) and
    where the peer met it (the line of its code)."""
    if isinstance(error, OSError) and error.strerror:
        text = error.strerror + (": %s" % error.filename if error.filename else "")
    elif isinstance(error, SAID_ERRORS):
        text = str(error) or type(error).__name__
    else:
        text = "%s %s" % (type(error).__name__, error)
    frames = traceback.extract_tb(error.__traceback__) if where else []
    if frames:
        text += " (%s line %d, in %s)" % (os.path.basename(frames[-1].filename), frames[-1].lineno, frames[-1].name)
    return text


def _read(path):
    """The bytes of a file, or the error that keeps it from being read."""
    try:
        with open(path, "rb") as fh:
            return fh.read(), None
    except OSError as error:
        return None, error_words(error, where=False)


def input_faults(args):
    """What keeps the command line's build, map or saved player from playing
    a session: (step, why) of each, in plain words; none when all is there."""
    faults = []
    if not os.path.isfile(os.path.join(args.bin, "MapServer")):
        faults.append(("the build's bin folder (--bin) holds MapServer",
                       "there is no MapServer in %s" % os.path.abspath(args.bin)))
    else:
        try:
            real = real_map_id_of(args.bin, args.map)
            why = None if real is not None else "%s has no map %s" % (os.path.join(args.bin, "Map", "MapID.txt"),
                                                                     args.map)
        except (OSError, IndexError, KeyError, ValueError) as error:
            why = "the map list of %s does not read: %s" % (args.bin, error_words(error))
        if why:
            faults.append(("the map list names the map (--map)", why))
    body, why = _read(args.player)
    if body is not None:
        why = login_packet.saved_player_fault(body)
        why = why and "%s %s" % (args.player, why)
    if why:
        faults.append(("the saved player (--player) reads whole", why))
    account_path = os.path.splitext(args.player)[0] + ".acc"
    account, why = _read(account_path)
    if account is not None:
        why = login_packet.account_fault(account)
        why = why and "%s %s" % (account_path, why)
    if why:
        faults.append(("the saved player's account record (beside it, .acc) reads", why))
    return faults


def failed_before_playing(faults):
    """Says the steps that kept a session from starting; its exit status."""
    for name, why in faults:
        print(step_line(name, False, why), flush=True)
    print(verdict_line([name for name, _why in faults]), flush=True)
    return 1


def main(session_class, description, map_default="SampleMap"):
    """Plays one session of session_class from the command line; the exit
    status of the test (its verdict)."""
    catch_interrupts()
    try:
        args = arguments(description, map_default)
        faults = input_faults(args)
        if faults:
            return failed_before_playing(faults)
        try:
            session = session_class(args)
        except Exception as error:
            return failed_before_playing([("the session is set up", error_words(error))])
        session.run()
        # A signal that came while the session stopped its server in order.
        check_interrupted()
        return session.verdict()
    except Interrupted as interruption:
        hold_interrupts()
        say_interrupted(interruption, "the session ends (nothing of it runs)")
        return end_interrupted(interruption)
