#!/usr/bin/python3
"""A player's account at the database side in one real map-server session,
run by the sample's scripts (data/sample/Script/Coins.py and Chat.py). The
test peer is the GameServer and, behind it, the database side (AccountDesk
below): it keeps Ann's coins and the compensation she is owed, and answers
as the records say.

Ann (a game master) logs in with a potion in bag slot 0, Bob beside her:

 1. Ann asks for her coins (tagCGetCoin, 1/15, type 0): the database side is
    asked (21 and her account) and her client is shown the balance of 100
    (refresh 87);
 2. she changes 30 coins for gold (tagCCoinChange, 1/16): the database side is
    asked for the change (22: her ID, her account, 30); the GameServer
    reports the exchange done (tagPlayerCoinToGold, 4/5) and the database side
    the new balance (11): her client is shown 300 more gold (refresh 18) and
    70 coins, and the coin-change log (34 in a typed string) goes to the
    database side. The same report again gives no more gold, and a balance
    that no request asked for is not shown;
 3. she asks for her compensations (tagCGetCoin, type 1): the database side is
    asked (32, her account, 5) and answers the list twice; asked again, the
    sword it holds goes into her bag's slot 1 (tagRolePackRefresh, 7/4), once.
    The database side then delivers the same compensation again on the next
    ask: it is not handed out a second time;
 4. Bob's nearby line is heard; she silences him ("!mute 90" in a private
    line, tagCTalkMi, 2/6): the GM operation goes to the database side at
    once (82: Bob's ID and his one operation, 90 minutes long, with her
    account), her client gets the GM answer, and Bob's next nearby line
    reaches nobody;
 5. both log out with save: Ann holds the 300 gold and one sword.

Every record a client, the GameServer or the database side gets is checked
against bytes written out here (only the moments the server stamps, and the
new item's GUID, are checked for their form). It fails as map_session.py does
(crash, sanitizer report, SYSTEMERROR, FATAL or CONFIGERROR line, a missing
script), and on any step above.

Usage: dbside_session.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import os
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import session_common  # noqa: E402
from server_words import KIND_GAMESERVER, KIND_RELAY  # noqa: E402
from store_session import ITEM_PACK, POTION, ROW, SWORD, StoreSession, text_field  # noqa: E402

COINS = 100
EXCHANGED = 30
GOLD_PER_COIN = 10
COMPENSATION_INDEX = 501
MUTE_MINUTES = 90
GM_OPER_FORBID_TALK = 1
NEARBY_LINE = b"can anyone hear me?"
# The date-time of the Unix epoch in the class library's count of days.
EPOCH_DAYS = 25569.0


def refresh(player_id, code, value):
    """tagObjPropertyRefresh (4/24) of a player's property, to its client."""
    return struct.pack("<BBIBHII", 4, 0x18, player_id, 1, code, value & 0xFFFFFFFF, 0)


