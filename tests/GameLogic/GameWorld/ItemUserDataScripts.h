#pragma once
// The client script registry holding the class script "ParseItemUserData"
// (tests/GameLogic/GameWorld/scripts/ItemUserData.py), or holding nothing.
#include <string>

#include "WorldScripts.h"

class ItemUserDataScripts
{
public:
    explicit ItemUserDataScripts(bool registered = true)
    {
        const std::string ini = registered ? "[ParseItemUserData]\nScriptName=ItemUserData.py\nRegType=1\n"
                                             "ClassName=ParseItemUserData\nFuncName=ParseItemUserData\n"
                                           : "";
        // The world's scripts put their folder, which holds ItemUserData.py,
        // on the interpreter's path.
        WorldScripts world;
        m_Ok = world.Ok() &&
               GetClientScriptLoader()->Load(m_ProgramDir.Path(), m_Dir.Write("Script.ini", ini), Root() + "/");
    }

    // The registry goes with the helper: a later test of the same process
    // finds no "ParseItemUserData" unless it registers one itself.
    ~ItemUserDataScripts()
    {
        GetClientScriptLoader()->Load(m_ProgramDir.Path(), m_Dir.Write("Script.ini", ""), Root() + "/");
    }
    ItemUserDataScripts(const ItemUserDataScripts&) = delete;
    ItemUserDataScripts& operator=(const ItemUserDataScripts&) = delete;

    bool Ok() const { return m_Ok; }

private:
    static std::string Root() { return std::string(MS_SOURCE_DIR) + "/tests/GameLogic/GameWorld/scripts"; }

    TempDir m_Dir;
    TempDir m_ProgramDir;
    bool m_Ok = false;
};
