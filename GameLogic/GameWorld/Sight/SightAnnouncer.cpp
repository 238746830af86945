#include "SightAnnouncer.h"

#include <Python.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "GameNPC.h"
#include "GameObj.h"
#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "MapItem.h"
#include "MapItemManager.h"
#include "NPCManager.h"
#include "Player.h"
#include "PlayerManager.h"
#include "RolePet.h"
#include "SummonNPC.h"
#include "Truck.h"
#include "tagDropItemDisappear.h"
#include "tagInSightObj.h"
#include "tagItemDrop.h"
#include "tagNPCDisappear.h"
#include "tagObjMove.h"
#include "tagPlayerDisappear.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/GameDefine.h"
#include "foundation/PlayerDefine.h"
#include "foundation/SysClock.h"

namespace
{
// The source location that the object lines of the sight name.
std::string Location(int line)
{
    return std::string("GameLogic\\GameWorld\\GameObj : ") + std::to_string(line);
}

PlayerManager* Players()
{
    return curGameWorldManager()->GetPlayerManager();
}

// The bytes of the record on its way, kept from one record to the next so
// that an announcement allocates nothing once the buffer has reached the size
// of the largest record. A send is handed the buffer by exchange: one that
// ran inside another's (a script called by an appearing NPC) starts with an
// empty buffer of its own.
thread_local std::string t_RecordBytes;

// Records up to this size are written on the stack.
constexpr int kStackRecordBytes = 256;

template <class Record>
void SendRecord(int viewerIndex, const Record& record)
{
    // Most records of the sight are short and of a fixed size: they are
    // written straight into a local buffer and handed on from there.
    if (const int length = record.GetLength(); length <= kStackRecordBytes)
    {
        BYTE local[kStackRecordBytes];
        const int written = record.WriteData(local, kStackRecordBytes);
        PlayerSendDataToClient(viewerIndex, reinterpret_cast<const char*>(local), written);
        return;
    }
    std::string bytes;
    bytes.swap(t_RecordBytes);
    bytes.clear();
    record.Write(bytes);
    PlayerSendDataToClient(viewerIndex, bytes.data(), static_cast<int>(bytes.size()));
    bytes.swap(t_RecordBytes);
}

// The IDs of the objects that left one player's sight, by kind, kept from one
// announcement to the next as the record bytes are.
struct DisappearIDs
{
    std::vector<DWORD> Players;
    std::vector<DWORD> NPCs;
    std::vector<WORD> MapItems;

    void Swap(DisappearIDs& other)
    {
        Players.swap(other.Players);
        NPCs.swap(other.NPCs);
        MapItems.swap(other.MapItems);
    }
};
thread_local DisappearIDs t_DisappearIDs;

// The IDs of one kind in as few records as their count allows: a record never
// says more IDs than its count field can, and the rest follow in the next, so
// that the client forgets every object that left.
template <class Record, class ID>
void SendGroup(int viewerIndex, const std::vector<ID>& ids, std::vector<ID> Record::*field)
{
    constexpr size_t step = static_cast<size_t>(Record::MaxCount);
    for (size_t at = 0; at < ids.size(); at += step)
    {
        Record record;
        const size_t end = std::min(ids.size(), at + step);
        (record.*field).assign(ids.begin() + static_cast<std::ptrdiff_t>(at),
                               ids.begin() + static_cast<std::ptrdiff_t>(end));
        SendRecord(viewerIndex, record);
    }
}

// The players' appear records of the open refresh pass, by object slot: the
// bytes of all of them one after the other, and where each one's lie. A
// record is good while its round is the keeper's and its generation the
// object's: a new round begins whenever the records may no longer hold.
class AppearKeeper
{
public:
    void OpenPass() { ++m_Passes; }
    void ClosePass()
    {
        if (--m_Passes == 0)
            Drop();
    }
    void BeginChange()
    {
        ++m_Changes;
        Drop();
    }
    void EndChange()
    {
        --m_Changes;
        Drop();
    }

