#!/usr/bin/python3
"""Orders drawn from a seed: logins, logouts with save, mails sent and taken,
a GameServer that reads slowly, stops reading or holds its
acknowledgements, a cut, a stop request, SIGTERM, SIGKILL and restarts; after
every restart one invariant is checked.

The test peer is the GameServer and the database side behind it
(gameserver_peer.MailDesk for the mails): whatever reaches it, it applies in
full, as the database side would: a logout's save becomes the player's state
there, a mail sent is kept, a mail's items or gold taken leave it, and the
crash data of a start replace the state of every player they hold. A player
logs in from that state. The run folder is the mail-cut tests'
(mail_cut_restore.py): the sample's mail scripts, the console's "pack",
"fill" and "gold" lines, a send budget of 1 MiB for the link (or, in some
seeds, one larger than the sockets hold, so that requests wait queued in the
link at the cut).

Ann, Bob and Carl each have a potion; Ann and Bob each a sword of their own
(its GUID names it). A seed draws a few runs of the server; in each run a
few of these, each where it can be played:

  login, logout      a player logs in from his state at the database side;
                     one online logs out with save
  send               a player online writes another a mail with a sword and
                     25 gold; now and then the GameServer stops reading
                     before it answers the ask, so that the mail is written
                     into the socket and not acknowledged (or queued)
  take               a player online opens his mailbox and a mail of his and
                     takes its sword and gold
  save               the operator types "save"
  blip               the GameServer stops reading for up to 2 s
  slow               the GameServer reads 16 KiB every 20 ms from then on
  hold               the GameServer's acknowledgements are held for up to
                     3 s (in network namespaces of the test's own, as in
                     mail_late_ack.py; where they cannot be made, a seed
                     that draws it says so and plays the rest)

and ends it in one of these ways:

  stop               the map manager's stop request, players online or not
  cut and stop       the GameServer stops taking what the map server sends,
                     and a player's world lines take the link past twice
                     its budget: the cut; the stop request at once (in the
                     cut's wait) or after the lost link is reported. The
                     GameServer stops reading, silent or sending a packet
                     every 20 ms; or (in namespaces) it reads on while its
                     acknowledgements are held or dropped, now and then
                     from the moment a mail it reads has gone out. It takes
                     again at a drawn moment up to 4 s after the cut
  cut and kill       the same, and SIGKILL once the lost link's backup is
                     written
  kill, term         the operator types "save", then SIGKILL or SIGTERM

After each restart, from what reached the peer, the crash data of the start
and the log of the run that ended:
 - each player is in the crash data at most once; one that the log withheld
   (a request of his lost with the link) not at all, unless the log says he
   comes back at his state of the last pass whose requests of his reached
   the GameServer: then he is (where the swords and the gold are tells
   whether that state is sound);
 - every other player comes back (his entry in the crash data, else his state
   at the database side) with the gold and the swords he had when the run
   ended (online) or when he logged out (the save reached the GameServer or
   was kept);
 - each sword exists exactly once and the gold is all there across the mails
   at the database side and the players as they come back.

Without namespaces a cut drawn with held or dropped acknowledgements is
played with a GameServer that stops reading, and the seed's later draws
differ from a run where they can be made.

Seeds: CI plays the list SEEDS; --seed N plays one; DRAWN_ORDERS_SEEDS=N in
the environment plays seeds 1 to N. A seed that fails says so with the
command that plays it again.

Usage: drawn_orders.py --bin BUILD/bin [--seed N] [--run-dir DIR] [--keep]
"""
import argparse
import os
import random
import signal
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import session_common  # noqa: E402
from gameserver_peer import PULSE_KIND, MailDesk, frame_packet  # noqa: E402
from link_cut_restore import CRASH_HEAD, EMPTIED, LOST_LINK, PACE, PULSE_SECONDS  # noqa: E402
from mail_cut_restore import MONEY, WITHHELD_LINE, MailCutRestore  # noqa: E402

