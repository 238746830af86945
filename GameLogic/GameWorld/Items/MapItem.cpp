#include "MapItem.h"

#include <vector>

#include "CGameMap.h"
#include "GameWorld.h"
#include "MapItemManager.h"
#include "Player.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"
#include "foundation/SysClock.h"

// The base constructor has run the base Clear and the members start in the
// state that Clear leaves, so the map item is not cleared again: every Clear
// of the base draws a new unique ID. A map item's own sight, should it ever be
// refreshed, lists no map items and no ordinary NPCs.
MapItem::MapItem(GameWorld* world)
{
    SetGameWorld(world);
    SetSightType(1);
}

// A map item that goes with its copy (a world reset, the server's stop) gives
// its item back as a cleared one does: left taken in the factory, the item
// would keep its item type past the game data that the type comes from.
MapItem::~MapItem()
{
    SingleItem* item = GetItem();
    m_SingleItem = SingleItemRef();
    if (item)
    {
        item->SetMapItem(nullptr);
        item->Clear();
    }
}

void MapItem::SetDropItem(SingleItem* item)
{
    m_SingleItem = SingleItemRef(item);
    if (item)
        item->SetMapItem(this);
    RenewSightFacts();
}

int MapItem::GetGameObjType()
{
    return gotItem;
}

std::string MapItem::GetName()
{
    SingleItem* item = GetItem();
    if (!item)
        return std::string();
    if (item->IsEmpty())
    {
        GetLog()->SystemError("MapItem::GetName m_SingleItem->IsEmpty()");
        return std::string();
    }
    return item->GetName();
}

bool MapItem::IsEmpty()
{
    SingleItem* item = GetItem();
    return !item || item->IsEmpty() || GetID() == 0;
}

void MapItem::RefreshViewers(bool reverse)
{
    // A player's refresh registers it again with what it sees and releases
    // what it saw before, this map item included: the players are taken
    // first, and each one is refreshed only while it is still that player.
    ViewerList& viewers = GetViewerList();
    std::vector<GameObjRef> players;
    players.reserve(size_t(viewers.GetCount()));
    for (int i = 0; i < viewers.GetCount(); ++i)
        if (Player* player = viewers.GetAt(i))
            players.push_back(player->GetRef());
    if (reverse)
        for (auto it = players.rbegin(); it != players.rend(); ++it)
        {
            if (GameObj* player = it->Get())
                player->RefreshView();
        }
    else
        for (const GameObjRef& ref : players)
            if (GameObj* player = ref.Get())
                player->RefreshView();
}

void MapItem::Clear()
{
    m_DropFlag = 0;
    SetVisible(false);
    // The now invisible item leaves the sight of every player that sees it,
    // and each of them is told it is gone.
    RefreshViewers(true);
    GetViewerList().Clear();
    m_OwnerID = 0;
    m_OwnerType = 0;
    // Off the grid, with a new unique ID: sight entries of the former drop
    // never reach the next one.
    GameObj::Clear();
    m_PosX = -1;
    m_PosY = -1;
    m_DropTick = 0;
    m_UserData.clear();
    SingleItem* item = GetItem();
    m_SingleItem = SingleItemRef();
    RenewSightFacts();
    if (item)
    {
        item->SetMapItem(nullptr);
        item->Clear();
    }
}

bool MapItem::CanSetPos(int x, int y)
{
    GameWorld* world = GetGameWorld();
    if (!world)
    {
        GetLog()->SystemError("MapItem::SetPos curGameWorld == NULL");
        return false;
    }
    if (m_PosX == 0 || m_PosY == 0)
    {
        GetLog()->SystemError("MapItem::SetPos m_PosX = %d, m_PosY = %d", m_PosX, m_PosY);
        return false;
    }
    if (!world->GetMap()->GetPosObj(x, y))
    {
        GetLog()->LogicError("MapItem::SetPos (%d, %d) is not a cell of the map, id = %d", x, y, GetID());
        return false;
    }
    return true;
}

void MapItem::SetPos(int x, int y)
{
    if (!CanSetPos(x, y))
        return;
    if (!GetGameWorld()->GetMap()->MoveObj(this, m_PosX, m_PosY, x, y))
        return;
    m_PosX = x;
    m_PosY = y;
    RenewSightFacts();
}

bool MapItem::DropItem(int x, int y, SingleItem* item)
{
    // Everything that could refuse the drop is asked before anything changes:
    // a refused drop leaves the map item as it was and the item with its
    // holder.
    if (!item || item->IsEmpty())
    {
        GetLog()->SystemError("MapItem::DropItem m_SingleItem->IsEmpty()");
        return false;
    }
    if (!CanSetPos(x, y))
        return false;
    SetVisible(true);
    SetDropItem(item);
    m_DropTick = SysClock::GetTick();
    SetPos(x, y);
    m_DropFlag = 1;
    RefreshViewers(false);
    m_DropFlag = 0;
    return true;
}

void MapItem::Disappear()
{
    GameWorld* world = GetGameWorld();
    if (!world)
    {
        GetLog()->SystemError("MapItem::Disappear curGameWorld == NULL");
        return;
    }
    world->GetMapItemManager()->DeleteDropItem(GetID());
}

void MapItem::DoPickup()
{
    if (GetItem())
    {
        GetLog()->SystemError("MapItem::DoPickup m_SingleItem != NULL");
        return;
    }
    Disappear();
}

int MapItem::GetRemainTick(DWORD now)
{
    GameWorld* world = GetGameWorld();
    const int protect = world ? world->GetMapItemManager()->GetProtectTime() : 0;
    // On the wrapping millisecond clock: the difference is taken modulo 2^32.
    const int32_t remain = int32_t(DWORD(protect) + m_DropTick - now);
    return remain < 0 ? 0 : remain;
}

bool MapItem::SetUserData(int length, const char* data)
{
    if (length == 0)
    {
        m_UserData.clear();
        return true;
    }
    if (length < 0 || length > MaxUserDataLength || !data)
    {
        GetLog()->LogicError("MapItem::SetUserData Len %d", length);
        return false;
    }
    m_UserData.assign(data, size_t(length));
    return true;
}

int MapItem::NotifyAll(const char* data, int length, bool /*flag*/, int /*count*/)
{
    return NotifyViewers(data, length);
}

tagItemDrop MapItem::GetDropRecord(DWORD now)
{
    tagItemDrop record;
    SingleItem* item = GetItem();
    record.DropFlag = m_DropFlag;
    record.MapItemID = WORD(GetID());
    record.ItemTypeID = item ? item->GetItemTypeID() : 0;
    record.PosX = WORD(m_PosX);
    record.PosY = WORD(m_PosY);
    record.OwnerType = m_OwnerType;
    record.OwnerID = DWORD(m_OwnerID);
    record.RemainTick = DWORD(GetRemainTick(now));
    record.ByObjID = DWORD(m_ByObjID);
    record.DropTick = m_DropTick;
    record.UserData = m_UserData;
    return record;
}
