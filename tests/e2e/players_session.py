#!/usr/bin/python3
"""Several players in one real map-server session, through the test peer.

The peer is the map manager and the GameServer (map_session.py); every player
is a session of its own, logged in from a save made from the sample player
with its own ID, name, account and place (the login's header names no player
slot: index 0xFFFF). What the map server sends each client is kept by
session and checked against the records' layouts, written out here:

 1. two players log in near each other: each client is shown the other
    (tagAreaPlayerAppearEx, 4/52, every byte);
 2. one walks away: the other's client is shown the walk (tagObjMove, 5/1);
    once it stands out of sight the other's client is told it is gone
    (tagPlayerDisappear, 4/5); it walks back and is shown again;
 3. a third player comes; the first logs out with save: the save is whole
    (its CRC, its last place) and the two others are told it left;
 4. the second player's ID logs in again on a new session while it is
    online: the first session's player is saved and removed, and the third
    player's client ends showing the second login's player;
 5. fifty players log in on one spot, each is shown the other forty-nine,
    each walks to a cell of its own and all leave with save: every save comes
    back whole with its CRC and the cell its walk ended on.

It fails as map_session.py does (crash, sanitizer report, SYSTEMERROR, FATAL
or CONFIGERROR line, a missing script), and on any step above.

Usage: players_session.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import collections
import os
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from map_session import CLIENT_IP, GM_PLAYER_CAN_START_INIT, KIND_LOGIN, KIND_LOGOUT, KIND_SERVER, NO_PLAYER  # noqa
from map_session import ROOT, Session  # noqa: E402
from server_words import KIND_CLIENT, KIND_KICK, KIND_LOGIN_ANSWER, KIND_RELAY, VALUE_LOGIN_DONE  # noqa: E402
from server_words import save_faults  # noqa: E402
import session_common  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "tools"))
import login_packet  # noqa: E402

# What the sample's scripts give every player that enters: its speed (ms a cell).
SPEED = 250
# A player sees 16 cells each way.
SIGHT = 16
# The south of the sample map is open ground from x 0 to 35 (data/FORMATS.md).
ROW = 27
CROWD = 50
CROWD_SPOT = (10, 20)

APPEAR = (4, 52)
MOVE = (5, 1)
DISAPPEAR = (4, 5)
SAVE_TO_DATABASE = 80


class Client:
    """One player's session at the GameServer and what its client was sent."""

    def __init__(self, player_id, name, session, gs_index, place):
        self.id = player_id
        self.name = name
        self.session = session
        self.gs_index = gs_index
        self.place = place
        self.slot = None
        self.body = b""
        self.record = {}


def appear_record(record, place, speed=SPEED):
    """tagAreaPlayerAppearEx (4/52) of a player loaded from the saved record,
    standing at place, as the sample's scripts enter it: visible, alive with
    the record's HP, no maximum HP given, no team level, family, buff, worn
    item, title or battle value, in no action."""
    alive = 1 if record["HP"] or record["HPEx"] else 0
    out = struct.pack("<BBI", 4, 52, record["PlayerID"])
    out += record["PlayerName"][:33].ljust(33, b"\0")
    out += struct.pack("<BHHHHHB", alive, place[0], place[1], speed, record["ReincarnationLv"], record["LV"] & 0xFFFF,
                       record["Job"] & 0xFF)
    out += struct.pack("<IIBI", record["Face"], record["FacePic"], 0, record["TeamID"])
    out += struct.pack("<IIII", record["HP"], record["HPEx"], 0, 0)              # HP, HPEx, MaxHP, MaxHPEx
    out += struct.pack("<BBBI", 0 if alive else 7, record["IsHideMask"], record["Country"] & 0xFF, 0)  # no family
    out += struct.pack("<BBB", 0, 0, 0)                                          # name length, buffs, worn items
    out += struct.pack("<BIBBBIIHBI", 1, record["EquipShowSwitch"], 0, record["Faction"] & 0xFF,
                       record["OfficialRank"], 0, record["ModelMark"], record["PKValue"], record["GMLevel"], 0)
    out += struct.pack("<IIIIII", record["ExAttr1"], record["ExAttr2"], record["ExAttr3"], record["ExAttr4"],
                       record["ExAttr5"], record["ServerID"])
    out += struct.pack("<B", record["State"] & 0xFF)
    out += struct.pack("<IIIIII", record["ExAttr15"], record["ExAttr16"], record["ExAttr17"], record["ExAttr18"],
                       record["ExAttr19"], record["ExAttr20"])
    return out


def move_record(player_id, start, dest, speed=SPEED):
    """tagObjMove (5/1) of a walking player (object type 1, move type 0)."""
    return struct.pack("<BBIBBHHHHH", 5, 1, player_id, 1, 0, speed, start[0], start[1], dest[0], dest[1])