def expiation(index, acc_id, item_type, count):
    """One item compensation (tagExpiation), 562 bytes and no user data."""
    out = struct.pack("<I", index) + text_field(acc_id, 65) + struct.pack("<d", 46000.5)
    out += struct.pack("<IIIIIHBBHBBBIIBBHI", 0, 0, 0, 0, item_type, count, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
    out += bytes(33) + bytes(36) + struct.pack("<H", 0) + bytes(30) + struct.pack("<BBBBHII", 0, 0, 0, 0, 0, 0, 0)
    out += bytes(300) + struct.pack("<IIIIBII", 0, 0, 0, 0, 0, 0, 0)
    assert len(out) == 562
    return out


class AccountDesk:
    """The database side (and the GameServer's report of an exchange) as the
    map's requests need it: Ann's coins and the compensations owed her."""

    def __init__(self, player_id, acc_id):
        self.player_id = player_id
        self.acc_id = acc_id
        self.coins = COINS
        self.owed = [expiation(COMPENSATION_INDEX, acc_id, SWORD, 1)]
        self.list_answers = 2      # the first list is delivered twice
        self.faults = []

    def take(self, kind, data):
        if kind != KIND_RELAY or not data:
            return []
        acc = struct.pack("<B", len(self.acc_id)) + self.acc_id
        if data == b"\x15" + acc:
            return [(KIND_RELAY, struct.pack("<BI", 11, self.coins))]
        if data[:1] == b"\x16":
            player_id, = struct.unpack_from("<I", data, 1)
            count, = struct.unpack_from("<i", data, 5 + len(acc))
            if data[5:5 + len(acc)] != acc or player_id != self.player_id or not 0 < count <= self.coins:
                self.faults.append("coin change %s" % data.hex())
                return []
            self.coins -= count
            done = struct.pack("<BBIIIB", 4, 5, player_id, count, 0, 0)
            return [(KIND_GAMESERVER, done), (KIND_RELAY, struct.pack("<BI", 11, self.coins))]
        if data[:1] == b"\x20":
            answer = struct.pack("<BB", 18, len(self.owed)) + b"".join(self.owed)
            times = max(self.list_answers, 1)
            self.list_answers = 1
            return [(KIND_RELAY, answer)] * times
        return []


class DBSideSession(StoreSession):
    def __init__(self, args):
        super().__init__(args)
        self.desk = None
        self.ann = None

    def tell(self, event):
        super().tell(event)
        if event[0] != "packet" or self.desk is None:
            return
        kind, session, _index, data = event[1]
        if session != self.ann.session or self.ann.slot is None:
            return
        for answer_kind, answer in self.desk.take(kind, data):
            self.send(self.ann, answer_kind, answer, self.ann.slot)

    def ask(self, client, kind):
        self.client_send(client, "tagCGetCoin", {"Type": kind})

    def login(self, real):
        if not self.ready_for_players():
            return
        ann = self.make(20041, b"Ann", (6, ROW))
        bob = self.make(20042, b"Bob", (8, ROW))
        ann.record["GMLevel"] = 1
        ann.body = self.words.book.encode("tagDBPlayer", ann.record) + ann.body[self.template_used:]
        self.with_items(ann, [(0, POTION, 5, b"ANN-POTION")])
        self.ann = ann
        acc = ann.record["AccID"]
        self.desk = AccountDesk(ann.id, acc)
        if not self.log_in([ann, bob], "Ann and Bob"):
            return
        gold = self.template_record["Gold"]
        acc_field = struct.pack("<B", len(acc)) + acc

        # 1. The balance.
        since = self.mark(ann)
        self.ask(ann, 0)
        self.expect_sent(ann, KIND_RELAY, b"\x15" + acc_field, since,
                         "the database side is asked for Ann's coins (21 and her account)")
        self.expect_records(ann, since, [refresh(ann.id, 87, COINS)], "Ann's client is shown 100 coins")

        # 2. 30 coins for gold.
        since = self.mark(ann)
        before = time.time()
        self.client_send(ann, "tagCCoinChange", {"CoinCnt": EXCHANGED})
        self.expect_sent(ann, KIND_RELAY, struct.pack("<BI", 22, ann.id) + acc_field + struct.pack("<i", EXCHANGED),
                         since, "the database side is asked to change 30 coins (22: her ID, account, count)")
        new_gold = gold + EXCHANGED * GOLD_PER_COIN
        # The balance is shown as it comes, the gold when the script has run:
        # in either order.
        self.expect_records(ann, since, [refresh(ann.id, 18, new_gold)],
                            "on the exchange Ann's client is shown 300 more gold")
        self.expect_records(ann, since, [refresh(ann.id, 87, COINS - EXCHANGED)],
                            "and the new balance of 70 coins")
        logs = self.wait_until(lambda: [d for d in self.records_of(ann, KIND_RELAY, since) if d[:1] == b"\x22"], 10)
        after = time.time()
        if self.step("the coin-change log goes to the database side (a typed string of type 34)", bool(logs)):
            log = logs[0]
            stamp = struct.unpack_from("<d", log, 80)[0] if len(log) == 104 else 0.0
            head = struct.pack("<BH", 34, 101) + bytes(4) + text_field(acc, 65) + struct.pack("<Ii", ann.id, 1)
            tail = struct.pack("<iiI", EXCHANGED, gold, EXCHANGED * GOLD_PER_COIN) + bytes(4)
            # The stamp is the server's local time as a day count: within the
            # step's seconds, give or take a day for the time zone.
            low, high = EPOCH_DAYS + before / 86400.0 - 1, EPOCH_DAYS + after / 86400.0 + 1
            self.step("the log holds the account, Ann's ID, the exchange's values and the moment of the call",
                      len(log) == 104 and log[:80] == head and log[88:] == tail and low <= stamp <= high,
                      log.hex())
        since = self.mark(ann)
        self.send(ann, KIND_GAMESERVER, struct.pack("<BBIIIB", 4, 5, ann.id, EXCHANGED, 0, 0), ann.slot)
        self.send(ann, KIND_RELAY, struct.pack("<BI", 11, 999), ann.slot)
        self.drain(1.0)
        shown = [r.hex() for r in self.client_records(ann, since) if r[:2] == b"\x04\x18"]
        self.step("the same exchange reported again gives no gold, and a balance nobody asked for is not shown",
                  not shown, "shown %s" % shown)

        # 3. The compensation.
        since = self.mark(ann)
        self.ask(ann, 1)
        self.expect_sent(ann, KIND_RELAY, b"\x20" + acc_field + b"\x05", since,
                         "the database side is asked for 5 of Ann's compensations (32)")
        self.drain(1.0)
        since = self.mark(ann)
        self.ask(ann, 1)
        # tagRolePackRefresh (7/4): the bag's slot 1, the sword, unlocked, one,
        # unbound, no gear score, no time limit, no suite; then its user data
        # and GUID.
        fixed = struct.pack("<BBBBIBHBIIB", 7, 4, ITEM_PACK, 1, SWORD, 0, 1, 0, 0, 0, 0)

        def placed():
            return [r for r in self.client_records(ann, since) if r[:2] == b"\x07\x04"]
        got = self.wait_until(placed, 10) or []
        form = ""
        if len(got) == 1:
            rec = got[0]
            size = struct.unpack_from("<I", rec, len(fixed))[0] if len(rec) >= len(fixed) + 4 else -1
            guid = rec[len(fixed) + 4 + size:] if size >= 0 else b""
            form = (rec[:len(fixed)] == fixed and len(guid) == 40 and guid[:1] != b"\0")
        self.step("asked again, the sword goes into Ann's bag, slot 1, once (the list came twice)", bool(form),
                  str([r.hex() for r in got]))
        since = self.mark(ann)
        self.ask(ann, 1)
        self.expect_sent(ann, KIND_RELAY, b"\x20" + acc_field + b"\x05", since,
                         "the emptied list is asked for again (32)")
        self.drain(1.0)
        self.ask(ann, 1)

        def asks():
            return [d for d in self.records_of(ann, KIND_RELAY, since) if d[:1] == b"\x20"]
        self.wait_until(lambda: len(asks()) == 2, 10)
        self.drain(0.5)
        self.step("the same compensation delivered again is not kept: no second sword, and the next ask fetches "
                  "the list once more",
                  not [r for r in self.client_records(ann, since) if r[:2] == b"\x07\x04"] and
                  asks() == [b"\x20" + acc_field + b"\x05"] * 2, str([d.hex() for d in asks()]))

        # 4. Bob silenced: heard before, not after.
        since_ann = self.mark(ann)
        self.client_send(bob, "tagCTalkQing", {"Content": NEARBY_LINE})
        heard_line = (struct.pack("<BBIB", 2, 2, bob.id, 3) + b"Bob" + struct.pack("<H", len(NEARBY_LINE)) +
                      NEARBY_LINE + struct.pack("<I", 0) + bytes(256))
        self.expect_records(ann, since_ann, [heard_line], "before, Ann's client hears Bob's nearby line")
        since_ann, since_bob = self.mark(ann), self.mark(bob)
        line = b"!mute %d" % MUTE_MINUTES
        self.client_send(ann, "tagCTalkMi", {"TalkType": 0, "TargetName": b"Bob", "Content": line})
        self.expect_records(ann, since_ann, [struct.pack("<BBH", 0x32, 1, 5) + b"muted"],
                            "Ann's client gets the GM answer")

        def saved():
            return [d for d in self.records_of(bob, KIND_RELAY, since_bob) if d[:1] == b"\x52"]
        saves = self.wait_until(saved, 10)
        if self.step("Bob's GM operations go to the database side at once (82)", bool(saves)):
            save = saves[0]
            ok = len(save) == 9 + 190
            if ok:
                start, end = struct.unpack_from("<dd", save, 14)
                ok = (save[:14] == struct.pack("<BIIIB", 82, bob.id, 1, bob.id, GM_OPER_FORBID_TALK) and
                      end == start + MUTE_MINUTES / 1440.0 and
                      save[30:] == text_field(acc, 65) + text_field(b"talk forbidden", 100) + bytes(4))
            self.step("the operation: Bob's, forbidden talk, 90 minutes from its start, Ann's account, its message",
                      ok, save.hex())
        since_ann, since_bob = self.mark(ann), self.mark(bob)
        self.client_send(bob, "tagCTalkQing", {"Content": NEARBY_LINE})
        self.drain(1.5)
        heard = [r.hex() for c, s in ((ann, since_ann), (bob, since_bob)) for r in self.client_records(c, s)
                 if r[:2] == b"\x02\x02"]
        self.step("Bob's nearby line reaches nobody", not heard, "heard %s" % heard)

        # 5. The saves.
        saves = self.leave([ann, bob], "Ann and Bob leave")
        if len(saves) != 2:
            return
        ann_save = saves[ann.session]
        items = sorted(self.items_of(ann_save["body"]))
        self.step("Ann keeps the 300 gold and holds one sword",
                  ann_save["player"]["Gold"] == new_gold and
                  items == sorted([(POTION, ITEM_PACK, 0, 5), (SWORD, ITEM_PACK, 1, 1)]),
                  "gold %d, items %s" % (ann_save["player"]["Gold"], items))
        self.step("the database side saw no request it could not read", not self.desk.faults,
                  "; ".join(self.desk.faults))

    def logout(self):
        pass


if __name__ == "__main__":
    sys.exit(session_common.main(DBSideSession,
                                 "A player's coins, compensations and a GM operation in one map-server session."))
