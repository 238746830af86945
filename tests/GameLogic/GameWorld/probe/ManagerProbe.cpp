// Builds one map manager and ends: the tests run it from a folder of their own
// to prove what a bad pack configuration beside the program does to the start.
#include "GameLogic/GameWorld/GameWorldManager.h"
#include "foundation/LogFront.h"

int main()
{
    GetLog();
    GameWorldManager manager;
    return manager.GetMemConfig()->IsOpen() ? 0 : 2;
}
