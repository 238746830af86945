#!/usr/bin/python3
"""A mail's request that the GameServer reads while everything it sends back,
its acknowledgements too, is lost for a while (dropped, not late), in flight
when the link is cut; the GameServer sends nothing of its own afterwards. A
loss that ends within the time the link waits for acknowledgements after a
cut loses nothing: the sword it moves exists once after a SIGKILL and a
restart.

The session is the late-acknowledgements one (mail_late_ack.py: two network
namespaces joined by a veth pair, the map server on one end, the GameServer
and the database side on the other), with one difference: the queue on the
GameServer's end drops every packet from the instant the map server's end
has acknowledged the answer or the relayed take, rather than holding them,
and lets packets through again a number of seconds after that instant
(LOST_SECONDS), the cut between the two. The GameServer reads the request at
once and sends nothing until the connection ends: only the map server's
kernel sending a segment again can draw its kernel's acknowledgement once the
loss is over.

--mode send: Ann writes Bob a mail with the sword and 25 gold; the
GameServer's answer to the ask for Bob moves them into the mail (7/2).
--mode take: Bob takes the sword out of a mail from Ann; the request that
clears the mail's items (16) goes to the database side.

For each loss in turn, one session of its own (a run folder, a start, the
request, the cut, a SIGKILL and a restart):
 1. The request that the GameServer read is counted as received: its player
    is not withheld, and the log names no bytes still unacknowledged at the
    reset ("... were not yet acknowledged when the connection was reset").
 2. After the restart the sword is in exactly one place across the mails,
    Ann and Bob (in the send mode Ann's gold too).

It needs root, iproute2 (ip, tc) and the kernel's tbf queue; where any is
missing it is skipped (exit status 77) and says why.

Usage: ack_outage.py --bin BUILD/bin [--mode send|take] [--lost 1,3,4,4.5]
                     [--keep]
(send, and losses of 1, 3, 4 and 4.5 s, by default)
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import session_common  # noqa: E402
from link_cut_restore import mode_argument  # noqa: E402
from mail_late_ack import MODES, SKIPPED, MailLateAck, Namespaces, run_command  # noqa: E402

# How long what the GameServer sends is dropped, from the instant the map
# server's end has acknowledged what the GameServer sent last: all shorter
# than the 5 s the link waits after a cut, the longest close to it.
LOST_SECONDS = (1.0, 3.0, 4.0, 4.5)
NOT_ACKNOWLEDGED_LINE = "were not yet acknowledged when the connection was reset"
# The queue's burst is smaller than any packet: it drops each at once.
DROPPING = ["tc", "qdisc", "change", "dev", "gs71", "root", "tbf", "rate", "8bit", "burst", "1", "limit", "1"]


class DroppingNamespaces(Namespaces):
    """The pair of mail_late_ack.py whose GameServer's end drops what it
    sends rather than holding it; when it began to."""

    def __init__(self):
        super().__init__()
        self.lost_from = None

    def hold(self):
        why = run_command(DROPPING)
        self.lost_from = time.monotonic()
        return why


class AckOutage(MailLateAck):
    def __init__(self, args, mode, namespaces, lost):
        self.lost = lost
        super().__init__(args, mode, namespaces)

    def acknowledgements_go_on(self):
        """What the GameServer sends goes through again `lost` seconds after
        it began to be dropped; whether it does, the cut having come
        before."""
        left = self.namespaces.lost_from + self.lost - time.monotonic()
        if not self.step("the cut comes before what the GameServer sends goes through again", left > 0,
                         "" if left > 0 else "%.2f s too late" % -left):
            return False
        self.say("GameServer: what it sends goes through again %.1f s after it began to be dropped (%.2f s from "
                 "now)" % (self.lost, left))
        self.drain(left)
        why = self.namespaces.release()
        return self.step("what the GameServer sends goes through again", why is None, why or "")

    def after_the_first_run(self):
        super().after_the_first_run()
        line = self.said(NOT_ACKNOWLEDGED_LINE)
        self.step("the link saw every byte it had sent acknowledged before the reset", line is None,
                  line and line.split("\t")[-1])


def lost_argument():
    """The --lost list (seconds, comma-separated), taken off the command
    line; LOST_SECONDS when not given."""
    for i, arg in enumerate(sys.argv):
        if arg == "--lost" and i + 1 < len(sys.argv):
            value = sys.argv[i + 1]
            del sys.argv[i:i + 2]
            return tuple(float(s) for s in value.split(","))
    return LOST_SECONDS


def main():
    lost_list = lost_argument()
    mode = mode_argument(MODES)
    namespaces = DroppingNamespaces()
    why = namespaces.try_make()
    if why:
        print("Session skipped: a GameServer whose acknowledgements are lost cannot be made here: %s" % why,
              flush=True)
        return SKIPPED
    failed = []
    for lost in lost_list:
        print("=== acknowledgements lost for %.1f s (%s)" % (lost, mode), flush=True)
        status = session_common.main(lambda args: AckOutage(args, mode, namespaces, lost),
                                     "A mail the GameServer reads while its acknowledgements are lost for a "
                                     "while, in flight at the cut; the restart.")
        # A session that failed before the loss ended leaves nothing dropped
        # for the next.
        namespaces.release()
        if status != 0:
            failed.append("%.1f s" % lost)
    if failed:
        print("Lost acknowledgements that failed (%s): %s" % (mode, ", ".join(failed)), flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
