/*
 * Gives every world object its base behaviour: identity and references, timed movement along a
 * straight line, visibility and sight lists, and reset for reuse. Move records start, destination
 * and tick, and UpdatePos later derives the position from them and ends the course through
 * StopMove or MoveFail. Changes that sight admission reads are reported to two process-wide
 * counters defined here, so that results kept elsewhere can tell when they are stale. Sight work
 * is handed to a short-lived SightRefresh, and questions about the copy go through the shared
 * s_World, which may be null. Clear takes the object off the grid and gives it a new unique ID, so
 * references to its former self stop resolving.
 */
#include "GameObj.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "CGameMap.h"
#include "CGameMapObj.h"
#include "ChangeCount.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "IGameObjWorld.h"
#include "SightRefresh.h"
#include "ZoneMath.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CountCap.h"
#include "foundation/Geometry.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "foundation/GameDefine.h"
#include "foundation/PlayerDefine.h"
#include "foundation/SysClock.h"

namespace
{
// The source location that the object lines of this file name.
constexpr const char* kSourcePath = "GameLogic\\GameWorld\\GameObj";
} // namespace

GameObj::GameObj()
{
    // The manager must be current: curGameWorldManager throws otherwise, and
    // nothing of the object exists yet.
    GameWorldManager* manager = curGameWorldManager();
    m_GameWorld = nullptr;
    // An object under construction has no reference slot yet. RenewUniqueID, the last step of
    // Clear, returns at once while the unique ID is 0; the first ID is drawn below.
    Clear();
    m_ViewReady = true;
    m_MoveStartTick = 0;
    m_Sight = 16;
    m_SightType = 0;
    m_CurMoveType = 0;
    m_ID = 0;
    m_CurZone = nullptr;
    // The counter is raised before it is read, so a manager whose counter stands at 41 hands out
    // 42.
    m_UniqueID = ++manager->LastGameObjID;
    ++manager->LiveGameObjCount;
    if (manager->LiveGameObjCount > manager->MaxGameObjCount)
        manager->MaxGameObjCount = manager->LiveGameObjCount;
    // Kept so that the destructor lowers the count of the manager that raised it, whichever
    // manager is current by then. That manager must therefore outlive the object.
    m_Manager = manager;
    m_TickManager.ResetAll();
    // Last: references can reach the object from now on.
    const GameObjRef::Ticket ticket = GameObjRef::Enter(this);
    // The slot stays the same for the object's whole life; RenewUniqueID replaces only the
    // generation.
    m_RefSlot = ticket.Slot;
    m_RefGeneration = ticket.Generation;
}

GameObj::~GameObj()
{
    // What the NPC manager answers at an index may go with the object.
    CandidateFacts::NoteChanged();
    // The grid must never list a freed object: leave it from wherever it
    // lists this one, even when the owner forgot to take it off the map.
    CGameMap::Unlist(this, -1);
    GameObjRef::Leave(m_RefSlot);
    --m_Manager->LiveGameObjCount;
}

namespace
{
// Both counts start at 1. After one step of an object they stand at 2 and 1, and after a
// visibility change that follows, at 3 and 2: a course change moves the first alone.
ChangeCount s_CandidateFactsCount;
ChangeCount s_AdmissionFactsCount;
} // namespace

uint64_t CandidateFacts::Count()
{
    return s_CandidateFactsCount.Get();
}

void CandidateFacts::NoteChanged()
{
    s_CandidateFactsCount.Note();
    s_AdmissionFactsCount.Note();
}

void CandidateFacts::NoteCourseChanged()
{
    s_CandidateFactsCount.Note();
}

uint64_t CandidateFacts::AdmissionCount()
{
    return s_AdmissionFactsCount.Get();
}

// Takes a fresh copy of what sight reads of the object and reports the change to the right
// counter. It compares nothing but type, ID and fact bits, so a call that finds even the position
// unchanged still counts as a course change.
void GameObj::RenewSightFacts()
{
    const int type = GetGameObjType();
    BYTE facts = IsEmpty() ? FactEmpty : 0;
    if (type == gotNPC && !IsAlive())
        facts |= FactDead;
    facts = BYTE(facts | GetNPCSightFacts());
    const int id = GetID();
    // A step changes the position alone.
    const bool courseOnly = m_FactType == BYTE(type) && m_FactID == id && m_Facts == facts;
    // The cached values may be overwritten only now, after the comparison with the former ones.
    // The type is compared and stored as a BYTE on both sides.
    m_FactType = BYTE(type);
    m_FactID = id;
    m_FactPosX = GetPosX();
    m_FactPosY = GetPosY();
    m_Facts = facts;
    if (courseOnly)
        CandidateFacts::NoteCourseChanged();
    else
        CandidateFacts::NoteChanged();
    RenewSendFacts();
}

