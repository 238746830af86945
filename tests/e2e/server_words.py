"""What the map server sends the GameServer, told in plain words.

Frames come as (kind, session, index, data) for packets and as data alone for
raw records. The records the server sends on its own account are read here
field by field; a client's record (kind 1) is named from the record tables
(tools/recgen/reccodec.py) by its two head bytes.
"""
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "recgen"))
from reccodec import RecordBook, RecordError  # noqa: E402

# The destinations of the map server's sends, which are the kinds of its frames.
KIND_CLIENT = 1
KIND_RELAY = 2
KIND_KICK = 3
KIND_LOGIN_ANSWER = 4
KIND_GAMESERVER = 6

# The values that a player's login answer to the GameServer carries, by type
# (tagDServerValueType: the type, then a 32-bit value).
LOGIN_VALUES = {25: "the player's country", 28: "the player's level"}
VALUE_LOGIN_DONE = 6
# The value that ends a player's arrival by a change of map (its player slot).
VALUE_CHANGE_MAP_DONE = 5
# A save packet: its head, then the save body, which opens with the player's
# data record.
SAVE_HEAD = struct.Struct("<BBBIB")
SAVE_TO_DATABASE = 80
# The type of a real-time backup's entry: the same head over the same body.
SAVE_TO_BACKUP = 81
# The map server tells a client that the map is loaded: head 4, 3 and a 0.
END_LOAD_MAP = bytes([4, 3, 0])
OBJECT_TYPES = {1: "player", 2: "NPC", 3: "item", 4: "flying object"}

STATE_NAMES = {0: "not started", 1: "connecting", 2: "registered", 3: "running", 4: "script error",
               5: "logger error", 6: "disconnected"}


def is_logout_save(kind, data):
    """Whether a frame ends a session with a save: a kick (kind 3) whose data
    opens with 0, the save packet after it."""
    return kind == KIND_KICK and len(data) > 1 and data[0] == 0


def save_faults(save, player_id, place, reason=None):
    """What is wrong with a save that should be whole (its CRC right), of the
    player player_id standing at place, made for reason when one is given:
    the faults in words, an empty text when there are none."""
    if save is None:
        return "no save"
    player = save["player"]
    where = (player["PosX"], player["PosY"])
    faults = []
    if not save["crc_ok"]:
        faults.append("CRC WRONG")
    if reason is not None and save["reason"] != reason:
        faults.append("reason %d (should be %d)" % (save["reason"], reason))
    if player["PlayerID"] != player_id:
        faults.append("ID %d (should be %d)" % (player["PlayerID"], player_id))
    if where != place:
        faults.append("at %s (should stand at %s)" % (where, place))
    return ", ".join(faults)


def disconnect_reasons():
    """The disconnect codes by number, read from foundation/PlayerDefine.h."""
    names = {}
    with open(os.path.join(ROOT, "foundation", "PlayerDefine.h"), encoding="utf-8") as fh:
        text = fh.read()
    body = re.search(r"enum TDisconnectReason\s*\{(.*?)\};", text, re.S).group(1)
    value = -1
    for item in body.split(","):
        item = re.sub(r"//.*", "", item).strip()
        if not item:
            continue
        name, _, number = item.partition("=")
        value = int(number.strip(), 0) if number.strip() else value + 1
        names[value] = name.strip()
    return names


def npc_names(path=os.path.join(ROOT, "data", "sample", "GameData", "NPC.txt")):
    """NPC names by NPC type, read from a game table of NPCs."""
    with open(path, "rb") as fh:
        lines = [line.rstrip(b"\r\n").split(b"\t") for line in fh if line.strip()]
    head = lines[0]
    at_id, at_name = head.index(b"NPCID"), head.index(b"Name")
    return {int(row[at_id]): row[at_name].decode("gbk", "replace") for row in lines[1:]}


