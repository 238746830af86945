#!/usr/bin/python3
"""A player's family and billboard traffic in one real map-server session,
run by the sample's family scripts (data/sample/Script/Family.py) through
the test peer, which plays the GameServer.

Ann and Bob stand side by side.

 1. Ann opens the family list page (tagCViewFamilyPage, 15/3): the GameServer
    is told her family view is open (5/1, state 1) and asked for every
    family (5/2);
 2. she opens a billboard (tagCWatchBillboard, 16/1, billboard 3): the
    GameServer is told her billboard view is open (5/3, state 1) and asked
    for that billboard (5/4);
 3. the GameServer tells the map Ann's family (tagMFamilyRefresh, 5/1: the
    family "Oak" at level 4, her rank 2, last week's active value 9): her
    client is shown the family's level and her value of last week (two
    property refreshes, 4/24), her family and rank (4/48), and the family's
    name over her head (4/54), which Bob's client is shown too;
 4. a family answer that names another player changes nothing, and one
    cut short is refused with a log line of its bytes: Ann's line goes on;
 5. both log out with save: Ann's save holds the family name and last
    week's value.

Every record the client or the GameServer gets, and every record the peer
sends, is written out here byte for byte. It fails as map_session.py does
(crash, sanitizer report, SYSTEMERROR, FATAL or CONFIGERROR line, a missing
script), and on any step above.

Usage: family_session.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from chat_session import ChatSession  # noqa: E402
import session_common  # noqa: E402
from server_words import KIND_CLIENT, KIND_GAMESERVER, save_faults  # noqa: E402

ANN_AT, BOB_AT = (10, 13), (12, 13)
FAMILY_ID, FAMILY_LV, FAMILY = 7, 4, b"Oak"
MEMBER_LV, LAST_WEEK = 2, 9
BILLBOARD = 3
# The refresh codes of the family's level and the player's active value of
# last week.
REFRESH_FAMILY_LV, REFRESH_LAST_WEEK = 78, 76
PLAYER_OBJECT = 1


def family_refresh(player_id, name=FAMILY):
    """tagMFamilyRefresh (5/1), 94 bytes, as the GameServer sends it."""
    return (struct.pack("<BBIIH", 5, 1, player_id, FAMILY_ID, FAMILY_LV) + name.ljust(33, b"\0") +
            struct.pack("<BII", MEMBER_LV, 0, LAST_WEEK) + bytes(40))


def own_refresh(player_id, code, value):
    return struct.pack("<BBIBHiI", 4, 24, player_id, PLAYER_OBJECT, code, value, 0)


class FamilySession(ChatSession):
    def logged(self, text):
        """Whether a line of the server's logs holds text."""
        folder = os.path.join(self.manager.run_dir, "ServerLog")
        for root, _dirs, files in os.walk(folder):
            for name in files:
                with open(os.path.join(root, name), "rb") as fh:
                    if text.encode() in fh.read():
                        return True
        return False

    def login(self, real):
        if not self.ready_for_players():
            return
        ann = self.make(20301, b"Ann", ANN_AT)
        bob = self.make(20302, b"Bob", BOB_AT)
        if not self.log_in([ann, bob], "Ann and Bob side by side"):
            return
        if not self.step("the family answer is the GameServer's 94 bytes", len(family_refresh(ann.id)) == 94):
            return

        # 1. The family list page.
        since = self.mark(ann)
        self.send(ann, KIND_CLIENT, struct.pack("<BBH", 15, 3, 0), ann.slot)
        self.expect("the GameServer is told Ann's family view is open (5/1)", ann,
                    struct.pack("<BBB", 5, 1, 1), since, KIND_GAMESERVER)
        self.expect("and is asked for every family (5/2)", ann, struct.pack("<BBB", 5, 2, 0), since,
                    KIND_GAMESERVER)

        # 2. A billboard.
        since = self.mark(ann)
        self.send(ann, KIND_CLIENT, struct.pack("<BBB", 16, 1, BILLBOARD), ann.slot)
        self.expect("the GameServer is told Ann's billboard view is open (5/3)", ann,
                    struct.pack("<BBB", 5, 3, 1), since, KIND_GAMESERVER)
        self.expect("and is asked for billboard %d (5/4)" % BILLBOARD, ann,
                    struct.pack("<BBB", 5, 4, BILLBOARD), since, KIND_GAMESERVER)

        # 3. The GameServer's answer: Ann's family, once each sees the other.
        seen = self.wait_until(lambda: self.shown(bob, ann.id) and self.shown(ann, bob.id), 15)
        if not self.step("Ann and Bob see each other", bool(seen)):
            return
        marks = {c.session: self.mark(c) for c in (ann, bob)}
        self.send(ann, KIND_GAMESERVER, family_refresh(ann.id), ann.slot)
        name_over_head = struct.pack("<BBIB", 4, 54, ann.id, len(FAMILY)) + FAMILY
        self.expect("Ann's client is shown her family's level", ann,
                    own_refresh(ann.id, REFRESH_FAMILY_LV, FAMILY_LV), marks[ann.session])
        self.expect("and her active value of last week", ann,
                    own_refresh(ann.id, REFRESH_LAST_WEEK, LAST_WEEK), marks[ann.session])
        self.expect("and her family and rank (4/48)", ann,
                    struct.pack("<BBIB", 4, 48, ann.id, len(FAMILY)) + FAMILY + bytes([MEMBER_LV]),
                    marks[ann.session])
        self.expect("and the family's name over her head (4/54)", ann, name_over_head, marks[ann.session])
        self.expect("Bob's client is shown the name over Ann's head", bob, name_over_head, marks[bob.session])
        self.step("Bob's client is not shown Ann's own family view",
                  not [d for d in self.client_records(bob, marks[bob.session]) if d[:2] == b"\x04\x30"])

        # 4. An answer that names Bob on Ann's line changes nothing of Ann.
        since = self.mark(ann)
        self.send(ann, KIND_GAMESERVER, family_refresh(bob.id, b"Elm"), ann.slot)
        self.send(ann, KIND_CLIENT, struct.pack("<BBB", 16, 1, BILLBOARD + 1), ann.slot)
        self.expect("Ann's line still works after an answer for someone else", ann,
                    struct.pack("<BBB", 5, 4, BILLBOARD + 1), since, KIND_GAMESERVER)
        self.step("and her client is shown no other family",
                  not [d for d in self.client_records(ann, since) if d[:2] in (b"\x04\x30", b"\x04\x36")])

        # 5. A family answer cut short is refused; Ann's line goes on.
        since = self.mark(ann)
        self.send(ann, KIND_GAMESERVER, family_refresh(ann.id, b"Ash")[:10], ann.slot)
        self.send(ann, KIND_CLIENT, struct.pack("<BBB", 16, 1, BILLBOARD + 2), ann.slot)
        self.expect("Ann's line still works after a family answer cut short", ann,
                    struct.pack("<BBB", 5, 4, BILLBOARD + 2), since, KIND_GAMESERVER)
        self.step("and her client is shown no family from it",
                  not [d for d in self.client_records(ann, since) if d[:2] in (b"\x04\x30", b"\x04\x36")])
        # The one error of the session, asked for: the refused packet's bytes.
        refused = "m_ServerPythonPacketParse.OnRecvPacket, " + " ".join(
            "%02X" % b for b in family_refresh(ann.id)[:10]) + " "
        self.provoked.append(refused)
        said = self.wait_until(lambda: self.logged(refused), 10)
        self.step("the server logs the refused answer with its bytes", bool(said))

        # 6. The family stays in Ann's save.
        found = (self.logouts((ann, bob), wait_for=(ann,)) or {}).get(ann.session)
        faults = save_faults(found, ann.id, ann.place, reason=1)
        record = found["player"] if found else {}
        name = record.get("FamilyName", b"")
        if isinstance(name, bytes):
            name = name.split(b"\0", 1)[0]
        self.step("Ann's save is whole and holds the family name and last week's value",
                  not faults and name == FAMILY and record.get("LastWeekFamilyActiveValue") == LAST_WEEK,
                  faults or "name %r, value %s" % (name, record.get("LastWeekFamilyActiveValue")))


if __name__ == "__main__":
    sys.exit(session_common.main(FamilySession, "A player's family and billboard traffic in one map-server session."))
