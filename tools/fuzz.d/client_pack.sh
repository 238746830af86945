#!/usr/bin/env bash
# Builds the client packet decoder's libFuzzer target and runs it for a bounded
# time (settings: tools/fuzz_records.sh).
source "$(dirname "$0")/../fuzz_records.sh"
fuzz_records_build client_pack fuzz/ClientPackFuzz.cpp GameLogic/ClientPack \
  GameLogic/ClientPack/ClientPackTable.cpp GameLogic/ClientPack/ClientPackCatalogue.cpp \
  ShareDefine/PythonPacketParse.cpp ShareDefine/PackSlotIndex.cpp

# Seeds: a fixed record, texts, counted lists, and packets the decoder refuses.
seed choose    '\x01\x02\x04\x03\x02\x01'
seed talkmi    '\x02\x06\x01\x03bob\x02\x00hi'
seed shop      '\x14\x01sssssssssssssssssssssssssssssssssssssssssssssssssss\x01\x01\x07\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00'
seed labels    '\x19\x09\x02\x01\x00\x00\x00\x02\x00\x00\x00'
seed mail      '\x12\x02toooooooooooooooooooooooooooooooo\x00titleeeeeeeeeeeeeeee\x00\x02\x00hi\x01\x00\x00\x00\x01\x02\x05\x06'
seed gm        '\x32\x0c\x03abc'
seed shortlen  '\x08\x02\xff'
seed unknown   '\x1c\x01'
seed one       '\x01'

fuzz_records_run client_pack "client packet decoder"
