#!/usr/bin/env python3
"""Builds the data of a GameServer login packet (packet kind 4) from a saved
player, as the map server reads it (layout: GameLogic/PlayerLoginPacket.h).

The saved player is a save body: the 846-byte data record tagDBPlayer, then
the sections of the player's parts, as Player::GetPackData writes it (a save
packet less its 8-byte head is the same bytes).

    python3 tools/login_packet.py SAVED_PLAYER -o OUT [--index N]
        [--session N] [--ip TEXT] [--account FILE]

Without --account the account record (tagDSAccount, 381 bytes) is made from
the data record's account ID, every other field 0.

As a module: login_data(body, index, session, ip, account) gives the packet
data; login_buffer(body) the login buffer; account_record(acc_id) a plain
account record; remap_data(...) the data of a change of map into the map
(layout: tagMGPlayerRemap in GameLogic/GameWorld/Player/ChangeMapRecords.rec).
"""
import argparse
import struct
import sys
import zlib

PLAYER_RECORD = 846   # tagDBPlayer
ACCOUNT_RECORD = 381  # tagDSAccount
ACC_ID = (4, 65)      # offset and width of AccID in tagDBPlayer


def fixed_text(text, width):
    """A text zero-padded to its field; the last byte is always 0."""
    return text[:width - 1].ljust(width, b"\0")


def login_buffer(body):
    """The CRC-32 (from 0) of the saved player, the damage flag 0, then the
    saved player."""
    return struct.pack("<IB", zlib.crc32(body, 0), 0) + body


def account_record(acc_id):
    """An account record holding only the account ID."""
    return fixed_text(acc_id, 65) + bytes(ACCOUNT_RECORD - 65)


def saved_player_fault(body):
    """Why the bytes of a saved player cannot go into a login, in words; None
    when they can."""
    if len(body) < PLAYER_RECORD:
        return ("holds %d bytes: a saved player starts with its %d-byte record (tagDBPlayer)"
                % (len(body), PLAYER_RECORD))
    return None


def account_fault(account):
    """Why an account record cannot go into a login, in words; None when it can."""
    if len(account) > 0xFFFF:
        return "holds %d bytes: the login gives the account record's length in 16 bits" % len(account)
    return None


def login_data(body, index, session, ip, account):
    """The login packet's data: index, session, address, login buffer,
    account record, and the unused trailing value 0."""
    fault = saved_player_fault(body)
    if fault:
        raise ValueError("the saved player " + fault)
    fault = account_fault(account)
    if fault:
        raise ValueError("the account record " + fault)
    buff = login_buffer(body)
    return (struct.pack("<II", index, session) + fixed_text(ip, 16) + struct.pack("<I", len(buff)) + buff +
            struct.pack("<H", len(account)) + account + struct.pack("<I", 0))


def remap_data(body, account, player_id, session, index, dest, origin, trucks=(), summons=(), create_npcs=(),
               pets=(), user_data=b"", type_byte=8):
    """The data of a change of map into a map server, as the GameServer relays
    it (type 8; the server the player leaves writes it as type 4): the player,
    its session and its index in the GameServer, dest (map, x, y, copy),
    origin (map, data map, copy, x, y, line: where it comes from), its save
    body and account record; then the records of its trucks, summons and pets
    (bytes each), the NPCs to make again ((NPC type, count) each) and the
    scripts' user data. The save body's CRC-32 goes after the NPCs."""
    return (struct.pack("<BIIIHHHHHIHHHH", type_byte, player_id, session, index, *dest, *origin) +
            struct.pack("<I", len(body)) + body + struct.pack("<H", len(account)) + account +
            bytes([len(trucks)]) + b"".join(trucks) + bytes([len(summons)]) + b"".join(summons) +
            bytes([0, 0, len(create_npcs)]) + b"".join(struct.pack("<IH", *npc) for npc in create_npcs) +
            struct.pack("<I", zlib.crc32(body)) + bytes([0, 0]) +
            bytes([len(pets)]) + b"".join(pets) + struct.pack("<I", len(user_data)) + user_data)


def main(argv):
    parser = argparse.ArgumentParser(description="Login packet data from a saved player.")
    parser.add_argument("saved_player")
    parser.add_argument("-o", "--output", required=True)
    parser.add_argument("--index", type=int, default=1, help="the player's index in the GameServer")
    parser.add_argument("--session", type=int, default=1, help="the session the player takes")
    parser.add_argument("--ip", default="127.0.0.1", help="the client's address")
    parser.add_argument("--account", help="a file holding the account record")
    args = parser.parse_args(argv)
    with open(args.saved_player, "rb") as f:
        body = f.read()
    if args.account:
        with open(args.account, "rb") as f:
            account = f.read()
    else:
        offset, width = ACC_ID
        account = account_record(body[offset:offset + width].split(b"\0", 1)[0])
    try:
        data = login_data(body, args.index, args.session, args.ip.encode("ascii"), account)
    except ValueError as e:
        print("login_packet: %s" % e, file=sys.stderr)
        return 1
    with open(args.output, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
