#pragma once
// A map made current with one copy of a small map, the client script loader
// holding the class scripts that the controllers queue, a held clock, and
// the map's controllers made as the logic object makes them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameLogic/Controlers/GameControlerManager.h"
#include "ShareDefine/ScriptLoader.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/TempDir.h"
#include "tests/foundation/FakeClock.h"

class ControlerWorld : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        ScriptLoader* loader = GetClientScriptLoader();
        ASSERT_TRUE(loader->Load(m_ProgramDir.Path(), m_Dir.Write("Script.ini", Registry()), m_Dir.Path()));
        ClearQueues();
        m_Controls.Init();
        m_Controls.InitGameControlers();
    }
    void TearDown() override
    {
        ClearQueues();
        SightWorld::TearDown();
    }

    // A class script for each name the controllers queue.
    static std::string Registry()
    {
        std::string text;
        for (const char* name : {"NormalNPCControler", "BossSummonNPCControler", "NPCRefreshControler",
                                 "PlayerControler", "MapItemControler"})
            text += std::string("[") + name + "]\nScriptName=Controlers.py\nRegType=1\nClassName=" + name +
                    "\nFuncName=On" + name + "\n";
        return text;
    }

    static void ClearQueues()
    {
        ScriptLoader* loader = GetClientScriptLoader();
        for (CThreadQueue<tagScriptAsk>* q :
             {&loader->m_PlayerBackgroundQueue, &loader->m_NPCBackgroundQueue, &loader->m_NPCRefreshBackgroundQueue,
              &loader->m_BossSummonQueue, &loader->m_MapItemBackgroundQueue, &loader->m_DebugQueue})
            q->Clear();
    }

    // The asks waiting in a queue as (function, value), taken off it.
    static std::vector<std::pair<std::string, int>> Drain(CThreadQueue<tagScriptAsk>& queue)
    {
        std::vector<std::pair<std::string, int>> out;
        tagScriptAsk ask;
        while (queue.PacketPop(&ask))
            out.emplace_back(ask.Function, ask.Value);
        return out;
    }
    static ScriptLoader* Loader() { return GetClientScriptLoader(); }

    // A normal NPC at full HP that nobody sees: idle, so never due for the AI
    // unless it asks.
    GameNPC* IdleNPC(int x, int y)
    {
        GameNPC* npc = AddNPC(x, y);
        npc->SetHP(npc->GetMaxHP(), npc->GetMaxHPEx(), false);
        return npc;
    }

    // The held clock: every timer of the controllers starts at 0.
    FakeClock m_Clock;
    TempDir m_ProgramDir;
    GameControlerManager m_Controls;
    LogCapture m_Log;
};
