#!/usr/bin/python3
"""A recharge order paid once and a player handed to the merge server, in one
real map-server session, run by the sample's recharge scripts
(data/sample/Script/Recharge.py). The test peer is the GameServer and, behind
it, the database side and the merge server.

Ann logs in with a warehouse password in her save:

 1. her client asks for a refresh of its recharges (tagCCustomRefresh, 1/21,
    "recharge"): the database side is asked for her pending orders (42/125
    with her account field);
 2. the database side pushes an order of 500 (115): it is paid into her gold
    (her client is shown the new gold, tagRefreshProperty 4/24, code 18) and
    told done (42/126 with the order ID);
 3. the same order is pushed again: nothing is paid or told, and the server
    says it dropped the order;
 4. she accepts the move to a merged server group (tagCServerMergeInfoAnswer,
    1/22, choice 1): the merge server gets her registration (119) with her
    whole save body, which holds the gold paid and the last order, and her
    place; no log line shows her password;
 5. the merge side's data for her come back (116) and go on to the merge
    server as they came (129 with her ID);
 6. she logs out with save: her gold holds the order once, and the order is
    her last one.

Every record the client, the database side or the merge server gets is
checked against bytes written out here. It fails as map_session.py does
(crash, sanitizer report, SYSTEMERROR, FATAL or CONFIGERROR line, a missing
script), and on any step above.

Usage: recharge_session.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import session_common  # noqa: E402
from server_words import KIND_CLIENT, KIND_RELAY  # noqa: E402
from store_session import ROW, StoreSession, text_field  # noqa: E402

KIND_MERGE = 14
ORDER = b"ORD-2026-0001"
ORDER_INFO = b"500 gold"
EXTRAS = b"web"
AMOUNT = 500
PASSWORD = b"pw1234"
MERGE_DATA = b"\x01\x00merged\xff"
# The property refresh of a player's gold.
REFRESH_GOLD = 18
DB_PLAYER_LENGTH = 846


def hex_text(data):
    """The bytes as the server's log dumps write them."""
    return " ".join("%02X" % b for b in data)