    // The bytes kept for the object, built by build(out) into scratch the
    // first time; nothing is kept outside a pass, during a change, for an
    // object without a slot, or for a record that came out empty (its
    // builder logs why, for every viewer).
    template <class Build>
    std::string_view Get(const GameObjRef& ref, std::string& scratch, Build&& build)
    {
        if (m_Passes == 0 || m_Changes != 0 || ref.GetSlot() == GameObjRef::NoSlot)
        {
            build(scratch);
            return scratch;
        }
        const size_t slot = ref.GetSlot();
        if (slot < m_Kept.size())
        {
            const Kept& kept = m_Kept[slot];
            if (kept.Round == m_Round && kept.Generation == ref.GetGeneration())
                return std::string_view(m_Bytes).substr(kept.At, kept.Length);
        }
        build(scratch);
        if (scratch.empty())
            return scratch;
        if (slot >= m_Kept.size())
            m_Kept.resize(slot + 1);
        m_Kept[slot] = Kept{ref.GetGeneration(), m_Round, m_Bytes.size(), scratch.size()};
        m_Bytes += scratch;
        return scratch;
    }

private:
    struct Kept
    {
        DWORD Generation = 0;
        DWORD Round = 0;
        size_t At = 0;
        size_t Length = 0;
    };

    void Drop()
    {
        ++m_Round;
        m_Bytes.clear();
    }

    int m_Passes = 0;
    int m_Changes = 0;
    DWORD m_Round = 1;
    std::vector<Kept> m_Kept;
    std::string m_Bytes;
};
thread_local AppearKeeper t_Appears;

// The target's course, seen from (fromX, fromY).
void SendObjMove(int viewerIndex, GameObj& target, int fromX, int fromY)
{
    tagObjMove record;
    record.ObjID = static_cast<DWORD>(target.GetID());
    record.ObjType = static_cast<BYTE>(target.GetGameObjType());
    record.MoveType = static_cast<BYTE>(target.GetCurMoveType());
    record.Speed = static_cast<WORD>(target.GetSpeed());
    record.FromPosX = static_cast<WORD>(fromX);
    record.FromPosY = static_cast<WORD>(fromY);
    record.DestPosX = static_cast<WORD>(target.GetDestPosX());
    record.DestPosY = static_cast<WORD>(target.GetDestPosY());
    SendRecord(viewerIndex, record);
}
} // namespace

thread_local unsigned SightAnnouncer::t_ScriptCalls = 0;

SightAnnouncer::RefreshPass::RefreshPass()
{
    t_Appears.OpenPass();
}

SightAnnouncer::RefreshPass::~RefreshPass()
{
    t_Appears.ClosePass();
}

SightAnnouncer::ObjectsMayChange::ObjectsMayChange()
{
    t_Appears.BeginChange();
}

SightAnnouncer::ObjectsMayChange::~ObjectsMayChange()
{
    t_Appears.EndChange();
}

SightAnnouncer& SightAnnouncer::GetInstance()
{
    // Never destroyed: objects that go at exit may still be refreshed.
    static SightAnnouncer* instance = new SightAnnouncer();
    return *instance;
}

void PlayerSendDataToClient(int index, const char* data, int length)
{
    Player* player = Players()->GetPlayerByIndex(index);
    if (!player)
    {
        LogObjectError(0, 0, "PlayerSendDataToClient发送对象找不到 index = %d", index);
        return;
    }
    player->PushSend(data, length, 0, 1);
}

void SightAnnouncer::SendSeeOther(GameObj& viewer, GameObj& target)
{
    if (viewer.GetGameObjType() != gotPlayer)
        return;
    // A script that an appearing NPC calls may take either object away.
    const GameObjRef viewerRef = viewer.GetRef();
    const GameObjRef targetRef = target.GetRef();
    const int viewerIndex = viewer.GetIndex();
    switch (target.GetGameObjType())
    {
    case gotPlayer:
        if (!SendPlayerAppear(viewer, target))
            return;
        break;
    case gotItem:
        if (!SendMapItemAppear(viewer, target))
            return;
        break;
    case gotNPC:
        if (!SendNPCAppear(viewer, target))
            return;
        break;
    default:
        // Flying objects have no appear record: their course is all the
        // client is shown.
        break;
    }
    GameObj* seen = targetRef.Get();
    if (!viewerRef.Get() || !seen)
        return;
    if (seen->IsMoving())
        SendObjMove(viewerIndex, *seen, seen->GetPosX(), seen->GetPosY());
}

