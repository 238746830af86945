// The player view: the game masters' measures, the GM operations, and the
// money-use and appearance values of the data record.
#include "IPY_GMOper.h"
#include "IPY_PlayerRows.h"
#include "foundation/LogFront.h"

#define VALUES p.GetScriptValues()

namespace
{
// The gold-use type; an empty pool slot has none (logged).
int UseGoldType(Player& p)
{
    if (p.IsEmpty())
    {
        GetLog()->Error("Player::GetUseGoldType player id = %d m_PlayerData == NULL", p.GetID());
        return 0;
    }
    return p.GetPlayerData().UseGoldType;
}

// Silver is paid the third way whatever was stored: the read stores 3, so
// the saved record and the next login packet carry it too.
int UseSilverType(Player& p)
{
    constexpr BYTE kSilverType = 3;
    if (p.IsEmpty())
    {
        GetLog()->Error("Player::GetUseSilverType player id = %d m_PlayerData == NULL", p.GetID());
        return 0;
    }
    p.GetPlayerData().UseSilverType = kSilverType;
    return kSilverType;
}
} // namespace

IPY_DEFINE(IPY_PLAYER_GMCONTROLS_ROWS)
