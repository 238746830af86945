#!/usr/bin/python3
"""A mail's request lost with the link to the GameServer, and the saves that
came after it: the sample's mail scripts (data/sample/Script/Mail.py) move an
item and gold out of or into a player's pack together with the request that
tells the GameServer or the database side; a save made after that request
and kept without it would lose the item or make a second one.

The run folder is the link-cut test's (link_cut_restore.py): a console
script whose "fill" line has a player say world lines, each a packet for the
GameServer. Its send budget is larger here: the link's queue holds more than
the sockets can ever take in (the system's largest send buffer and the
GameServer's receive buffer), so that what the map server sends behind it
stays in the link until the cut, however the sockets grow. The test peer is
the GameServer and the database side (gameserver_peer.MailDesk).

--mode send: Ann (a potion and a sword in her pack) writes Bob a mail with
the sword and 25 gold; the GameServer is asked for Bob (7/1). It stops
reading, Bob's lines fill the sockets and the queue, and only then does it
answer the ask: the sword and the gold leave Ann's pack, into the mail
(tagGSendMail, 7/2) queued behind Bob's lines. Ann logs out with save, her
save queued behind the mail. Bob's lines take the queue past twice its
budget: the cut. The log says that Ann's request was lost, and that her save
is not kept; the GameServer, reading again, gets neither. Killed and started
again, the map server sends its crash data: they hold no save of Ann's that
lacks the sword, and no entry of hers at all (she comes back at the save the
GameServer had), and Bob as he was online.

--mode take: the database side holds a mail from Ann to Bob with the sword.
Bob opens his mailbox and the mail (answered as in mail_session.py) and is
shown the sword in it. The GameServer stops reading, Ann's lines fill the
sockets and the queue; Bob takes the sword (tagCGetMailItem, 18/4): it comes
into his pack and the request that clears the mail's items (16) is queued
behind Ann's lines. Bob logs out with save; the cut. The log says that Bob's
request was lost and his save not kept; the mail at the database side still
holds the sword. The crash data hold no Bob with the sword, and no entry of
his at all; Ann as she was online.

The same with the request written into the map server's socket at the cut
rather than queued, the link's send budget 1 MiB:

--mode send_unacked and take_unacked: the GameServer stops reading, and the
filler's lines, a line at a time, fill its end of the connection until it
advertises no room, the link's queue empty. The request (the mail, or the clear of its items) is written whole
into the socket behind them; the player stays online. The filler's lines
take the queue past twice its budget: the cut. The link counts the request
as not received and the player is withheld; the GameServer then reads
again, and never gets the request.

--mode send_slow: the GameServer never stops but reads at most 16 KiB every
20 ms. Bob's lines fill the sockets, then the link's queue; the moment the
queue has gone into the map server's socket the ask is answered, and the
mail is written into the socket behind more bytes than the GameServer takes
before the cut and the end of the connection. Ann stays online; Bob's lines
take the queue past twice its budget. The GameServer, reading on, never
gets the mail.

--mode send_reused: as send, and the GameServer hands the session ID that
Ann's leaving freed to the next client at once: Carl logs in on it (his
login's answer queued behind the rest, the GameServer reading nothing),
earns 6,666 gold and logs out with save, queued behind Ann's. Then the cut.
The log says that Ann's request was lost and that her save is not kept, and
that Carl's save is kept: a lost request withholds the player who wrote it,
never whoever holds its session ID afterwards. The crash data hold Carl's
logout save with his 6,666 gold, and no entry of Ann's.

In every mode, after the restart the sword is in exactly one place: in a
mail the database side holds, with Ann or with Bob, each as he comes back
(his entry in the crash data, else his last logout save that reached the
GameServer, else the save he logged in with); in the send modes the 25 gold
are too. The test says where it found them.

Usage: mail_cut_restore.py --bin BUILD/bin
                           [--mode send|take|send_unacked|take_unacked|send_slow|send_reused]
                           [--run-dir DIR] [--check] [--keep]
(send by default)
"""
import os
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import session_common  # noqa: E402
from gameserver_peer import MailDesk  # noqa: E402
from map_session import CLIENT_IP, GM_PLAYER_CAN_START_INIT, KIND_LOGIN, KIND_SERVER  # noqa: E402
from link_cut_restore import CUT, KEPT_LINE, LINE, PACE, QUEUED, STEP, LinkCutRestore, mode_argument  # noqa: E402
from mail_session import CONTENT, LETTER_TYPE, MONEY, SWORD_GUID, SWORD_USER_DATA, TITLE, MailSession  # noqa: E402
from server_words import KIND_CLIENT, KIND_GAMESERVER, KIND_RELAY, save_faults  # noqa: E402
from store_session import POTION, SWORD, StoreSession, text_field  # noqa: E402
import login_packet  # noqa: E402  (on the path players_session gives)