bool SightAnnouncer::SendPlayerAppear(GameObj& viewer, GameObj& target)
{
    Player* seen = Players()->GetPlayerByIndex(target.GetIndex());
    if (!seen)
    {
        LogObjectError(0, viewer.GetID(), "GameObj::SendSeeOther发送对象找不到 index = %d", target.GetIndex());
        return false;
    }
    if (!Players()->GetPlayerByIndex(viewer.GetIndex()))
    {
        LogObjectError(0, viewer.GetID(), "thisPlayer PlayerSendDataToClient发送对象找不到 index = %d",
                       viewer.GetIndex());
        return false;
    }
    std::string scratch;
    scratch.swap(t_RecordBytes);
    const std::string_view bytes =
        t_Appears.Get(seen->GetRef(), scratch, [seen](std::string& out) { seen->BuildAppearData(out); });
    PlayerSendDataToClient(viewer.GetIndex(), bytes.data(), static_cast<int>(bytes.size()));
    scratch.swap(t_RecordBytes);
    return true;
}

bool SightAnnouncer::SendMapItemAppear(GameObj& viewer, GameObj& target)
{
    GameWorld* world = viewer.GetGameWorld();
    MapItem* mapItem = world ? world->GetMapItemManager()->GetPoolItemByIndex(target.GetIndex()) : nullptr;
    if (!mapItem)
    {
        LogObjectError(0, viewer.GetID(), "%s, can't find MapItem index = %d", Location(1999).c_str(),
                       target.GetIndex());
        return false;
    }
    if (!mapItem->GetItem())
    {
        LogObjectError(0, viewer.GetID(), "%s, can't find MapItem item index = %d", Location(2005).c_str(),
                       target.GetIndex());
        return false;
    }
    SendRecord(viewer.GetIndex(), mapItem->GetDropRecord(SysClock::GetTick()));
    return true;
}

bool SightAnnouncer::SendNPCAppear(GameObj& viewer, GameObj& target)
{
    GameWorld* world = viewer.GetGameWorld();
    GameNPC* npc = world ? world->GetNPCManager()->GetNPCByIndex(target.GetIndex()) : nullptr;
    if (!npc)
    {
        LogObjectError(0, viewer.GetID(), "%s, can't find NPC index = %d", Location(2030).c_str(), target.GetIndex());
        return false;
    }
    npc->SetHasViewer(true);
    NPCManager* npcs = world->GetNPCManager();
    const int viewerIndex = viewer.GetIndex();
    switch (npc->GetGameNPCObjType())
    {
    case gnotSummon: {
        SummonNPC* summon = npcs->FindSummonNPCByID(target.GetID());
        if (!summon)
        {
            LogObjectError(0, viewer.GetID(), "%s, can't find SummonNPC index = %d", Location(2043).c_str(),
                           target.GetIndex());
            return false;
        }
        GameObj* owner = summon->GetOwner();
        if (!owner || owner->GetGameObjType() != gotPlayer)
            break;
        SendRecord(viewerIndex, summon->GetPlayerSummonAppearRecord());
        if (summon->IsAlive())
        {
            const std::string detail = summon->GetNPCDetailData(false);
            PlayerSendDataToClient(viewerIndex, detail.data(), static_cast<int>(detail.size()));
        }
        if (summon->GetCurAction() == laNPCSkillWarning)
            CallAppearWarn(target.GetID());
        return true;
    }
    case gnotTruck:
        // A truck or pet that the manager does not know is shown as an
        // ordinary NPC.
        if (Truck* truck = npcs->FindTruckByID(target.GetID()))
        {
            SendRecord(viewerIndex, truck->GetTruckAppearRecord());
            return true;
        }
        break;
    case gnotPet:
        // A pet's appear record is all its viewers are sent, its course
        // included.
        if (RolePet* pet = npcs->FindPetByID(target.GetID()))
        {
            const std::string bytes = pet->GetPetAppearData();
            PlayerSendDataToClient(viewerIndex, bytes.data(), static_cast<int>(bytes.size()));
            return false;
        }
        break;
    default:
        break;
    }
    SendRecord(viewerIndex, npc->GetAppearRecord());
    if (npc->GetCurAction() == laNPCSkillWarning)
        CallAppearWarn(target.GetID());
    return true;
}

