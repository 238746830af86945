#include "SysDataLoader.h"

#include <string>
#include <utility>

#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/ByteCursor.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameDataShareLocked.h"
#include "foundation/LogFront.h"
#include "foundation/ZlibText.h"
#include "GameLogic/GameWorld/PlayerState/tagDServerValueType.h"

namespace
{
SysDataLoader::ManagerWindowNotice& Notice()
{
    static SysDataLoader::ManagerWindowNotice notice;
    return notice;
}

void NotifyManagerWindow(ISysTableShareData* share)
{
    if (Notice())
        Notice()(share->GetManagerWindow(), SysDataLoader::kDataLoadedMessage);
}

// The payload after the head of a system-data packet; false, with a line that
// names the type, when the packet is too short to hold the head.
bool Payload(int type, const BYTE* data, int length, const BYTE*& payload, int& payloadLength)
{
    if (!data || length < SysDataLoader::kHeadSize)
    {
        GetLog()->Error("CGameLogic::ProcessSpecialPacket Type = %d refused: %d bytes do not hold its %d-byte head", type,
                        length, SysDataLoader::kHeadSize);
        return false;
    }
    payload = data + SysDataLoader::kHeadSize;
    payloadLength = length - SysDataLoader::kHeadSize;
    return true;
}


struct ReloadedTable
{
    const char* Name;
    IReloadableTable* Table;
};
} // namespace

void SysDataLoader::SetManagerWindowNotice(ManagerWindowNotice notice)
{
    Notice() = std::move(notice);
}

void SysDataLoader::OnSysGameData(const BYTE* data, int length)
{
    const BYTE* payload = nullptr;
    int payloadLength = 0;
    if (!Payload(96, data, length, payload, payloadLength))
        return;
    GetLog()->Info("have recieved sys game data :len = %d", payloadLength);
    IGameData* gameData = curGameWorldManager()->GetGameDataPtr();
    const bool loaded = gameData && gameData->AddSysData(payload, static_cast<DWORD>(payloadLength));
    if (loaded)
        m_StartFailed = false;
    else
        GetLog()->Error("CGameLogic::ProcessSpecialPacket the sys game data did not load, the map does not start on them");
    StartWhenDataLoaded();
    // The message tells the map manager that the data are loaded: not after
    // a load that failed.
    ISysTableShareData* share = GetSysTableShareData();
    if (loaded && share && share->GetPyShareDataInitState() == sdlLoaded)
        NotifyManagerWindow(share);
}

void SysDataLoader::OnPySysGameData(const BYTE* data, int length)
{
    ISysTableShareData* share = GetSysTableShareData();
    if (!share || share->GetPyShareDataInitState() != sdlLoading)
    {
        GetLog()->Fatal("CGameLogic::ProcessSpecialPacket GetSysTableShareData()->GetPyShareDataInitState() != sdlLoading");
        return;
    }
    const BYTE* payload = nullptr;
    int payloadLength = 0;
    if (!Payload(97, data, length, payload, payloadLength))
        return;
    GetLog()->Info("had received py sys data: %d", payloadLength);
    curGameWorldManager()->GetPySysGameData()->AddFromPack(reinterpret_cast<const char*>(payload), payloadLength);
    m_PyDataByPack = true;
    share->SetPyShareDataInitState(sdlLoaded);
    if (share->GetGameDataInitState() == sdlLoaded)
        NotifyManagerWindow(share);
}

void SysDataLoader::StartWhenDataLoaded()
{
    if (m_Started || m_StartFailed)
        return;
    ISysTableShareData* share = GetSysTableShareData();
    if (!share || share->GetGameDataInitState() != sdlLoaded || share->GetPyShareDataInitState() != sdlLoaded)
        return;
    GameWorldManager* manager = curGameWorldManager();
    IGameData* gameData = manager->GetGameDataPtr();
    // The world points into the tables from the start on: a map whose tables
    // did not load must not start as if it had them.
    if (!gameData || !gameData->PrepareData())
    {
        m_StartFailed = true;
        GetLog()->Error("MAP SERVER START FAILED! The game data did not load; the map waits for new sys game data.");
        return;
    }
    if (!m_PyDataByPack)
        manager->GetPySysGameData()->Init();
    StartMapServer();
}

void SysDataLoader::StartMapServer()
{
    m_Started = true;
    GameWorldManager* manager = curGameWorldManager();
    manager->OnMapStart();
    m_InitAllMapCopies = true;
    manager->GetGameDataPtr()->OnMapStart();
    GetLog()->Info("MAP SERVER START OK!");
}

