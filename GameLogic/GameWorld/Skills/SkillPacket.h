#pragma once
// The skill packets to a player's client, and their road: only a player
// owner has a client to tell, found by its index in the map's player manager.
#include <string>

#include "foundation/BaseType.h"

class GameObj;

namespace SkillPacket
{
std::string Learn(DWORD skillID);                                           // 3, 15
std::string Refresh(DWORD oldID, DWORD newID, int32_t remainTime, int32_t proficiency);   // 3, 16
std::string Delete(DWORD skillID);                                          // 3, 17
std::string Proficiency(DWORD skillID, int32_t proficiency);                // 3, 61
std::string Clear();                                                        // 3, 8
// Sends to the owner's client when the owner is a player that can be found.
void SendToOwner(GameObj* owner, const std::string& pack);
} // namespace SkillPacket
