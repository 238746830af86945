/*
 * Reads and writes the warehouse fields directly in the player's data record, so this class holds
 * no second copy that could drift from it. The money setters store the amount and then send it to
 * the client, while the password and lock setters only store. The window and money messages are
 * generated from the rows file, and the items are sent by the warehouse pack itself.
 */
#include "PlayerWarehouse.h"

#include "FixedText.h"
#include "Player.h"
#include "PlayerNoticeRow.h"
#include "PlayerSends.h"
#include "RoleItemManager.h"
#include "RolePack.h"
#include "tagWarehouseGold.h"
#include "tagWarehouseMsg.h"
#include "tagWarehouseOpenFrm.h"
#include "tagWarehousePswFrm.h"
#include "tagWarehouseSilver.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

// The rows that the header expands into declarations become the definitions here, so both must
// keep reading the same file.
#define PLAYER_NOTICE(...) PLAYER_NOTICE_DEFINE(PlayerWarehouse, __VA_ARGS__)
#include "PlayerWarehouse.rows"
#undef PLAYER_NOTICE

int32_t PlayerWarehouse::GetWarehouseGold() const
{
    return static_cast<int32_t>(m_Player.GetPlayerData().WarehouseGold);
}

void PlayerWarehouse::SetWarehouseGold(int32_t gold)
{
    // The record holds the amount unsigned; the casts keep the bits, so -1 is stored as 4294967295
    // and read back as -1.
    m_Player.GetPlayerData().WarehouseGold = static_cast<DWORD>(gold);
    Sync_WarehouseGold(gold);
}

int32_t PlayerWarehouse::GetWarehouseSilver() const
{
    return static_cast<int32_t>(m_Player.GetPlayerData().WarehouseSilver);
}

void PlayerWarehouse::SetWarehouseSilver(int32_t silver)
{
    m_Player.GetPlayerData().WarehouseSilver = static_cast<DWORD>(silver);
    Sync_WarehouseSilver(silver);
}

std::string PlayerWarehouse::GetWarehousePsw() const
{
    return GetFixedText(m_Player.GetPlayerData().WarehousePsw);
}

void PlayerWarehouse::SetWarehousePsw(const std::string& password)
{
    tagDBPlayer& data = m_Player.GetPlayerData();
    SetFixedText(data.WarehousePsw, sizeof data.WarehousePsw, password);
}

BYTE PlayerWarehouse::GetHaveWarehousePsw() const
{
    return m_Player.GetPlayerData().HaveWarehousePsw;
}

void PlayerWarehouse::SetHaveWarehousePsw(BYTE have)
{
    m_Player.GetPlayerData().HaveWarehousePsw = have;
}

BYTE PlayerWarehouse::GetWarehouseLocked() const
{
    return m_Player.GetPlayerData().WarehouseLocked;
}

void PlayerWarehouse::SetWarehouseLocked(BYTE locked)
{
    m_Player.GetPlayerData().WarehouseLocked = locked;
}

void PlayerWarehouse::Sync_WarehouseItem()
{
    // The pack is looked up on each call and may be null, which must be caught before the refresh.
    RolePack* pack = m_Player.GetItemManager()->GetPack(rptWarehouse);
    if (!pack)
    {
        GetLog()->Error("Player::Sync_WarehouseItem pack type = %d not found!", static_cast<int>(rptWarehouse));
        return;
    }
    pack->Sync_Refresh();
}
