#pragma once
// A player's warehouse: the storage pack (rptWarehouse) with its own gold
// and silver, a level, an optional password and a lock, all kept in the
// player's data record and saved with it. The scripts run the dialogs; this
// class holds the values and sends the warehouse windows and money to the
// player's client.
//
// The password is a secret: it is stored and handed to the scripts, never
// written to a log (the data record marks it, so record dumps mask it).
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

class Player;

class PlayerWarehouse
{
public:
    explicit PlayerWarehouse(Player& player) : m_Player(player) {}
    PlayerWarehouse(const PlayerWarehouse&) = delete;
    PlayerWarehouse& operator=(const PlayerWarehouse&) = delete;

    // ---- Windows and money shown (PlayerWarehouse.rows) ----
#define PLAYER_NOTICE(name, params, ...) void name params;
#include "PlayerWarehouse.rows"
#undef PLAYER_NOTICE
    void Frm_InputWarehousePsw() { SendPswFrm(1); }
    void Frm_ChangeWarehousePsw() { SendPswFrm(2); }
    void Frm_SetWarehousePsw() { SendPswFrm(3); }

    // ---- Money: stored, then shown to the client ----
    int32_t GetWarehouseGold() const;
    void SetWarehouseGold(int32_t gold);
    int32_t GetWarehouseSilver() const;
    void SetWarehouseSilver(int32_t silver);

    // ---- Password and lock: stored only ----
    // The stored password: at most 15 bytes, up to the first zero byte.
    std::string GetWarehousePsw() const;
    // Zero-fills the 15-byte field and keeps at most 15 bytes of the text.
    void SetWarehousePsw(const std::string& password);
    BYTE GetHaveWarehousePsw() const;
    void SetHaveWarehousePsw(BYTE have);
    BYTE GetWarehouseLocked() const;
    void SetWarehouseLocked(BYTE locked);

    // ---- Items ----
    // Sends the warehouse pack's usable slots; without such a pack, logged,
    // nothing sent.
    void Sync_WarehouseItem();

private:
    Player& m_Player;
};
