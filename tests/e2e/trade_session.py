#!/usr/bin/python3
"""A trade between two players in one real map-server session, driven by the
sample's trade scripts (data/sample/Script/Trade.py) through the test peer.

Ann logs in with a potion (pack slot 0) and a sword (slot 1), Bob with a
potion of his own (slot 0). Ann asks Bob to trade (tagCPlayerTradeAsk, 10/1):
Bob's client is warned of the request (tagRequestWarn, 10/7, with Ann's ID
and name). Bob accepts (tagCTradeAnswer, 10/2): both trade windows open
(10/1, the partner's ID). Ann puts in her sword, Bob his potion
(tagCPutItemTrade, 10/3), and each locks the gold it offers (tagCTradeLock,
10/4): both clients see each lock (10/5). Both agree (tagCTradeOK, 10/5): each
client is told its item's slot is empty (tagRoleItemClear, 7/9) and is shown
the item it got in its first empty slot (tagRolePackRefresh, 7/4), and both
trades end (10/4, end type 1). Both log out with save: each save holds the
items and the gold it ends with. Every record a client gets is checked
against bytes written out here.

Usage: trade_session.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from players_session import ROW  # noqa: E402
from server_words import KIND_CLIENT, save_faults  # noqa: E402
import session_common  # noqa: E402
from store_session import ITEM_PACK, POTION, SWORD, StoreSession, text_field  # noqa: E402

ANN_GOLD, BOB_GOLD = 1000, 300
ANN_GIVES, BOB_GIVES = 120, 45
ANN_POTION = (0, POTION, 5, b"ANN-POTION")
ANN_SWORD = (1, SWORD, 1, b"ANN-SWORD")
BOB_POTION = (0, POTION, 3, b"BOB-POTION")


def item_shown(index, item):
    """tagRolePackRefresh (7/4) of a traded item in the item pack: the slot, the
    item's type, unlocked, its count, unbound, no gear score, no time limit, no
    suite, its user data ("{}") and GUID."""
    _was, type_id, count, guid = item
    return struct.pack("<BBBBIBHBIIBI", 7, 4, ITEM_PACK, index, type_id, 0, count, 0, 0, 0, 0, 2) + b"{}" + \
        text_field(guid, 40)


def slot_emptied(index):
    """tagRoleItemClear (7/9): the item pack's slot, refresh flag 1."""
    return struct.pack("<BBBBB", 7, 9, ITEM_PACK, index, 1)


class TradeSession(StoreSession):
    def with_gold(self, client, gold):
        client.record["Gold"] = gold
        _old, used = self.words.book.decode("tagDBPlayer", client.body)
        client.body = self.words.book.encode("tagDBPlayer", client.record) + client.body[used:]

    def got(self, client, record, since):
        return self.wait_until(lambda: record in self.client_records(client, since), 10)

    def expect(self, what, client, record, since):
        ok = self.got(client, record, since)
        trade = [d.hex() for d in self.client_records(client, since) if d[:1] == b"\x0a"]
        return self.step(what, bool(ok), "" if ok else "want %s, its trade records: %s" % (record.hex(), trade))

    def login(self, real):
        if not self.ready_for_players():
            return
        ann = self.make(20101, b"Ann", (6, ROW))
        bob = self.make(20102, b"Bob", (8, ROW))
        self.with_items(ann, [ANN_POTION, ANN_SWORD])
        self.with_items(bob, [BOB_POTION])
        self.with_gold(ann, ANN_GOLD)
        self.with_gold(bob, BOB_GOLD)
        if not self.log_in([ann, bob], "Ann and Bob"):
            return
        book = self.words.book

        since = self.mark(bob)
        self.send(ann, KIND_CLIENT, book.encode("tagCPlayerTradeAsk", {"TagPlayerID": bob.id}), ann.slot)
        warn = struct.pack("<BBBIB", 10, 7, 1, ann.id, 3) + b"Ann"
        if not self.expect("Bob's client is warned of Ann's ask (tagRequestWarn)", bob, warn, since):
            return

        marks = {c.session: self.mark(c) for c in (ann, bob)}
        self.send(bob, KIND_CLIENT, book.encode("tagCTradeAnswer", {"HostPlayerID": ann.id, "Type": 1}), bob.slot)
        for c, other in ((ann, bob), (bob, ann)):
            self.expect("%s's trade window opens with %s" % (c.name.decode(), other.name.decode()), c,
                        struct.pack("<BBI", 10, 1, other.id), marks[c.session])

        marks = {c.session: self.mark(c) for c in (ann, bob)}
        for c, item in ((ann, ANN_SWORD), (bob, BOB_POTION)):
            self.send(c, KIND_CLIENT, book.encode("tagCPutItemTrade", {"ItemIndex": item[0]}), c.slot)
        for c, gold in ((ann, ANN_GIVES), (bob, BOB_GIVES)):
            self.send(c, KIND_CLIENT, book.encode("tagCTradeLock", {
                "Type": 1, "Gold": gold, "GoldPaper": 0, "Silver": 0, "SilverPaper": 0}), c.slot)
        for locker, gold in ((ann, ANN_GIVES), (bob, BOB_GIVES)):
            lock = struct.pack("<BBIBIIII", 10, 5, locker.id, 1, gold, 0, 0, 0)
            for c in (ann, bob):
                self.expect("%s's client sees %s lock %d gold" % (c.name.decode(), locker.name.decode(), gold), c,
                            lock, marks[c.session])

        marks = {c.session: self.mark(c) for c in (ann, bob)}
        for c in (ann, bob):
            self.send(c, KIND_CLIENT, book.encode("tagCTradeOK", {"Type": 1}), c.slot)
        # Ann's sword goes to Bob's first empty slot (1), Bob's potion to
        # Ann's (2); the slots they left are empty.
        moved = {ann.session: [slot_emptied(ANN_SWORD[0]), item_shown(2, BOB_POTION)],
                 bob.session: [slot_emptied(BOB_POTION[0]), item_shown(1, ANN_SWORD)]}
        for c in (ann, bob):
            for record in moved[c.session]:
                self.expect_records(c, marks[c.session], [record],
                                    "%s's client is shown its pack after the trade: %s" % (
                                        c.name.decode(), "a slot emptied" if record[1] == 9 else "the item it got"))
            self.expect("%s's trade ends done (end type 1)" % c.name.decode(), c, struct.pack("<BBB", 10, 4, 1),
                        marks[c.session])

        found = self.leave([ann, bob], "Ann and Bob leave")
        want = {ann.session: (ANN_GOLD - ANN_GIVES + BOB_GIVES, [ANN_POTION, (2,) + BOB_POTION[1:]]),
                bob.session: (BOB_GOLD - BOB_GIVES + ANN_GIVES, [(1,) + ANN_SWORD[1:]])}
        for c in (ann, bob):
            save = found.get(c.session)
            gold, items = want[c.session]
            items = sorted((type_id, ITEM_PACK, index, count, guid) for index, type_id, count, guid in items)
            faults = save_faults(save, c.id, c.place, reason=1)
            got_gold = save["player"]["Gold"] if save else None
            got_items = self.saved_items(save["body"]) if save else None
            self.step("%s's save is whole and holds %d gold and the items it ends with" % (c.name.decode(), gold),
                      not faults and got_gold == gold and got_items == items,
                      faults or "gold %s, items %s, want %s" % (got_gold, got_items, items))

    def logout(self):
        pass


if __name__ == "__main__":
    sys.exit(session_common.main(TradeSession, "A trade between two players in one map-server session."))
