#pragma once
// Game tables written in a test, put in force in the process's game data (the
// tables the bundle does not name come from their files); the sample tables
// come back when it goes. Whatever points into the test's tables (a learnt
// skill, a drop list) must be gone by then; an item holds its item type and
// may outlive it.
#include <string>

#include "foundation/GameDataLib.h"
#include "foundation/IGameData.h"
#include "tests/platform/brindlemoor/TableTexts.h"

class TestGameTables
{
public:
    // A table bundle: TableTexts::Entry of each table's text.
    explicit TestGameTables(const std::string& bundle)
        : m_Loaded(GameData_GetGameDataPtr()->AddSysData(reinterpret_cast<const BYTE*>(bundle.data()),
                                                         static_cast<DWORD>(bundle.size())))
    {
    }
    ~TestGameTables() { GameData_GetGameDataPtr()->AddSysData(nullptr, 0); }
    TestGameTables(const TestGameTables&) = delete;
    TestGameTables& operator=(const TestGameTables&) = delete;

    bool Loaded() const { return m_Loaded; }

private:
    bool m_Loaded;
};
