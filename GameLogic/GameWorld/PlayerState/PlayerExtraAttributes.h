#pragma once
// The values the scripts keep on a player and give their own meaning: the
// extra attributes, faction, infamy, official rank, labels, luck, energy,
// salary, model mark and the like in the player's data record (saved with
// it), and a few rates and marks of the player object itself. The server
// stores each value, tells whoever must see the change, and interprets none.
//
// A value is stored only as it is: where the record keeps fewer bits than
// the value needs, the setter refuses it with a warning and sends nothing,
// so that a save never holds a different number from the one the scripts
// set.
//
// The player always holds its data record (an empty pool slot holds a zeroed
// one), so no accessor here has a path without one.
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

class Player;

class PlayerExtraAttributes
{
public:
    explicit PlayerExtraAttributes(Player& player) : m_Player(player) {}
    PlayerExtraAttributes(const PlayerExtraAttributes&) = delete;
    PlayerExtraAttributes& operator=(const PlayerExtraAttributes&) = delete;

    // ---- Data record values: one row each in PlayerExtraAttributes.rows ----
#define RECORD_VALUE(name, Type, bits, shown, code) \
    Type Get##name() const;                         \
    void Set##name(Type value);
#define EX_ATTR(n, code)          \
    DWORD GetExAttr##n() const; \
    void SetExAttr##n(DWORD value, bool broadcast = false, bool toGameServer = false);
#define STORED_EX_ATTR(n)         \
    DWORD GetExAttr##n() const; \
    void SetExAttr##n(DWORD value);
#include "PlayerExtraAttributes.rows"
#undef RECORD_VALUE
#undef EX_ATTR
#undef STORED_EX_ATTR

    int32_t GetEnergy() const;
    // Stores the energy, then sends the client its energy record.
    void SetEnergy(int32_t value);
    int32_t GetReceivedSalary() const;
    // With notify the client is shown the new value.
    void SetReceivedSalary(int32_t value, bool notify = false);
    // The record's operate text and server ID, which only the login brings.
    std::string GetOperate() const;
    DWORD GetServerID() const;

    // ---- The player object's values (not saved) ----
    // 100 after the player is cleared.
    int32_t GetFaBaoExpRate() const;
    void SetFaBaoExpRate(int32_t rate);
    int32_t GetFamilyMoney() const;
    void SetFamilyMoney(int32_t money);
    int32_t GetPerExp() const;
    void SetPerExp(int32_t value);

private:
    enum class Shown
    {
        None,
        Own,
        Seen,
        OwnGS,
        SeenGS,
    };
    // Whether `value` fits the `bits` the record keeps; a value that does not
    // is logged, naming the setter.
    bool Fits(const char* setter, int64_t value, int bits) const;
    void Show(Shown shown, WORD code, int32_t value);

    Player& m_Player;
};