ANN_AT, BOB_AT, CARL_AT = (10, 13), (12, 13), (11, 14)
# What Carl earns on the session ID that was Ann's.
CARL_GOLD = 6666
# What the request does, and where it stands at the cut: queued in the link
# (no suffix), or written into the socket, not acknowledged by a GameServer
# that reads nothing (unacked) or reads slowly (slow).
# send_reused: as send, and Ann's session ID goes to Carl before the cut.
MODES = ("send", "take", "send_unacked", "take_unacked", "send_slow", "send_reused")
# The smallest of the requests written into the socket: the clear of a
# mail's items (16) is 48 bytes.
LEAST_REQUEST = 48
# The slow GameServer takes the map server's socket at this pace (bytes a
# second). Ahead of the mail, the socket holds more than it takes in this
# long: the pass that cuts is well under 1 s, and from the cut the socket
# sends nothing new.
SLOW_RATE = PACE[0] / PACE[1]
SLOW_AHEAD_SECONDS = 3.5
# The mail the database side holds for Bob in the take mode.
HELD_MAIL_ID = b"MAIL-ANN-TO-BOB-WITH-THE-SWORD"
WITHHELD_LINE = ("DataSaveControler: a request of player %d that moves items, gold or mail did not reach the "
                 "GameServer")
NOT_KEPT_LINE = "DataSaveControler: the save of player %d that the link to the GameServer never sent is not kept"
# The link's count at its end of the frames written and not acknowledged.
UNACKNOWLEDGED = " written frame(s) were not acknowledged; "


