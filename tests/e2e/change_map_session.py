#!/usr/bin/python3
"""A player's change of map between two map-server processes, driven by the
sample scripts.

The test is the GameServer of both: the dungeon server (SampleFB, the server
the player leaves) and the field server (SampleMap, where it arrives) each
come up as in the plain session (map_session.py), each on its own connection.

 1. A remap whose saved data no longer match their CRC is refused whole by the
    field server: an error line, no player.
 2. The player comes into the dungeon by a remap that the test writes (its
    saved data with a pet, its truck, two summons with buffs, the pet
    summoned with a buff). The dungeon's "ChangeMapInit" script enters it and
    makes the truck, the summons and the pet again; once the client has
    loaded the map it is shown them.
 3. The client walks onto the dungeon's exit portal. The move handler asks
    for the change of map: the request to the GameServer is checked byte for
    byte. The GameServer grants it with the truck; the script of
    "PlayerCanResetWorldPos" sends the player off: the client is told its new
    place and the dungeon server writes its own remap, which carries the
    truck, both summons with their buffs and the pet with its buff.
 4. The test relays that remap to the field server as the GameServer does
    (type 8). The player arrives in copy 1 of the field's two copies and the
    field's scripts make the truck, the summons (with their buffs) and the pet
    again: its client is shown each of them. The field's dumps show the
    player in copy 1, from where it entered the dungeon; the dungeon server
    holds no player, and its summoned creatures are gone with the player.

Usage: change_map_session.py --bin BUILD/bin [--check] [--keep]
"""
import copy
import os
import shutil
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from map_session import GS_INDEX, KIND_SERVER, NO_PLAYER, SESSION  # noqa: E402
import login_packet  # noqa: E402  (tools/, which map_session puts on the path)
import session_common  # noqa: E402
from served_map import ServedMap  # noqa: E402
from gameserver_peer import frame_packet  # noqa: E402
from server_words import KIND_CLIENT, KIND_RELAY, VALUE_CHANGE_MAP_DONE  # noqa: E402

FIELD, DUNGEON = "SampleMap", "SampleFB"
FIELD_ID, DUNGEON_ID = 101, 201
# Where the player entered the dungeon from: the field's line 2 (copy 1).
FROM_COPY, FROM_X, FROM_Y, FROM_LINE = 1, 21, 17, 2
# Where the remap puts it in the dungeon: an empty copy, the first (line 1).
ENTRY_X, ENTRY_Y, DUNGEON_LINE = 5, 5, 1
# The dungeon's exit portal and where it leads (the sample scripts' table).
PORTAL_X, PORTAL_Y = 12, 5
DEST_X, DEST_Y, DEST_COPY, DEST_LINE = 9, 11, 1, 2
PORTAL_MESSAGE = b"portal"

# The GameServer's answer to a change-of-map ask and the accept code.
GM_CAN_CHANGE_MAP, CME_ACCEPT = 6, 3
# What a client is shown: a summon (4, 8), a truck (4, 0x16), a pet (4, 0x35),
# a buff added to an object (ADD_BUFF) and its new place (4, 1).
SUMMON_APPEAR, TRUCK_APPEAR, PET_APPEAR, WORLD_POS = b"\x04\x08", b"\x04\x16", b"\x04\x35", b"\x04\x01"
ADD_BUFF = b"\x06\x05"
# A player's truck is object ten times its owner's ID.
TRUCK_ID_RATE = 10

TRUCK_NPC, SUMMON_NPC, PET_NPC = 1001, 1002, 1002
SUMMON_BUFFS = [(1, 5001, 30000, 10), (2, 5002, 20000, 4)]
PET_BUFFS = [(1, 5001, 45000, 7)]


def pet_id(owner):
    """The first pet of a player: its index 0, ten IDs per owner."""
    return owner * 10 + 1


def buff(kind, skill, remain, value, owner, owner_type=1):
    """A buff carried by a summon or pet: 16 bytes."""
    return struct.pack("<BHIIIB", kind, skill, remain, value, owner, owner_type)


def role_pet(owner):
    """One saved pet, as the save body holds it: 107 bytes."""
    return struct.pack("<III24sHII4sHI6HB4IBBIBHBBIBBB4s", pet_id(owner), owner, PET_NPC, b"Grey", 100, 300, 0,
                       bytes(4), 5, 0, 1, 1, 1, 1, 1, 1, 0, 10, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, bytes(4))