# How the withheld line goes on when the player comes back at his state of
# the last pass whose requests of his reached the GameServer.
WITHHELD_AT_PASS = ("; neither he nor a later save of his goes into the real-time backup, and he comes back at his "
                    "state at the end of the last pass before it whose requests of his reached the GameServer")
from mail_late_ack import MailLateAck, Namespaces, run_command  # noqa: E402
from mail_session import CONTENT, LETTER_TYPE, TITLE  # noqa: E402
from map_session import KIND_LOGOUT, NO_PLAYER  # noqa: E402
from server_words import KIND_CLIENT, KIND_GAMESERVER, is_logout_save  # noqa: E402
from store_session import ITEM_PACK, POTION, SWORD, text_field  # noqa: E402

# The seeds CI plays.
SEEDS = (2, 5, 13, 14, 29, 6, 38)
# The players: ID, name, where they stand, the sword each starts with.
PLAYERS = ((20601, b"Ann", (10, 13), b"ANN-SWORD"), (20602, b"Bob", (12, 13), b"BOB-SWORD"),
           (20603, b"Carl", (11, 14), None))
ENDINGS = ("stop", "cut_stop_at_once", "cut_stop_after", "cut_kill", "kill", "term")
EVENTS = ("login", "logout", "send", "send", "take", "take", "save", "blip", "slow", "hold")
# The GameServer's end of the veth pair drops all it sends: no packet fits a
# queue of one byte.
DROPPING = ["tc", "qdisc", "change", "dev", "gs71", "root", "tbf", "rate", "8bit", "burst", "1", "limit", "1"]
# The longest the ordered stop may take: the link's linger and its wait for
# the GameServer's acknowledgements, and some.
STOP_SECONDS = 30


class Player:
    """A player as the test knows him: his state at the database side (a
    save body), whether and how he is online, the state he should come back
    with, and whether the run withheld him."""

    def __init__(self, player_id, name, place, sword):
        self.id, self.name, self.place, self.sword = player_id, name, place, sword
        self.db = None          # the save body the database side holds
        self.client = None      # the Client while online
        self.slots = {}         # pack slot -> item type, while online
        self.expected = None    # (gold, swords) to come back with

    def words(self):
        return self.name.decode()


def body_state(session, body):
    """(gold, swords in the pack) of a save body."""
    gold = session.words.book.decode("tagDBPlayer", body)[0]["Gold"]
    return gold, sum(1 for item in session.saved_items(body) if item[0] == SWORD)


def state_words(state):
    return "%d gold, %d sword(s)" % state if state else "unknown"