// Drops the cached cell and zone pointers that name this place, each checked on its own, so a
// pointer to another place survives.
void GameObj::ForgetGridPlace(CGameMapObj* place)
{
    if (m_CurCell == place)
        m_CurCell = nullptr;
    if (m_CurZone == place)
        m_CurZone = nullptr;
}

// Turns the object into a new one for everybody who held the old one. An object with unique ID 0
// is left alone, which is why Clear calls RemoveFromMap itself as well.
void GameObj::RenewUniqueID()
{
    if (m_UniqueID == 0)
        return;
    // Keyed lists must not hold the object under its old ID: it left the grid
    // before it is renewed, and whatever still holds it by reference sees it
    // as gone.
    RemoveFromMap();
    m_UniqueID = ++curGameWorldManager()->LastGameObjID;
    // References taken before this point carry the former generation and no longer resolve to the
    // object; GetRef must be asked again for the new one.
    m_RefGeneration = GameObjRef::Renew(m_RefSlot);
    CandidateFacts::NoteChanged();
    // A script that kept the base view of the former object is refused
    // rather than handed the next one.
    m_BaseView.Reset();
    OnUniqueIDRenewed();
    RenewSendFacts();
}

// ---------------------------------------------------------------------------
// Identity, value store, alliance sight, timers

int GameObj::GetDictByKey(const std::string& key)
{
    return GetGameWorldDictValue(m_Dict, key);
}

void GameObj::SetDict(const std::string& key, int value)
{
    SetGameWorldDictValue(m_Dict, key, value);
}

void GameObj::ClearDict()
{
    m_Dict.Clear();
}

// Null and objects already listed are ignored. Comparing references rather than pointers lets a
// reused object be added anew, even while the entry of its former self is still in the list.
void GameObj::AddAllianceSight(GameObj* obj)
{
    if (!obj)
        return;
    const GameObjRef ref = obj->GetRef();
    if (std::find(m_AllianceSightList.begin(), m_AllianceSightList.end(), ref) == m_AllianceSightList.end())
        m_AllianceSightList.push_back(ref);
}

// Later entries move down by one, so a caller that deletes while it walks the list should go from
// the highest index to the lowest.
void GameObj::DeleteAllianceSightByIndex(int index)
{
    if (index < 0 || index >= GetAllianceSightCount())
        return;
    m_AllianceSightList.erase(m_AllianceSightList.begin() + index);
}

// Null has two meanings: the index is outside the list, or the listed object is gone. A gone
// object keeps its entry and still counts in GetAllianceSightCount.
GameObj* GameObj::GetAllianceSightAt(int index)
{
    if (index < 0 || index >= GetAllianceSightCount())
        return nullptr;
    return m_AllianceSightList[size_t(index)].Get();
}

int GameObj::ClearAllTick()
{
    std::fill(m_TickTable.begin(), m_TickTable.end(), 0);
    return GetTickTypeCount();
}

// A count that fails the cap check leaves the table as it was. An accepted one discards every
// stored value, even when the size stays the same, and a negative count gives an empty table.
void GameObj::SetTickTypeCount(int count)
{
    if (!CountWithinCap("GameObj::SetTickTypeCount", count, kMaxTickTypeCount))
        return;
    m_TickTable.assign(size_t(std::max(count, 0)), 0);
}

// Answers -1 for a type outside the table, while a slot that was cleared or never set answers 0.
int GameObj::GetTickByType(int type) const
{
    if (type < 0 || type >= GetTickTypeCount())
        return -1;
    return m_TickTable[size_t(type)];
}

void GameObj::SetTickByType(int type, int value)
{
    if (type < 0 || type >= GetTickTypeCount())
        return;
    m_TickTable[size_t(type)] = value;
}

// ---------------------------------------------------------------------------
// Reset for reuse