def body_with_pet(body, owner):
    """The sample save body with one pet: its last five sections (pets, pet
    skills, dictionary, ranks, formations) are empty, and the pets get one."""
    assert body[-20:] == bytes(20), "the sample's last sections are no longer empty"
    return body[:-20] + struct.pack("<I", 1) + role_pet(owner) + bytes(16)


def remap_record(body, account, player_id, dest, type_byte=8):
    """A remap into the dungeon, field by field as a leaving server writes it:
    dest is (map, x, y, copy)."""
    truck = struct.pack("<IIIIIIIB", 7001, 5000, 1, TRUCK_NPC, player_id, 900, 0, 1)
    summons = [struct.pack("<IIHIIIIB", 8001 + i, SUMMON_NPC, 1, 5, 300, 0, 60000, len(SUMMON_BUFFS)) +
               b"".join(buff(*b, player_id) for b in SUMMON_BUFFS) for i in range(2)]
    pet = (struct.pack("<10IBB", pet_id(player_id), 500, 0, 20, 15, 0, 5, 3, 2, 1, 0, len(PET_BUFFS)) +
           b"".join(buff(*b, player_id) for b in PET_BUFFS))
    return login_packet.remap_data(body, account, player_id, SESSION, GS_INDEX, dest,
                                   (FIELD_ID, FIELD_ID, FROM_COPY, FROM_X, FROM_Y, FROM_LINE), trucks=[truck],
                                   summons=summons, create_npcs=[(1004, 2)], pets=[pet],
                                   user_data=b"sample transfer data", type_byte=type_byte)


def change_map_request(country):
    """What the dungeon must ask for when the player takes the portal: the
    field, its line 2 (served by map 101, copy 1), the place, no team or
    family, the player's country and the scripts' message."""
    return (struct.pack("<BIiIIBBIBIBH", 12, FIELD_ID, FIELD_ID, DEST_X, DEST_Y, 0, DEST_COPY, 0, 0, 0, country,
                        len(PORTAL_MESSAGE)) + PORTAL_MESSAGE)


def grant():
    """The GameServer lets the player go, with its truck, into copy 1."""
    return struct.pack("<BBIIIBBBB", GM_CAN_CHANGE_MAP, CME_ACCEPT, FIELD_ID, DEST_X, DEST_Y, 1, 0, DEST_COPY, 0)


def message(line):
    return line.split("\t")[-1]


