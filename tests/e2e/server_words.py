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

STATE_NAMES = {0: "not started", 1: "connecting", 2: "registered", 3: "running", 4: "script error",
               5: "logger error", 6: "disconnected"}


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


class Words:
    def __init__(self):
        self.book = RecordBook.from_tree(ROOT)
        self.reasons = disconnect_reasons()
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
            slot, db_map, map_id = struct.unpack("<III", data)
            return ("takes the player of session %d into the map: player slot %d, saved on map %d, now on map %d" %
                    (session, slot, db_map, map_id))
        if kind == KIND_KICK and len(data) == 2 and data[0] == 1:
            return "ends session %d (index %d): %s" % (session, index, self.reason(data[1]))
        if kind == KIND_KICK and len(data) > 1 and data[0] == 0:
            return ("saves the player of session %d for the database server (%d bytes) and ends its session" %
                    (session, len(data) - 1))
        if kind == KIND_CLIENT:
            return "tells the client of session %d: %s" % (session, self.client_record(data))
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
        names = self.to_client.get((data[0], data[1]), [])
        for name in names:
            try:
                values, used = self.book.decode(name, data)
            except RecordError:
                continue
            if used == len(data):
                return "%s %s" % (name, _fields(values))
        return "record (%d, %d) of %d bytes" % (data[0], data[1], len(data))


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