class DrawnOrders:
    """The drawn session; mixed in before MailCutRestore (on loopback) or
    MailLateAck (in namespaces)."""

    def setup_orders(self, seed, namespaces):
        self.seed = seed
        self.rng = random.Random(seed)
        self.namespaces = namespaces
        self.players = [Player(*p) for p in PLAYERS]
        self.driving = False
        self.stalled = False
        self.held = False
        self.pulsing = False
        self.answering = True
        self.owners = {}        # session -> Player, every session of the test

    # ------------------------------------------------------------ the peer

    def tell(self, event):
        super().tell(event)
        if event[0] != "packet":
            return
        kind, session, _index, data = event[1]
        if not is_logout_save(kind, data):
            return
        player = self.owners.get(session)
        save = self.words.logout_save(kind, data)
        if player is not None and save is not None and save["crc_ok"]:
            player.db = save["body"]

    def stall(self, why):
        self.say("GameServer: stops reading (%s)" % why)
        self.peer.reading.clear()
        self.stalled = True

    def read_again(self):
        """The GameServer reads again, its acknowledgements go on and it
        stops talking: whichever of these it did."""
        if self.stalled:
            self.say("GameServer: reads again")
            self.peer.reading.set()
            self.stalled = False
        if self.pulsing:
            self.pulsing = False
            self.peer.stop_pulse()
        self.release_acks()

    def hold_acks(self, drop=False):
        """The GameServer's acknowledgements (all it sends) are held, or with
        drop dropped, until release_acks()."""
        if drop:
            why = run_command(DROPPING)
        else:
            why = self.namespaces.hold()
        self.held = self.step("the GameServer's acknowledgements are %s" % ("dropped" if drop else "held"),
                              why is None, why or "")

    def release_acks(self):
        if self.held:
            self.held = False
            why = self.namespaces.release()
            self.step("the GameServer's acknowledgements go on", why is None, why or "")

    # ------------------------------------------------------------ the session

    def after_start(self):
        pass

    def logout(self):
        pass

    def login(self, real):
        if self.driving or not self.ready_for_players():
            return
        self.driving = True
        self.desk = MailDesk({p.name: p.id for p in self.players})
        self.first_bodies()
        runs = self.rng.randint(2, 3)
        self.say("Seed %d: %d runs of the map server" % (self.seed, runs))
        for run in range(runs):
            if not self.play_run(run == runs - 1):
                return

    def first_bodies(self):
        """Each player's first state at the database side: the sample player
        with a potion of his own, and his sword."""
        for p in self.players:
            client = self.make(p.id, p.name, p.place)
            items = [(0, POTION, 5, p.name.upper() + b"-POTION")]
            if p.sword:
                items.append((1, SWORD, 1, p.sword))
            self.with_items(client, items)
            p.db = client.body
            p.expected = body_state(self, p.db)
        self.total_gold = sum(p.expected[0] for p in self.players)

    def online(self):
        return [p for p in self.players if p.client is not None]

    def play_run(self, last):
        rng = self.rng
        first = [p for p in self.players if rng.random() < 0.7] or [rng.choice(self.players)]
        if not self.log_in_players(first):
            return False
        for _ in range(rng.randint(3, 6)):
            if self.server_ended():
                return self.step("the map server runs until the run's end", False)
            self.play_event(rng.choice(EVENTS))
            if self.stalled:
                # A GameServer that reads nothing answers no login or mail:
                # the run ends with the cut.
                return self.end_run(rng.choice([e for e in ENDINGS if e.startswith("cut_")]))
        self.peer.set_pace(0, 0)
        self.drain(0.5)
        if last and rng.random() < 0.5:
            # The session's own stop ends the last run, the players gone.
            for p in self.online():
                self.log_out_player(p)
            return True
        return self.end_run(rng.choice(ENDINGS))

    # ------------------------------------------------------------ the events

    def play_event(self, what):
        rng = self.rng
        online = self.online()
        offline = [p for p in self.players if p.client is None]
        if what == "login" and offline:
            self.log_in_players([rng.choice(offline)])
        elif what == "logout" and online:
            self.log_out_player(rng.choice(online))
        elif what == "send":
            senders = [p for p in online if SWORD in p.slots.values() and p.expected[0] >= MONEY]
            if senders:
                sender = rng.choice(senders)
                self.send_sword(sender, rng.choice([p for p in self.players if p is not sender]),
                                rng.random() < 0.3)
        elif what == "take":
            takers = [p for p in online if self.mails_of(p)]
            if takers:
                self.take_mail_of(rng.choice(takers))
        elif what == "save":
            self.step("the operator's save writes the backup", self.typed_save() is not None)
        elif what == "blip":
            self.stall("for a moment")
            self.drain(rng.uniform(0.3, 2.0))
            self.read_again()
        elif what == "slow":
            self.say("GameServer: reads at most %d bytes every %d ms from now on" % (PACE[0], PACE[1] * 1000))
            self.peer.set_pace(*PACE)
        elif what == "hold":
            # Drawn first: what the seed draws next does not depend on
            # whether namespaces can be made.
            seconds = rng.uniform(0.5, 3.0)
            if self.namespaces is None:
                self.say("(the GameServer's acknowledgements cannot be held here: no network namespaces; this "
                         "order is left out)")
                return
            self.say("GameServer: holds its acknowledgements for %.1f s from the next order on" % seconds)
            senders = [p for p in online if SWORD in p.slots.values() and p.expected[0] >= MONEY]
            if senders and rng.random() < 0.6:
                sender = rng.choice(senders)
                self.send_sword(sender, rng.choice([p for p in self.players if p is not sender]), False, True)
            elif online:
                self.log_out_player(rng.choice(online), hold=True)
            else:
                self.hold_acks()
            self.drain(seconds)
            self.release_acks()

    def log_in_players(self, players):
        clients = []
        for p in players:
            saved = self.words.book.decode("tagDBPlayer", p.db)[0]
            client = self.make(p.id, p.name, (saved["PosX"], saved["PosY"]))
            client.body = p.db
            p.client = client
            p.slots = {item[2]: item[0] for item in self.saved_items(p.db) if item[1] == ITEM_PACK}
            self.by_session[client.session] = client
            self.owners[client.session] = p
            clients.append(client)
        names = " and ".join(p.words() for p in players)
        if not self.log_in(clients, names):
            return False
        for p in players:
            p.expected = self.told_state(p)
        return True

    def told_state(self, player):
        """(gold, swords) of an online player as the console tells them."""
        held = self.pack(player.client)
        return None if held is None else (held[0], held[1].count(SWORD))

    def log_out_player(self, player, hold=False):
        """The player logs out with save; with hold, the GameServer holds its
        acknowledgements once the logout has reached the map server's end."""
        player.expected = self.told_state(player)
        client = player.client
        since = self.mark(client)
        if hold:
            self.say("GameServer: %s's client left; logout with save" % player.words())
            self.send(client, KIND_LOGOUT, struct.pack("<BIB", 3, client.id, 1), client.slot)
            self.all_acknowledged()
            self.hold_acks()
            left = self.step("the map server takes %s's logout with save" % player.words(),
                             self.wait_log("Player::DoDisconnect, SessionId = %u, PlayerId = %d"
                                           % (client.session, client.id), 20) is not None)
        else:
            left = self.leaves(client)
        if left and not self.stalled and not self.held:
            self.step("%s's logout save reaches the GameServer" % player.words(),
                      bool(self.wait_until(lambda: self.logout_save_of(client, since), 10)))
        player.client = None
        player.slots = {}

    def mails_of(self, player):
        return [m for m in self.desk.order if self.desk.mails[m]["ReceverID"] == player.id and
                (self.desk.mails[m]["Items"] or self.desk.mails[m]["Money"])]

    def send_sword(self, sender, receiver, held_answer, hold_acks=False, drop=False):
        """The sender writes the receiver a mail with a sword and MONEY gold.
        With held_answer the GameServer stops reading before it answers the
        ask, and the mail goes into the socket behind the sender's world
        lines, not acknowledged (now and then the GameServer reads again at
        once); with hold_acks its acknowledgements are held (with drop
        dropped) from the moment it has answered the ask."""
        client = sender.client
        slot = min(s for s, t in sender.slots.items() if t == SWORD)
        before = sender.expected
        since = self.mark(client)
        self.say("Client of %s: writes %s a mail with the sword in pack slot %d and %d gold"
                 % (sender.words(), receiver.words(), slot, MONEY))
        self.answering = not held_answer
        try:
            self.send(client, KIND_CLIENT, struct.pack("<BB", 18, 2) + text_field(receiver.name, 33) +
                      text_field(TITLE, 21) + struct.pack("<H", len(CONTENT)) + CONTENT +
                      struct.pack("<iBB", MONEY, LETTER_TYPE, 1) + bytes([slot]), client.slot)
            asked = self.wait_until(lambda: [d for d in self.records_of(client, KIND_GAMESERVER, since)
                                             if d[:2] == b"\x07\x01"], 10)
            if not asked:
                self.say("  (the ask for %s has not reached the GameServer)" % receiver.words())
                return
            if hold_acks:
                # The answer has gone through before anything is held.
                self.all_acknowledged()
                self.hold_acks(drop)
            if held_answer:
                self.filler = client
                self.stalled = True
                if not self.fill_for_the_request("GameServer: stops reading; it answers the ask once the link "
                                                 "holds the mail behind %s's lines" % sender.words()):
                    return
                self.say("GameServer: answers the ask")
                for kind, data in self.desk.take(KIND_GAMESERVER, asked[0]):
                    self.send(client, kind, data, client.slot)
        finally:
            self.answering = True
        after = self.wait_pack(client, lambda held: held[1].count(SWORD) == before[1] - 1)
        if self.step("the sword and %d gold leave %s's pack" % (MONEY, sender.words()),
                     after is not None and (after[0], after[1].count(SWORD)) == (before[0] - MONEY, before[1] - 1),
                     str(after)):
            del sender.slots[slot]
            sender.expected = (after[0], after[1].count(SWORD))
        if held_answer and self.rng.random() < 0.4:
            self.read_again()

    def take_mail_of(self, player):
        client = player.client
        mail_id = self.rng.choice(self.mails_of(player))
        mail = self.desk.mails[mail_id]
        items, money = len(mail["Items"]), mail["Money"]
        field = text_field(mail_id, 40)
        self.say("Client of %s: opens his mailbox, then the mail %s" % (player.words(), mail_id.decode()))
        since = self.mark(client)
        self.send(client, KIND_CLIENT, struct.pack("<BB", 18, 1) + bytes(40), client.slot)
        self.wait_until(lambda: [r for r in self.client_records(client, since) if r[:2] == b"\x12\x01"], 10)
        self.send(client, KIND_CLIENT, struct.pack("<BB", 18, 1) + field, client.slot)
        opened = self.wait_until(lambda: [r for r in self.client_records(client, since) if r[:2] == b"\x12\x02"], 10)
        if not self.step("%s's client is shown the mail" % player.words(), bool(opened)):
            return
        before = player.expected
        self.say("Client of %s: takes the mail's %d item(s) and %d gold" % (player.words(), items, money))
        if items:
            self.send(client, KIND_CLIENT, struct.pack("<BB", 18, 4) + field, client.slot)
        if money:
            self.send(client, KIND_CLIENT, struct.pack("<BB", 18, 3) + field, client.slot)
        want = (before[0] + money, before[1] + items)
        after = self.wait_pack(client, lambda held: (held[0], held[1].count(SWORD)) == want)
        if self.step("the sword and the gold come into %s's pack" % player.words(),
                     after is not None and (after[0], after[1].count(SWORD)) == want, str(after)):
            free = [s for s in range(64) if s not in player.slots]
            for s in free[:items]:
                player.slots[s] = SWORD
            player.expected = want

    # ------------------------------------------------------------ the ends

    def end_run(self, ending):
        self.say("Seed %d: the run ends by %s" % (self.seed, ending.replace("_", " ")))
        for p in self.online():
            p.expected = self.told_state(p)
        if ending in ("kill", "term"):
            self.step("the operator's save writes the backup", self.typed_save() is not None)
            signum = signal.SIGKILL if ending == "kill" else signal.SIGTERM
            self.say("Map manager: %s to the map server" % signal.Signals(signum).name)
            os.kill(self.manager.process.pid, signum)
            self.manager.process.wait()
        elif ending == "stop":
            if not self.ordered_stop(None):
                return False
        elif not self.cut_and_end(ending):
            return False
        return self.restart_and_check()

    def cut_and_end(self, ending):
        if not self.online():
            quiet = [p for p in self.players if p.client is None]
            if not self.log_in_players([self.rng.choice(quiet)]):
                return False
        self.filler = self.rng.choice(self.online()).client
        if not self.stalled:
            self.stop_taking()
        cut = self.push_past_twice_the_budget()
        if not self.step("%s's lines take the queue past twice its budget, and the link cuts the GameServer"
                         % self.filler.name.decode(), cut is not None, cut or "no cut"):
            return False
        resume = self.rng.uniform(0.0, 4.0)
        self.say("  (the GameServer takes again %.1f s after the cut)" % resume)
        if ending == "cut_kill":
            self.drain(resume)
            self.read_again()
            if not self.lost_link():
                return False
            self.say("Map manager: SIGKILL to the map server")
            os.kill(self.manager.process.pid, signal.SIGKILL)
            self.manager.process.wait()
            return True
        if ending == "cut_stop_after":
            self.drain(resume)
            self.read_again()
            if not self.step("the map server reports the lost link", self.wait_said(LOST_LINK, None, 15) is not None):
                return False
            resume = None
        return self.ordered_stop(resume)

    def stop_taking(self):
        """The GameServer takes nothing more from the map server, in a way
        drawn: it stops reading, silent or sending a packet every 20 ms; or
        (in namespaces) it reads on while its acknowledgements are held or
        dropped, from the moment a mail it reads has gone out now and then."""
        way = self.rng.choice(("silent", "talking", "late", "outage"))
        if self.namespaces is None and way in ("late", "outage"):
            self.say("(the GameServer's acknowledgements cannot be %s here: no network namespaces; it stops "
                     "reading instead)" % ("held" if way == "late" else "dropped"))
            way = "silent"
        if way == "talking":
            self.stall("the cut; it sends a packet every %d ms" % (PULSE_SECONDS * 1000))
            self.peer.start_pulse(frame_packet({"kind": str(PULSE_KIND), "index": str(NO_PLAYER)}), PULSE_SECONDS)
            self.pulsing = True
        elif way == "silent":
            self.stall("the cut")
        else:
            drop = way == "outage"
            self.say("GameServer: reads on, its acknowledgements %s from now on" % ("dropped" if drop else "held"))
            senders = [p for p in self.online() if SWORD in p.slots.values() and p.expected[0] >= MONEY]
            if senders and self.rng.random() < 0.6:
                sender = self.rng.choice(senders)
                self.send_sword(sender, self.rng.choice([p for p in self.players if p is not sender]), False, True,
                                drop)
                if sender.client is not None and self.held:
                    self.filler = sender.client
            if not self.held:
                self.hold_acks(drop)

    def ordered_stop(self, resume):
        """The stop request; the GameServer reads again `resume` seconds after
        it (None: it reads already). Whether the server stopped with 0."""
        self.say("Map manager: stop request written into the shared block")
        self.manager.request_stop()
        start = time.monotonic()
        while not self.server_ended() and time.monotonic() - start < STOP_SECONDS:
            if resume is not None and time.monotonic() - start >= resume:
                self.read_again()
            self.drain(0.1)
        self.read_again()
        code = self.manager.wait(1)
        self.pump_log()
        if not self.step("the server stops on the stop request", code == 0,
                         "still running after %d s" % STOP_SECONDS if code is None else "exit status %d" % code):
            return False
        self.check_stop_order()
        return True

    # ------------------------------------------------------------ the check

    def connection_ended(self):
        return any(e[0] == "disconnected" for e in self.told[self.run_start:])

    def restart_and_check(self):
        self.pump_log()
        ended_log = list(self.log_seen)
        withheld = {p.id for p in self.players if any(WITHHELD_LINE % p.id in line for line in ended_log)}
        withheld_at_pass = {p.id for p in self.players
                            if any(WITHHELD_LINE % p.id + WITHHELD_AT_PASS in line for line in ended_log)}
        for p in self.players:
            p.client = None
            p.slots = {}
        # What reached the GameServer of the run that ended is read to its
        # end before the next run connects.
        self.peer.set_pace(0, 0)
        self.read_again()
        end = time.monotonic() + 20
        while not self.connection_ended() and time.monotonic() < end:
            self.drain(0.2)
        self.step("the GameServer reads the connection of the run that ended to its end", self.connection_ended())
        self.say("Map manager: starts the map server again")
        self.restart()
        sent = self.wait_until(lambda: self.crash_data(self.run_number), 10) or []
        if not self.step("the start sends its crash data once", len(sent) == 1, "%d packets" % len(sent)):
            return False
        stream = sent[0][len(CRASH_HEAD):] if sent[0][:len(CRASH_HEAD)] == CRASH_HEAD else None
        # Nothing to restore goes out as an empty record of 9 zero bytes.
        entries = {} if stream == EMPTIED else stream and self.entries_of(stream)
        if not self.step("the crash data read whole under a good CRC, every entry a save",
                         entries is not None and None not in entries):
            return False
        swords, gold = [], []
        for p in self.players:
            kept = entries.get(p.id, [])
            body = kept[0]["body"] if kept else p.db
            where = "%s (%s)" % (p.words(), "crash data" if kept else "database side")
            state = body_state(self, body)
            self.step("%s is in the crash data at most once" % p.words(), len(kept) <= 1, "%d entries" % len(kept))
            if p.id in withheld_at_pass:
                self.step("%s, withheld, is in the crash data at his state of the last pass whose requests of his "
                          "reached the GameServer" % p.words(), len(kept) == 1, "%d entries" % len(kept))
            elif p.id in withheld:
                self.step("%s, withheld, is not in the crash data: the state the database side holds comes back"
                          % p.words(), not kept)
            else:
                self.step("%s comes back as the run left him: %s" % (p.words(), state_words(p.expected)),
                          state == p.expected, "%s: %s" % (where, state_words(state)))
            swords += ["%s in %s" % (item[4].decode(), where) for item in self.saved_items(body) if item[0] == SWORD]
            gold.append(state[0])
            if kept:
                p.db = body
            p.expected = state
        for mail_id in self.desk.order:
            mail = self.desk.mails[mail_id]
            swords += ["%s in the mail %s" % (item["ItemGUID"].split(b"\0")[0].decode(), mail_id.decode())
                       for item in mail["Items"]]
            gold.append(mail["Money"])
        names = sorted(p.sword.decode() for p in self.players if p.sword)
        found = sorted(s.split(" in ")[0] for s in swords)
        self.step("every sword is in exactly one place across the mails and the players", found == names,
                  "; ".join(swords) or "none")
        self.step("all %d gold is there once across the mails and the players" % self.total_gold,
                  sum(gold) == self.total_gold, "%d found" % sum(gold))
        return not self.failures


