#!/usr/bin/python3
"""Chat and the Guard's talk and shop in one real map-server session, run by
the sample's chat scripts (data/sample/Script/Chat.py) through the test peer.

Ann and Bob stand near the Guard. Ann says a nearby line (tagCTalkQing, 2/2):
Bob's client gets it (tagTalkQing, 2/2) as she wrote it, printf directives
and all. Ann says a world line (tagCTalkGong, 2/1): it goes to the GameServer
(tagGTalkGong, 2/1). Ann talks to the Guard (tagCNPCTalk, 8/1): her client
gets its talk window (tagEventTalk, 8/1, with the Guard's NPC type) and its
shop list (tagShopItem, 8/2). She buys a potion (tagCBuyItemList, 8/3) and
sells back the potions of her bag's first slot (tagCPlayerSellItem, 8/6), each
answered with tagShopResult (8/3). Her save at logout holds the gold she ends
with. Every record is checked against bytes written out here.

Usage: chat_session.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import session_common  # noqa: E402
from players_session import PlayersSession  # noqa: E402
from server_words import KIND_CLIENT, KIND_GAMESERVER, save_faults  # noqa: E402

# The sample's Guard: its NPC type and where its refresh point places it.
GUARD, GUARD_AT = 1001, (10, 10)
ANN_AT, BOB_AT = (10, 13), (12, 13)
NPC_APPEAR = (4, 6)
# Chat.py's Guard: what it says, its wares (item type, price), the result of
# a sale done; the bag's pack type.
# A player without the Guard's mission (Mission.py) is offered it too.
GREETING, PLACE, ANSWERS = b"Halt! State your business.", b"Gate", (b"Trade", b"Farewell", b"Wolves")
WARES = ((2001, 10), (2002, 200))
SHOP_OK, PACK_ITEM = 1, 2
# The potions of the sample player's first bag slot, each sold for half its
# price.
SAMPLE_POTIONS = 5
ANN_GOLD = 100
NEARBY_LINE = b"hi %s%n"
WORLD_LINE = b"all %d"


def talk_window(value, name):
    par = struct.pack("<IB", 0, len(name)) + name
    answers = b"".join(struct.pack("<H", len(a)) + a for a in ANSWERS)
    return (struct.pack("<BBBIH", 8, 1, 2, value, len(GREETING)) + GREETING + b"\x01" + par +
            struct.pack("<IB", GUARD, len(PLACE)) + PLACE + struct.pack("<B", len(ANSWERS)) + answers)


# The Guard's shop in the game data (GameData/ShopItem.txt): per article the
# item type, its price, its stack size and its name, the other values 0.
SHOP = ((2001, 10, 99, b"Healing potion"), (2002, 200, 1, b"Iron sword"))


def shop_list():
    """tagShopItem (8/2) of the Guard's shop: values 2 and 3 (16 bits each),
    1 and 4 (8 bits), 5 (32 bits), 6 to 13, the text (value 14) after its
    length byte, then 15 to 22."""
    out = struct.pack("<BBH", 8, 2, len(SHOP))
    for item, price, stack, name in SHOP:
        out += struct.pack("<HHBBIBBHIBBHB", item, price, 1, 1, stack, 0, 0, 0, 0, 0, 0, 0, 0)
        out += struct.pack("<B", len(name)) + name + struct.pack("<BIBHBHBH", 0, 0, 0, 0, 0, 0, 0, 0)
    return out


def shop_result(value, result):
    return struct.pack("<BBHB", 8, 3, value, result)


class ChatSession(PlayersSession):
    def with_gold(self, client, gold):
        client.record["Gold"] = gold
        client.body = self.words.book.encode("tagDBPlayer", client.record) + self.template[self.template_used:]

    def send_client(self, client, record, values):
        self.send(client, KIND_CLIENT, self.words.book.encode(record, values), client.slot)

    def expect(self, what, client, record, since, kind=KIND_CLIENT):
        def records():
            return [d for k, d in self.sent[client.session][since:] if k == kind]
        ok = self.wait_until(lambda: record in records(), 10)
        same = [d.hex() for d in records() if d[:2] == record[:2]]
        return self.step(what, bool(ok), "" if ok else "want %s, got %s" % (record.hex(), same or "none"))

    def login(self, real):
        if not self.ready_for_players():
            return
        ann = self.make(20201, b"Ann", ANN_AT)
        bob = self.make(20202, b"Bob", BOB_AT)
        self.with_gold(ann, ANN_GOLD)
        if not self.log_in([ann, bob], "Ann and Bob beside the Guard"):
            return

        def guard_seen():
            return next((d for d in self.client_records(ann) if len(d) == 34 and (d[0], d[1]) == NPC_APPEAR and
                         struct.unpack_from("<I", d, 6)[0] == GUARD), None)
        appear = self.wait_until(guard_seen, 15)
        if not self.step("Ann's client is shown the Guard", appear is not None):
            return
        guard = struct.unpack_from("<I", appear, 2)[0]

        since = self.mark(bob)
        self.send_client(ann, "tagCTalkQing", {"Content": NEARBY_LINE})
        line = (struct.pack("<BBIB", 2, 2, ann.id, 3) + b"Ann" + struct.pack("<H", len(NEARBY_LINE)) +
                NEARBY_LINE + struct.pack("<I", 0) + bytes(256))
        self.expect("Bob's client hears Ann's nearby line as she wrote it", bob, line, since)

        since = self.mark(ann)
        self.send_client(ann, "tagCTalkGong", {"Content": WORLD_LINE})
        world = struct.pack("<BBH", 2, 1, len(WORLD_LINE)) + WORLD_LINE + struct.pack("<I", 0) + bytes(256)
        self.expect("Ann's world line goes to the GameServer", ann, world, since, KIND_GAMESERVER)

        since = self.mark(ann)
        self.send_client(ann, "tagCNPCTalk", {"NPCID": guard, "PosX": ANN_AT[0], "PosY": ANN_AT[1]})
        if not self.expect("Ann's client shows the Guard's talk window", ann, talk_window(guard, b"Ann"), since):
            return
        if not self.expect("Ann's client shows the Guard's wares", ann, shop_list(), since):
            return

        since = self.mark(ann)
        self.send_client(ann, "tagCBuyItemList", {"NPCID": guard, "BuyItemIndex": 0, "BuyCount": 1})
        self.expect("Ann buys a potion", ann, shop_result(WARES[0][0], SHOP_OK), since)

        since = self.mark(ann)
        self.send_client(ann, "tagCPlayerSellItem", {"PackType": PACK_ITEM, "ItemIndex": 0})
        self.expect("Ann sells the potions of her first slot back", ann, shop_result(WARES[0][0], SHOP_OK), since)

        found = (self.logouts((ann, bob), wait_for=(ann,)) or {}).get(ann.session)
        want = ANN_GOLD - WARES[0][1] + WARES[0][1] // 2 * SAMPLE_POTIONS
        faults = save_faults(found, ann.id, ann.place, reason=1)
        gold = found["player"]["Gold"] if found else None
        self.step("Ann's save is whole and holds %d gold" % want, not faults and gold == want,
                  faults or "gold %s" % gold)

    def logout(self):
        pass


if __name__ == "__main__":
    sys.exit(session_common.main(ChatSession, "Chat and the Guard's talk and shop in one map-server session."))
