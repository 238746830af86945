#pragma once
// The scripts' own game-data library ("Script/_IpyGameData.so" under the
// application directory): a Python extension that keeps the script-side copy
// of the game's data tables. The GameServer's script data are fed into it,
// then it is initialised when the map starts. Entries that are not bound do
// nothing, so a map without the library runs without script data.
#include <string>

#include "BaseType.h"

class CPySysGameData
{
public:
    using InitFunc = void (*)();
    using AddFromPackFunc = void (*)(const char* data, int len);
    using ReleaseFunc = void (*)();

    // Loads the library at `path` and binds its three entries. A missing file
    // (or a folder of that name) leaves the object unbound with an Info line;
    // a file that does not load ends the process with exit code -1, since the
    // scripts would run against data they cannot have; a missing entry is a
    // Fatal line and stays unbound.
    explicit CPySysGameData(const std::string& path);
    // Runs the release entry; the library stays loaded until the process
    // ends, as the interpreter may still hold its module.
    ~CPySysGameData();
    CPySysGameData(const CPySysGameData&) = delete;
    CPySysGameData& operator=(const CPySysGameData&) = delete;

    void Init();
    void AddFromPack(const char* data, int len);
    void Release();

    bool IsLoaded() const { return m_Module != nullptr; }
    bool HasInit() const { return m_Init != nullptr; }
    bool HasAddFromPack() const { return m_AddFromPack != nullptr; }
    bool HasRelease() const { return m_Release != nullptr; }

private:
    void* m_Module = nullptr;
    InitFunc m_Init = nullptr;
    AddFromPackFunc m_AddFromPack = nullptr;
    ReleaseFunc m_Release = nullptr;
};
