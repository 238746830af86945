#pragma once
// The three controllers of one world copy, run in their order on every pass:
// the player controller always; the NPC and map-item controllers only while
// the copy is busy (players, active NPCs, bosses or summons in it); then the
// NPC refresh points, which keep working in an empty copy. The controllers
// belong to the manager's controller list; this holder only points at them.
#include <cstdint>

#include "foundation/AList.h"
#include "foundation/BaseType.h"

class IGameControler;
class MapItemControler;
class NPCControler;
class PlayerControler;

class GameControler
{
public:
    GameControler() = default;
    GameControler(const GameControler&) = delete;
    GameControler& operator=(const GameControler&) = delete;

    // Makes the copy's NPC, player and map-item controllers for copy `index`
    // and appends them, in that order, to `controlers`, which owns them.
    void Init(int32_t index, AList<IGameControler>& controlers);
    void Process(DWORD now);

    NPCControler* GetNPCControler() const { return m_NPCControler; }
    PlayerControler* GetPlayerControler() const { return m_PlayerControler; }
    MapItemControler* GetMapItemControler() const { return m_MapItemControler; }
    int32_t GetGameWorldIndex() const { return m_GameWorldIndex; }

private:
    NPCControler* m_NPCControler = nullptr;
    MapItemControler* m_MapItemControler = nullptr;
    PlayerControler* m_PlayerControler = nullptr;
    int32_t m_GameWorldIndex = -1;
};