class MailCutRestore(LinkCutRestore, StoreSession):
    def __init__(self, args, mode):
        super().__init__(args, mode)
        self.moves, _, self.how = mode.partition("_")
        self.reused = self.how == "reused"
        if self.reused:
            self.how = ""
        self.how = self.how or "queued"
        if self.how == "queued":
            # Past what the queue holds ahead of the requests, with a fill's room.
            self.budget = (self.sockets_most + (2 << 20)) // (1 << 20) * (1 << 20)
        self.desk = None
        self.by_session = {}
        self.answering = False   # whether the database side answers at once
        self.mover = None        # the player whose request is lost
        self.carl = None         # the next player on the mover's session ID (send_reused)

    def tell(self, event):
        super().tell(event)
        if event[0] != "packet" or self.desk is None:
            return
        kind, session, _index, data = event[1]
        client = self.by_session.get(session)
        if client is None:
            return
        # The database side keeps whatever reaches it; it answers only while
        # the test lets it.
        for answer_kind, answer in self.desk.take(kind, data):
            if self.answering and client.slot is not None:
                self.send(client, answer_kind, answer, client.slot)

    # ------------------------------------------------------------ the session

    def after_start(self):
        if self.run_number > 1:
            self.check_crash_data()

    def login(self, real):
        if self.run_number > 1 or not self.ready_for_players():
            return
        self.ann = self.make(20501, b"Ann", ANN_AT)
        self.bob = self.make(20502, b"Bob", BOB_AT)
        if self.moves == "send":
            self.with_items(self.ann, [(0, POTION, 5, b"ANN-POTION"), (1, SWORD, 1, SWORD_GUID)])
        self.by_session = {self.ann.session: self.ann, self.bob.session: self.bob}
        self.desk = MailDesk({b"Ann": self.ann.id, b"Bob": self.bob.id})
        self.log_in([self.ann, self.bob], "Ann and Bob")

    def while_online(self):
        if self.run_number > 1 or self.ann is None or self.ann.slot is None or self.bob.slot is None:
            return
        if self.send_mail() if self.moves == "send" else self.take_mail():
            if self.reused and not self.carl_on_anns_session():
                return
            cut = self.push_past_twice_the_budget()
            if not self.step("%s's lines take the queue past its budget, and the link cuts the GameServer"
                             % self.filler.name.decode(), cut is not None, cut or "no cut"):
                return
            if self.lost_link():
                self.check_lost_request()
                self.end_of_the_first_run()

    def pack(self, client):
        """(gold, the item types in the pack) of the client's player, as the
        console tells them; None when it does not."""
        self.type_line("pack %d" % client.id)
        said = self.wait_new_log("pack: player %d has " % client.id, 10)
        if said is None:
            return None
        words = said.split("pack: player %d has " % client.id)[1].split()
        return int(words[0]), [int(w) for w in words[4:]]

    def wait_pack(self, client, test):
        """The client's pack (pack()) once test holds for it, or the last one
        told after 10 s."""
        end = time.monotonic() + 10
        while True:
            held = self.pack(client)
            if (held is not None and test(held)) or time.monotonic() > end or self.server_ended():
                return held
            self.drain(0.1)

    def fill_for_the_request(self, stops):
        """The filler's lines fill the link so that the request comes to stand
        where the mode puts it at the cut: queued behind more than the sockets
        take, or written into the socket behind bytes not acknowledged (the
        GameServer, which stops reading first, says `stops`); or, with a
        GameServer that reads slowly, behind more than it takes before the
        end. Whether they did."""
        if self.how == "slow":
            return self.fill_for_a_slow_reader()
        self.say(stops)
        self.peer.reading.clear()
        return self.fill_ahead() if self.how == "queued" else self.fill_unacknowledged()

    def fill_for_a_slow_reader(self):
        held = 0
        for _ in range(200):
            held = self.fill(STEP)
            if held is None or held >= QUEUED or self.said(CUT) is not None:
                break
        if not self.step("%s's lines fill the sockets faster than the GameServer reads, then the link's queue"
                         % self.filler.name.decode(), held is not None and held >= QUEUED and self.said(CUT) is None,
                         "%s packets queued" % held):
            return False
        # The queue goes into the socket as the GameServer reads: the socket
        # is full when the last of it has gone.
        end = time.monotonic() + 30
        while held and time.monotonic() < end:
            held = self.fill(0)
        unacked = self.peer.unacknowledged() or 0
        ahead = int(SLOW_RATE * SLOW_AHEAD_SECONDS)
        return self.step("the link's queue goes into the map server's socket, which holds more bytes not "
                         "acknowledged than the GameServer takes in %.1f s" % SLOW_AHEAD_SECONDS,
                         held == 0 and unacked > ahead,
                         "%s packets queued; %d bytes not acknowledged, %d needed" % (held, unacked, ahead))

    def in_the_socket(self, what, unacked):
        """A step where the mode writes the request into the socket: it went
        there whole, behind the `unacked` bytes the socket held, the link's
        queue empty (a GameServer that reads slowly takes some of those
        meanwhile). True in the queued modes."""
        if self.how == "unacked":
            return self.written_unacknowledged(what, unacked, LEAST_REQUEST)
        if self.how == "slow":
            held = self.fill(0)
            return self.step("%s goes into the map server's socket, the link's queue empty" % what, held == 0,
                             "%s packets queued" % held)
        return True

    def after_the_request(self, mover):
        """The mover, whose request the cut loses, logs out with save (queued
        modes) or stays online; whether he did."""
        self.mover = mover
        if self.how == "queued":
            return self.leaves(mover)
        self.say("%s stays online" % mover.name.decode())
        return True

    def send_mail(self):
        ann, bob = self.ann, self.bob
        self.filler = bob
        if self.how == "slow":
            self.say("GameServer: reads at most %d bytes every %d ms" % (PACE[0], PACE[1] * 1000))
            self.peer.set_pace(*PACE)
        since = self.mark(ann)
        self.say("Client of Ann: writes Bob a mail with the sword (pack slot 1) and %d gold" % MONEY)
        self.send(ann, KIND_CLIENT, struct.pack("<BB", 18, 2) + text_field(b"Bob", 33) + text_field(TITLE, 21) +
                  struct.pack("<H", len(CONTENT)) + CONTENT + struct.pack("<iBB", MONEY, LETTER_TYPE, 1) + bytes([1]),
                  ann.slot)
        asked = self.wait_until(lambda: [d for d in self.records_of(ann, KIND_GAMESERVER, since) if d[:2] == b"\x07\x01"],
                                10)
        if not self.step("the GameServer is asked for Bob (7/1)", bool(asked)):
            return False
        before = self.pack(ann)
        if not self.step("Ann's pack holds the sword", before is not None and SWORD in before[1], str(before)):
            return False
        if not self.fill_for_the_request("GameServer: stops reading; it answers the ask once Bob's lines fill the "
                                         "link"):
            return False
        unacked = self.peer.unacknowledged() or 0
        answer = self.desk.take(KIND_GAMESERVER, asked[0])
        self.say("GameServer: answers the ask: Bob (ID %d) may get the mail; the sword and the gold leave Ann, into "
                 "the mail that waits behind Bob's lines" % bob.id)
        for kind, data in answer:
            self.send(ann, kind, data, ann.slot)
        # The scripts take a packet after the pass's logouts: Ann leaves once
        # the answer has been taken.
        after = self.wait_pack(ann, lambda held: held[0] == before[0] - MONEY and SWORD not in held[1])
        if not self.step("the answer takes the sword and %d gold out of Ann's pack" % MONEY,
                         after is not None and after[0] == before[0] - MONEY and SWORD not in after[1], str(after)):
            return False
        if not self.in_the_socket("the mail", unacked):
            return False
        return self.after_the_request(ann)

    def hold_sword_mail(self):
        """The database side holds a mail from Ann to Bob with the sword."""
        ann, bob = self.ann, self.bob
        sword = dict(ItemID=SWORD, ItemGUID=SWORD_GUID, Count=1, ItemStarLV=0, IdentifyPar=0, CurDurg=0, MaxDurg=0,
                     CanPlaceStoneCount=0, ItemProperty=0, SoulProperty=0, Maker=0, MakerName=b"", Stones=[0] * 9,
                     UserData=SWORD_USER_DATA)
        self.desk.mails[HELD_MAIL_ID] = dict(
            SenderID=ann.id, ReceverID=bob.id, MailID=HELD_MAIL_ID, MailType=0, SenderName=b"Ann", Title=TITLE,
            Money=0, LetterType=LETTER_TYPE, ExistTime=0, Content=CONTENT, TitleUseSysMessage=0,
            ContentUseSysMessage=0, Items=[sword])
        self.desk.order.append(HELD_MAIL_ID)
        self.say("Database side: holds a mail from Ann to Bob with the sword")

    def open_sword_mail(self):
        """The database side holds a mail from Ann to Bob with the sword, and
        Bob opens it; whether his client was shown it."""
        bob = self.bob
        mail_id = text_field(HELD_MAIL_ID, 40)
        self.hold_sword_mail()
        self.answering = True
        since = self.mark(bob)
        self.send(bob, KIND_CLIENT, struct.pack("<BB", 18, 1) + bytes(40), bob.slot)
        self.expect_sent(bob, KIND_RELAY, struct.pack("<BII", 14, 0, bob.id), since,
                         "Bob opens his mailbox: the database side is asked for his list (14)")
        since = self.mark(bob)
        self.send(bob, KIND_CLIENT, struct.pack("<BB", 18, 1) + mail_id, bob.slot)
        opened = self.expect_records(bob, since, [MailSession.opened_letter(mail_id, 0, [(SWORD, 1, SWORD_USER_DATA)])],
                                     "Bob opens the mail: his client is shown it with the sword")
        self.answering = False
        return opened

    def take_mail(self):
        ann, bob = self.ann, self.bob
        self.filler = ann
        mail_id = text_field(HELD_MAIL_ID, 40)
        if not self.open_sword_mail():
            return False
        if not self.fill_for_the_request("GameServer: stops reading"):
            return False
        unacked = self.peer.unacknowledged() or 0
        self.say("Client of Bob: takes the sword out of the mail (18/4); the request that clears the mail's items "
                 "goes behind Ann's lines")
        self.send(bob, KIND_CLIENT, struct.pack("<BB", 18, 4) + mail_id, bob.slot)
        # The scripts take a packet after the pass's logouts: Bob leaves once
        # the sword is in his pack.
        after = self.wait_pack(bob, lambda held: SWORD in held[1])
        if not self.step("the sword comes into Bob's pack", after is not None and SWORD in after[1], str(after)):
            return False
        if not self.in_the_socket("the request that clears the mail's items", unacked):
            return False
        return self.after_the_request(bob)

    def carl_on_anns_session(self):
        """Carl logs in on the session ID that Ann's leaving freed, earns
        CARL_GOLD and logs out with save, all of it behind Ann's save in the
        link, as the GameServer reads nothing; whether he did."""
        ann = self.ann
        carl = self.make(20503, b"Carl", CARL_AT)
        carl.session, carl.gs_index = ann.session, ann.gs_index
        self.carl = carl
        self.say("GameServer: hands Ann's session ID %d to the next client: Carl logs in on it" % carl.session)
        account = login_packet.account_record(carl.record["AccID"])
        self.send(carl, KIND_LOGIN, login_packet.login_data(carl.body, carl.gs_index, carl.session, CLIENT_IP,
                                                            account))
        # His login's answer waits in the link: the console tells his index.
        said = None
        end = time.monotonic() + 20
        while said is None and time.monotonic() < end and not self.server_ended():
            self.drain(0.2)
            self.type_line("gold %d %d" % (carl.id, CARL_GOLD))
            said = self.wait_new_log("gold: player %d has " % carl.id, 5)
        if not self.step("the map takes Carl's login on Ann's session ID, and he earns %d gold" % CARL_GOLD,
                         said is not None and " has %d gold at index " % CARL_GOLD in said, said or "no answer"):
            return False
        carl.slot = int(said.split(" at index ")[1].split()[0])
        self.send(carl, KIND_SERVER, bytes([GM_PLAYER_CAN_START_INIT]), carl.slot)
        self.send(carl, KIND_CLIENT, self.words.book.encode("tagCInitMapOK", {"Type": 0, "MapID": 101}), carl.slot)
        self.drain(0.5)
        return self.leaves(carl)

    # ------------------------------------------------------------ the checks

    def check_lost_request(self):
        """The log says that the mover's request was lost, and that his save
        after it is not kept (queued modes), or that the frames written and
        not acknowledged are not received (the others)."""
        mover = self.mover
        self.step("the log says that %s's request that moves items or gold did not reach the GameServer"
                  % mover.name.decode(), self.wait_said(WITHHELD_LINE % mover.id, None, 10) is not None)
        if self.how == "queued":
            self.step("the log says that %s's save after it is not kept" % mover.name.decode(),
                      self.wait_said(NOT_KEPT_LINE % mover.id, None, 10) is not None)
        else:
            counted = self.wait_said(UNACKNOWLEDGED, None, 10)
            self.step("the link counts the frames written into the socket and not acknowledged at the cut as not "
                      "received", counted is not None, (counted or "").split("\t")[-1])
        if self.carl is not None:
            carl = self.carl
            self.step("the log says that Carl's save, on Ann's session ID after her, is kept",
                      self.wait_said(KEPT_LINE % carl.id, None, 10) is not None)
            self.step("and withholds nobody but Ann", self.said(WITHHELD_LINE % carl.id) is None)

    def after_the_first_run(self):
        mover = self.mover
        if self.how == "queued":
            reached = self.logout_save_of(mover, 0)
            self.step("%s's logout save never reached the GameServer" % mover.name.decode(), reached is None)
        if self.moves == "send":
            self.step("the mail never reached the GameServer", not self.desk.mails and not self.desk.faults,
                      "mails %s" % sorted(self.desk.mails))
        else:
            mail = self.desk.mails.get(HELD_MAIL_ID)
            self.step("the mail at the database side still holds the sword: the request to clear it never "
                      "reached it", mail is not None and [i["ItemID"] for i in mail["Items"]] == [SWORD])

    def check_crash_data(self):
        mover = self.mover
        other = self.bob if mover is self.ann else self.ann
        entries = self.crash_entries()
        if entries is None:
            return
        self.holds_as_online(entries, other)
        saves = entries.get(mover.id, [])
        with_sword = [SWORD in [item[0] for item in self.saved_items(s["body"])] for s in saves]
        held = ["%s with gold %d" % ("the sword" if has else "no sword", s["player"]["Gold"])
                for s, has in zip(saves, with_sword)]
        if self.moves == "send":
            self.step("the crash data hold no save of Ann's that lacks the sword: it left her with the mail that "
                      "was lost", all(with_sword), "; ".join(held))
        else:
            self.step("the crash data hold no Bob with the sword: it is still in the mail", not any(with_sword),
                      "; ".join(held))
        self.step("%s is withheld: the crash data hold no entry of %s's, who comes back at the save the GameServer "
                  "had" % (mover.name.decode(), mover.name.decode()), not saves, "%d entries" % len(saves))
        if self.carl is not None:
            carl = self.carl
            kept = entries.get(carl.id, [])
            faults = save_faults(kept[0] if kept else None, carl.id, carl.place, reason=0)
            gold = [s["player"]["Gold"] for s in kept]
            self.step("the crash data hold Carl's logout save once, whole, with his %d gold: it comes back after the "
                      "restart" % CARL_GOLD, len(kept) == 1 and not faults and gold == [CARL_GOLD],
                      faults or "gold %s" % gold)
        self.check_once(entries)

    def comes_back_as(self, client, entries):
        """(where, save body) of the client's player as he comes back after
        the restart: his entry in the crash data, else his last logout save
        that reached the GameServer, else the save he logged in with."""
        saves = entries.get(client.id)
        if saves:
            return "the entry in the crash data", saves[-1]["body"]
        reached = self.logout_save_of(client, 0)
        if reached is not None:
            return "the logout save that reached the GameServer", reached["body"]
        return "the save of the login", client.body

    def check_once(self, entries):
        """Steps: the sword is in exactly one place across the mails the
        database side holds, Ann and Bob, as each comes back; in the send
        modes the mail's gold is where Ann's gold went, once."""
        swords, gold = [], []
        for mail_id in self.desk.order:
            mail = self.desk.mails[mail_id]
            where = "the mail %s at the database side" % mail_id.decode()
            swords += [where for item in mail["Items"] if item["ItemID"] == SWORD]
            if mail["SenderID"] == self.ann.id:
                gold.append((where, mail["Money"]))
        for client in (self.ann, self.bob):
            how, body = self.comes_back_as(client, entries)
            where = "%s (%s)" % (client.name.decode(), how)
            swords += [where for item in self.saved_items(body) if item[0] == SWORD]
            if client is self.ann:
                gold.append((where, self.words.book.decode("tagDBPlayer", body)[0]["Gold"]))
        self.step("the sword is in exactly one place across the mails, Ann and Bob", len(swords) == 1,
                  "; ".join(swords) if swords else "nowhere")
        if self.moves == "send":
            had = self.words.book.decode("tagDBPlayer", self.ann.body)[0]["Gold"]
            self.step("Ann's %d gold are there once: the mail's %d and what she kept" % (had, MONEY),
                      sum(g for _where, g in gold) == had, "; ".join("%d in %s" % (g, w) for w, g in gold))


if __name__ == "__main__":
    MODE = mode_argument(MODES)
    sys.exit(session_common.main(lambda args: MailCutRestore(args, MODE),
                                 "A mail's request lost with the link (--mode send: a mail sent; --mode take: its "
                                 "items taken), the save after it, the cut and the restart."))
