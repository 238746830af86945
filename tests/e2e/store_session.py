#!/usr/bin/python3
"""A player's warehouse and a stall in one real map-server session, run by the
sample scripts (data/sample/Script/Store.py), through the test peer.

Ann logs in with a potion (pack slot 0) and a sword (slot 1), Bob beside her:

 0. Ann asks for the store list of four indexes: her client is shown the
    store of the game data that they name, then, for indexes that name
    none, an empty list;
 1. Ann sets her warehouse password, puts the potion and 40 gold into the
    warehouse and logs out with save: the save holds the potion in the
    warehouse pack, 40 gold in the warehouse and 60 on her;
 2. she logs in again from that save: a wrong password is refused (the
    password message, nothing else of the warehouse); the right one opens it,
    and her client is shown the warehouse window, the potion and the 40 gold;
 3. she opens a stall with the sword at 30 gold: Bob's client and hers are
    shown it open, hers its item list; Bob looks at it and buys the sword:
    his client is told the purchase, hers the sale; both log out with save,
    and the sword is in Bob's pack and no longer in Ann's, the gold moved.

Every record checked is written out here, byte for byte. It fails as
map_session.py does (crash, sanitizer report, SYSTEMERROR, FATAL or
CONFIGERROR line, a missing script), and on any step above.

Usage: store_session.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from players_session import Client, PlayersSession  # noqa: E402
from server_words import KIND_CLIENT  # noqa: E402
import session_common  # noqa: E402

ROW = 27
ITEM_PACK = 2
WAREHOUSE_PACK = 5
POTION = 2001
SWORD = 2002
PASSWORD = b"pw-Ann-1"
PRICE = 30
STORED_GOLD = 40


def text_field(value, width):
    return value[:width].ljust(width, b"\0")


def pack_refresh(pack_type, items):
    """tagRolePackRefreshEx (7/37): the pack type, the count, then each item
    (index, type, locked, count, bound, gear score, remaining hours, suite,
    its user data with its length, its GUID in 40 bytes)."""
    out = struct.pack("<BBBH", 7, 37, pack_type, len(items))
    for index, type_id, count, user_data, guid in items:
        out += struct.pack("<BIBHBIIBI", index, type_id, 0, count, 0, 0, 0, 0, len(user_data)) + user_data
        out += text_field(guid, 40)
    return out


class StoreSession(PlayersSession):
    # ------------------------------------------------------------ saves

    def items_of(self, body):
        """The saved items of a save body: (type, place type, place index, count)."""
        return [(item["ItemTypeID"], item["ItemPlaceType"], item["ItemPlaceIndex"], item["Count"])
                for item in self.saved_records(body)]

    def saved_items(self, body):
        """(type, place type, place index, count, GUID) of a save body's items, sorted."""
        items = []
        for item in self.saved_records(body):
            guid = item["GUID"].split(b"\0", 1)[0] if isinstance(item["GUID"], bytes) else item["GUID"]
            items.append((item["ItemTypeID"], item["ItemPlaceType"], item["ItemPlaceIndex"], item["Count"], guid))
        return sorted(items)

    def with_items(self, client, items):
        """The client's save body with the given saved items in place of the
        sample's."""
        body = client.body
        _items, used, pos = self.item_records(body)
        records = b"".join(self.words.book.encode("tagRoleItem", dict(
            GUID=guid, PlayerID=client.id, ItemTypeID=type_id, Count=n, ItemPlaceType=ITEM_PACK,
            ItemPlaceIndex=index, CreateTime=b"2026-01-01 08:00:00", UserData=b"{}"))
            for index, type_id, n, guid in items)
        client.body = body[:used] + struct.pack("<I", len(items)) + records + body[pos:]

    def leave(self, clients, what):
        """Logs the players out with save; their saves by client."""
        found = self.logouts(clients)
        self.step("%s: every save comes back whole" % what,
                  bool(found) and all(s["crc_ok"] for s in found.values()))
        return found or {}

    def client_send(self, client, record, values):
        self.send(client, KIND_CLIENT, self.words.book.encode(record, values), client.slot)

    def expect_sent(self, client, kind, want, since, what):
        """Waits until the client's session carried want on kind (to the
        GameServer or the database side)."""
        ok = self.wait_until(lambda: want in self.records_of(client, kind, since), 10)
        return self.step(what, bool(ok), "" if ok else "want %s, got %s" % (
            want.hex(), [d.hex() for d in self.records_of(client, kind, since)]))

    def expect_records(self, client, since, wanted, what, timeout=5):
        """Waits until the client's records from since on hold every wanted
        record, in that order; the step names what."""
        def found():
            got = self.client_records(client, since)
            pos = 0
            for record in got:
                if pos < len(wanted) and record == wanted[pos]:
                    pos += 1
            return pos == len(wanted)
        ok = self.wait_until(found, timeout)
        detail = ""
        if not ok:
            heads = {w[:2] for w in wanted}
            detail = "got %s" % [r.hex() for r in self.client_records(client, since) if r[:2] in heads]
        return self.step(what, bool(ok), detail)

    # ------------------------------------------------------------ the session

    def login(self, real):
        if not self.ready_for_players():
            return
        ann = self.make(20011, b"Ann", (6, ROW))
        bob = self.make(20012, b"Bob", (8, ROW))
        self.with_items(ann, [(0, POTION, 5, b"ANN-POTION"), (1, SWORD, 1, b"ANN-SWORD")])
        # Bob keeps the sample's potion in slot 0.
        if not self.log_in([ann, bob], "Ann and Bob"):
            return
        gold = self.template_record["Gold"]

        # 0. The store the client's four indexes name (tagCWatchStoreItem,
        # 3/23), from the game data (GameData/DBStoreItem.txt): its value and
        # its two items (tagWatchStoreItemList, 7/22); indexes that name no
        # store show none.
        since = self.mark(ann)
        self.client_send(ann, "tagCWatchStoreItem", {"AreaIndex": 0, "MenuIndex": 1, "TypeIndex": 0, "PageIndex": 0})
        self.client_send(ann, "tagCWatchStoreItem", {"AreaIndex": 3, "MenuIndex": 1, "TypeIndex": 0, "PageIndex": 0})
        self.expect_records(ann, since, [
            struct.pack("<BBBBBBBB", 7, 22, 0, 1, 0, 0, 1, 2) +
            struct.pack("<IBHIIII", POTION, 10, 50, 0, 0, 0, 0) + struct.pack("<IBHIIII", SWORD, 1, 500, 0, 0, 0, 0),
            struct.pack("<BBBBBBBB", 7, 22, 3, 1, 0, 0, 0, 0),
        ], "Ann's client is shown the store of her indexes, and no store for indexes that name none")

        # 1. The warehouse: a password, the potion, 40 gold.
        since = self.mark(ann)
        self.client_send(ann, "tagCInitWarehousePsw", {"Psw": PASSWORD})
        self.client_send(ann, "tagCPutItemInWarehouse", {"ItemIndex": 0, "WarehouseIndex": 0, "Count": 5})
        self.client_send(ann, "tagCPutMoneyInWarehouse", {"MoneyType": 1, "Money": STORED_GOLD})
        self.expect_records(ann, since, [
            struct.pack("<BBB", 12, 3, 4),                  # the password is set
            struct.pack("<BBBB", 12, 1, 0, 0),              # the window: level 0, unlocked
            pack_refresh(WAREHOUSE_PACK, []),               # an empty warehouse
            struct.pack("<BBi", 12, 4, 0),                  # no gold in it
            struct.pack("<BBi", 12, 4, STORED_GOLD),        # 40 gold put in
        ], "Ann's client is shown her new warehouse and the gold put in")
        saves = self.leave([ann], "Ann leaves")
        save = saves.get(ann.session)
        if save is None:
            return
        player = save["player"]
        self.step("the save keeps 40 gold in the warehouse and the rest on Ann",
                  (player["WarehouseGold"], player["Gold"], player["HaveWarehousePsw"]) ==
                  (STORED_GOLD, gold - STORED_GOLD, 1),
                  "%d, %d, %d" % (player["WarehouseGold"], player["Gold"], player["HaveWarehousePsw"]))
        items = sorted(self.items_of(save["body"]))
        self.step("the save keeps the potion in the warehouse, once, and the sword in the pack",
                  items == [(POTION, WAREHOUSE_PACK, 0, 5), (SWORD, ITEM_PACK, 1, 1)], str(items))

        # 2. Back from the save; a wrong password, then the right one.
        ann = Client(ann.id, ann.name, self.next_session + 1, 200 + ((self.next_session + 1) & 0xFF), ann.place)
        self.next_session += 1
        ann.record = dict(player)
        ann.body = save["body"]
        seen_from = self.mark(bob)
        if not self.log_in([ann], "Ann again"):
            return
        # Her stall is shown to those who see her: Bob first sees her again.
        self.step("Bob's client is shown Ann again",
                  bool(self.wait_until(lambda: self.appear_of(bob, ann.id, seen_from) is not None, 15)))
        since = self.mark(ann)
        self.client_send(ann, "tagSendWarehousePsw", {"Psw": b"pw-Ann-2"})
        refused = struct.pack("<BBB", 12, 3, 0)
        self.expect_records(ann, since, [refused], "a wrong password is refused with the password message")
        self.step("and nothing of the warehouse is shown",
                  not any(r[:1] == b"\x0c" and r != refused for r in self.client_records(ann, since)))
        since = self.mark(ann)
        self.client_send(ann, "tagSendWarehousePsw", {"Psw": PASSWORD})
        self.expect_records(ann, since, [
            struct.pack("<BBBB", 12, 1, 0, 0),
            pack_refresh(WAREHOUSE_PACK, [(0, POTION, 5, b"{}", b"ANN-POTION")]),
            struct.pack("<BBi", 12, 4, STORED_GOLD),
        ], "the right password shows Ann's warehouse: the potion and the 40 gold are there")

        # 3. The stall: the sword for 30 gold; Bob looks and buys.
        since_ann, since_bob = self.mark(ann), self.mark(bob)
        self.client_send(ann, "tagCBeginShop", {
            "ShopName": b"Ann's", "ShopLV": 1,
            "SellItemIndex": [{"ItemIndex": 1, "Gold": PRICE, "GoldPaper": 0, "Silver": 0, "SilverPaper": 0}]})
        opened = struct.pack("<BBIB", 20, 1, ann.id, 5) + b"Ann's" + struct.pack("<B", 1)
        self.expect_records(bob, since_bob, [opened], "Bob's client is shown Ann's stall open")
        self.expect_records(ann, since_ann, [opened, struct.pack("<BBBBIIII", 20, 5, 1, 1, PRICE, 0, 0, 0)],
                            "Ann's client is shown her stall open and its item")
        since_ann, since_bob = self.mark(ann), self.mark(bob)
        self.client_send(bob, "tagCWatchShop", {"PlayerID": ann.id})
        self.expect_records(bob, since_bob, [b""], "Bob looks at the stall: his client gets the empty answer")
        self.client_send(bob, "tagCBuyItem", {"ItemIndex": 1, "ItemCount": 1})
        self.expect_records(bob, since_bob, [struct.pack("<BBiBH", 20, 4, bob.id, 1, 1)],
                            "Bob's client is told the purchase")
        self.expect_records(ann, since_ann, [struct.pack("<BBiBH", 20, 7, bob.id, 1, 1)],
                            "Ann's client is told the sale")
        saves = self.leave([ann, bob], "Ann and Bob leave")
        if len(saves) != 2:
            return
        ann_save, bob_save = saves[ann.session], saves[bob.session]
        self.step("the sword is in Bob's pack, once, and no longer in Ann's",
                  sorted(self.items_of(bob_save["body"])) == [(POTION, ITEM_PACK, 0, 5), (SWORD, ITEM_PACK, 1, 1)]
                  and sorted(self.items_of(ann_save["body"])) == [(POTION, WAREHOUSE_PACK, 0, 5)],
                  "Bob %s, Ann %s" % (self.items_of(bob_save["body"]), self.items_of(ann_save["body"])))
        self.step("the price went from Bob to Ann",
                  (ann_save["player"]["Gold"], bob_save["player"]["Gold"]) == (gold - STORED_GOLD + PRICE, gold - PRICE),
                  "Ann %d, Bob %d" % (ann_save["player"]["Gold"], bob_save["player"]["Gold"]))

    def logout(self):
        pass


if __name__ == "__main__":
    sys.exit(session_common.main(StoreSession, "A warehouse and a stall in one map-server session."))
