#pragma once
// The version numbers this build logs at start-up and stamps on its data.
// The two data versions are made from four fixed data sizes of the program
// (846 is the length of the saved player record), so that a build whose
// records changed size reads as another data version.
#include <cstdint>

constexpr uint32_t VERSION_NO = 153518004;
// Also the version of the real-time backup and of the crash-data packet.
constexpr uint32_t SERVER_DATA_VERSION_NO = (846 + 112) % 100 + 2;
constexpr uint32_t GAMESERVER_DATA_VERSION_NO = (846 + 112 + 397 + 134) % 100 + 5;

static_assert(SERVER_DATA_VERSION_NO == 60);
static_assert(GAMESERVER_DATA_VERSION_NO == 94);