bool SysDataLoader::TakeInitAllMapCopies()
{
    const bool asked = m_InitAllMapCopies;
    m_InitAllMapCopies = false;
    return asked;
}

void SysDataLoader::OnReloadGameData(const BYTE* data, int length)
{
    GameWorldManager* manager = curGameWorldManager();
    const int32_t mapID = manager->GetRealMapID();
    GetLog()->Info("MapID = %d, gmReloadGameData!", mapID);
    const BYTE* payload = nullptr;
    int payloadLength = 0;
    if (!Payload(19, data, length, payload, payloadLength))
        return;
    std::string plain;
    switch (ZlibDecompress(payload, static_cast<size_t>(payloadLength), kMaxReloadSize, plain))
    {
    case ZlibResult::Ok:
        break;
    case ZlibResult::Garbled:
        GetLog()->Error("MapID = %d, gmReloadGameData refused: its %d bytes are no whole zlib stream", mapID,
                        payloadLength);
        return;
    case ZlibResult::TooLarge:
        GetLog()->Error("MapID = %d, gmReloadGameData refused: its data decompress to more than %u bytes", mapID,
                        static_cast<unsigned>(kMaxReloadSize));
        return;
    }
    IGameData* gameData = manager->GetGameDataPtr();
    DWORD checksum = 0;
    {
        // Every map server of the machine reads and rebuilds the shared
        // tables under this lock.
        GameDataShareLocked locked;
        ISysTableShareData* share = GetSysTableShareData();
        tagSysTableShareHeader* header = share ? share->GetShareHeader() : nullptr;
        if (!header || !gameData)
        {
            GetLog()->Error("Type == gmReloadGameData curMapServerData = NULL");
            return;
        }
        const BYTE* bytes = reinterpret_cast<const BYTE*>(plain.data());
        const int size = static_cast<int>(plain.size());
        int pos = 0;
        if (size < 4)
        {
            GetLog()->Error("MapID = %d, gmReloadGameData refused: %d bytes hold no checksum", mapID, size);
            return;
        }
        checksum = ReadDWORD(bytes, pos, size);
        if (checksum != header->DataCheckSum)
        {
            GetLog()->Info("MapID = %d ReInit Share Memory", mapID);
            const ReloadedTable tables[] = {{"ZorvItem", gameData->GetItemTable()},
                                            {"ZorvDBStoreItemManager", gameData->GetDBStoreItemTable()},
                                            {"ZorvShopItem", gameData->GetShopItemTable()}};
            // Every table is read aside first: a reload puts all of its tables
            // in force or none, so that the items of the world never stand on
            // a new item table beside old store and shop tables, nor on a new
            // table that the item refresh below never reached.
            for (const ReloadedTable& t : tables)
            {
                GetLog()->Info("Reciving %s Data... OK!", t.Name);
                const DWORD used = t.Table->Stage(bytes + pos, static_cast<DWORD>(size - pos));
                if (used == 0)
                {
                    for (const ReloadedTable& read : tables)
                        read.Table->Discard();
                    // The shared checksum stays the old one, so that no map
                    // server takes these tables as the new data.
                    GetLog()->Error("MapID = %d, gmReloadGameData refused: %s does not read, the reload stops", mapID,
                                    t.Name);
                    return;
                }
                pos += static_cast<int>(used);
            }
            for (const ReloadedTable& t : tables)
                t.Table->Commit();
            header->DataCheckSum = checksum;
            header->ReInitFlag = 1;
            GetLog()->Info("MapID = %d ReInit Share Memory OK!", mapID);
        }
        else
        {
            GetLog()->Info("MapID = %d Refresh Share Memory", mapID);
            share->Refresh(checksum);
            GetLog()->Info("MapID = %d Refresh Share Memory OK!", mapID);
        }
    }
    gameData->OnReload(checksum);
    manager->ReRefreshNPCDropItemData();
    manager->GetItemFactory()->RefreshAllItemData();
    GetLog()->Info("MapID = %d, gmReloadGameData OK!", mapID);
}

void SysDataLoader::OnServerVersion(const BYTE* data, int length)
{
    tagDServerValueType rec;
    int pos = 0;
    // Only a whole record of its own length counts; any other leaves 0.
    if (data && length == tagDServerValueType::Length)
        rec.Read(data, pos, length);
    const int32_t version = static_cast<int32_t>(rec.Value);
    GameWorldManager* manager = curGameWorldManager();
    manager->SetServerVersion(version);
    GetLog()->Info("Server Version = %d", version);
    // No player stands behind the version: the ask's object is -1.
    GetClientScriptLoader()->RunPlayerMessageScript(-1, "OnServerVersionSetting", static_cast<int32_t>(manager->GetTick()));
}
