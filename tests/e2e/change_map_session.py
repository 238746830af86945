#!/usr/bin/python3
"""A player's change of map between two map-server processes.

The test is the GameServer of both: the dungeon server (SampleFB) and the
field server (SampleMap) each come up as in the plain session
(map_session.py), each on its own connection. Then the player leaves the
dungeon for the field: the remap record that the leaving server writes (type
4: the saved player, its truck, two summons with buffs, a pet with a buff, an
NPC it takes along and the scripts' transfer data) is relayed to the field
server as type 8, asking for copy 1.

 1. A remap whose saved data no longer match their CRC is refused whole: an
    error line, no player.
 2. The whole remap: the player arrives, in copy 1 of the field's two copies;
    the console dumps of the field server show it there, from map 201 of line
    1 at its old position, waiting for its change-of-map initialisation; the
    dungeon server holds no player.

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
from served_map import ServedMap, arguments  # noqa: E402
from gameserver_peer import frame_packet  # noqa: E402

FIELD, DUNGEON = "SampleMap", "SampleFB"
FIELD_ID, DUNGEON_ID = 101, 201
DEST_COPY = 1
FROM_COPY, FROM_X, FROM_Y, FROM_LINE = 2, 21, 17, 1
DEST_X, DEST_Y = 9, 11


def buff(kind, skill, remain, value, owner, owner_type):
    """A buff carried by a summon or pet: 16 bytes."""
    return struct.pack("<BHIIIB", kind, skill, remain, value, owner, owner_type)


def remap_record(body, account, player_id, type_byte=8):
    """The remap of the player, field by field as the leaving server writes it."""
    truck = struct.pack("<IIIIIIIB", 7001, 5000, 1, 1001, player_id, 900, 0, 1)
    summons = [struct.pack("<IIHIIIIB", 8001 + i, 1002, 1, 5, 300, 0, 60000, 2) +
               buff(1, 5001, 30000, 10, player_id, 1) + buff(2, 5002, 20000, 4, player_id, 1)
               for i in range(2)]
    pet = struct.pack("<10IBB", 9001, 500, 0, 20, 15, 0, 5, 3, 2, 1, 0, 1) + buff(1, 5001, 45000, 7, player_id, 1)
    user = b"sample transfer data"
    return (struct.pack("<BIIIHHHHHIHHHH", type_byte, player_id, SESSION, GS_INDEX, FIELD_ID, DEST_X, DEST_Y,
                        DEST_COPY, DUNGEON_ID, DUNGEON_ID, FROM_COPY, FROM_X, FROM_Y, FROM_LINE) +
            struct.pack("<I", len(body)) + body + struct.pack("<H", len(account)) + account +
            bytes([1]) + truck + bytes([len(summons)]) + b"".join(summons) +
            bytes([0, 0, 1]) + struct.pack("<IH", 1004, 2) +
            struct.pack("<I", zlib.crc32(body)) + bytes([0, 0]) +
            bytes([1]) + pet + struct.pack("<I", len(user)) + user)


def message(line):
    return line.split("\t")[-1]


class Field(ServedMap):
    """The server the player arrives at; the test's steps run once it is up."""

    def __init__(self, args, dungeon):
        super().__init__(args)
        self.dungeon = dungeon

    def login(self, real):
        """The player comes by a change of map, not by a login."""
        self.player_id = 0
        self.player_name = ""

    def logout(self):
        self.while_online()

    def send_remap(self, data):
        self.peer.send(frame_packet({"session": str(SESSION), "index": str(NO_PLAYER), "kind": str(KIND_SERVER),
                                     "data": data.hex()}))

    def while_online(self):
        with open(self.args.player, "rb") as fh:
            body = fh.read()
        with open(os.path.splitext(self.args.player)[0] + ".acc", "rb") as fh:
            account = fh.read()
        player_id = struct.unpack_from("<I", body, 0)[0]
        name = body[69:69 + 33].split(b"\0")[0].decode("gbk", "replace")

        damaged = bytearray(remap_record(body, account, player_id))
        damaged[39 + 100] ^= 0x01   # a byte of the saved data, under the CRC
        self.say("GameServer: relays a remap of player %d to %s whose saved data were changed on the way"
                 % (player_id, FIELD))
        self.send_remap(bytes(damaged))
        refused = self.wait_new_log("CRC ERROR!", 10)
        self.step("a remap whose saved data fail their CRC is refused", refused is not None and message(refused) ==
                  "CGameLogic::ProcessSpecialPacket DestMapID (%d), playerID = %d, CRC ERROR!" % (FIELD_ID, player_id))

        self.say("GameServer: relays the remap of player %d from %s (copy %d, line %d) to %s, copy %d"
                 % (player_id, DUNGEON, FROM_COPY, FROM_LINE, FIELD, DEST_COPY))
        self.send_remap(remap_record(body, account, player_id))
        arrived = self.wait_new_log("reMap.DestCopyMapID = %d" % DEST_COPY, 10)
        self.step("the player arrives with its truck, summons, pet and the NPC it takes along, read whole",
                  arrived is not None and not [line for line in self.log_seen if "Error in tagMG" in line],
                  arrived and message(arrived))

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
        self.step("the field's dump shows it once, on map %d, from map %d of line %d at (%d, %d), to be initialised"
                  % (FIELD_ID, DUNGEON_ID, FROM_LINE, FROM_X, FROM_Y),
                  any("Count(1)" in line for line in self.log_seen[self.typed_at:]) and len(row) == 17 and
                  row[1:3] == [str(player_id), name] and row[6] == str(FIELD_ID) and
                  row[9:13] == ["FromPos(%d" % FROM_LINE, str(DUNGEON_ID), str(FROM_X), "%d)" % FROM_Y] and
                  row[16] == "1", " | ".join(dump[:2]))

        self.dungeon.type_line("DumpOnlinePlayer")
        head = self.dungeon.wait_new_log("----CMD DumpOnlinePlayer----", 10)
        self.step("the dungeon server holds no player", head is not None and message(head).endswith("Count(0)"))


class Dungeon(ServedMap):
    """The server the player leaves; the field server comes up while it runs."""

    def __init__(self, args):
        super().__init__(args)
        self.field = Field(_with_map(args, FIELD), self)

    def login(self, real):
        """The player is in the dungeon already (its login is another test)."""
        self.player_id = 0
        self.player_name = ""

    def logout(self):
        self.while_online()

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


def main():
    args = arguments("A player's change of map between two map-server processes.", map_default=DUNGEON)
    session = Dungeon(args)
    session.run()
    code = session.verdict()
    if code == 0 and not args.keep:
        shutil.rmtree(session.field.manager.run_dir, ignore_errors=True)
    return code


if __name__ == "__main__":
    sys.exit(main())