void GameObj::Clear()
{
    m_Dict.Clear();
    m_AllianceSightList.clear();
    m_IsDefVisible = false;
    m_Visible = false;
    m_SightLevel = 0;
    m_ViewerList.Clear();
    ClearSight();
    m_TickManager.ResetAll();
    // A player leaves the viewer lists of what it saw one refresh ago as well:
    // after this it is another player, or none.
    SightRefresh(*this).ReleaseLastSight();
    // Emptied only after ReleaseLastSight, which needs these entries to find the viewer lists that
    // the player must leave.
    m_LastSight->Clear();
    m_SightPlayerCount = 0;
    m_DestPosX = m_DestPosY = m_StartPosX = m_StartPosY = 0;
    m_DestDist = 0;
    // Visibility, sight level and destination were written directly above, without
    // RenewSightFacts, so the change is reported here.
    CandidateFacts::NoteChanged();
    RemoveFromMap();
    ClearAllTick();
    // The object's own ID is not reset by Clear. Viewer lists are keyed by that ID, so an owner
    // that sets it to 0 does so after Clear.
    RenewUniqueID();
}

// Wipes the course without calling StopMove or its hook. Whether the object counts as moving is
// not changed here.
void GameObj::ResetMoveFields()
{
    m_DestPosX = m_DestPosY = m_StartPosX = m_StartPosY = 0;
    m_DestDist = 0;
    m_MoveStartTick = 0;
    CandidateFacts::NoteCourseChanged();
}

void GameObj::RemoveFromMap()
{
    // From wherever the grid lists the object, whatever its position says.
    // The copy is not asked: a player is cleared when its manager goes, after
    // the copies it stood in.
    CGameMap::Unlist(this, -1);
}

// ---------------------------------------------------------------------------
// Movement

bool GameObj::CheckPos(int x, int y)
{
    // The copy's own map decides whenever there is one; the shared cell data is asked only without
    // it, and a missing table makes every position invalid.
    if (CGameMap* map = GetMap())
        return map->IsValidPos(x, y);
    // An object outside any copy asks the map's cells directly.
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    IMapCellData* cells = data ? data->GetMapCellData() : nullptr;
    return cells && cells->IsValidPos(x, y);
}

// The argument is not read: GetSpeed must already answer the new speed. A moving object is stopped
// and sent to its destination again, so Move takes a new start point and tick, and the way already
// covered is not recomputed at the new speed.
bool GameObj::SetSpeed(int /*speed*/)
{
    if (!IsMoving())
        return false;
    StopMove();
    return Move(m_DestPosX, m_DestPosY);
}

// The distance runs from the recorded start, not from the current position. Neither the start tick
// nor the moving state changes, so this alone starts no movement.
void GameObj::SetDestPos(int x, int y)
{
    m_DestPosX = x;
    m_DestPosY = y;
    m_DestDist = GetDistance(m_StartPosX, m_StartPosY, x, y);
    CandidateFacts::NoteCourseChanged();
}

void GameObj::StopMove()
{
    // Reset before the hook runs, so OnStopMove already finds mtNull.
    m_CurMoveType = mtNull;
    OnStopMove();
}

// False means that the object cannot move or the target is not valid; true also covers an object
// that already stands there. Each of these cases stops a movement still under way, so a refused
// order does not leave the former course running.
bool GameObj::Move(int x, int y)
{
    if (GetSpeed() == 0)
    {
        StopMove();
        LogObjectError(0, GetID(), "%s , speed = 0, obj id = %d type = %d",
                       (std::string(kSourcePath) + " : 439").c_str(), GetID(), GetGameObjType());
        return false;
    }
    if (!CheckPos(x, y))
    {
        StopMove();
        return false;
    }
    const int curX = GetPosX();
    const int curY = GetPosY();
    if (curX == x && curY == y)
    {
        StopMove();
        return true;
    }
    m_StartPosX = curX;
    m_StartPosY = curY;
    m_DestPosX = x;
    m_DestPosY = y;
    m_DestDist = GetDistance(m_StartPosX, m_StartPosY, x, y);
    CandidateFacts::NoteCourseChanged();
    // A zero distance must not start a course, because UpdatePos divides by it.
    if (m_DestDist == 0)
    {
        StopMove();
        return true;
    }
    // Set before OnStartMove, since UpdatePos measures the whole course from this tick. The tick
    // passed to UpdatePos has to come from the same clock.
    m_MoveStartTick = SysClock::GetTick();
    OnStartMove();
    return true;
}