void SightAnnouncer::CallAppearWarn(int npcID)
{
    // An unregistered class script is logged by the lookup; the
    // announcement goes on.
    ++t_ScriptCalls;
    ObjectsMayChange change;
    const tagIniScript* script = GetClientScriptLoader()->FindClassScript("NPCAppearWarn");
    if (!script)
        return;
    // Copies: the script may reload the registry while it runs.
    const std::string file = script->Script;
    const std::string function = script->Function;
    const int tick = static_cast<int>(SysClock::GetTick());
    CPythonScript::GILHold hold;
    // A failed call is logged by the host.
    Py_XDECREF(CPythonScriptEx::GetInstance()->CallFunction(file, function, Py_BuildValue("(ii)", tick, npcID)));
}

void SightAnnouncer::UpdateSightObjState(GameObj& viewer, tagInSightObj& entry)
{
    if (viewer.GetGameObjType() != gotPlayer)
        return;
    // A player's course reaches the players around it with its own moves.
    GameObj* seen = entry.GetObj();
    if (!seen || seen->GetGameObjType() == gotPlayer || !GameObj::IsSightObjMoved(entry, *seen))
        return;
    entry.PosX = static_cast<WORD>(seen->GetPosX());
    entry.PosY = static_cast<WORD>(seen->GetPosY());
    entry.DestPosX = static_cast<WORD>(seen->GetDestPosX());
    entry.DestPosY = static_cast<WORD>(seen->GetDestPosY());
    entry.UniqueID = seen->GetUniqueID();
    if (!entry.Visible)
        return;
    if (!Players()->GetPlayerByIndex(viewer.GetIndex()))
    {
        LogObjectError(0, viewer.GetID(), "%s, no Player Index : %d", Location(1686).c_str(), viewer.GetIndex());
        return;
    }
    SendObjMove(viewer.GetIndex(), *seen, seen->GetStartPosX(), seen->GetStartPosY());
}

void SightAnnouncer::SendDisappear(GameObj& viewer, const std::vector<tagInSightObj*>& entries)
{
    if (viewer.GetGameObjType() != gotPlayer)
        return;
    DisappearIDs ids;
    ids.Swap(t_DisappearIDs);
    std::vector<DWORD>& players = ids.Players;
    std::vector<DWORD>& npcs = ids.NPCs;
    std::vector<WORD>& mapItems = ids.MapItems;
    players.clear();
    npcs.clear();
    mapItems.clear();
    for (const tagInSightObj* entry : entries)
    {
        if (!entry)
            continue;
        switch (entry->ObjType)
        {
        case gotPlayer:
            players.push_back(static_cast<DWORD>(entry->ID));
            break;
        case gotNPC:
            npcs.push_back(static_cast<DWORD>(entry->ID));
            break;
        case gotItem:
            mapItems.push_back(static_cast<WORD>(entry->ID));
            break;
        default:
            break;
        }
    }
    const int index = viewer.GetIndex();
    SendGroup(index, players, &tagPlayerDisappear::PlayerIDs);
    SendGroup(index, npcs, &tagNPCDisappear::ObjIDs);
    SendGroup(index, mapItems, &tagDropItemDisappear::MapItemIDs);
    ids.Swap(t_DisappearIDs);
}
