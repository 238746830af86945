// The process entry of the map server. The map manager starts it with the map
// names, the server version, the shared-data number and the script root.
#include <cstdio>

#include "foundation/GameProcessLib.h"
#include "foundation/LogFront.h"

int main(int argc, char* argv[])
{
    // The logger comes first: every later failure must be able to report itself.
    GetLog();
    // The first call into the game-process library loads it.
    PackRecorder_AddRecorder("GameServer", 3, false);
    if (argc < 5)
    {
        std::printf("Start Me By MapManager Plz! :)\n");
        return 0;
    }
    for (int i = 1; i < argc; ++i)
        GetLog()->WriteLine("param = %s", argv[i]);
    return 0;
}