def make_session(args, seed, namespaces):
    if namespaces is None:
        base = MailCutRestore
        # Some seeds give the link a budget larger than the sockets hold, so
        # that a mail waits queued in the link rather than in the socket.
        mode = "send" if random.Random(seed * 7919).random() < 0.3 else "send_unacked"
    else:
        base = MailLateAck
        mode = "send"
    cls = type("DrawnOrdersSession", (DrawnOrders, base), {})
    if namespaces is None:
        session = cls(args, mode)
    else:
        session = cls(args, mode, namespaces)
        # The map server's socket is in its own namespace: the main thread
        # looks there for it.
        unacknowledged = session.peer.unacknowledged
        session.peer.unacknowledged = lambda: namespaces.in_map(unacknowledged)
    session.setup_orders(seed, namespaces)
    return session


def seeds_argument():
    """The seeds to play: --seed N, else DRAWN_ORDERS_SEEDS=N (1 to N), else
    SEEDS; taken out of the command line (the rest is the session's)."""
    ap = argparse.ArgumentParser(add_help=False)
    ap.add_argument("--seed", type=int)
    known, rest = ap.parse_known_args()
    sys.argv[1:] = rest
    if known.seed is not None:
        return [known.seed]
    many = os.environ.get("DRAWN_ORDERS_SEEDS")
    if many:
        return list(range(1, int(many) + 1))
    return list(SEEDS)


def replay_words(seed):
    return "%s %s --seed %d" % (sys.executable, " ".join([os.path.abspath(__file__)] + sys.argv[1:]), seed)


def main():
    seeds = seeds_argument()
    namespaces = Namespaces()
    why = namespaces.try_make()
    if why:
        print("The GameServer's acknowledgements cannot be held here (%s): the seeds play every other order" % why,
              flush=True)
        namespaces = None
    failed = []
    for seed in seeds:
        print("=== Seed %d" % seed, flush=True)
        code = session_common.main(lambda args: make_session(args, seed, namespaces),
                                   "Orders drawn from a seed; the invariant after every restart.")
        if code:
            failed.append(seed)
            print("Seed %d failed; it plays again with: %s" % (seed, replay_words(seed)), flush=True)
    print("Seeds played: %d; failed: %s" % (len(seeds), ", ".join(map(str, failed)) or "none"), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
