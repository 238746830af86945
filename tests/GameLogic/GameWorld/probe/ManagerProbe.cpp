// Builds map managers and ends: the tests run it to see how a bad pack
// configuration beside the program ends the start ("manager", run from a
// folder of its own) and how the process ends with maps full of objects
// ("universe": two maps in the process-wide universe, none current at the end).
#include <cstring>

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "foundation/GameDataLib.h"
#include "foundation/LogFront.h"

int main(int argc, char* argv[])
{
    GetLog();
    if (argc > 1 && std::strcmp(argv[1], "universe") == 0)
    {
        if (!LoadGameDataLib("Brindlemoor.so"))
            return 3;
        GameWorldUniverse* universe = GetGameWorldUniverse();
        for (int i = 0; i < 2; ++i)
        {
            GameWorldManager* m = universe->NewGameWorldManager();
            universe->SetCurGameWorldManager(m);
            m->CreateGameWorlds(2);
            GameWorld* world = m->GetGameWorldByIndex(1);
            world->GetNPCManager()->AddNPC(new GameNPC(world));
            Player* player = m->GetPlayerManager()->AddPlayer(0);
            player->SetID(5);
            world->GetMapCopyPlayerManager()->AddPlayer(player);
        }
        universe->SetCurGameWorldManager(nullptr);
        return 0;
    }
    GameWorldManager manager;
    return manager.GetMemConfig()->IsOpen() ? 0 : 2;
}
