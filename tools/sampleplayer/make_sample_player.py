#!/usr/bin/python3
"""Writes the saved player of the sample map: data/sample/Player/SamplePlayer.sav
and its account record SamplePlayer.acc.

The two files hold what the database server keeps of one character, in the
form data/FORMATS.md describes: the save body (the data record tagDBPlayer and
the sections a login reads after it) and the account record. The test peer
builds a login from them (tools/login_packet.py). Run once; the output is
committed beside this source:

    python3 tools/sampleplayer/make_sample_player.py [OUTPUT_FOLDER]
"""
import os
import struct
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'tools', 'recgen'))
from reccodec import RecordBook  # noqa: E402

PLAYER_ID = 10001
ACCOUNT = b'sampleacc'


def u32(n):
    return struct.pack('<I', n)


def player_data(book):
    record = book.encode('tagDBPlayer', {
        'PlayerID': PLAYER_ID, 'AccID': ACCOUNT, 'PlayerName': b'Wanderer',
        'Sex': 1, 'Job': 1, 'LV': 10, 'TotalExp': 1200, 'Country': 1,
        'Gold': 100, 'Silver': 250,
        # On the sample map's line 1, a few steps from the guard at (10, 10)
        # and within sight of the wolves' refresh points.
        'RealMapID': 101, 'MapID': 101, 'CopyMapID': 0, 'PosX': 14, 'PosY': 12,
        'FromMapID': 101, 'FromCopyMapID': 0, 'FromPosX': 14, 'FromPosY': 12, 'FromDataMapID': 101,
        'HP': 500, 'MP': 120, 'BaseSTR': 12, 'BasePNE': 8, 'BasePHY': 10, 'BaseCON': 10,
        'TotalSTR': 12, 'TotalPNE': 8, 'TotalPHY': 10, 'TotalCON': 10,
        'RebornMapID': 101, 'RebornPosX': 5, 'RebornPosY': 5,
        'CreateRoleTime': b'2026-01-01 08:00:00', 'LoginTime': b'2026-12-01 20:00:00',
        'LogoffTime': b'2026-12-01 21:00:00',
    })
    potion = book.encode('tagRoleItem', {
        'GUID': b'SAMPLE-POTION-0001', 'PlayerID': PLAYER_ID, 'ItemTypeID': 2001, 'Count': 5,
        'ItemPlaceType': 2, 'ItemPlaceIndex': 0, 'CreateTime': b'2026-01-01 08:00:00', 'UserData': b'{}',
    })
    sections = [
        u32(1) + potion,  # items
        u32(0),           # missions
        u32(0),           # mission properties
        u32(0),           # skills
        u32(0),           # buffs
        u32(0),           # repeat events
        u32(0),           # trucks
        u32(0),           # GM operations
        u32(0),           # GM addresses
        u32(0) + u32(0),  # pets, then their skills
        u32(0),           # normal dictionary
        u32(0),           # ranks
        u32(0),           # battle formations
    ]
    return record + b''.join(sections)


def account_data(book):
    return book.encode('tagDSAccount', {'AccID': ACCOUNT, 'Adult': 1, 'LastLoginTime': b'2026-12-01 20:00:00'})


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'data', 'sample', 'Player')
    book = RecordBook.from_tree(ROOT)
    for name, data in (('SamplePlayer.sav', player_data(book)), ('SamplePlayer.acc', account_data(book))):
        path = os.path.join(folder, name)
        with open(path, 'wb') as fh:
            fh.write(data)
        print('%s: %d bytes' % (path, len(data)))


if __name__ == '__main__':
    main()
