#pragma once
// 2,000 players online on the sample map, each logged in from a login buffer
// with full packs: every slot of the saved pack types holds an item with 40
// bytes of user data, and every other section holds a few records. Built
// once per benchmark program, the map made current at every call.
#include <cstdlib>
#include <string>

#include "GameLogic/GameWorld/Items/RoleItemManager.h"
#include "GameLogic/GameWorld/Player/IPlayerPacketSink.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerLogin.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "foundation/Crc32.h"
#include "foundation/GameDataLib.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "posix/ProgramPath.h"
#include "SampleMapManager.h"

namespace bench
{
constexpr int kOnline = 2000;
constexpr int kFirstID = 1000;

struct Out
{
    std::string b;
    Out& u8(unsigned v) { b.push_back(static_cast<char>(v)); return *this; }
    Out& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Out& u32(unsigned v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Out& text(const std::string& t, size_t width)
    {
        std::string f = t.substr(0, width);
        f.resize(width, '\0');
        b += f;
        return *this;
    }
};

// Sections 2 to 14 of a player with full packs; the pack sizes come from the
// pack configuration through a player of the pool.
inline std::string Sections(RoleItemManager* packs)
{
    Out items;
    int count = 0;
    const std::string userData(40, 'u');
    for (int type = 1; type < packs->GetPackCount(); ++type)
        for (int i = 0; i < packs->GetPack(type)->GetMaxCount(); ++i, ++count)
            items.text("GUID-" + std::to_string(type) + "-" + std::to_string(i), 40)
                .u32(0)
                .u32(2001 + count % 3)
                .u16(1)
                .u8(0)
                .u8(type)
                .u16(i)
                .u8(0)
                .u32(10)
                .u16(0)
                .text("2023-03-15 06:00:00", 30)
                .u32(static_cast<unsigned>(userData.size()))
                .text(userData, userData.size())
                .u8(0);
    Out rest;
    rest.u32(static_cast<unsigned>(count)).b += items.b;
    rest.u32(3);                                              // missions
    for (int m = 1; m <= 3; ++m)
        rest.u32(0).u32(m).u32(1).u16(1).u16(0).u32(0);
    rest.u32(3);                                              // their properties
    for (int m = 1; m <= 3; ++m)
        rest.u32(0).u32(m).text("step", 30).u32(m).u32(0);
    rest.u32(1).u32(0).u16(5001).u32(0).u32(5).u32(0);        // skills
    rest.u32(1).u32(0).u8(1).u16(5002).u32(8000).u32(1).u32(0).u32(1).u32(0).u32(0).u8(1).u32(0); // buffs
    rest.u32(2).u32(0).u16(1).u16(2).u32(0).u32(0).u16(3).u16(1).u32(0); // repeat events
    rest.u32(0);                                              // trucks
    rest.u32(0);                                              // GM operations
    rest.u32(0);                                              // GM IPs
    rest.u32(0).u32(0);                                       // pets, their skills
    rest.u32(4);                                              // dictionary
    for (int d = 0; d < 4; ++d)
        rest.u32(0).text("key" + std::to_string(d), 30).u32(d).u32(0).u32(0);
    rest.u32(0);                                              // ranks
    rest.u32(0);                                              // formations
    return rest.b;
}

// The login buffer of player `id`: the CRC head, the data record, the sections.
inline std::string LoginBuffer(int id, const std::string& sections)
{
    const std::string number = std::to_string(id);
    std::string account = "acc";
    account += number;
    std::string name = "P";
    name += number;
    Out record;
    record.u32(static_cast<unsigned>(id)).text(account, 65).text(name, 33);
    std::string body = record.b + std::string(846 - record.b.size(), '\0') + sections;
    // CopyMapID 0, RealMapID and MapID of the sample map.
    Out map;
    map.u32(101).u32(101).u32(0);
    body.replace(236, 12, map.b);
    Out head;
    head.u32(CRC32(0, body.data(), static_cast<int>(body.size()))).u8(0);
    return head.b + body;
}

inline Player* LogIn(int id, const std::string& sections)
{
    const std::string buff = LoginBuffer(id, sections);
    return PlayerLogin::Login(static_cast<DWORD>(id), id, reinterpret_cast<const BYTE*>(buff.data()),
                              static_cast<int>(buff.size()), nullptr, 0, 0);
}

// The players' packets (the buffs a removal takes off) go nowhere: the bench
// has no GameServer.
class DropSink : public IPlayerPacketSink
{
public:
    void OnPlayerSend(Player&, const char*, int, int, int) override {}
};

struct OnlineMap
{
    DropSink Sink;
    GameWorldManager* Manager = nullptr;
    std::string Sections;
};

inline OnlineMap& TheOnlineMap()
{
    static OnlineMap* map = [] {
        auto* m = new OnlineMap();
        GetLog();
        if (!LoadGameDataLib("Brindlemoor.so"))
            std::abort();
        Player::SetPacketSink(&m->Sink);
        m->Manager = NewSampleMapManager(2);
        PlayerManager* players = m->Manager->GetPlayerManager();
        players->SetMaxPlayerCount(kOnline * 2);
        Player* probe = players->AddPlayer(0);
        m->Sections = Sections(probe->GetItemManager());
        players->ReturnPlayer(probe);
        for (int i = 0; i < kOnline; ++i)
            if (!LogIn(kFirstID + i, m->Sections))
                std::abort();
        return m;
    }();
    GetGameWorldUniverse()->SetCurGameWorldManager(map->Manager);
    return *map;
}
} // namespace bench