def disappear_ids(data):
    """The IDs a tagPlayerDisappear (4/5) names; None for another record."""
    if len(data) < 3 or (data[0], data[1]) != DISAPPEAR or len(data) != 3 + 4 * data[2]:
        return None
    return list(struct.unpack_from("<%dI" % data[2], data, 3))


def appear_id(data):
    if len(data) < 6 or (data[0], data[1]) != APPEAR:
        return None
    return struct.unpack_from("<I", data, 2)[0]


class PlayersSession(Session):
    def __init__(self, args):
        super().__init__(args)
        with open(args.player, "rb") as fh:
            self.template = fh.read()
        values, used = self.words.book.decode("tagDBPlayer", self.template)
        if self.words.book.encode("tagDBPlayer", values) != self.template[:used]:
            raise RuntimeError("the saved player's record does not read back to its bytes")
        self.template_record = values
        self.template_used = used
        self.sent = collections.defaultdict(list)   # session -> [(kind, data)] in order
        self.next_session = 0x6100
        self.quiet = False

    # ------------------------------------------------------------ frames

    def tell(self, event):
        if event[0] == "packet":
            kind, session, _index, data = event[1]
            self.sent[session].append((kind, data))
            if self.quiet and kind == KIND_CLIENT:
                self.told.append(event)
                return
        super().tell(event)

    def records_of(self, client, kind, since=0):
        """What the server sent on the client's session with that kind, from
        since on."""
        return [data for k, data in self.sent[client.session][since:] if k == kind]

    def client_records(self, client, since=0):
        return self.records_of(client, KIND_CLIENT, since)

    def mark(self, client):
        return len(self.sent[client.session])

    def wait_until(self, test, timeout):
        """Tells frames until test() holds; its last answer."""
        end = time.monotonic() + timeout
        while True:
            answer = test()
            if answer or time.monotonic() > end or self.server_ended():
                return answer
            self.drain(0.1)

    # ------------------------------------------------------------ players

    def make(self, player_id, name, place):
        self.next_session += 1
        client = Client(player_id, name, self.next_session, 200 + (self.next_session & 0xFF), place)
        values = dict(self.template_record)
        values.update(PlayerID=player_id, PlayerName=name, AccID=name.lower(), PosX=place[0], PosY=place[1],
                      FromPosX=place[0], FromPosY=place[1])
        client.record = values
        client.body = self.words.book.encode("tagDBPlayer", values) + self.template[self.template_used:]
        return client

    def send(self, client, kind, data, index=None):
        self.send_player(kind, data, NO_PLAYER if index is None else index, client.session)

    def log_in(self, clients, what):
        """Logs the players in at once and waits until each has entered and
        its client has loaded the map."""
        marks = {c.session: self.mark(c) for c in clients}
        for c in clients:
            account = login_packet.account_record(c.record["AccID"])
            self.send(c, KIND_LOGIN, login_packet.login_data(c.body, c.gs_index, c.session, CLIENT_IP, account))

        def answered():
            for c in clients:
                if c.slot is None:
                    for kind, data in self.sent[c.session][marks[c.session]:]:
                        if kind == KIND_LOGIN_ANSWER and len(data) == 12:
                            c.slot = struct.unpack_from("<I", data, 0)[0]
                        elif kind == KIND_KICK:
                            return True
            return all(c.slot is not None for c in clients)
        self.wait_until(answered, 30)
        if not self.step("%s: the map takes each login" % what, all(c.slot is not None for c in clients),
                         "%d of %d" % (sum(c.slot is not None for c in clients), len(clients))):
            return False
        for c in clients:
            self.send(c, KIND_SERVER, bytes([GM_PLAYER_CAN_START_INIT]), c.slot)

        def entered():
            return all((KIND_RELAY, bytes([VALUE_LOGIN_DONE]) + struct.pack("<i", c.slot)) in
                       self.sent[c.session][marks[c.session]:] for c in clients)
        ok = self.wait_until(entered, 30)
        for c in clients:
            self.send(c, KIND_CLIENT, self.words.book.encode("tagCInitMapOK", {"Type": 0, "MapID": 101}), c.slot)
        return self.step("%s: each player enters the map" % what, ok)

    def walk(self, client, dest):
        """The client walks from where it stands to dest and stops there once
        it has arrived."""
        start = client.place
        self.send(client, KIND_CLIENT, self.words.book.encode("tagCPlayerMove", {
            "StartX": start[0], "StartY": start[1], "DestX": dest[0], "DestY": dest[1], "WorldTick": 0}), client.slot)
        return start

    def stop_walk(self, client, dest):
        self.send(client, KIND_CLIENT, self.words.book.encode("tagCPlayerStopMove", {
            "PosX": dest[0], "PosY": dest[1], "Dir": 0, "WorldTick": 0}), client.slot)
        client.place = dest

    def walk_and_stop(self, clients_dests):
        """Walks every client to its destination, waits until all have
        arrived, then stops them there."""
        longest = 0
        for client, dest in clients_dests:
            self.walk(client, dest)
            longest = max(longest, abs(dest[0] - client.place[0]), abs(dest[1] - client.place[1]))
        self.drain(longest * SPEED / 1000.0 + 1.0)
        for client, dest in clients_dests:
            self.stop_walk(client, dest)

    def log_out(self, clients, what):
        """Logs the players out with save; checks every save (whole, its CRC
        right, the player's, where it stands)."""
        found = self.logouts(clients) or {}
        wrong = []
        for c in clients:
            faults = save_faults(found.get(c.session), c.id, c.place, reason=1)
            if faults:
                wrong.append("%s: %s" % (c.name, faults))
        return self.step("%s: every save comes back whole, with its CRC and where the player stands" % what,
                         not wrong, "; ".join(wrong[:5]))

    def ready_for_players(self, place="the map"):
        """Whether the scripts marked the map initialised; a failed step when
        they did not."""
        if not self.initialised:
            self.step("%s is initialised for the players" % place, False)
        return self.initialised

    def logouts(self, clients, wait_for=None):
        """Logs the players out with save and waits for the saves of wait_for
        (all of them by default): the saves by session, None when one does
        not come."""
        marks = {c.session: self.mark(c) for c in clients}
        for c in clients:
            self.send(c, KIND_LOGOUT, struct.pack("<BIB", 3, c.id, 1), c.slot)
        waited = clients if wait_for is None else wait_for

        def saves():
            found = {c.session: self.logout_save_of(c, marks[c.session]) for c in waited}
            return found if None not in found.values() else None
        return self.wait_until(saves, 30)

    def logout_save_of(self, client, since):
        """The logout save that the client's session carried from since on
        (the last one); None when none did."""
        save = None
        for kind, data in self.sent[client.session][since:]:
            save = self.words.logout_save(kind, data) or save
        return save

    # ------------------------------------------------------------ saves

    def item_records(self, body):
        """(items, where their count starts, where they end) of a save body:
        after the player's record, a 32-bit count, then the item records
        (tagRoleItem) in saved order."""
        _player, used = self.words.book.decode("tagDBPlayer", body)
        count = struct.unpack_from("<I", body, used)[0]
        pos = used + 4
        items = []
        for _ in range(count):
            item, size = self.words.book.decode("tagRoleItem", body[pos:])
            items.append(item)
            pos += size
        return items, used, pos

    def saved_records(self, body):
        """The item records (tagRoleItem) of a save body, in saved order."""
        return self.item_records(body)[0]

    # ------------------------------------------------------------ what a client shows

    def shown(self, viewer, other_id, since=0):
        """Whether viewer's client shows the player other_id after its
        records from since on: the last of its appear and disappear records
        that names it; None when none does."""
        state = None
        for data in self.client_records(viewer, since):
            if appear_id(data) == other_id:
                state = True
            elif other_id in (disappear_ids(data) or []):
                state = False
        return state

    def appear_of(self, viewer, other_id, since=0):
        for data in self.client_records(viewer, since):
            if appear_id(data) == other_id:
                return data
        return None

    # ------------------------------------------------------------ the session

    def login(self, real):
        if not self.ready_for_players():
            return
        self.two_players()
        self.crowd()

    def logout(self):
        pass

    def two_players(self):
        ann = self.make(20001, b"Ann", (6, ROW))
        bob = self.make(20002, b"Bob", (8, ROW))
        if not self.log_in([ann, bob], "Ann and Bob"):
            return
        both = self.wait_until(lambda: self.appear_of(ann, bob.id) and self.appear_of(bob, ann.id), 15)
        self.step("Ann's client is shown Bob, Bob's is shown Ann", bool(both))
        for viewer, other in ((ann, bob), (bob, ann)):
            got = self.appear_of(viewer, other.id)
            want = appear_record(other.record, other.place)
            self.step("%s's client gets %s's appearance as its layout says" % (viewer.name.decode(), other.name.decode()),
                      got == want, "" if got == want else "got %s, want %s" % (got and got.hex(), want.hex()))

        # Bob walks east until he stands out of Ann's sight.
        far = (ann.place[0] + SIGHT + 4, ROW)
        since = self.mark(ann)
        start = self.walk(bob, far)
        shown_walk = self.wait_until(lambda: move_record(bob.id, start, far) in self.client_records(ann, since), 5)
        self.step("Ann's client is shown Bob's walk (tagObjMove from where he starts to where he goes)",
                  bool(shown_walk))
        self.step("Bob's own client is not told his walk",
                  not any(data[:2] == bytes(MOVE) and struct.unpack_from("<I", data, 2)[0] == bob.id
                          for data in self.client_records(bob, since) if len(data) >= 6))
        self.drain((far[0] - start[0]) * SPEED / 1000.0 + 1.0)
        self.stop_walk(bob, far)
        gone = self.wait_until(lambda: self.shown(ann, bob.id, since) is False, 10)
        self.step("out of her sight, Ann's client is told Bob is gone", bool(gone))

        # And back.
        since = self.mark(ann)
        back = (ann.place[0] + 3, ROW)
        self.walk(bob, back)
        self.drain((far[0] - back[0]) * SPEED / 1000.0 + 1.0)
        self.stop_walk(bob, back)
        again = self.wait_until(lambda: self.shown(ann, bob.id, since) is True, 10)
        record = self.appear_of(ann, bob.id, since)
        at = struct.unpack_from("<HH", record, 40) if record is not None and len(record) >= 44 else None
        on_way = at is not None and at[1] == ROW and back[0] <= at[0] <= far[0]
        self.step("back in her sight, Bob is shown to Ann again", bool(again) and on_way,
                  "at %s" % (at,) if at else "")
        if on_way:
            want = appear_record(bob.record, at)
            self.step("the appearance shows Bob where he stands on his way back", record == want,
                      "" if record == want else "got %s, want %s" % (record.hex(), want.hex()))

        # Cid comes; Ann leaves with save.
        cid = self.make(20003, b"Cid", (back[0] + 1, ROW))
        if not self.log_in([cid], "Cid"):
            return
        self.wait_until(lambda: self.appear_of(cid, bob.id) and self.appear_of(bob, cid.id), 15)
        since = {c.session: self.mark(c) for c in (bob, cid)}
        if not self.log_out([ann], "Ann leaves"):
            return
        told = self.wait_until(lambda: all(self.shown(c, ann.id, since[c.session]) is False for c in (bob, cid)), 10)
        self.step("Bob's and Cid's clients are told Ann left", bool(told))

        # Bob's ID logs in again on a new session, at Cid's other side.
        bob2 = self.make(bob.id, b"Bob", (cid.place[0] + 1, ROW))
        first = self.mark(bob)
        seen_from = self.mark(cid)
        entered = self.log_in([bob2], "Bob again while online")

        def pushed_out():
            for kind, data in self.sent[bob.session][first:]:
                if kind == KIND_RELAY and data[:1] == bytes([SAVE_TO_DATABASE]):
                    return self.words.read_save(data)
            return None
        faults = save_faults(self.wait_until(pushed_out, 10), bob.id, bob.place)
        self.step("the first Bob is saved as the second comes", not faults, faults)
        if entered:
            shown = self.wait_until(lambda: self.shown(cid, bob.id, seen_from) is True and
                                    self.appear_of(cid, bob.id, seen_from) is not None, 10)
            # A sight refresh that announces a player and lists the same ID as
            # gone tells the appearance first: the client then shows nothing.
            self.step("Cid's client ends showing the second Bob", bool(shown),
                      "the records naming Bob: %s" % ", ".join(
                          "appear" if appear_id(d) == bob.id else "disappear"
                          for d in self.client_records(cid, seen_from)
                          if appear_id(d) == bob.id or bob.id in (disappear_ids(d) or [])))
            self.log_out([bob2, cid], "Bob and Cid leave")
        else:
            self.log_out([cid], "Cid leaves")

    def crowd(self):
        spot = CROWD_SPOT
        clients = [self.make(30000 + i, b"Crowd%02d" % i, spot) for i in range(CROWD)]
        self.say("(the clients' records of the crowd are kept, not told one by one)")
        self.quiet = True
        try:
            if not self.log_in(clients, "fifty players on one spot"):
                return

            def all_seen():
                for c in clients:
                    seen = {appear_id(d) for d in self.client_records(c)}
                    if any(o.id not in seen for o in clients if o is not c):
                        return False
                return True
            self.step("each of the fifty is shown the forty-nine others", self.wait_until(all_seen, 20))
            wrong = [c.name.decode() for c in clients for o in clients
                     if o is not c and self.appear_of(c, o.id) != appear_record(o.record, spot)]
            self.step("every appearance among the fifty is right to the byte", not wrong,
                      "%d wrong, the first for %s" % (len(wrong), wrong[0]) if wrong else "")
            self.walk_and_stop([(c, (4 + i % 10, 17 + i // 10)) for i, c in enumerate(clients)])
            self.drain(0.5)
            self.log_out(clients, "the fifty leave")
        finally:
            self.quiet = False


if __name__ == "__main__":
    sys.exit(session_common.main(PlayersSession, "Several players in one map-server session."))