class Words:
    def __init__(self):
        self.book = RecordBook.from_tree(ROOT)
        self.reasons = disconnect_reasons()
        self.npc_names = npc_names()
        # Records the map server sends a client, by their head bytes: every
        # table but those of the packets that come to the server.
        self.to_client = {}
        for r in self.book.records:
            folder = RecordBook.folder(r)
            head = RecordBook.head(r)
            if len(head) != 2 or folder.endswith(("ClientPack", "GameServerPack")):
                continue
            if r.name.startswith(("tagG", "tagMG", "tagBM", "tagD")):
                continue
            self.to_client.setdefault(head, []).append(r.name)

    def code(self, name):
        return next(number for number, reason in self.reasons.items() if reason == name)

    def reason(self, code):
        return "%s (%d)" % (self.reasons.get(code, "unknown reason"), code)

    # ------------------------------------------------------------ raw records

    def raw(self, data):
        if not data:
            return "an empty record"
        kind = data[0]
        if kind == 1 and len(data) == 23:
            real, data_map = struct.unpack_from("<II", data, 1)
            word, requested, answer = struct.unpack_from("<HBB", data, 19)
            return ("registers map %d (data map %d)%s" %
                    (real, data_map, ", and asks for the shared game data" if requested else ""))
        if kind == 2 and len(data) == 23:
            real = struct.unpack_from("<I", data, 1)[0]
            return "reports map %d prepared (dungeon type %d)" % (real, data[10])
        if kind == 84 and len(data) >= 3:
            count = struct.unpack_from("<H", data, 1)[0]
            return "lists the %d default maps of the map list" % count
        return "sends a record of type %d (%d bytes)" % (kind, len(data))

    # ------------------------------------------------------------ packets

    def packet(self, kind, session, index, data):
        if kind == KIND_GAMESERVER and len(data) == 8 and data[0] == 8 and data[1] == 7:
            real = struct.unpack_from("<I", data, 3)[0]
            return "reports the state of map %d: %s" % (real, STATE_NAMES.get(data[7], str(data[7])))
        if kind == KIND_LOGIN_ANSWER and len(data) == 12:
            # The map of the player's record (the hosted map it is on now),
            # then the data map whose cells that map uses.
            slot, real_map, data_map = struct.unpack("<III", data)
            return ("takes the player of session %d into the map: player slot %d, on map %d (data map %d)" %
                    (session, slot, real_map, data_map))
        if kind == KIND_KICK and len(data) == 2 and data[0] == 1:
            return "ends session %d (index %d): %s" % (session, index, self.reason(data[1]))
        if is_logout_save(kind, data):
            save = self.logout_save(kind, data)
            detail = ""
            if save is not None:
                player = save["player"]
                detail = ": %s on map %d at (%d, %d), CRC %s" % (
                    _text(player["PlayerName"]), player["RealMapID"], player["PosX"], player["PosY"],
                    "right" if save["crc_ok"] else "WRONG")
            return ("saves the player of session %d for the database server (%d bytes%s) and ends its session" %
                    (session, len(data) - 1, detail))
        if kind == KIND_CLIENT:
            return "tells the client of session %d: %s" % (session, self.client_record(data))
        if kind == KIND_RELAY and len(data) == 5 and data[0] in LOGIN_VALUES:
            return "tells the GameServer %s: %d" % (LOGIN_VALUES[data[0]], struct.unpack_from("<i", data, 1)[0])
        if kind == KIND_RELAY and len(data) == 5 and data[0] == VALUE_LOGIN_DONE:
            return "tells the GameServer that the player of session %d is in, in player slot %d" % (
                session, struct.unpack_from("<i", data, 1)[0])
        if kind == KIND_RELAY and len(data) == 5 and data[0] == VALUE_CHANGE_MAP_DONE:
            return "tells the GameServer that the player of session %d came by a change of map, in player slot %d" % (
                session, struct.unpack_from("<i", data, 1)[0])
        if kind == KIND_RELAY and len(data) == 1 and data[0] == 11:
            return "reports that the player of session %d left without a save" % session
        if kind == KIND_RELAY and data == bytes([37]):
            return "announces that it has started"
        if kind == KIND_RELAY and len(data) >= 9 and data[:2] == bytes([81, 81]):
            return "sends the backup of its last run for the database server (%d bytes after the head)" % (
                len(data) - 9)
        return "sends a packet of kind %d to session %d (%d bytes, type %s)" % (
            kind, session, len(data), data[0] if data else "-")

    def client_record(self, data):
        if len(data) < 2:
            return "%d bytes with no head" % len(data)
        if data == END_LOAD_MAP:
            return "the map is loaded, show it (4, 3)"
        decoded = self.decode_client_record(data)
        if decoded is None:
            return "record (%d, %d) of %d bytes" % (data[0], data[1], len(data))
        name, values = decoded
        plain = getattr(self, "_said_" + name, None)
        return plain(values) if plain else "%s %s" % (name, _fields(values))

    def decode_client_record(self, data):
        """(record name, values) of a record to a client that reads whole, or None."""
        for name in self.to_client.get((data[0], data[1]), []) if len(data) >= 2 else []:
            try:
                values, used = self.book.decode(name, data)
            except RecordError:
                continue
            if used == len(data):
                return name, values
        return None

    def read_save(self, data, save_type=SAVE_TO_DATABASE):
        """The head and the player record of a save packet, with whether its
        CRC-32 covers the body; None when it is no save of that type (to the
        database server by default) or too short for the player record."""
        if len(data) < SAVE_HEAD.size or data[0] != save_type:
            return None
        kind, _two, reason, crc, _zero = SAVE_HEAD.unpack_from(data, 0)
        body = data[SAVE_HEAD.size:]
        try:
            player, _used = self.book.decode("tagDBPlayer", body)
        except RecordError:
            return None
        return {"type": kind, "reason": reason, "crc_ok": zlib.crc32(body) == crc, "player": player,
                "body": body}

    def logout_save(self, kind, data):
        """The save that a frame ending a session carries (read_save); None
        for another frame."""
        return self.read_save(data[1:]) if is_logout_save(kind, data) else None

    # Plain words for the records that a session shows a person.

    def _said_tagPlayerLoginData(self, v):
        # The client is told the data map: the cells it shows.
        return ("you are %s (player %d, account %s), level %d, on data map %d at (%d, %d), line %d "
                "(tagPlayerLoginData)" %
                (_text(v["PlayerName"]), v["PlayerID"], _text(v["AccID"]), v["LV"], v["MapID"], v["PosX"], v["PosY"],
                 v["LineID"]))

    def _said_tagNPCAppear(self, v):
        return ("NPC %s (type %d, object %d, level %d) is in sight at (%d, %d) (tagNPCAppear)" %
                (self.npc_names.get(v["NPCID"], "?"), v["NPCID"], v["ObjID"], v["LV"], v["PosX"], v["PosY"]))

    def _said_tagExamState(self, v):
        what = {0: "ends", 1: "begins"}.get(v["State"], "is in state %d" % v["State"])
        return "the exam (kind %d) %s (tagExamState)" % (v["ExamType"], what)

    def _said_tagExamSubject(self, v):
        options = ", ".join('"%s"' % _text(o["Option"]) for o in v["Options"])
        return 'exam question %d: "%s", options %s (tagExamSubject)' % (v["SubjectIndex"], _text(v["Subject"]),
                                                                        options or "none")

    def _said_tagExamBillboard(self, v):
        people = ", ".join("%s with %d" % (_text(p["Name"]), p["Mark"]) for p in v["People"])
        return "the exam's billboard: %s (tagExamBillboard)" % (people or "nobody")

    def _said_tagObjMove(self, v):
        return ("%s %d moves from (%d, %d) to (%d, %d) (tagObjMove)" %
                (OBJECT_TYPES.get(v["ObjType"], "object"), v["ObjID"], v["FromPosX"], v["FromPosY"],
                 v["DestPosX"], v["DestPosY"]))


def _text(value):
    return value.decode("gbk", "replace")


def _fields(values):
    parts = []
    for key, value in values.items():
        if isinstance(value, bytes):
            value = value.decode("gbk", "replace") if value and value.isascii() else value.hex()
        elif isinstance(value, list):
            value = "[%d]" % len(value)
        parts.append("%s=%s" % (key, value))
        if len(parts) == 8:
            parts.append("...")
            break
    return " ".join(parts)
