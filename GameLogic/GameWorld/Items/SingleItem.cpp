#include "SingleItem.h"

#include "FixedText.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "ItemFactory.h"
#include "foundation/GameDataLib.h"
#include "foundation/LogFront.h"
#include "tagRoleItem.h"

namespace
{
std::shared_ptr<const IPY_Item> FindItemType(DWORD itemTypeID)
{
    return curGameWorldManager()->GetGameDataPtr()->GetItemTable()->FindShared(itemTypeID);
}
} // namespace

SingleItem::SingleItem()
{
    ResetData();
}

void SingleItem::ResetData()
{
    if (m_RoleItem)
        m_RoleItem->Clear();
    m_ItemType = nullptr;
    m_ItemID = 0;
}

void SingleItem::Assign(DWORD itemTypeID)
{
    if (!m_RoleItem)
        return;
    m_RoleItem->ItemTypeID = itemTypeID;
    std::shared_ptr<const IPY_Item> type = FindItemType(itemTypeID);
    if (!type)
    {
        GetLog()->Warning("ZorvItemData::Assign, error ItemID = %d", static_cast<int32_t>(itemTypeID));
        return;
    }
    m_ItemID = type->GetItemTypeID();
    m_ItemType = std::move(type);
}

int SingleItem::ReadData(const BYTE* data, int length)
{
    if (!m_RoleItem)
        return 0;
    const int read = data && length > 0 ? m_RoleItem->ReadData(data, 0, length) : 0;
    if (read == 0)
    {
        m_RoleItem->Clear();
        m_ItemType = nullptr;
        m_ItemID = 0;
        return 0;
    }
    Assign(m_RoleItem->ItemTypeID);
    return read;
}

void SingleItem::Clear()
{
    curGameWorldManager()->GetItemFactory()->ClearItem(this);
}

void SingleItem::RefreshItemData()
{
    if (m_ItemID == 0)
        return;
    m_ItemType = FindItemType(m_ItemID);
    if (!m_ItemType)
        GetLog()->Error("SingleItem::RefreshItemData, Can't Find ItemID = %d", static_cast<int32_t>(m_ItemID));
}

bool SingleItem::IsEmpty() const
{
    return !m_ItemType || !m_RoleItem || m_ItemType->IsEmpty() || m_RoleItem->ItemTypeID == 0;
}

void SingleItem::SetPlayerID(DWORD id)
{
    if (m_RoleItem)
        m_RoleItem->PlayerID = id;
}

WORD SingleItem::GetCount() const
{
    return m_RoleItem ? m_RoleItem->Count : 0;
}

void SingleItem::SetCount(int count)
{
    if (m_RoleItem)
        m_RoleItem->Count = static_cast<WORD>(count);
    if (count <= 0)
        Clear();
}

BYTE SingleItem::GetItemPlaceType() const
{
    return m_RoleItem ? m_RoleItem->ItemPlaceType : 0;
}

void SingleItem::SetItemPlaceType(BYTE type)
{
    if (m_RoleItem)
        m_RoleItem->ItemPlaceType = type;
}

WORD SingleItem::GetItemPlaceIndex() const
{
    return m_RoleItem ? m_RoleItem->ItemPlaceIndex : 0;
}

void SingleItem::SetItemPlaceIndex(WORD index)
{
    if (m_RoleItem)
        m_RoleItem->ItemPlaceIndex = index;
}

BYTE SingleItem::GetIsBind() const
{
    return m_RoleItem ? m_RoleItem->IsBind : 0;
}

void SingleItem::SetIsBind(BYTE v)
{
    if (m_RoleItem)
        m_RoleItem->IsBind = v;
}

DWORD SingleItem::GetGearScore() const
{
    return m_RoleItem ? m_RoleItem->GearScore : 0;
}

void SingleItem::SetGearScore(DWORD v)
{
    if (m_RoleItem)
        m_RoleItem->GearScore = v;
}

BYTE SingleItem::GetIsLocked() const
{
    return m_RoleItem ? m_RoleItem->IsLocked : 0;
}

void SingleItem::SetIsLocked(BYTE v)
{
    if (m_RoleItem)
        m_RoleItem->IsLocked = v;
}

WORD SingleItem::GetRemainHour() const
{
    return m_RoleItem ? m_RoleItem->RemainHour : 0;
}

void SingleItem::SetRemainHour(WORD v)
{
    if (m_RoleItem)
        m_RoleItem->RemainHour = v;
}

BYTE SingleItem::GetIsSuite() const
{
    return m_RoleItem ? m_RoleItem->IsSuite : 0;
}

void SingleItem::SetIsSuite(BYTE v)
{
    if (m_RoleItem)
        m_RoleItem->IsSuite = v;
}

std::string SingleItem::GetGUID() const
{
    return m_RoleItem ? GetFixedText(m_RoleItem->GUID, sizeof m_RoleItem->GUID) : std::string();
}

void SingleItem::SetGUID(const std::string& guid)
{
    if (m_RoleItem)
        SetFixedText(m_RoleItem->GUID, sizeof m_RoleItem->GUID, guid);
}

std::string SingleItem::GetCreateTime() const
{
    return m_RoleItem ? GetFixedText(m_RoleItem->CreateTime, sizeof m_RoleItem->CreateTime) : std::string();
}

void SingleItem::SetCreateTime(const std::string& text)
{
    if (m_RoleItem)
        SetFixedText(m_RoleItem->CreateTime, sizeof m_RoleItem->CreateTime, text);
}

std::string SingleItem::GetUserData() const
{
    return m_RoleItem ? m_RoleItem->UserData : std::string();
}

DWORD SingleItem::GetItemTypeID() const
{
    return m_ItemType ? m_ItemType->GetItemTypeID() : 0;
}

std::string SingleItem::GetName() const
{
    return m_ItemType ? m_ItemType->GetName() : std::string();
}
