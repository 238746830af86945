#!/usr/bin/python3
"""An ordered stop with players online, the link to the GameServer healthy,
then a start in the same folder: what the players did since their last save
comes back with the crash data.

 1. The run folder's console script is the link-cut tests'
    (link_cut_scripts/Console.py): "gold <player ID> <gold>" sets a player's
    gold, as a script that gives it does.
 2. Ann and Carl log in; a script gives Carl 6,666 gold. Neither logs out:
    no logout save reaches the GameServer.
 3. The map manager writes the stop request into the shared block. The
    server stops in order and ends with 0; between the link's end ("GameServer
    Disconnect...") and "Thread Stop..." it writes the backup that the link's
    end asks for.
 4. The map manager starts the server again in the same folder. Its crash
    data are that backup, sent once: Ann and Carl each once, whole, where they
    stand, Carl with his 6,666 gold.

Usage: ordered_stop_restore.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import session_common  # noqa: E402
from link_cut_restore import CRASH_HEAD, LinkCutRestore  # noqa: E402
from map_manager import ORDERED_STOP_LINES  # noqa: E402

ANN_AT, CARL_AT = (10, 13), (11, 14)
CARL_GOLD = 6666


def check_stop_backup(session):
    """A step: the server that stopped in order wrote the backup its link's
    end asks for between the link's end ("GameServer Disconnect...") and
    "Thread Stop...", while its passes still ran."""
    written = "Rename New File %s_Temp->%s" % (session.backup_path(), session.backup_path())
    between = session.lines_after(ORDERED_STOP_LINES[0])
    between = between[:next((i for i, line in enumerate(between) if ORDERED_STOP_LINES[1] in line), len(between))]
    return session.step("between the link's end and \"Thread Stop...\" the server writes the backup the link's end "
                        "asks for", any(written in line for line in between),
                        "; ".join(line.split("\t")[-1] for line in between) or "no line between them")


class OrderedStopRestore(LinkCutRestore):
    def __init__(self, args):
        super().__init__(args)
        self.carl = None

    def login(self, real):
        if self.run_number > 1 or not self.ready_for_players():
            return
        self.ann = self.make(20601, b"Ann", ANN_AT)
        self.carl = self.make(20603, b"Carl", CARL_AT)
        self.log_in([self.ann, self.carl], "Ann and Carl")

    def while_online(self):
        if self.run_number > 1 or self.carl is None or self.ann.slot is None or self.carl.slot is None:
            return
        carl = self.carl
        self.type_line("gold %d %d" % (carl.id, CARL_GOLD))
        said = self.wait_new_log("gold: player %d has " % carl.id, 10)
        if not self.step("a script gives Carl %d gold" % CARL_GOLD,
                         said is not None and " has %d gold at index " % CARL_GOLD in said, said or "no answer"):
            return
        # Session.stop: the stop request, exit status 0, the stop's lines in order.
        self.stop()
        if not self.server_ended():
            return
        check_stop_backup(self)
        self.left_behind = self.backup_record_on_disk() if os.path.exists(self.backup_path()) else None
        self.restart()

    def after_start(self):
        if self.run_number == 1:
            return
        entries = self.crash_entries()
        if entries is None:
            # Whatever they hold instead: the steps below say who is missing.
            sent = self.crash_data(self.run_number)
            entries = (self.entries_of(sent[0][len(CRASH_HEAD):]) if sent else None) or {}
        self.holds_as_online(entries, self.ann)
        if self.holds_as_online(entries, self.carl):
            gold = entries[self.carl.id][0]["player"]["Gold"]
            self.step("Carl's entry holds the %d gold the script gave him" % CARL_GOLD, gold == CARL_GOLD,
                      "%d gold" % gold)


if __name__ == "__main__":
    sys.exit(session_common.main(OrderedStopRestore, "An ordered stop with players online, and the start after it."))
