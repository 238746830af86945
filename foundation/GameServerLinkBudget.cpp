/*
 * Reads two queue sizes from the settings, replaces unusable ones and hands the pair to the
 * game-process library in one call. Apply needs an object from FromSettings, because the fields
 * have no initial values.
 */
#include "GameServerLinkBudget.h"

#include "GameProcessLib.h"
#include "LogFront.h"

namespace
{
int ReadBudget(CConfigEx& config, const char* key)
{
    int value = config.GetInt(key, kDefaultLinkBudgetBytes);
    if (value >= 1)
        return value;
    // A configured 0 or -5 ends here; 1 is the smallest value kept.
    GetLog()->ConfigError("%s = %d is below 1 byte; the default %d is used", key, value, kDefaultLinkBudgetBytes);
    return kDefaultLinkBudgetBytes;
}
} // namespace

GameServerLinkBudget GameServerLinkBudget::FromSettings(CConfigEx& config)
{
    GameServerLinkBudget b;
    b.SendBytes = ReadBudget(config, "edtGameServerSendBudget");
    b.ReceiveBytes = ReadBudget(config, "edtGameServerRecvBudget");
    return b;
}

bool GameServerLinkBudget::Apply() const
{
    if (SetGameServerLinkBudgets(SendBytes, ReceiveBytes))
        return true;
    GetLog()->Error("%s", "Tollgrove.so cannot take the link budgets: the link keeps its own");
    return false;
}