class RechargeSession(StoreSession):
    @staticmethod
    def gold_refresh(client, gold):
        return struct.pack("<BBIBHII", 4, 0x18, client.id, 1, REFRESH_GOLD, gold, 0)

    @staticmethod
    def push(order):
        return (struct.pack("<BBB", 115, 0, len(order)) + order + struct.pack("<B", len(ORDER_INFO)) + ORDER_INFO +
                struct.pack("<IB", AMOUNT, len(EXTRAS)) + EXTRAS)

    def login(self, real):
        if not self.ready_for_players():
            return
        ann = self.make(20041, b"Ann", (6, ROW))
        ann.record.update(HaveWarehousePsw=1, WarehousePsw=PASSWORD)
        body = ann.body[DB_PLAYER_LENGTH:]
        ann.body = self.words.book.encode("tagDBPlayer", ann.record) + body
        if not self.log_in([ann], "Ann"):
            return
        gold = self.template_record["Gold"]

        # 1. The client asks for its recharges.
        since = self.mark(ann)
        self.send(ann, KIND_CLIENT, struct.pack("<BBH", 1, 21, 8) + b"recharge", ann.slot)
        if not self.expect_sent(ann, KIND_RELAY, struct.pack("<BB", 42, 125) + text_field(b"ann", 65), since,
                                "the database side is asked for Ann's orders (42/125, her account)"):
            return

        # 2. An order is pushed: paid and told done.
        since = self.mark(ann)
        self.send(ann, KIND_RELAY, self.push(ORDER), ann.slot)
        self.expect_sent(ann, KIND_RELAY, struct.pack("<BBB", 42, 126, len(ORDER)) + ORDER, since,
                         "the order is told done (42/126)")
        self.expect_records(ann, since, [self.gold_refresh(ann, gold + AMOUNT)],
                            "Ann's client is shown her gold with the order paid")

        # 3. The same order again: dropped.
        since = self.mark(ann)
        self.send(ann, KIND_RELAY, self.push(ORDER), ann.slot)
        line = self.wait_log("OrderID = %s: the order came before, dropped" % ORDER.decode(), 10)
        self.step("the order pushed again is dropped with a line", line is not None)
        self.drain(1.0)
        finished = [d.hex() for d in self.records_of(ann, KIND_RELAY, since) if d[:2] == b"\x2a\x7e"]
        refreshed = [r.hex() for r in self.client_records(ann, since) if r[:2] == b"\x04\x18"]
        self.step("nothing is paid or told for it", not finished and not refreshed,
                  "told %s, shown %s" % (finished, refreshed))

        # 4. The move to the merged group.
        since = self.mark(ann)
        self.send(ann, KIND_CLIENT, struct.pack("<BBB", 1, 22, 1), ann.slot)
        registered = self.wait_until(lambda: [d for d in self.records_of(ann, KIND_MERGE, since) if d[:1] == b"\x77"], 10)
        if not self.step("the merge server gets Ann's registration (119)", bool(registered)):
            return
        record = registered[0]
        length = struct.unpack_from("<I", record, 1)[0]
        self.step("the registration is the body's length, the body and 16 bytes of place",
                  len(record) == 21 + length and length > DB_PLAYER_LENGTH, "%d bytes, body %d" % (len(record), length))
        sent_body = record[5:5 + length]
        player, _used = self.words.book.decode("tagDBPlayer", sent_body)
        place = struct.pack("<IIIHH", player["MapID"], player["MapID"], player["CopyMapID"], player["PosX"],
                            player["PosY"])
        self.step("the place follows the body: map, data map, copy, x and y as she stands",
                  record[5 + length:] == place and (player["PosX"], player["PosY"]) == ann.place,
                  record[5 + length:].hex())
        last_order = player["LastOrderId"].rstrip(b"\0") if isinstance(player["LastOrderId"], bytes) else None
        self.step("the body is Ann's save with the order paid once and recorded",
                  (player["PlayerID"], player["Gold"], last_order) == (ann.id, gold + AMOUNT, ORDER),
                  "%s" % ((player["PlayerID"], player["Gold"], last_order),))
        self.pump_log()
        shown = [line for line in self.log_seen if hex_text(PASSWORD) in line or PASSWORD.decode() in line]
        dumped = [line for line in self.log_seen if "Player::SendMergeRegisterPlayer" in line]
        self.step("the registration's dump masks her save and no log line shows her password",
                  not shown and bool(dumped) and all("**" in line for line in dumped),
                  shown[0] if shown else "%d dump lines" % len(dumped))

        # 5. The merge side's data come back and go on.
        since = self.mark(ann)
        self.send(ann, KIND_RELAY, struct.pack("<BBII", 116, 0, 0, len(MERGE_DATA)) + MERGE_DATA, ann.slot)
        self.expect_sent(ann, KIND_MERGE, struct.pack("<BII", 129, ann.id, len(MERGE_DATA)) + MERGE_DATA, since,
                         "the merge side's data go on to the merge server with Ann's ID (129)")

        # 6. The save.
        saves = self.leave([ann], "Ann leaves")
        if len(saves) != 1:
            return
        saved = saves[ann.session]["player"]
        saved_order = saved["LastOrderId"].rstrip(b"\0") if isinstance(saved["LastOrderId"], bytes) else None
        self.step("her save holds the order once, as her last order",
                  (saved["Gold"], saved_order) == (gold + AMOUNT, ORDER), "%s" % ((saved["Gold"], saved_order),))

    def logout(self):
        pass


if __name__ == "__main__":
    sys.exit(session_common.main(RechargeSession,
                                 "A recharge paid once and a player handed to the merge server in one session."))
