#include "DataSaveControler.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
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
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/Player/PlayerSave.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/MapServerData.h"
#include "ShareDefine/MapServerSetting.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CTimeCount.h"
#include "foundation/Crc32.h"
#include "foundation/DateTime.h"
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

// The maps' controllers, for the hooks that know only the current map.
std::mutex g_MapsLock;
std::vector<std::pair<GameWorldManager*, DataSaveControler*>> g_Maps;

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
} // namespace

DataSaveControler::DataSaveControler() : m_Map(GetGameWorldUniverse()->GetCurGameWorldManager())
{
    m_TickManager.SetTick(tkUnused, 18000000);
    m_TickManager.SetTick(tkBackup, 60000000);
    m_BackupFolder = DefaultBackupFolder();
    if (m_Map)
    {
        std::lock_guard<std::mutex> lock(g_MapsLock);
        g_Maps.emplace_back(m_Map, this);
    }
}

DataSaveControler::~DataSaveControler()
{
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
    DailySave(DateTimeNow());
    TakeUnsentSaves();
    BackupCheck(now);
    GatherBackup();
}

void DataSaveControler::OnReset()
{
    TakeUnsentSaves();
    bool owed = false;
    {
        std::lock_guard<std::mutex> lock(m_BackupLock);
        owed = m_KeptToWrite;
    }
    if (owed)
        RealTimeBackup();
    WaitForWrites();
}

void DataSaveControler::TakeUnsentSaves()
{
    IMapServerNetProxy* proxy = GetGameServerProcess()->GetNetProxy();
    if (!m_Unsent)
        m_Unsent = std::make_unique<MMORPG::MMORPGPacket>();
    while (proxy->PopUnsentPacket(*m_Unsent))
    {
        PlayerSave::SentSave save;
        if (!PlayerSave::ReadSentSave(m_Unsent->GetPackType(), m_Unsent->GetData(), m_Unsent->GetLength(), &save))
            continue;
        OfRealMap(save.RealMapID)->KeepUnsentSave(save.PlayerID, save.Body);
    }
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
    GetLog()->Warning("DataSaveControler: the save of player %u that the link to the GameServer never sent is kept in "
                      "the real-time backup",
                      playerID);
    {
        std::lock_guard<std::mutex> lock(m_BackupLock);
        m_Kept.Keep(playerID, body);
        m_KeptToWrite = true;
    }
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
    if (!(requested || IsTickUp(tkBackup, now)) || !map->GetHavePlayerLogin())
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
        manager->SetServerState(mssRunning);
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
    m_Worker.Post(m_BackupFile, [this, batch = std::move(batch), path = m_BackupFile, verbose = m_GatherVerbose] {
        FinishBackup(*batch, path, verbose);
        m_Gatherer.GiveBack(batch);
    });
    m_GatherHeldMs += timer.GetElapsedMs();
    m_BackupCostMs.store(static_cast<float>(m_GatherHeldMs));
    GetLog()->Info("RealTimeBackup OK!Interval = %d, Cost time = %fms", static_cast<int>(GetBackupInterval()),
                   m_GatherHeldMs);
    if (m_AgainAsked)
    {
        const bool verbose = m_AgainVerbose;
        m_AgainAsked = false;
        m_AgainVerbose = false;
        BeginBackup(verbose);
    }
}