class Map(ServedMap):
    """A map server the test plays the GameServer of."""

    def login(self, real):
        """The player comes by a change of map, not by a login."""
        self.player_id = 0
        self.player_name = ""

    def send_remap(self, data):
        self.peer.send(frame_packet({"session": str(SESSION), "index": str(NO_PLAYER), "kind": str(KIND_SERVER),
                                     "data": data.hex()}))

    def send_to(self, slot, kind, data):
        self.peer.send(frame_packet({"session": str(SESSION), "index": str(slot), "kind": str(kind),
                                     "data": data.hex()}))

    def relayed(self, first, mark, timeout=10):
        """The first record to the GameServer's relay from told[mark] on that
        starts with byte first."""
        return self.await_frame(lambda e: e[0] == "packet" and e[1][0] == KIND_RELAY and e[1][1] == SESSION and
                                e[1][3][:1] == bytes([first]), timeout, mark)

    def arrived_slot(self, mark):
        """The player slot of the player's last step on this map (its
        change-of-map initialisation), None when it does not come."""
        done = self.await_frame(lambda e: e[0] == "packet" and e[1][0] == KIND_RELAY and e[1][1] == SESSION and
                                len(e[1][3]) == 5 and e[1][3][0] == VALUE_CHANGE_MAP_DONE, 15, mark)
        return None if done is None else struct.unpack_from("<i", done[1][3], 1)[0]

    def map_loaded_by(self, slot, real):
        self.say("Client: the map %d is loaded" % real)
        self.send_to(slot, KIND_CLIENT, self.words.book.encode("tagCInitMapOK", {"Type": 0, "MapID": real}))

    def to_client(self, mark, head):
        """Every record to the player's client from told[mark] on that starts
        with head."""
        return [e[1][3] for e in self.told[mark:] if e[0] == "packet" and e[1][0] == KIND_CLIENT and
                e[1][1] == SESSION and e[1][3][:len(head)] == head]

    def shown(self, mark, player_id, wait=8.0):
        """What the client was shown of the player's truck, summons and pet
        from told[mark] on, waiting up to `wait` for all of them: (trucks,
        summons, pets, buffs) as decoded records of this player's, buffs as
        (object, kind, skill). A truck that appears as it is made shows itself
        with the summon's record."""
        book = self.words.book
        truck_id = player_id * TRUCK_ID_RATE

        def gather():
            trucks = [book.decode("tagTruckAppearView", b)[0] for b in self.to_client(mark, TRUCK_APPEAR)]
            summons = [book.decode("tagPlayerSummonNPCAppear", b)[0] for b in self.to_client(mark, SUMMON_APPEAR)]
            pets = [book.decode("tagPetAppear", b)[0] for b in self.to_client(mark, PET_APPEAR)]
            buffs = {(v["ObjID"], v["BuffType"], v["SkillID"]) for v in
                     (book.decode("tagObjAddBuff", b)[0] for b in self.to_client(mark, ADD_BUFF))}
            mine = [s for s in summons if s["OwnerID"] == player_id]
            return ([(t["ObjID"], t["NPCID"]) for t in trucks if t["OwnerID"] == player_id] +
                    [(s["ObjID"], s["NPCID"]) for s in mine if s["ObjID"] == truck_id],
                    {s["ObjID"]: s["NPCID"] for s in mine if s["ObjID"] != truck_id},
                    [p for p in pets if p["PlayerID"] == player_id], buffs)

        end = wait
        while end > 0:
            got = gather()
            if got[0] and len(got[1]) >= 2 and got[2] and len(got[3]) >= 2 * len(SUMMON_BUFFS):
                return got
            self.drain(0.25)
            end -= 0.25
        return gather()

    def online_count(self):
        """The count of the console's DumpOnlinePlayer."""
        self.type_line("DumpOnlinePlayer")
        head = self.wait_new_log("----CMD DumpOnlinePlayer----", 10)
        return head and message(head)


def truck_summons_pet(shown, player_id):
    """Whether what the client was shown is the truck, two summons with their
    buffs and the pet that the player brought."""
    trucks, summons, pets, buffs = shown
    return (trucks[:1] == [(player_id * TRUCK_ID_RATE, TRUCK_NPC)] and
            sorted(summons.values()) == [SUMMON_NPC, SUMMON_NPC] and
            {(o, k, s) for o in summons for k, s, _r, _v in SUMMON_BUFFS} <= buffs and
            len(pets) >= 1 and pets[0]["PetID"] == pet_id(player_id) and pets[0]["NPCID"] == PET_NPC)


def said(shown):
    trucks, summons, pets, buffs = shown
    return "trucks %s, summons %s, %d pet records, buffs %s" % (trucks, summons, len(pets), sorted(buffs))


