// The process entry of the map server. The map manager starts it with the map
// names, the server version, the shared-data number and the script root.
#include <cstdio>

#include "foundation/LogFront.h"

int main(int argc, char* argv[])
{
    // The logger comes first: every later failure must be able to report itself.
    GetLog();
    if (argc < 5)
    {
        std::printf("Start Me By MapManager Plz! :)\n");
        return 0;
    }
    for (int i = 1; i < argc; ++i)
        GetLog()->WriteLine("param = %s", argv[i]);
    return 0;
}
