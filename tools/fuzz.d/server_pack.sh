#!/usr/bin/env bash
# Builds the GameServer packet reader's libFuzzer target and runs it for a
# bounded time (settings: tools/fuzz_records.sh).
source "$(dirname "$0")/../fuzz_records.sh"
fuzz_records_build server_pack fuzz/ServerPackFuzz.cpp GameLogic/GameServerPack \
  GameLogic/GameServerPack/ServerPackTable.cpp GameLogic/GameServerPack/ServerPackCatalogue.cpp \
  ShareDefine/ServerPythonPacketParse.cpp ShareDefine/PackSlotIndex.cpp

# Seeds: fixed records, counted texts, each list, a merge answer, and packets
# the reader refuses (a count past the packet, a dword length of 2^31).
seed team      '\x02\x01\x01\x00\x00\x00\x02\x00\x00\x00\x03\x04'
seed day       '\x01\x012027-01-01 00:00:00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
seed event     '\x01\x08\x01\x00\x00\x00\x01\x00\x02\x11\x27\x00\x00\x12\x27\x00\x00'
seed broadcast '\x01\x13\x03\x00a\x00b'
seed techs     '\x05\x02\x02\x00\x01\x00\x00\x00\x01\x02\x00\x00\x00\x02'
seed friends   '\x06\x01\x07\x00\x00\x00\x01\x00\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00'
seed query     '\x06\x02\x01\x00\x00\x00\x01\x02\x00\x00\x00\x02ab\x01\x00\x00\x00c'
seed wars      '\x08\x02\x00'
seed merge     '\x09\x01\x01\x01\x00\x00\x00e\x02me\x02pw'
seed countpast '\x06\x01\x07\x00\x00\x00\xff\xff'
seed huge      '\x01\x16\x00\x00\x00\x80ab'
seed unknown   '\x0a\x01'
seed one       '\x01'

fuzz_records_run server_pack "GameServer packet reader"
