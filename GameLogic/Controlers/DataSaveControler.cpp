#include "DataSaveControler.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "MapServerLoginControler.h"
#include "tagMDSaveMapServerCrashData.h"
#include "tagMapServerAllPlayerSaveStream.h"
#include "DataSaveWriter.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerConnection.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/Player/PlayerSave.h"
#include "GameLogic/GameWorld/Player/SaveRequests.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/MapServerData.h"
#include "ShareDefine/MapServerSetting.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CTimeCount.h"
#include "foundation/Crc32.h"
#include "foundation/DateTime.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/LogFront.h"
#include "foundation/MMORPGPacket.h"
#include "foundation/PlayerDefine.h"
#include "foundation/RecordDump.h"
#include "foundation/ServerDefine.h"
#include "foundation/SysClock.h"
#include "posix/ProgramPath.h"

namespace
{
constexpr int32_t kMinBackupInterval = 10000;
// The CRC covers every byte of the backup from its Count on.
constexpr int kCrcFrom = 7;
constexpr int kCrcAt = 2;
constexpr WORD kNoPlayerIndex = 0xFFFF;
constexpr BYTE kRelayDestination = 2;
// How often the log says again that the map waits for its crash data to be
// taken.
constexpr DWORD kCrashWaitSayMs = 30000;

// The maps' controllers, for the hooks that know only the current map.
std::mutex g_MapsLock;
std::vector<std::pair<GameWorldManager*, DataSaveControler*>> g_Maps;

// The packets that the link kept unsent are taken under this lock, by
// whichever map's pass comes first, and the link's settled number read just
// before them: a packet of crash data numbered up to it that came back unsent
// has been taken by the time the number is seen.
std::mutex g_UnsentLock;
std::atomic<uint64_t> g_SettledSeen{0};
// The maps of the process whose crash data of the last run have not all
// reached the GameServer (one whose crash data came back counts on: it stays
// closed). The maps of a process share its link, and a login or a change of
// map goes to whichever of them reads it first: a player taken by one map
// may be one whose crash data another map still sends. So no map of the
// process takes players while this is above 0.
std::atomic<int> g_MapsAwaitingCrashData{0};

int SecondOfDay(double value)
{
    DateTimeParts parts;
    if (!DecodeDateTime(value, parts))
        return 0;
    return parts.Hour * 3600 + parts.Minute * 60 + parts.Second;
}

bool SameDay(double a, double b)
{
    DateTimeParts pa;
    DateTimeParts pb;
    if (!DecodeDateTime(a, pa) || !DecodeDateTime(b, pb))
        return false;
    return pa.Year == pb.Year && pa.Month == pb.Month && pa.Day == pb.Day;
}

// What a backup's counts and lengths claim to fill, read as far as the
// bytes go: what a record that does not fit would have read.
long long ClaimedLength(const BYTE* data, int size)
{
    long long pos = tagMapServerAllPlayerSaveStream::FixedLength;
    if (size < pos)
        return pos;
    const int count = data[7] | data[8] << 8;
    for (int i = 0; i < count && pos <= size; ++i)
    {
        if (pos + 4 > size)
            return pos + 4;
        const BYTE* p = data + pos;
        const DWORD len = p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24;
        pos += 4 + static_cast<long long>(len);
    }
    return pos;
}

// The local time of now as the names of kept backups carry it: year, month,
// day, hour, minute and second, without leading zeros.
std::string NowText()
{
    DateTimeParts now;
    DecodeDateTime(DateTimeNow(), now);
    char text[96];
    std::snprintf(text, sizeof text, "%d-%d-%d-%d-%d-%d", now.Year, now.Month, now.Day, now.Hour, now.Minute,
                  now.Second);
    return text;
}

const std::string kEmptyStream(tagMapServerAllPlayerSaveStream::FixedLength, '\0');

// Writes a backup record's CRC into it: the CRC-32 from the save mark over
// every byte from its Count on.
void StampCRC(std::string& record)
{
    const DWORD crc = CRC32(DATASAVE_MARK, record.data() + kCrcFrom, static_cast<int>(record.size()) - kCrcFrom);
    for (int i = 0; i < 4; ++i)
        record[static_cast<size_t>(kCrcAt + i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
}

// The bytes of a backup record of this build holding `entries`, in their
// order, its CRC written; the entries are let go before the CRC is made.
std::string BackupRecord(std::vector<tagMapServerPlayerSaveStream>&& entries)
{
    tagMapServerAllPlayerSaveStream record;
    record.Version = DataSaveControler::BackupVersion;
    record.StreamData = std::move(entries);
    std::string bytes = record.GetBuffer();
    record.StreamData.clear();
    record.StreamData.shrink_to_fit();
    StampCRC(bytes);
    return bytes;
}

// The crash data a backup record goes out in: one packet when the record is
// at most CrashDataStreamBytes long (the record as it is), else several,
// each a whole record with its own count and CRC holding the next of its
// `entries` in order, at most CrashDataStreamBytes long unless one entry
// alone is longer. The entries are taken.
std::vector<std::string> CrashDataPackets(const std::string& record,
                                          std::vector<tagMapServerPlayerSaveStream>& entries)
{
    if (record.size() <= DataSaveControler::CrashDataStreamBytes)
        return {record};
    std::vector<std::string> packets;
    std::vector<tagMapServerPlayerSaveStream> part;
    size_t partBytes = tagMapServerAllPlayerSaveStream::FixedLength;
    for (tagMapServerPlayerSaveStream& entry : entries)
    {
        const size_t entryBytes = tagMapServerPlayerSaveStream::FixedLength + entry.StreamData.size();
        if (!part.empty() && partBytes + entryBytes > DataSaveControler::CrashDataStreamBytes)
        {
            packets.push_back(BackupRecord(std::move(part)));
            part.clear();
            partBytes = tagMapServerAllPlayerSaveStream::FixedLength;
        }
        part.push_back(std::move(entry));
        partBytes += entryBytes;
    }
    if (!part.empty())
        packets.push_back(BackupRecord(std::move(part)));
    entries.clear();
    return packets;
}

// What the operator does where the backup folder takes no new file: a disk
// that is full (or a quota spent) wants space, anything else the rights.
// `makeWritable` begins the advice on the rights ("Make the folder …"); the
// advice begins with a capital unless `capital` is false.
std::string Remedy(int cause, const std::string& makeWritable, bool capital = true)
{
    if (cause == ENOSPC || cause == EDQUOT)
        return std::string(capital ? "F" : "f") + "ree space on the disk that holds the backup folder (it is " +
               (cause == ENOSPC ? "full" : "over the disk quota of the server's account") + ")";
    return makeWritable + " writable (chattr -i, chmod u+w)";
}

// Sends one packet of crash data, written to the log first while the debug
// marker is present.
void SendCrashPacket(const std::string& packet)
{
    if (IsDebugMarkerPresent())
        GetLog()->Info("sendPack.GetBuffer()=%s, len = %d",
                       RecordHexStr(nullptr, packet.data(), static_cast<int>(packet.size())).c_str(),
                       static_cast<int>(packet.size()));
    DataSaveControler::SendCrashData(packet.data(), static_cast<int32_t>(packet.size()));
}

// Ends the process from the logic thread with exit code -1 while the main
// thread and the link's threads still run: no static destructor runs, which
// would free the world those threads still read. The shared tables go as at
// an ordered stop (only this thread reads them), and so do the shared blocks
// of the hosted maps that this process made itself (those the map manager
// made are its own), so that nothing is left of this start in /dev/shm; the
// log is let go last, so that what it holds is written.
[[noreturn]] void EndTheProcess(GameWorldManager* map)
{
    std::vector<GameWorldManager*> maps = {map};
    {
        std::lock_guard<std::mutex> lock(g_MapsLock);
        for (const auto& entry : g_Maps)
            maps.push_back(entry.first);
    }
    for (GameWorldManager* hosted : maps)
        if (MapServerData* view = hosted ? hosted->GetMapServerData() : nullptr)
            view->RemoveOwnName();
    GameData_FreeBrindlemoor();
    GameData_ReleaseGameDataPtr();
    ReleaseLog();
    std::fflush(nullptr);
    std::_Exit(-1);
}
} // namespace

DataSaveControler::DataSaveControler() : m_Map(GetGameWorldUniverse()->GetCurGameWorldManager())
{
    m_TickManager.SetTick(tkUnused, 18000000);
    m_TickManager.SetTick(tkBackup, 60000000);
    m_BackupFolder = DefaultBackupFolder();
    PlayerConnection::SetSentHook(&DataSaveControler::NoteSent);
    if (m_Map)
    {
        std::lock_guard<std::mutex> lock(g_MapsLock);
        g_Maps.emplace_back(m_Map, this);
    }
}

DataSaveControler::~DataSaveControler()
{
    {
        std::lock_guard<std::mutex> lock(m_BackupLock);
        ReleaseMaps();
    }
    {
        std::lock_guard<std::mutex> lock(g_MapsLock);
        for (auto it = g_Maps.begin(); it != g_Maps.end(); ++it)
            if (it->second == this)
            {
                g_Maps.erase(it);
                break;
            }
    }
    m_Worker.Stop();
}

DataSaveControler* DataSaveControler::OfMap(GameWorldManager* map)
{
    std::lock_guard<std::mutex> lock(g_MapsLock);
    // The newest controller of the map serves it.
    for (auto it = g_Maps.rbegin(); it != g_Maps.rend(); ++it)
        if (it->first == map)
            return it->second;
    return nullptr;
}

GameWorldManager* DataSaveControler::Map() const
{
    return m_Map ? m_Map : curGameWorldManager();
}

std::string DataSaveControler::DefaultBackupFolder()
{
    return MapWinPath("C:\\ServerRealTimeBackup\\MapServer\\");
}

bool DataSaveControler::SetBackupFile(const std::string& folder, const std::string& name)
{
    if (!IsPlainFileName(name) || folder.empty() || folder.back() != '/')
    {
        GetLog()->Error("DataSaveControler::SetBackupFile refused: %s is no file name of the folder %s",
                        EscapePercent(name).c_str(), folder.c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(m_BackupLock);
    m_BackupFolder = folder;
    m_BackupFile = folder + name;
    return true;
}

void DataSaveControler::ApplySetting(const MapServerSetting& setting)
{
    if (const auto interval = setting.GetBackupInterval())
        SetBackupInterval(*interval);
    if (setting.Has(MapServerSetting::EnableSaveToDB))
        m_EnableSaveToDB = setting.Get(MapServerSetting::EnableSaveToDB) != 0;
    if (setting.Has(MapServerSetting::SaveToDBTime))
        m_SaveToDBTime = setting.GetSaveToDBTime();
    m_DailySaveCount = 0;
}

void DataSaveControler::OnProcess(DWORD now)
{
    // The controllers run before the players' packets and the scripts: this
    // is the end of the pass that sent the requests noted.
    TakeCheckpoints();
    DailySave(DateTimeNow());
    const uint64_t settled = TakeUnsentSaves();
    PlayerManager* players = Map()->GetPlayerManager();
    m_Checkpoints.Prune(settled, [players](DWORD id) { return players->FindPlayerByID(id) != nullptr; });
    {
        std::lock_guard<std::mutex> lock(m_BackupLock);
        SendCrashDataOn(true);
        if (OpenWhenAllTaken())
            GetLog()->Info("DataSaveControler: the crash data of every map of this process have reached the "
                           "GameServer%s",
                           Map()->GetRegisteredAtGameServer() ? "; the map takes players" : "");
    }
    BackupCheck(now);
    GatherBackup();
}

void DataSaveControler::SettleLinkEnd()
{
    for (size_t round = 0;; ++round)
    {
        TakeUnsentSaves();
        std::lock_guard<std::mutex> lock(m_BackupLock);
        if (!m_Crash || round > m_Crash->Packets.size())
            break;
        // The map stops: it is not opened to players now.
        SendCrashDataOn(false);
    }
}

void DataSaveControler::BackupAtStop()
{
    SettleLinkEnd();
    GameWorldManager* map = Map();
    // The disconnect asks for a backup and, the stop flag set, nothing else:
    // the threads stop right after this, so no pass would write it, and a
    // player online now would be in neither a logout save nor a backup.
    const bool asked = map->GetNeedSavePlayerBackupFile();
    const int32_t online = map->GetPlayerManager()->OnlineCount();
    bool owed = false;
    {
        std::lock_guard<std::mutex> lock(m_BackupLock);
        owed = m_KeptToWrite;
    }
    if (asked)
        map->SetNeedSavePlayerBackupFile(false);
    // A map that has had no player writes nothing over the backup file: it
    // holds the last run's backup until the restore has settled it, and an
    // empty one after that.
    if (owed || (asked && (online > 0 || map->GetHavePlayerLogin())))
    {
        CConfigEx* settings = map->GetConfigEx();
        if (!owed && settings->HasCurrentConfig() && settings->GetInt("edtDataStreamSaveInterval", 60) == 0)
            GetLog()->Warning("DataSaveControler: the server stops with %d player(s) online and writes no backup of "
                              "them: edtDataStreamSaveInterval is 0",
                              online);
        else
            GetLog()->Info("DataSaveControler: the server stops; the backup of %d online player(s)%s is written",
                           online, owed ? " and the saves kept of the link" : "");
        RealTimeBackup();
    }
    WaitForWrites();
}

void DataSaveControler::OnReset()
{
    // What the stop wrote before the threads stopped is not written again:
    // this writes only what a pass asked for since, or what no stop step
    // wrote (a stop without one).
    BackupAtStop();
}

uint64_t DataSaveControler::TakeUnsentSaves()
{
    IMapServerNetProxy* proxy = GetGameServerProcess()->GetNetProxy();
    std::lock_guard<std::mutex> lock(g_UnsentLock);
    const uint64_t settled = proxy->GetSettledFilteredPacket();
    if (!m_Unsent)
        m_Unsent = std::make_unique<MMORPG::MMORPGPacket>();
    while (proxy->PopUnsentPacket(*m_Unsent))
        TakeUnsentPacket(*m_Unsent);
    g_SettledSeen.store(settled);
    return settled;
}

void DataSaveControler::TakeUnsentPacket(const MMORPG::MMORPGPacket& packet)
{
    const BYTE destination = packet.GetPackType();
    const char* data = packet.GetData();
    const int length = packet.GetLength();
    PlayerSave::SentSave save;
    DWORD requester = 0;
    if (PlayerSave::IsCrashData(destination, data, length))
        KeepCrashData(data, length);
    else if (PlayerSave::ReadSentSave(destination, data, length, &save))
        OfRealMap(save.RealMapID)->KeepUnsentSave(save.PlayerID, save.Body);
    // A request that names no player is its writer's. Never the player of
    // its session now: a session ID freed by his leaving may be another
    // player's by the time the request comes back.
    else if (SaveRequests::ReadSentRequest(destination, data, length, &requester))
        LoseRequest(requester != 0 ? requester : packet.GetWriterID(), packet.GetFilteredNumber());
}

void DataSaveControler::KeepCrashData(const char* data, int length)
{
    tagMapServerAllPlayerSaveStream stream;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(data) + tagMDSaveMapServerCrashData::Length;
    const int size = length - tagMDSaveMapServerCrashData::Length;
    if (stream.ReadData(bytes, size, size) == 0)
        return;
    // The players go back into the file of the map that sent them: that map
    // holds the rest of that file, and the map their saves name may be
    // another map of the process (a map list renumbered since) that has
    // written its last backup already, at a stop.
    DataSaveControler* sender = SenderOfCrashData(data, length);
    int kept = 0;
    for (const tagMapServerPlayerSaveStream& entry : stream.StreamData)
    {
        // Each entry is a save packet: the player's, made on the map he was
        // backed up on.
        PlayerSave::SentSave save;
        if (!PlayerSave::ReadBackupEntry(entry.StreamData, save))
            continue;
        DataSaveControler* owner = sender ? sender : OfRealMap(save.RealMapID);
        std::lock_guard<std::mutex> lock(owner->m_BackupLock);
        owner->m_Kept.Keep(save.PlayerID, save.Body);
        if (owner->m_Crash)
            owner->m_Crash->AnyKept = true;
        owner->OweBackupLocked();
        ++kept;
    }
    if (kept > 0)
        GetLog()->Warning("DataSaveControler: the crash data of %d players did not reach the GameServer; they are kept "
                          "in the real-time backup for the next start",
                          kept);
}

DataSaveControler* DataSaveControler::SenderOfCrashData(const char* data, int length)
{
    for (DataSaveControler* map : ProcessControlers())
    {
        std::lock_guard<std::mutex> lock(map->m_BackupLock);
        if (!map->m_Crash)
            continue;
        for (const std::string& packet : map->m_Crash->Packets)
            if (packet.size() == static_cast<size_t>(length) && std::memcmp(packet.data(), data, packet.size()) == 0)
                return map;
    }
    return nullptr;
}

void DataSaveControler::LoseRequest(DWORD playerID, uint64_t number)
{
    if (playerID != 0)
    {
        // Kept packets come in the order they were sent: his saves after the
        // request are taken after it, and not kept, and this is his first
        // request lost.
        WithholdPlayer(playerID, number);
        return;
    }
    GetLog()->Error("DataSaveControler: a request that moves items, gold or mail did not reach the GameServer, and "
                    "neither it nor the link names the player who wrote it; nobody is withheld for it");
}

void DataSaveControler::WithholdPlayer(DWORD playerID, uint64_t number)
{
    const std::vector<DataSaveControler*> controlers = ProcessControlers();
    bool already = true;
    bool atCheckpoint = false;
    for (DataSaveControler* controler : controlers)
    {
        // Every request of his before this one reached the GameServer (a
        // lost one would have withheld him): a checkpoint marked below it
        // holds them all and nothing of it. A withheld player needs none.
        std::string entry;
        const bool found = controler->m_Checkpoints.TakeBefore(playerID, number, entry);
        std::lock_guard<std::mutex> lock(controler->m_BackupLock);
        if (controler->m_Kept.IsWithheld(playerID))
            continue;
        already = false;
        if (found)
            controler->m_Kept.WithholdAt(playerID, entry);
        else
            controler->m_Kept.Withhold(playerID);
        atCheckpoint = atCheckpoint || found;
        controler->OweBackupLocked();
    }
    if (already)
        return;
    if (atCheckpoint)
        GetLog()->Warning("DataSaveControler: a request of player %u that moves items, gold or mail did not reach the "
                          "GameServer; neither he nor a later save of his goes into the real-time backup, and he "
                          "comes back at his state at the end of the last pass before it whose requests of his "
                          "reached the GameServer",
                          playerID);
    else
        GetLog()->Warning("DataSaveControler: a request of player %u that moves items, gold or mail did not reach the "
                          "GameServer; neither he nor a later save of his goes into the real-time backup, and he "
                          "comes back at his last save before it",
                          playerID);
}

void DataSaveControler::NoteSent(Player& player, BYTE destination, const char* data, int length)
{
    DWORD named = 0;
    if (SaveRequests::ReadSentRequest(destination, data, length, &named))
    {
        if (DataSaveControler* controler = OfMap(GetGameWorldUniverse()->GetCurGameWorldManager()))
            controler->m_Checkpoints.NoteRequest(named != 0 ? named : static_cast<DWORD>(player.GetID()));
    }
    else if (PlayerSave::IsSentSave(destination, data, length))
    {
        std::lock_guard<std::mutex> lock(g_MapsLock);
        for (const auto& entry : g_Maps)
            entry.second->m_Checkpoints.NoteSave(static_cast<DWORD>(player.GetID()));
    }
}

void DataSaveControler::TakeCheckpoints()
{
    const std::vector<DWORD> noted = m_Checkpoints.TakeNoted();
    if (noted.empty())
        return;
    // Every request noted went out before this number was read, and every
    // later one is numbered after it.
    const uint64_t mark = GetGameServerProcess()->GetNetProxy()->GetFilteredPacketCount();
    PlayerManager* players = Map()->GetPlayerManager();
    for (const DWORD id : noted)
    {
        Player* player = players->FindPlayerByID(id);
        if (!BackupGatherer::IsSaved(player))
            continue;
        {
            std::lock_guard<std::mutex> lock(m_BackupLock);
            if (m_Kept.IsWithheld(id))
                continue;
        }
        m_Checkpoints.Add(id, mark, player->GetPackSaveData(0, BackupSaveType));
    }
}

std::vector<DataSaveControler*> DataSaveControler::ProcessControlers()
{
    std::vector<DataSaveControler*> controlers = {this};
    std::lock_guard<std::mutex> lock(g_MapsLock);
    for (const auto& entry : g_Maps)
        if (entry.second != this)
            controlers.push_back(entry.second);
    return controlers;
}

DataSaveControler* DataSaveControler::OfRealMap(DWORD realMapID)
{
    std::lock_guard<std::mutex> lock(g_MapsLock);
    for (auto it = g_Maps.rbegin(); it != g_Maps.rend(); ++it)
        if (static_cast<DWORD>(it->first->GetRealMapID()) == realMapID)
            return it->second;
    return this;
}

void DataSaveControler::KeepUnsentSave(DWORD playerID, const std::string& body)
{
    {
        std::lock_guard<std::mutex> lock(m_BackupLock);
        if (m_Kept.IsWithheld(playerID))
        {
            GetLog()->Warning("DataSaveControler: the save of player %u that the link to the GameServer never sent "
                              "is not kept: a request of his before it that moves items, gold or mail did not reach "
                              "the GameServer either",
                              playerID);
            return;
        }
        m_Kept.Keep(playerID, body);
        OweBackupLocked();
    }
    GetLog()->Warning("DataSaveControler: the save of player %u that the link to the GameServer never sent is kept in "
                      "the real-time backup",
                      playerID);
}

void DataSaveControler::OweBackupLocked()
{
    m_KeptToWrite = true;
    Map()->SetNeedSavePlayerBackupFile(true);
}

void DataSaveControler::DailySave(double now)
{
    if (!m_Registration || !m_Registration->IsRegistered())
        return;
    if (m_DailySaveCount != 0 && !SameDay(m_LastDailySave, now))
        m_DailySaveCount = 0;
    if (!m_EnableSaveToDB || SecondOfDay(now) < SecondOfDay(m_SaveToDBTime) || m_DailySaveCount > 0)
        return;
    ++m_DailySaveCount;
    m_LastDailySave = now;
    GetLog()->Info("SaveToDB begin...");
    PlayerManager* players = Map()->GetPlayerManager();
    for (int32_t i = 0; i < players->OnlineCount(); ++i)
    {
        Player* player = players->OnlineAt(i);
        if (!BackupGatherer::IsSaved(player))
            continue;
        LogObjectWarning(player->GetSessionID(), player->GetID(), "保存人物状态");
        const std::string save = player->GetPackSaveData(0, DailySaveType);
        player->PushSend(save.data(), static_cast<int>(save.size()), 0, kRelayDestination);
    }
    GetClientScriptLoader()->RunGameSysScript("ScheduledDBSaveProcess", 0);
    GetLog()->Info("SaveToDB end.");
}

bool DataSaveControler::HasShareView()
{
    MapServerData* view = Map()->GetMapServerData();
    // A block that the map manager cut while the map ran is no longer
    // written, but the map it served goes on: its players are still backed up.
    return view && (view->GetData() || view->IsCut());
}

void DataSaveControler::BackupCheck(DWORD now)
{
    ProcessShareMemRequests();
    GameWorldManager* map = Map();
    if (!HasShareView())
        return;
    const bool requested = map->GetNeedSavePlayerBackupFile();
    bool owed = false;
    {
        std::lock_guard<std::mutex> lock(m_BackupLock);
        owed = m_KeptToWrite;
    }
    // Saves kept of the link, or crash data come back, are written even
    // before any player has logged in.
    if (!(requested || IsTickUp(tkBackup, now)) || !(map->GetHavePlayerLogin() || owed))
        return;
    if (requested)
        map->SetNeedSavePlayerBackupFile(false);
    RealTimeBackup();
}

void DataSaveControler::ProcessShareMemRequests()
{
    GameWorldManager* manager = Map();
    MapServerData* view = manager->GetMapServerData();
    tagMapServerData* data = view ? view->GetData() : nullptr;
    if (!data)
        return;
    // Each word is read once and cleared at once: a request the manager writes
    // again before it is cleared is taken once.
    if (data->StopRequest != 0)
    {
        data->StopRequest = 0;
        manager->SetStopRequested(true);
    }
    if (data->ErrorResetRequest != 0)
    {
        data->ErrorResetRequest = 0;
        GetLog()->ClearErrorState();
        // A map that waits for the GameServer to take its crash data does not
        // report itself running before they are taken.
        manager->SetServerState(manager->GetCrashDataPending() ? mssIniting : mssRunning);
    }
}

void DataSaveControler::SetBackupInterval(int32_t ms)
{
    if (ms > kMinBackupInterval)
        m_TickManager.SetTick(tkBackup, static_cast<DWORD>(ms));
}

DWORD DataSaveControler::GetBackupInterval()
{
    TickObj* tick = m_TickManager.GetTick(tkBackup);
    return tick ? tick->GetInterval() : 0;
}

void DataSaveControler::RealTimeBackup()
{
    std::lock_guard<std::mutex> lock(m_BackupLock);
    RealTimeBackupLocked();
}

void DataSaveControler::BackupNow()
{
    std::lock_guard<std::mutex> lock(m_BackupLock);
    m_Verbose = true;
    RealTimeBackupLocked();
    m_Verbose = false;
}

void DataSaveControler::WaitForWrites()
{
    {
        std::lock_guard<std::mutex> lock(m_BackupLock);
        while (m_Gatherer.IsActive())
            GatherStep(std::numeric_limits<double>::infinity());
    }
    m_Worker.Wait();
}

void DataSaveControler::RealTimeBackupLocked()
{
    TickObj* tick = m_TickManager.GetTick(tkBackup);
    CConfigEx* settings = Map()->GetConfigEx();
    if (!m_Verbose && !m_KeptToWrite && settings->HasCurrentConfig() &&
        settings->GetInt("edtDataStreamSaveInterval", 60) == 0)
    {
        tick->Reset();
        return;
    }
    tick->Reset();
    if (!m_RestoreDone.load())
    {
        GetLog()->Info("RealTimeBackup waits: the backup of the last run is not restored yet");
        // Asked for again once it is, if saves are owed it.
        return;
    }
    // The players already taken were taken before this request: another
    // gathering follows, so that what was asked for is a picture taken
    // after the asking.
    if (m_Gatherer.IsActive())
    {
        m_AgainAsked = true;
        m_AgainVerbose = m_AgainVerbose || m_Verbose;
        return;
    }
    BeginBackup(m_Verbose);
}

void DataSaveControler::BeginBackup(bool verbose)
{
    GetClientScriptLoader()->RunGameSysScript("RealTimeBackup", static_cast<int32_t>(SysClock::GetTick()));
    PlayerManager* players = Map()->GetPlayerManager();
    if (verbose)
        GetLog()->Info("DataSaveControler::RealTimeBackupLogic, OnlineCnt = %d", players->OnlineCount());
    if (m_BackupFile.empty())
    {
        GetLog()->Error("DataSaveControler::RealTimeBackupLogic, no backup file is set");
        return;
    }
    m_Gatherer.Begin();
    m_GatherVerbose = verbose;
    m_GatherHeldMs = 0;
    // The saves kept so far join it when it is complete.
    m_KeptToWrite = false;
}

void DataSaveControler::GatherBackup()
{
    std::lock_guard<std::mutex> lock(m_BackupLock);
    // Once the link is lost the map serves no one, and what the link's end
    // settled (the saves it kept, the players it withheld) holds only once a
    // backup holds it: until then a crash restores the backup written before
    // the cut. The backups asked for then are gathered whole at once.
    if (Map()->GetServerState() == mssDisconnect)
    {
        while (m_Gatherer.IsActive())
            GatherStep(std::numeric_limits<double>::infinity());
        return;
    }
    GatherStep(m_PassBudgetMs);
}

void DataSaveControler::GatherStep(double budgetMs)
{
    if (!m_Gatherer.IsActive())
        return;
    CTimeCount timer;
    timer.Start();
    PlayerManager* players = Map()->GetPlayerManager();
    try
    {
        if (!m_Gatherer.Step(*players, BackupSaveType, budgetMs))
        {
            m_GatherHeldMs += timer.GetElapsedMs();
            return;
        }
    }
    catch (const std::exception& e)
    {
        // The file is left as it was; the next backup starts afresh.
        m_Gatherer.Drop();
        GetLog()->Fatal("DataSaveControler, MEMORY ERROR! = %s", e.what());
        return;
    }
    // The packets go to the thread as they are: the record is made there.
    std::shared_ptr<BackupGatherer::Batch> batch = m_Gatherer.Take();
    m_Kept.AddTo(*batch);
    m_GatherHeldMs += timer.GetElapsedMs();
    m_BackupCostMs.store(static_cast<float>(m_GatherHeldMs));
    const BackupDone done{m_GatherVerbose, static_cast<int>(GetBackupInterval()), m_GatherHeldMs};
    m_Worker.Post(m_BackupFile, [this, batch = std::move(batch), path = m_BackupFile, done] {
        FinishBackup(*batch, path, done);
        m_Gatherer.GiveBack(batch);
    });
    if (m_AgainAsked)
    {
        const bool verbose = m_AgainVerbose;
        m_AgainAsked = false;
        m_AgainVerbose = false;
        BeginBackup(verbose);
    }
}

void DataSaveControler::FinishBackup(BackupGatherer::Batch& batch, const std::string& path, const BackupDone& done)
{
    try
    {
        std::vector<tagMapServerPlayerSaveStream> entries(batch.Order.size());
        for (size_t i = 0; i < batch.Order.size(); ++i)
            entries[i].StreamData = std::move(batch.Packets[static_cast<size_t>(batch.Order[i])]);
        const int players = static_cast<int>(entries.size());
        if (done.Verbose)
            GetLog()->Info("DataSaveControler::RealTimeBackupLogic  MakeCRC");
        const std::string bytes = BackupRecord(std::move(entries));
        if (done.Verbose)
            GetLog()->Info("DataSaveControler::pack.GetLength() = %d", static_cast<int>(bytes.size()));
        if (!DataSaveWriter::GetInstance().WriteMemoryToFile(path, bytes.data(), bytes.size()))
        {
            // The writer said why; the file holds the backup before this one.
            GetLog()->Error("DataSaveControler::RealTimeBackupLogic FAILED: the backup of %d player(s) was not "
                            "written, so they are not backed up; %s still holds the last backup written",
                            players, path.c_str());
            return;
        }
        GetLog()->Info("RealTimeBackup OK!Interval = %d, Cost time = %fms", done.Interval, done.CostMs);
        if (done.Verbose)
            GetLog()->Info("DataSaveControler::RealTimeBackupLogic  OK");
    }
    catch (const std::exception& e)
    {
        GetLog()->Fatal("DataSaveControler, MEMORY ERROR! = %s", e.what());
    }
}

void DataSaveControler::RealTimeBackupSinglePlayerLogic(const std::string& path, DWORD playerID)
{
    std::string file = MapWinPath(path);
    if (!file.empty() && file[0] != '/')
        file = GetProgramDir() + file;
    if (!PathStaysInside(GetDataRoot(), file) && !PathStaysInside(GetProgramDir(), file))
    {
        GetLog()->Error("RealTimeBackupSinglePlayerLogic, path refused: %s", EscapePercent(path).c_str());
        return;
    }
    Player* player = Map()->GetPlayerManager()->FindPlayerByID(playerID);
    if (!player)
        return;
    auto body = std::make_shared<std::string>();
    try
    {
        *body = player->GetPackData();
    }
    catch (const std::exception&)
    {
        GetLog()->Fatal("RealTimeBackupSinglePlayerLogic, MEMORY ERROR!");
        return;
    }
    m_Worker.Post(file, [body, file] {
        try
        {
            DataSaveWriter::GetInstance().WriteMemoryToFile(file, body->data(), body->size());
        }
        catch (const std::exception&)
        {
            GetLog()->Fatal("RealTimeBackupSinglePlayerLogic, MEMORY ERROR!");
        }
    });
}

void DataSaveControler::SendCrashData(const void* data, int32_t length)
{
    GetGameServerProcess()->GetNetProxy()->SendData(0, 0, 0, kNoPlayerIndex, kRelayDestination,
                                                    static_cast<const char*>(data), length);
}

void DataSaveControler::CheckBackups()
{
    const std::vector<DataSaveControler*> controlers = ProcessControlers();
    for (DataSaveControler* controler : controlers)
    {
        std::lock_guard<std::mutex> lock(controler->m_BackupLock);
        if (!controler->m_Checked && !controler->m_RestoreRan)
            controler->CheckBackupLocked();
    }
    // No map's check has ended the start: only now is anything of a backup
    // kept or settled, so that a start that ends has changed no map's.
    for (DataSaveControler* controler : controlers)
    {
        std::lock_guard<std::mutex> lock(controler->m_BackupLock);
        controler->KeepCheckedLocked();
    }
}

void DataSaveControler::CheckBackupLocked()
{
    m_Checked = std::make_unique<CheckedBackup>();
    CheckedBackup& checked = *m_Checked;
    m_Worker.Wait();

    if (!HasShareView())
        return;
    // Before anything of the file is kept or sent: a start that ends here
    // has changed nothing.
    std::string why;
    if (!CanWriteBackup(why))
        EndTheStart(why);
    checked.Send = true;
    checked.Record = kEmptyStream;
    struct stat st;
    if (stat(m_BackupFile.c_str(), &st) != 0)
        return;
    std::string data;
    // A file that does not read is kept as it is (KeepCheckedLocked), so
    // that this run's backups cannot take the last of it.
    if (!DataSaveWriter::GetInstance().LoadMemoryFile(data, m_BackupFile))
    {
        GetLog()->Error("DataSaveControler::RestoreStreamData Load crash file %s failed!", m_BackupFile.c_str());
        checked.Unread = checked.ToKeep = true;
        return;
    }
    const BYTE* bytes = reinterpret_cast<const BYTE*>(data.data());
    const int size = static_cast<int>(data.size());
    if (size < 2)
    {
        GetLog()->Fatal("Load crash data error!readLen = %lld > streamSize = %d", ClaimedLength(bytes, size), size);
        checked.Send = false;
        checked.Unread = checked.ToKeep = true;
        return;
    }
    if ((bytes[0] | bytes[1] << 8) == 0)
        return;
    tagMapServerAllPlayerSaveStream stream;
    const int readLen = stream.ReadData(bytes, size, size);
    if (readLen == 0)
    {
        GetLog()->Fatal("Load crash data error!readLen = %lld > streamSize = %d", ClaimedLength(bytes, size), size);
        checked.Send = false;
        checked.Unread = checked.ToKeep = true;
        return;
    }
    if (stream.Version != BackupVersion)
    {
        if (!stream.StreamData.empty())
        {
            GetLog()->Error("MapServer have an old version backup");
            EndTheStart(m_BackupFile +
                        ": Using an older version server to save the backup,then open the new version");
        }
        GetLog()->Error("Have old version RealTimeBackup ,and SaveStreamCount = 0, Data Version Check Ok!");
        return;
    }
    if (!stream.StreamData.empty())
        GetLog()->Info("RESTORING CRASH FILE FROM BACKUP! count = %d", static_cast<int>(stream.StreamData.size()));
    if (IsDebugMarkerPresent())
    {
        const int entries = readLen - tagMapServerAllPlayerSaveStream::FixedLength;
        GetLog()->Info("sendPack.SaveStream.StreamData.GetBuffer()=%s, len = %d",
                       RecordListHexStr(tagMapServerPlayerSaveStream::Layout(),
                                        bytes + tagMapServerAllPlayerSaveStream::FixedLength, entries, 0)
                           .c_str(),
                       entries);
        GetLog()->Info("sendPack.SaveStream.CRC = %u", stream.CRC);
    }
    checked.Read.assign(data, 0, static_cast<size_t>(readLen));
    checked.Good = CRC32(DATASAVE_MARK, bytes + kCrcFrom, readLen - kCrcFrom) == stream.CRC;
    if (checked.Good)
        checked.Players = std::move(stream.StreamData);
    else
        GetLog()->Error("CRC CHECK ERROR! RESTORE FAIL!");
    checked.ToKeep = true;
}

void DataSaveControler::KeepCheckedLocked()
{
    if (!m_Checked || !m_Checked->ToKeep)
        return;
    CheckedBackup& checked = *m_Checked;
    checked.ToKeep = false;
    if (checked.Unread)
    {
        KeepUnreadBackup();
        return;
    }
    bool copied = false;
    if (checked.Good)
    {
        copied = WriteDatedCopy(m_BackupFolder + "Backup/", checked.Read);
        if (copied)
            GetLog()->Info("DataSaveControler::RestoreStreamData bak RealTimeBackUp file ok!Restoring...");
    }
    else
        copied = WriteDatedCopy(m_BackupFolder + "CRCError/", checked.Read);
    if (!checked.Good || checked.Players.empty())
    {
        // Nothing of a player goes out: the file is settled at once, so that
        // it is not read again.
        if (!SettleBackup(copied))
            EndTheStart("DataSaveControler::RestoreStreamData: " + m_BackupFile +
                        " can be neither emptied nor set aside. The server stops before it serves anyone and leaves "
                        "the file as it is: make the file and its folder writable (chattr -i, chmod u+w) and start "
                        "it again, which sends the crash data the file holds");
        if (checked.Good)
            checked.Record = std::move(checked.Read);
        return;
    }
    // The file stays as it is until the GameServer has the crash data; this
    // run can settle it then, as it writes its backups.
    checked.Record = std::move(checked.Read);
    checked.Copied = copied;
}

void DataSaveControler::RestoreStreamData()
{
    std::lock_guard<std::mutex> lock(m_BackupLock);
    // A backup of this run may be written once the restore is done: at once,
    // unless crash data with players go out; then once they have arrived.
    struct MarkDone
    {
        DataSaveControler& Save;
        ~MarkDone()
        {
            if (!Save.m_Crash)
                Save.m_RestoreDone.store(true);
        }
    } markDone{*this};
    if (!m_Checked)
        CheckBackupLocked();
    KeepCheckedLocked();
    // Another restore of this controller (a test's next start) checks again.
    const std::unique_ptr<CheckedBackup> checked = std::move(m_Checked);
    m_RestoreRan = true;
    if (!checked->Send)
        return;
    tagMDSaveMapServerCrashData head;
    const std::string packetHead = head.GetBuffer();
    if (checked->Players.empty())
    {
        SendCrashPacket(packetHead + checked->Record);
        return;
    }
    m_Crash = std::make_unique<CrashSend>();
    m_RestoreDone.store(false);
    m_Crash->Players = static_cast<int>(checked->Players.size());
    m_Crash->Packets = CrashDataPackets(checked->Record, checked->Players);
    for (std::string& packet : m_Crash->Packets)
        packet.insert(0, packetHead);
    m_Crash->Copied = checked->Copied;
    // A player who came in now could send the GameServer a save of his ahead
    // of his crash data, which would then overwrite it: the map takes no one
    // until they are all taken, and neither does any other map of the
    // process, which may read his login as well.
    HoldMaps();
    m_Crash->SaidAt = SysClock::GetTick();
    if (m_Crash->Packets.size() > 1)
        GetLog()->Info("DataSaveControler::RestoreStreamData sends the crash data of %d players in %d packets, each "
                       "once the one before has reached the GameServer; the map waits for the GameServer to take them "
                       "all before it takes players",
                       m_Crash->Players, static_cast<int>(m_Crash->Packets.size()));
    else
        GetLog()->Info("DataSaveControler::RestoreStreamData sends the crash data of %d players in one packet; the map "
                       "waits for the GameServer to take it before it takes players",
                       m_Crash->Players);
    SendCrashDataOn(true);
}

void DataSaveControler::SendCrashDataOn(bool mayOpen)
{
    if (!m_Crash)
        return;
    IMapServerNetProxy* proxy = GetGameServerProcess()->GetNetProxy();
    // The packet sent last has reached the GameServer, or come back unsent
    // and its players are kept (TakeUnsentSaves took it before this number
    // was seen).
    if (m_Crash->LastMark > g_SettledSeen.load())
    {
        const DWORD now = SysClock::GetTick();
        if (now - m_Crash->SaidAt >= kCrashWaitSayMs)
        {
            m_Crash->SaidAt = now;
            GetLog()->Warning("DataSaveControler: the map still waits for the GameServer to take the crash data of "
                              "the last run (packet %d of %d on its way); it takes no player meanwhile",
                              static_cast<int>(m_Crash->Next), static_cast<int>(m_Crash->Packets.size()));
        }
        return;
    }
    if (m_Crash->Next < m_Crash->Packets.size())
    {
        SendCrashPacket(m_Crash->Packets[m_Crash->Next]);
        m_Crash->LastMark = proxy->GetFilteredPacketCount();
        ++m_Crash->Next;
        return;
    }
    EndRestore(mayOpen);
}

void DataSaveControler::EndRestore(bool mayOpen)
{
    const std::unique_ptr<CrashSend> crash = std::move(m_Crash);
    m_RestoreDone.store(true);
    if (crash->AnyKept)
    {
        // The players of the packets that came back are kept: the next
        // backup writes them over the file, which holds them until then. The
        // map stays closed: the GameServer does not have them.
        GetLog()->Error("DataSaveControler::RestoreStreamData: crash data of the last run did not reach the "
                        "GameServer; their players stay in %s for the next start",
                        m_BackupFile.c_str());
        OweBackupLocked();
        return;
    }
    const bool settled = SettleBackup(crash->Copied);
    if (!settled && mayOpen)
    {
        // The file would send the crash data again at the next start, over
        // what the players saved meanwhile, and no backup of this run could
        // be written over it either (each writes a new file beside it and
        // renames it over it, as the emptying tried first): the map stays
        // closed, and so do the other maps of the process.
        GetLog()->Error("DataSaveControler::RestoreStreamData: %s can be neither emptied nor set aside now, so no "
                        "backup of this run could replace it and the next start would send its crash data again, "
                        "over what the players save meanwhile: the map takes no player. Make the file and its folder "
                        "writable (chattr -i, chmod u+w) and start the server again",
                        m_BackupFile.c_str());
        KeepClosed(m_BackupFile + " can be neither emptied nor set aside");
        return;
    }
    std::string error;
    int cause = 0;
    if (mayOpen && !DataSaveWriter::GetInstance().CanReplace(m_BackupFile, error, &cause))
    {
        // The start found that it could write its backups; the folder has
        // changed since (or its disk has filled). Opened, the map would take
        // players whom no backup of this run could hold: the map stays
        // closed, as for the file.
        GetLog()->Error("DataSaveControler::RestoreStreamData: the GameServer has the crash data of %d players, but "
                        "this run can no longer write its backups: each writes %s_Temp and renames it over %s, and "
                        "here that fails (%s): the map takes no player. %s and start the server again",
                        crash->Players, m_BackupFile.c_str(), m_BackupFile.c_str(), error.c_str(),
                        Remedy(cause, "Make the folder " + m_BackupFolder).c_str());
        KeepClosed("this run can write no backup to " + m_BackupFile + " (" + error + ")");
        return;
    }
    ReleaseMaps();
    // A map whose registration the GameServer has not acknowledged gets no
    // player from it, open or not.
    GetLog()->Info("DataSaveControler::RestoreStreamData: the GameServer has the crash data of %d players%s",
                   crash->Players,
                   mayOpen && g_MapsAwaitingCrashData.load() == 0 && Map()->GetRegisteredAtGameServer()
                       ? "; the map takes players"
                       : "");
    if (!settled)
    {
        // The map stops before it has taken anyone: a backup written at the
        // stop takes the file's place, else the next start sends the crash
        // data again.
        GetLog()->Error("DataSaveControler::RestoreStreamData: %s can be neither emptied nor set aside now; this "
                        "run's next backup is written over it",
                        m_BackupFile.c_str());
        OweBackupLocked();
    }
    // The backups asked for while the crash data were on their way were not
    // written: one is written now for the saves kept meanwhile.
    else if (m_KeptToWrite || Map()->GetHavePlayerLogin())
        Map()->SetNeedSavePlayerBackupFile(true);
    if (mayOpen)
        OpenWhenAllTaken();
}

void DataSaveControler::HoldMaps()
{
    if (!m_HoldsMaps)
    {
        m_HoldsMaps = true;
        g_MapsAwaitingCrashData.fetch_add(1);
    }
    Map()->SetCrashDataPending(true);
    std::lock_guard<std::mutex> lock(g_MapsLock);
    for (const auto& entry : g_Maps)
        entry.first->SetCrashDataPending(true);
}

void DataSaveControler::ReleaseMaps()
{
    if (!m_HoldsMaps)
        return;
    m_HoldsMaps = false;
    g_MapsAwaitingCrashData.fetch_sub(1);
}

void DataSaveControler::KeepClosed(const std::string& why)
{
    std::lock_guard<std::mutex> lock(g_MapsLock);
    m_ClosedWhy = why;
}

std::string DataSaveControler::WhyNotPrepared(GameWorldManager* map)
{
    std::lock_guard<std::mutex> lock(g_MapsLock);
    // The map's own reason first (its newest controller serves it), then
    // another map's that keeps every map of the process closed. Each reads
    // as a clause of the refusal's "<why> and is not prepared".
    for (auto it = g_Maps.rbegin(); it != g_Maps.rend(); ++it)
        if (it->first == map)
        {
            if (!it->second->m_ClosedWhy.empty())
                return "the map is kept closed, since " + it->second->m_ClosedWhy + ",";
            break;
        }
    for (const auto& entry : g_Maps)
        if (!entry.second->m_ClosedWhy.empty())
            return "the map is kept closed with every map of this process, since " + entry.second->m_ClosedWhy + ",";
    return "the map waits for the GameServer to take the crash data of the last run";
}

bool DataSaveControler::OpenWhenAllTaken()
{
    if (m_Crash || g_MapsAwaitingCrashData.load() != 0 || !Map()->GetCrashDataPending())
        return false;
    Map()->SetCrashDataPending(false);
    if (m_Registration)
        m_Registration->CrashDataTaken();
    return true;
}

bool DataSaveControler::CanWriteBackup(std::string& why)
{
    const std::string head = "DataSaveControler::RestoreStreamData: this run could write no backup of its players: ";
    const std::string stops = ". The server stops before it serves anyone";
    if (m_BackupFile.empty())
    {
        why = head + "the map argument names no backup file" + stops;
        return false;
    }
    std::string error;
    int cause = 0;
    if (DataSaveWriter::GetInstance().CanReplace(m_BackupFile, error, &cause))
        return true;
    struct stat st;
    const bool there = lstat(m_BackupFile.c_str(), &st) == 0;
    why = head + "each backup writes " + m_BackupFile + "_Temp and renames it over " + m_BackupFile +
          ", and here that fails (" + error + ")" + stops + (there ? " and leaves the file as it is: " : ": ") +
          Remedy(cause, there ? "make the file and its folder " + m_BackupFolder : "make its folder " + m_BackupFolder,
                 false) +
          " and start it again";
    return false;
}

void DataSaveControler::EndTheStart(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    GetLog()->Fatal("%s", line.c_str());
    EndTheProcess(Map());
}

bool DataSaveControler::SettleBackup(bool copied)
{
    if (copied)
        return EmptyBackup() || SetAsideBackup("it cannot be emptied");
    // Without its copy the backup is kept, but set aside under a name that no
    // start reads: emptied, nothing would be left of it if the crash data do
    // not arrive.
    if (SetAsideBackup("its copy could not be written"))
        return true;
    if (!EmptyBackup())
        return false;
    GetLog()->Error("DataSaveControler::RestoreStreamData emptied %s without a copy: the crash data hold all that is "
                    "left of it",
                    m_BackupFile.c_str());
    return true;
}

bool DataSaveControler::SetAsideBackup(const char* why)
{
    const std::string aside = m_BackupFile + ".kept-" + NowText();
    // A link and an unlink rather than a rename: a file already of that name
    // is never replaced.
    if (link(m_BackupFile.c_str(), aside.c_str()) != 0)
    {
        GetLog()->Error("DataSaveControler::RestoreStreamData cannot set %s aside as %s: %s", m_BackupFile.c_str(),
                        aside.c_str(), std::strerror(errno));
        return false;
    }
    if (unlink(m_BackupFile.c_str()) != 0)
    {
        const int err = errno;
        // The file stands under both names: the dated one goes again.
        unlink(aside.c_str());
        GetLog()->Error("DataSaveControler::RestoreStreamData cannot set %s aside as %s: %s", m_BackupFile.c_str(),
                        aside.c_str(), std::strerror(err));
        return false;
    }
    GetLog()->Error("DataSaveControler::RestoreStreamData keeps %s as %s: %s", m_BackupFile.c_str(), aside.c_str(),
                    why);
    return true;
}

bool DataSaveControler::EmptyBackup()
{
    DataSaveWriter& writer = DataSaveWriter::GetInstance();
    if (writer.WriteMemoryToFile(m_BackupFile, kEmptyStream.data(), kEmptyStream.size()))
        return true;
    std::string why;
    if (writer.WriteInPlace(m_BackupFile, kEmptyStream.data(), kEmptyStream.size(), why))
    {
        GetLog()->Info("DataSaveControler::RestoreStreamData emptied %s in place", m_BackupFile.c_str());
        return true;
    }
    GetLog()->Error("DataSaveControler::RestoreStreamData cannot empty %s: %s", m_BackupFile.c_str(), why.c_str());
    return false;
}

std::string DataSaveControler::DatedCopyPath(const std::string& folder)
{
    // A map argument without an underscore has no map name: its copies are
    // named by their date alone, still inside the folder.
    const std::string& name = Map()->GetMapName();
    if (!name.empty() && !IsPlainFileName(name))
    {
        GetLog()->Error("DataSaveControler::RestoreStreamData, the map name %s is no file name",
                        EscapePercent(name).c_str());
        return "";
    }
    if (!MakeDirs(folder))
    {
        GetLog()->Error("DataSaveControler::RestoreStreamData, cannot make the folder %s", folder.c_str());
        return "";
    }
    return folder + name + "-" + NowText();
}

namespace
{
// How many copies of one dated name a folder takes: the maps of a process,
// or the map servers of one folder, may keep copies in the same second.
constexpr int kCopiesOfADate = 100;

// Makes a new file through `write` under the dated name `base`, or the first
// of "<base>.2", "<base>.3", ... that no file has: a copy never replaces
// another map's (a map argument without an underscore names its copies by
// the date alone). The path made; empty, with `why`, when none could be.
std::string PlaceDatedCopy(
    const std::string& base,
    const std::function<DataSaveWriter::Placed(const std::string& path, std::string& error)>& write,
    std::string& why)
{
    for (int n = 1; n <= kCopiesOfADate; ++n)
    {
        const std::string path = n == 1 ? base : base + "." + std::to_string(n);
        struct stat st;
        if (lstat(path.c_str(), &st) == 0)
            continue;
        switch (write(path, why))
        {
        case DataSaveWriter::Placed::Made:
            return path;
        case DataSaveWriter::Placed::NameTaken:
            // Taken meanwhile by another writer: the next name.
            continue;
        case DataSaveWriter::Placed::Failed:
            return "";
        }
    }
    why = "every name from " + base + " to " + base + "." + std::to_string(kCopiesOfADate) + " is taken";
    return "";
}
} // namespace

bool DataSaveControler::WriteDatedCopy(const std::string& folder, const std::string& bytes)
{
    const std::string base = DatedCopyPath(folder);
    if (base.empty())
        return false;
    std::string why;
    const std::string path = PlaceDatedCopy(
        base,
        [&bytes](const std::string& at, std::string& error) {
            return DataSaveWriter::GetInstance().WriteNewFile(at, bytes.data(), bytes.size(), error);
        },
        why);
    if (!path.empty())
        return true;
    GetLog()->Error("WriteMemoryToFile Error! : %s", why.c_str());
    return false;
}

void DataSaveControler::KeepUnreadBackup()
{
    // Its bytes as they stand, not what could be read of them: whatever
    // damaged them, the copy is the file.
    const std::string base = DatedCopyPath(m_BackupFolder + "CRCError/");
    std::string why = "no copy could be made";
    const std::string copy = base.empty() ? std::string()
                                          : PlaceDatedCopy(
                                                base,
                                                [this](const std::string& at, std::string& error) {
                                                    return DataSaveWriter::GetInstance().CopyFile(m_BackupFile, at,
                                                                                                  error);
                                                },
                                                why);
    if (!copy.empty())
    {
        GetLog()->Error("DataSaveControler::RestoreStreamData: %s does not read as a backup; it is kept as it is in "
                        "%s, and nothing of it is sent",
                        m_BackupFile.c_str(), copy.c_str());
        return;
    }
    GetLog()->Error("DataSaveControler::RestoreStreamData: %s does not read as a backup and cannot be copied into "
                    "%sCRCError/: %s",
                    m_BackupFile.c_str(), m_BackupFolder.c_str(), why.c_str());
    // Where it stands, this run's first backup would take its place.
    if (SetAsideBackup("it does not read as a backup and its copy could not be written"))
        return;
    EndTheStart("DataSaveControler::RestoreStreamData: " + m_BackupFile +
                " does not read as a backup, and it can be neither copied nor set aside, so this run's backups "
                "would overwrite it. The server stops before it serves anyone and leaves the file as it is: make "
                "the folders " + m_BackupFolder + " and " + m_BackupFolder +
                "CRCError/ writable (chattr -i, chmod u+w) and start it again");
}
