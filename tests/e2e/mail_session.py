#!/usr/bin/python3
"""A mail with an item and gold from one player to another in one real
map-server session, run by the sample's mail scripts
(data/sample/Script/Mail.py). The test peer is the GameServer and, behind
it, the database side (gameserver_peer.MailDesk): it names the receiver, keeps
the mail it is sent and answers the mail list and detail requests.

Ann logs in with a potion (pack slot 0) and a sword (slot 1), Bob beside her:

 1. Ann writes Bob a mail with the sword and 25 gold (tagCSendMail, 18/2): the
    GameServer is asked for Bob (7/1: the new mail ID, his name); on its
    answer the sword leaves Ann's pack (her client is told the slot is
    empty) and the mail goes to the GameServer (tagGSendMail, 7/2, with its
    tagGMailItem), its title and content as Ann's client wrote them;
 2. Bob opens his mailbox (tagCOpenLetter, 18/1, no mail ID): the database
    side is asked for his list (14) and his client is shown it (tagRecvLetter,
    18/1);
 3. he opens the mail: the database side is asked for it (15) and his client
    is shown it with the sword (tagOpenLetter, 18/2);
 4. he takes the sword (tagCGetMailItem, 18/4) and the gold
    (tagCGetMailMoney, 18/3): the database side is told to empty the mail
    (16, the clear-items and the clear-money flags), his client is shown the
    sword in his pack (tagRolePackRefresh, 7/4) and gets the notices (18/3,
    18/4); opened again, the mail holds neither; asked again, nothing more
    is taken;
 5. both log out with save: the sword is in Bob's pack, once, with its GUID,
    and not in Ann's; the gold moved.

Every record a client, the GameServer or the database side gets is checked
against bytes written out here. It fails as map_session.py does (crash,
sanitizer report, SYSTEMERROR, FATAL or CONFIGERROR line, a missing script),
and on any step above.

Usage: mail_session.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from gameserver_peer import MailDesk  # noqa: E402
import session_common  # noqa: E402
from server_words import KIND_CLIENT, KIND_GAMESERVER, KIND_RELAY  # noqa: E402
from store_session import ITEM_PACK, POTION, ROW, SWORD, StoreSession, text_field  # noqa: E402

MONEY = 25
LETTER_TYPE = 0
# What the client wrote, handed on byte for byte: format marks and GBK bytes
# included, never read as a format.
TITLE = b"%s%n \xc4\xe3\xba\xc3"
CONTENT = b"Yours: 100% %d%x\n\xd0\xbb\xd0\xbb"
SWORD_GUID = b"ANN-SWORD"
SWORD_USER_DATA = b"{}"
MAIL_ID_LENGTH = 35


class MailSession(StoreSession):
    def __init__(self, args):
        super().__init__(args)
        self.desk = None
        self.by_session = {}

    def tell(self, event):
        super().tell(event)
        if event[0] != "packet" or self.desk is None:
            return
        kind, session, _index, data = event[1]
        client = self.by_session.get(session)
        if client is None or client.slot is None:
            return
        for answer_kind, answer in self.desk.take(kind, data):
            self.send(client, answer_kind, answer, client.slot)

    @staticmethod
    def opened_letter(mail_id, money, items):
        """tagOpenLetter (18/2) of Ann's mail as Bob's client is shown it."""
        out = struct.pack("<BB", 18, 2) + mail_id + struct.pack("<B", 3) + b"Ann"
        out += struct.pack("<B", len(TITLE)) + TITLE + struct.pack("<H", len(CONTENT)) + CONTENT
        out += struct.pack("<BBIBB", 0, 0, money, LETTER_TYPE, len(items))
        for item_id, count, user_data in items:
            # No star, durability 0 (shown 0), no stone hole, no property, no
            # maker (no maker name), then the user data.
            out += struct.pack("<IHBIIBBHIBI", item_id, count, 0, 0, 0, 0, 0, 0, 0, 0, len(user_data)) + user_data
        return out

    def login(self, real):
        if not self.ready_for_players():
            return
        ann = self.make(20031, b"Ann", (6, ROW))
        bob = self.make(20032, b"Bob", (8, ROW))
        self.with_items(ann, [(0, POTION, 5, b"ANN-POTION"), (1, SWORD, 1, SWORD_GUID)])
        # Bob keeps the sample's potion in slot 0.
        self.by_session = {ann.session: ann, bob.session: bob}
        self.desk = MailDesk({b"Ann": ann.id, b"Bob": bob.id})
        if not self.log_in([ann, bob], "Ann and Bob"):
            return
        gold = self.template_record["Gold"]

        # 1. Ann writes to Bob.
        since = self.mark(ann)
        self.send(ann, KIND_CLIENT, struct.pack("<BB", 18, 2) + text_field(b"Bob", 33) + text_field(TITLE, 21) +
                  struct.pack("<H", len(CONTENT)) + CONTENT + struct.pack("<iBB", MONEY, LETTER_TYPE, 1) + bytes([1]),
                  ann.slot)
        asked = self.wait_until(lambda: [d for d in self.records_of(ann, KIND_GAMESERVER, since) if d[:2] == b"\x07\x01"],
                                10)
        if not self.step("the GameServer is asked for Bob (7/1)", bool(asked)):
            return
        ask = asked[0]
        mail_id = ask[2:42]
        self.step("the ask names a new mail ID of %d characters, then Bob in 33 bytes" % MAIL_ID_LENGTH,
                  len(ask) == 75 and b"\0" not in mail_id[:MAIL_ID_LENGTH] and
                  mail_id[MAIL_ID_LENGTH:] == bytes(40 - MAIL_ID_LENGTH) and
                  ask == b"\x07\x01" + mail_id + text_field(b"Bob", 33), ask.hex())
        send_mail = struct.pack("<BBII", 7, 2, ann.id, bob.id) + mail_id + text_field(b"Ann", 33)
        send_mail += text_field(TITLE, 21) + struct.pack("<H", len(CONTENT)) + CONTENT
        send_mail += struct.pack("<BBIBBB", 0, 0, MONEY, LETTER_TYPE, 0, 1)
        send_mail += struct.pack("<BB", 7, 2) + mail_id + struct.pack("<I", SWORD) + text_field(SWORD_GUID, 40)
        send_mail += struct.pack("<HBBIIBBHI", 1, 0, 0, 0, 0, 0, 0, 0, 0) + bytes(33) + bytes(18)
        send_mail += struct.pack("<I", len(SWORD_USER_DATA)) + SWORD_USER_DATA
        self.expect_sent(ann, KIND_GAMESERVER, send_mail, since,
                         "on the answer the mail goes to the GameServer (7/2), the sword and 25 gold in it")
        self.expect_records(ann, since, [struct.pack("<BBBBB", 7, 9, ITEM_PACK, 1, 0)],
                            "Ann's client is told the sword's slot is empty")
        self.step("the database side keeps the mail", mail_id.rstrip(b"\0") in self.desk.mails and
                  not self.desk.faults, "; ".join(self.desk.faults))

        # 2. Bob's mailbox.
        since = self.mark(bob)
        self.send(bob, KIND_CLIENT, struct.pack("<BB", 18, 1) + bytes(40), bob.slot)
        self.expect_sent(bob, KIND_RELAY, struct.pack("<BII", 14, 0, bob.id), since,
                         "the database side is asked for Bob's mail list (14)")
        letter = mail_id + struct.pack("<B", 3) + b"Ann" + struct.pack("<BBB", 0, LETTER_TYPE, len(TITLE)) + TITLE
        letter += struct.pack("<BB", 30, 0)
        self.expect_records(bob, since, [struct.pack("<BBB", 18, 1, 1) + letter],
                            "Bob's client is shown his list: Ann's mail, 30 days left (tagRecvLetter)")

        # 3. The mail.
        since = self.mark(bob)
        self.send(bob, KIND_CLIENT, struct.pack("<BB", 18, 1) + mail_id, bob.slot)
        self.expect_sent(bob, KIND_RELAY, struct.pack("<B", 15) + mail_id, since,
                         "the database side is asked for the mail (15)")
        self.expect_records(bob, since, [self.opened_letter(mail_id, MONEY, [(SWORD, 1, SWORD_USER_DATA)])],
                            "Bob's client is shown the mail with the sword and 25 gold (tagOpenLetter)")

        # 4. The sword and the gold taken.
        since = self.mark(bob)
        self.send(bob, KIND_CLIENT, struct.pack("<BB", 18, 4) + mail_id, bob.slot)
        self.expect_sent(bob, KIND_RELAY, struct.pack("<B", 16) + mail_id + bytes([0, 0, 0, 0, 0, 1, 0]), since,
                         "the database side is told the mail's items are taken (16, clear items)")
        # tagRolePackRefresh (7/4): the slot, the item's type, unlocked, its
        # count, unbound, no gear score, no time limit, no suite, its user
        # data and GUID.
        refresh = struct.pack("<BBBBIBHBIIBI", 7, 4, ITEM_PACK, 1, SWORD, 0, 1, 0, 0, 0, 0, len(SWORD_USER_DATA))
        refresh += SWORD_USER_DATA + text_field(SWORD_GUID, 40)
        self.expect_records(bob, since, [refresh, struct.pack("<BB", 18, 3) + mail_id],
                            "Bob's client is shown the sword in his pack's slot 1, then told he took the items (18/3)")
        self.send(bob, KIND_CLIENT, struct.pack("<BB", 18, 3) + mail_id, bob.slot)
        self.expect_sent(bob, KIND_RELAY, struct.pack("<B", 16) + mail_id + bytes([0, 0, 0, 0, 1, 0, 0]), since,
                         "the database side is told the mail's gold is taken (16, clear money)")
        self.expect_records(bob, since, [struct.pack("<BB", 18, 4) + mail_id],
                            "Bob's client is told he took the gold (18/4)")
        since = self.mark(bob)
        self.send(bob, KIND_CLIENT, struct.pack("<BB", 18, 1) + mail_id, bob.slot)
        self.expect_records(bob, since, [self.opened_letter(mail_id, 0, [])],
                            "opened again, the mail holds neither the sword nor the gold")
        # Taken twice: nothing more is asked of the database side.
        since = self.mark(bob)
        self.send(bob, KIND_CLIENT, struct.pack("<BB", 18, 4) + mail_id, bob.slot)
        self.send(bob, KIND_CLIENT, struct.pack("<BB", 18, 3) + mail_id, bob.slot)
        self.drain(1.0)
        asked = [d.hex() for d in self.records_of(bob, KIND_RELAY, since) if d[:1] in (b"\x0e", b"\x0f", b"\x10", b"\x11")]
        told = [r.hex() for r in self.client_records(bob, since) if r[:1] == b"\x12"]
        self.step("taken again, nothing is taken", not asked and not told, "asked %s, told %s" % (asked, told))

        # 5. The saves.
        saves = self.leave([ann, bob], "Ann and Bob leave")
        if len(saves) != 2:
            return
        ann_save, bob_save = saves[ann.session], saves[bob.session]
        bob_items = self.saved_items(bob_save["body"])
        ann_items = self.saved_items(ann_save["body"])
        self.step("the sword is in Bob's pack, once, with its GUID, and no longer in Ann's",
                  [i for i in bob_items if i[0] == SWORD] == [(SWORD, ITEM_PACK, 1, 1, SWORD_GUID)] and
                  ann_items == [(POTION, ITEM_PACK, 0, 5, b"ANN-POTION")],
                  "Bob %s, Ann %s" % (bob_items, ann_items))
        self.step("the 25 gold went from Ann to Bob",
                  (ann_save["player"]["Gold"], bob_save["player"]["Gold"]) == (gold - MONEY, gold + MONEY),
                  "Ann %d, Bob %d" % (ann_save["player"]["Gold"], bob_save["player"]["Gold"]))

    def logout(self):
        pass


if __name__ == "__main__":
    sys.exit(session_common.main(MailSession,
                                 "A mail with an item and gold between two players in one map-server session."))