class Field(Map):
    """The server the player arrives at; the test's steps run once it is up."""

    def __init__(self, args, dungeon):
        super().__init__(args)
        self.dungeon = dungeon

    def logout(self):
        self.while_online()

    def while_online(self):
        with open(self.args.player, "rb") as fh:
            saved = fh.read()
        with open(os.path.splitext(self.args.player)[0] + ".acc", "rb") as fh:
            account = fh.read()
        player_id = struct.unpack_from("<I", saved, 0)[0]
        country = self.words.book.decode("tagDBPlayer", saved)[0]["Country"]
        body = body_with_pet(saved, player_id)

        damaged = bytearray(remap_record(body, account, player_id, (FIELD_ID, DEST_X, DEST_Y, DEST_COPY)))
        damaged[39 + 100] ^= 0x01   # a byte of the saved data, under the CRC
        self.say("GameServer: relays a remap of player %d to %s whose saved data were changed on the way"
                 % (player_id, FIELD))
        self.send_remap(bytes(damaged))
        refused = self.wait_new_log("CRC ERROR!", 10)
        self.step("a remap whose saved data fail their CRC is refused", refused is not None and message(refused) ==
                  "CGameLogic::ProcessSpecialPacket DestMapID (%d), playerID = %d, CRC ERROR!" % (FIELD_ID, player_id))

        remap = self.into_dungeon(body, account, player_id)
        if remap is None:
            return
        self.arrive(remap, player_id)

    # ------------------------------------------------------------ the dungeon

    def into_dungeon(self, body, account, player_id):
        """Steps 2 and 3: the player in the dungeon with what it brought, then
        off through the portal; the dungeon's remap, None when it does not
        come."""
        a = self.dungeon
        mark = len(a.told)
        self.say("GameServer: relays a remap of player %d into %s with a truck, two summons and a pet"
                 % (player_id, DUNGEON))
        a.send_remap(remap_record(body, account, player_id, (DUNGEON_ID, ENTRY_X, ENTRY_Y, 0)))
        slot = a.arrived_slot(mark)
        if not self.step("the dungeon's ChangeMapInit script enters the player", slot is not None):
            return None
        a.map_loaded_by(slot, DUNGEON_ID)
        shown = a.shown(mark, player_id)
        self.step("the dungeon makes the truck, summons and pet it brought again and shows them to its client",
                  truck_summons_pet(shown, player_id), said(shown))

        mark = len(a.told)
        self.say("Client: walks from (%d, %d) onto the exit portal at (%d, %d)" % (ENTRY_X, ENTRY_Y, PORTAL_X, PORTAL_Y))
        a.send_to(slot, KIND_CLIENT, self.words.book.encode("tagCPlayerMove", {
            "StartX": ENTRY_X, "StartY": ENTRY_Y, "DestX": PORTAL_X, "DestY": PORTAL_Y, "WorldTick": 0}))
        ask = a.relayed(12, mark)
        country = self.words.book.decode("tagDBPlayer", body)[0]["Country"]
        self.step("the portal asks the GameServer for the field's line %d (tagMBChangeMapRequest)" % DEST_LINE,
                  ask is not None and ask[1][3] == change_map_request(country), ask[1][3].hex() if ask else "no ask")
        if ask is None:
            return None

        mark = len(a.told)
        self.say("GameServer: player %d may go to %s, copy %d, with its truck" % (player_id, FIELD, DEST_COPY))
        a.send_to(slot, KIND_SERVER, grant())
        leaving = a.relayed(4, mark)
        told = a.to_client(mark, WORLD_POS)
        self.step("the client is told its new place", told == [WORLD_POS + struct.pack("<IHH", FIELD_ID, DEST_X,
                                                                                         DEST_Y)])
        if not self.step("the dungeon server writes the player's remap", leaving is not None):
            return None
        remap, used = self.words.book.decode("tagMGPlayerRemap", leaving[1][3])
        summons = remap["Summons"]
        self.step("the remap is read whole and its saved data carry their CRC",
                  used == len(leaving[1][3]) and zlib.crc32(remap["PackData"]) == remap["CRC"])
        self.step("it goes to copy %d of %s at (%d, %d), back from where the player entered the dungeon"
                  % (DEST_COPY, FIELD, DEST_X, DEST_Y),
                  (remap["PlayerID"], remap["DestMapID"], remap["DestPosX"], remap["DestPosY"], remap["DestCopyMapID"],
                   remap["FromMapID"], remap["FromCopyMapID"], remap["FromPosX"], remap["FromPosY"]) ==
                  (player_id, FIELD_ID, DEST_X, DEST_Y, DEST_COPY, FIELD_ID, FROM_COPY, FROM_X, FROM_Y))
        buffs = [sorted((b["BuffType"], b["SkillID"]) for b in s["Buffs"]) for s in summons]
        pets = remap["Pets"]
        self.step("it carries the truck, both summons with their buffs and the pet with its buff",
                  [t["NPCID"] for t in remap["Trucks"]] == [TRUCK_NPC] and
                  [s["NPCID"] for s in summons] == [SUMMON_NPC, SUMMON_NPC] and
                  buffs == [sorted(b[:2] for b in SUMMON_BUFFS)] * 2 and
                  [p["PetID"] for p in pets] == [pet_id(player_id)] and
                  [(b["BuffType"], b["SkillID"]) for p in pets for b in p["Buffs"]] == [b[:2] for b in PET_BUFFS],
                  "%d trucks, summon buffs %s, %d pets" % (len(remap["Trucks"]), buffs, len(pets)))
        return leaving[1][3]

    # ------------------------------------------------------------ the field

    def arrive(self, remap, player_id):
        """Step 4: the remap relayed to the field."""
        mark = len(self.told)
        self.typed_at = len(self.log_seen)
        self.say("GameServer: relays the dungeon's remap of player %d to %s" % (player_id, FIELD))
        self.send_remap(bytes([8]) + remap[1:])
        arrived = self.wait_new_log("reMap.DestCopyMapID = %d" % DEST_COPY, 10)
        self.step("the player arrives, its remap read whole",
                  arrived is not None and not [line for line in self.log_seen if "Error in tagMG" in line],
                  arrived and message(arrived))
        slot = self.arrived_slot(mark)
        if not self.step("the field's ChangeMapInit script enters the player", slot is not None):
            return
        self.map_loaded_by(slot, FIELD_ID)
        shown = self.shown(mark, player_id)
        self.step("the field makes the truck, summons and pet again and shows them to its client",
                  truck_summons_pet(shown, player_id), said(shown))
        self.step("no buff or pet of the remap is refused", not [
            line for line in self.log_seen if "InitChangeMapPlayerSummonInfo" in line and "not found" in line])

        self.type_line("DumpFBState")
        self.wait_new_log("-----------------------", 10)
        self.drain(0.3)
        copies = [message(line) for line in self.lines_after("----CMD DumpFBState----")]
        in_copy = [text for text in copies if text.startswith("GameWorldAt(%d) Index(%d)" % (DEST_COPY, DEST_COPY))]
        self.step("it is in copy %d of the field, the other copy empty" % DEST_COPY,
                  len(in_copy) == 1 and in_copy[0].endswith("PlayerCnt(1)") and "GameWorldAt(0) is Empty" in copies,
                  " | ".join(copies[:4]))

        self.type_line("DumpOnlinePlayer")
        self.wait_new_log("-----------------------", 10)
        self.drain(0.3)
        dump = [message(line) for line in self.lines_after("----CMD DumpOnlinePlayer----")]
        row = dump[1].split(", ") if len(dump) > 1 else []
        # The from point is where it entered the dungeon; the line, the one it left.
        self.step("the field's dump shows it once, on map %d, from map %d at (%d, %d), line %d, initialised"
                  % (FIELD_ID, FIELD_ID, FROM_X, FROM_Y, DUNGEON_LINE),
                  any("Count(1)" in line for line in self.log_seen[self.typed_at:]) and len(row) == 17 and
                  row[1:3] == [str(player_id), self.words.book.decode("tagDBPlayer", self.player_body(remap))[0]
                               ["PlayerName"].decode("gbk")] and row[6] == str(FIELD_ID) and
                  row[9:13] == ["FromPos(%d" % DUNGEON_LINE, str(FIELD_ID), str(FROM_X), "%d)" % FROM_Y] and
                  row[16] == "0", " | ".join(dump[:2]))

        count = self.dungeon.online_count()
        self.step("the dungeon server holds no player", count is not None and count.endswith("Count(0)"), count or "")

    def player_body(self, remap):
        return self.words.book.decode("tagMGPlayerRemap", remap)[0]["PackData"]


class Dungeon(Map):
    """The server the player leaves; the field server comes up while it runs."""

    def __init__(self, args):
        super().__init__(args)
        self.field = Field(_with_map(args, FIELD), self)

    def logout(self):
        self.while_online()

    def verdict(self):
        """The dungeon's verdict; the field server's run folder (always a new
        one) is removed too when the test's exit status is 0, unless kept."""
        code = super().verdict()
        if code == 0 and not self.args.keep:
            shutil.rmtree(self.field.manager.run_dir, ignore_errors=True)
        return code

    def while_online(self):
        self.say("---- the field server %s comes up beside the dungeon server %s ----" % (FIELD, DUNGEON))
        self.field.run()
        self.failures += ["%s: %s" % (FIELD, name) for name in self.field.failures]
        self.say("---- the field server is stopped; the dungeon server goes on ----")


def _with_map(args, map_argument):
    """The same options for another map, in a run folder of its own."""
    other = copy.copy(args)
    other.map = map_argument
    other.run_dir = None
    return other


if __name__ == "__main__":
    sys.exit(session_common.main(Dungeon, "A player's change of map between two map-server processes.",
                                 map_default=DUNGEON))