void GameObj::UpdatePos(DWORD tick)
{
    const int speed = GetSpeed();
    if (!IsMoving() || speed == 0)
        return;
    // The unsigned difference read as signed survives a wrap of the clock: a start at 0xFFFFFFF0
    // and a tick of 0x10 give 32. A tick older than the start gives a negative value and is
    // skipped.
    const int32_t elapsed = int32_t(tick - m_MoveStartTick);
    if (elapsed <= 0)
        return;
    // Speed is the time per unit of distance, so a larger value is slower: 1000 elapsed at speed
    // 300 gives 3, and the remainder is not lost because the next call measures from the start
    // again.
    const int moveDist = elapsed / speed;
    if (moveDist == 0)
        return;
    // Guards the division below. A negative speed also ends here, through a negative moveDist; the
    // object is put on its destination and the move counts as failed.
    if (m_DestDist <= 0 || moveDist <= 0)
    {
        LogObjectWarning(uintptr_t(GetIndex()), GetID(),
                         "%s, if(m_DestDist <= 0 || moveDist <= 0), m_DestDist = %d moveDist = %d)",
                         (std::string(kSourcePath) + " : 353").c_str(), m_DestDist, moveDist);
        ChangePos(m_DestPosX, m_DestPosY);
        MoveFail();
        return;
    }
    // An exact match of the two distances is not caught here: the formula below then yields the
    // destination itself, and the check after it stops the object.
    if (moveDist > m_DestDist || (GetPosX() == m_DestPosX && GetPosY() == m_DestPosY))
    {
        ChangePos(m_DestPosX, m_DestPosY);
        StopMove();
        return;
    }
    // Every point is measured from the start, so truncation never accumulates.
    const int x = m_StartPosX + int(int64_t(moveDist) * (m_DestPosX - m_StartPosX) / m_DestDist);
    // With start (10, 20), destination (16, 28), m_DestDist 10 and moveDist 4, x is 10 + 24 / 10 =
    // 12 and y is 20 + 32 / 10 = 23.
    const int y = m_StartPosY + int(int64_t(moveDist) * (m_DestPosY - m_StartPosY) / m_DestDist);
    ChangePos(x, y);
    if (GetPosX() == m_DestPosX && GetPosY() == m_DestPosY)
    {
        ChangePos(m_DestPosX, m_DestPosY);
        StopMove();
    }
}

// A player is not stopped here; the world decides what happens to it, and the failure is logged
// when there is no world or it answers false.
void GameObj::MoveFail()
{
    if (GetGameObjType() != gotPlayer)
    {
        StopMove();
        return;
    }
    if (!s_World || !s_World->PlayerMoveFail(GetIndex()))
        LogObjectError(0, GetID(), "GameObj::MoveFail : index = %d", GetIndex());
}

// ---------------------------------------------------------------------------
// Visibility and sight settings

void GameObj::SetVisible(bool flag)
{
    // This only logs; the flag is still set for a dead NPC.
    if (flag && GetGameObjType() == gotNPC && !IsAlive())
        GetLog()->Error("Dead NPC(%d) should not call SetVisible(true)", GetID());
    m_Visible = flag;
    CandidateFacts::NoteChanged();
}

// Only 0 has an immediate effect on the sight: the disappear notices go out first, then the sight
// is cleared. Other values wait for a later refresh.
void GameObj::SetSight(int sight)
{
    m_Sight = sight;
    RenewSendFacts();
    if (sight != 0)
        return;
    NotifyDisappearAll();
    ClearSight();
}

// Null can also stand for an entry whose object is gone or has been renewed since it was seen, so
// a walk over the list must not take null as its end.
GameObj* GameObj::GetInSightObjByIndex(int index)
{
    tagInSightObj* entry = m_CurSight->GetAt(index);
    if (!entry)
        return nullptr;
    GameObj* obj = entry->GetObj();
    return obj && obj->GetUniqueID() == entry->GetUniqueID() ? obj : nullptr;
}

// The key is the unique ID, so a pooled object that was reused does not pass for the one seen
// before.
bool GameObj::CanSeeOther(GameObj* obj)
{
    return obj && m_CurSight->Find(obj->GetUniqueID()) != nullptr;
}

// Viewers are keyed by the player's ID, unlike the sight list, which goes by unique ID.
void GameObj::AddViewer(GameObj* player)
{
    if (player)
        m_ViewerList.Add(DWORD(player->GetID()), player->GetRef());
}

void GameObj::DeleteViewer(GameObj* player)
{
    // Taken away from outside the player's own sight: the players that
    // registered here must not trust their last registration any more.
    if (player && m_ViewerList.Delete(DWORD(player->GetID())))
        m_ViewerList.Invalidate();
}

Player* GameObj::GetReachedViewer(int index)
{
    return s_World ? s_World->GetReachedViewer(*this, index) : nullptr;
}

// Without a world nothing is sent, and the answer is the number of registered viewers.
int GameObj::NotifyViewers(const char* data, int length)
{
    return s_World ? s_World->NotifyViewers(*this, data, length) : m_ViewerList.GetCount();
}