void DataSaveControler::FinishBackup(BackupGatherer::Batch& batch, const std::string& path, bool verbose)
{
    try
    {
        tagMapServerAllPlayerSaveStream record;
        record.Version = BackupVersion;
        record.StreamData.resize(batch.Order.size());
        for (size_t i = 0; i < batch.Order.size(); ++i)
            record.StreamData[i].StreamData = std::move(batch.Packets[static_cast<size_t>(batch.Order[i])]);
        std::string bytes = record.GetBuffer();
        // The players' packets are in the bytes now: their copies go at once.
        record.StreamData.clear();
        record.StreamData.shrink_to_fit();
        if (verbose)
            GetLog()->Info("DataSaveControler::RealTimeBackupLogic  MakeCRC");
        const DWORD crc = CRC32(DATASAVE_MARK, bytes.data() + kCrcFrom, static_cast<int>(bytes.size()) - kCrcFrom);
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<size_t>(kCrcAt + i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
        if (verbose)
            GetLog()->Info("DataSaveControler::pack.GetLength() = %d", static_cast<int>(bytes.size()));
        DataSaveWriter::GetInstance().WriteMemoryToFile(path, bytes.data(), bytes.size());
        if (verbose)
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

void DataSaveControler::RestoreStreamData()
{
    std::lock_guard<std::mutex> lock(m_BackupLock);
    // A backup of this run may be written from now on, whatever the restore finds.
    struct MarkDone
    {
        std::atomic<bool>& Done;
        ~MarkDone() { Done.store(true); }
    } markDone{m_RestoreDone};
    m_Worker.Wait();

    if (!HasShareView())
        return;
    tagMDSaveMapServerCrashData head;
    const std::string packetHead = head.GetBuffer();
    auto send = [&packetHead](const std::string& stream) {
        const std::string packet = packetHead + stream;
        if (IsDebugMarkerPresent())
            GetLog()->Info("sendPack.GetBuffer()=%s, len = %d",
                           RecordHexStr(nullptr, packet.data(), static_cast<int>(packet.size())).c_str(),
                           static_cast<int>(packet.size()));
        SendCrashData(packet.data(), static_cast<int32_t>(packet.size()));
    };
    struct stat st;
    if (m_BackupFile.empty() || stat(m_BackupFile.c_str(), &st) != 0)
    {
        send(kEmptyStream);
        return;
    }
    std::string data;
    if (!DataSaveWriter::GetInstance().LoadMemoryFile(data, m_BackupFile))
    {
        GetLog()->Error("DataSaveControler::RestoreStreamData Load crash file %s failed!", m_BackupFile.c_str());
        send(kEmptyStream);
        return;
    }
    const BYTE* bytes = reinterpret_cast<const BYTE*>(data.data());
    const int size = static_cast<int>(data.size());
    if (size < 2)
    {
        GetLog()->Fatal("Load crash data error!readLen = %lld > streamSize = %d", ClaimedLength(bytes, size), size);
        return;
    }
    if ((bytes[0] | bytes[1] << 8) == 0)
    {
        send(kEmptyStream);
        return;
    }
    tagMapServerAllPlayerSaveStream stream;
    const int readLen = stream.ReadData(bytes, size, size);
    if (readLen == 0)
    {
        GetLog()->Fatal("Load crash data error!readLen = %lld > streamSize = %d", ClaimedLength(bytes, size), size);
        return;
    }
    if (stream.Version != BackupVersion)
    {
        if (!stream.StreamData.empty())
        {
            GetLog()->Error("MapServer have an old version backup");
            const std::string text = "Using an older version server to save the backup,then open the new version";
            std::fprintf(stderr, "%s: %s\n", m_BackupFile.c_str(), text.c_str());
            std::fflush(stderr);
            GetLog()->Fatal("%s: %s", m_BackupFile.c_str(), text.c_str());
            ReleaseLog();
            std::exit(-1);
        }
        GetLog()->Error("Have old version RealTimeBackup ,and SaveStreamCount = 0, Data Version Check Ok!");
        send(kEmptyStream);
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
    const std::string saved(data, 0, static_cast<size_t>(readLen));
    std::string toSend = saved;
    bool copied = false;
    if (CRC32(DATASAVE_MARK, bytes + kCrcFrom, readLen - kCrcFrom) == stream.CRC)
    {
        copied = WriteDatedCopy(m_BackupFolder + "Backup/", saved);
        if (copied)
            GetLog()->Info("DataSaveControler::RestoreStreamData bak RealTimeBackUp file ok!Restoring...");
    }
    else
    {
        GetLog()->Error("CRC CHECK ERROR! RESTORE FAIL!");
        copied = WriteDatedCopy(m_BackupFolder + "CRCError/", saved);
        toSend = kEmptyStream;
    }
    // A file left as it was would send the same crash data at every start,
    // over whatever the players saved in between.
    if (!SettleBackup(copied))
    {
        GetLog()->Error("DataSaveControler::RestoreStreamData sends no crash data: %s can be neither emptied nor set "
                        "aside, and is left as it is for the operator",
                        m_BackupFile.c_str());
        return;
    }
    send(toSend);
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

bool DataSaveControler::WriteDatedCopy(const std::string& folder, const std::string& bytes)
{
    // A map argument without an underscore has no map name: its copies are
    // named by their date alone, still inside the folder.
    const std::string& name = Map()->GetMapName();
    if (!name.empty() && !IsPlainFileName(name))
    {
        GetLog()->Error("DataSaveControler::RestoreStreamData, the map name %s is no file name",
                        EscapePercent(name).c_str());
        return false;
    }
    if (!MakeDirs(folder))
    {
        GetLog()->Error("DataSaveControler::RestoreStreamData, cannot make the folder %s", folder.c_str());
        return false;
    }
    const std::string path = folder + name + "-" + NowText();
    return DataSaveWriter::GetInstance().WriteMemoryToFile(path, bytes.data(), bytes.size());
}
