#!/usr/bin/python3
"""A trade between two players in one real map-server session, driven by the
sample's trade scripts (data/sample/Script/Trade.py) through the test peer.

Ann asks Bob to trade (tagCPlayerTradeAsk, 10/1): Bob's client is warned of
the request (tagRequestWarn, 10/7, with Ann's ID and name). Bob accepts
(tagCTradeAnswer, 10/2): both trade windows open (10/1, the partner's ID).
Each locks the gold it offers (tagCTradeLock, 10/4): both clients see each
lock (10/5). Both agree (tagCTradeOK, 10/5): the gold changes hands and both
trades end (10/4, end type 1). Both log out with save: each save holds the
gold it ends with. Every record a client gets is checked against bytes
written out here.

Items are not traded: the scripts have no way yet to reach a player's packs.

Usage: trade_session.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from map_session import KIND_LOGOUT  # noqa: E402
from players_session import ROW, PlayersSession  # noqa: E402
from server_words import KIND_CLIENT, save_faults  # noqa: E402
from served_map import arguments  # noqa: E402

ANN_GOLD, BOB_GOLD = 1000, 300
ANN_GIVES, BOB_GIVES = 120, 45


class TradeSession(PlayersSession):
    def with_gold(self, client, gold):
        client.record["Gold"] = gold
        client.body = self.words.book.encode("tagDBPlayer", client.record) + self.template[self.template_used:]

    def got(self, client, record, since):
        return self.wait_until(lambda: record in self.client_records(client, since), 10)

    def expect(self, what, client, record, since):
        ok = self.got(client, record, since)
        trade = [d.hex() for d in self.client_records(client, since) if d[:1] == b"\x0a"]
        return self.step(what, bool(ok), "" if ok else "want %s, its trade records: %s" % (record.hex(), trade))

    def login(self, real):
        if not self.initialised:
            self.step("the map is initialised for the players", False)
            return
        ann = self.make(20101, b"Ann", (6, ROW))
        bob = self.make(20102, b"Bob", (8, ROW))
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
        for c in (ann, bob):
            self.expect("%s's trade ends done (end type 1)" % c.name.decode(), c, struct.pack("<BBB", 10, 4, 1),
                        marks[c.session])

        marks = {c.session: self.mark(c) for c in (ann, bob)}
        for c in (ann, bob):
            self.send(c, KIND_LOGOUT, struct.pack("<BIB", 3, c.id, 1), c.slot)

        def saves():
            found = {}
            for c in (ann, bob):
                for kind, data in self.sent[c.session][marks[c.session]:]:
                    save = self.words.logout_save(kind, data)
                    if save is not None:
                        found[c.session] = save
            return found if len(found) == 2 else None
        found = self.wait_until(saves, 30) or {}
        want = {ann.session: ANN_GOLD - ANN_GIVES + BOB_GIVES, bob.session: BOB_GOLD - BOB_GIVES + ANN_GIVES}
        for c in (ann, bob):
            save = found.get(c.session)
            faults = save_faults(save, c.id, c.place, reason=1)
            gold = save["player"]["Gold"] if save else None
            self.step("%s's save is whole and holds %d gold" % (c.name.decode(), want[c.session]),
                      not faults and gold == want[c.session], faults or "gold %s" % gold)

    def logout(self):
        pass


def main():
    args = arguments("A trade between two players in one map-server session.")
    session = TradeSession(args)
    session.run()
    passed = not session.failures
    session.say("Session %s" % ("passed" if passed else "failed: " + ", ".join(session.failures)))
    if passed and not args.keep and not args.run_dir:
        import shutil
        shutil.rmtree(session.manager.run_dir, ignore_errors=True)
    return 0 if passed or not args.check else 1


if __name__ == "__main__":
    sys.exit(main())