// Unlike DeleteViewer this leaves the list's registrations valid, and the player must not be null.
void GameObj::ReleaseViewer(GameObj* player)
{
    m_ViewerList.Delete(DWORD(player->GetID()));
}

CGameMap* GameObj::GetMap() const
{
    return m_GameWorld && s_World ? s_World->GetMap(*m_GameWorld) : nullptr;
}

int GameObj::ClampPosX(int x)
{
    CGameMap* map = GetMap();
    return ZoneMath::Clamp(x, map ? map->GetWidth() : 0);
}

int GameObj::ClampPosY(int y)
{
    CGameMap* map = GetMap();
    return ZoneMath::Clamp(y, map ? map->GetHeight() : 0);
}

// The world is shared by all objects. Setting it also replaces the default announcer, and null
// removes both.
void GameObj::SetWorld(IGameObjWorld* world)
{
    s_World = world;
    SightRefresh::SetDefaultAnnouncer(world ? world->GetSightAnnouncer() : nullptr);
}

void GameObj::SetSightAnnouncer(ISightAnnouncer* announcer)
{
    SightRefresh::SetAnnouncer(announcer);
}

ISightAnnouncer* GameObj::GetSightAnnouncer()
{
    return SightRefresh::GetAnnouncer();
}

// Changes this object's sight list alone; the target's viewer list is not touched here.
void GameObj::DeleteFromSight(GameObj* target)
{
    if (target)
        m_CurSight->DeleteKey(target->GetUniqueID());
}

// ---------------------------------------------------------------------------
// Sight: the entries of the sight refresh

void GameObj::RefreshView() { SightRefresh(*this).RefreshView(); }
// Each entry builds a SightRefresh for a single call, so whatever has to last from one refresh to
// the next is kept in the object.
void GameObj::RefreshView_org() { SightRefresh(*this).RefreshView_org(); }
void GameObj::RefreshView_set() { SightRefresh(*this).RefreshView_set(); }
void GameObj::RefreshView_NPCReborn() { SightRefresh(*this).RefreshView_NPCReborn(); }
void GameObj::ClearSight() { SightRefresh(*this).ClearSight(); }
void GameObj::NotifyDisappearAll() { SightRefresh(*this).NotifyDisappearAll(); }
void GameObj::Spread_RefreshObjViewEx(GameObj* centre) { SightRefresh(*this).Spread_RefreshObjViewEx(centre); }

void GameObj::SpreadViewAddObj(GameObj* centre, int cellX, int cellY, bool visionFix, int cap)
{
    SightRefresh(*this).SpreadViewAddObj(centre, cellX, cellY, visionFix, cap);
}

bool GameObj::Spread_CheckAddObjToSight(GameObj* target, int cap, int cellX, int cellY, int position)
{
    return SightRefresh(*this).Spread_CheckAddObjToSight(target, cap, cellX, cellY, position);
}

void GameObj::RefreshObjView(GameObj* centre) { SightRefresh(*this).RefreshObjView(centre); }

bool GameObj::CheckAddObjToSight(GameObj* target, int zoneX, int zoneY, int position)
{
    return SightRefresh(*this).CheckAddObjToSight(target, zoneX, zoneY, position);
}

void GameObj::ViewDiff_AppearProc() { SightRefresh(*this).ViewDiff_AppearProc(); }
void GameObj::Spread_CollectView(GameObj* centre) { SightRefresh(*this).Spread_CollectView(centre); }
void GameObj::CollectView(GameObj* centre) { SightRefresh(*this).CollectView(centre); }
bool GameObj::CanAddObjToSight(GameObj* target) { return SightRefresh(*this).CanAddObjToSight(target); }

bool GameObj::AddObjToSight(GameObj* target, int cap, int placeX, int placeY, int placeIndex)
{
    return SightRefresh(*this).AddObjToSight(target, cap, placeX, placeY, placeIndex);
}

void GameObj::SendSeeOther(GameObj* target) { SightRefresh(*this).SendSeeOther(target); }
void GameObj::UpdateSightObjState(tagInSightObj* entry) { SightRefresh(*this).UpdateSightObjState(entry); }

void GameObj::SendDisappear(const std::vector<tagInSightObj*>& entries)
{
    SightRefresh(*this).SendDisappear(entries);
}

bool GameObj::IsSightObjMoved(const tagInSightObj& entry, GameObj& target)
{
    return SightRefresh::IsSightObjMoved(entry, target);
}

IGameObjWorld* GameObj::s_World = nullptr;
