"""What every map-server session test shares: its command line and its run.

A session test is a class built on map_session.Session; its file ends with

    if __name__ == "__main__":
        sys.exit(session_common.main(TheSession, "What it plays."))
"""
import argparse
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))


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


def main(session_class, description, map_default="SampleMap"):
    """Plays one session of session_class from the command line; the exit
    status of the test (its verdict)."""
    session = session_class(arguments(description, map_default))
    session.run()
    return session.verdict()
