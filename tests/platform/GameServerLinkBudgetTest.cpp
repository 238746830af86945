// The link's byte budgets come from the settings table and reach the library.
#include <gtest/gtest.h>

#include <string>

#include "foundation/CConfigEx.h"
#include "foundation/GameProcessLib.h"
#include "foundation/GameServerLinkBudget.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"
#include "tests/e2e/TollgroveAccess.h"

namespace
{
// Turns each case into a two-line table file, loads it, selects its row and reads a budget from
// it. The result is checked twice: in the returned budget object, and after Apply in the
// statistics the library reports, so a value lost between the two shows up. A missing column and a
// value below 1 both end in the default.
TEST(GameServerLinkBudget, ReadFromTheSettingsTableAndHandedToTheLibrary)
{
    struct Case
    {
        const char* name;
        // Joined by a tab behind MapName, as values are behind Test, so both strings need the same
        // number of tab-separated fields in the same order.
        std::string columns;   // after MapName
        std::string values;
        int send;
        int receive;
        const char* line;      // a line the reading writes, or null
    };
    const int def = kDefaultLinkBudgetBytes;
    const Case cases[] = {
        {"both set", "edtGameServerSendBudget\tedtGameServerRecvBudget", "1048576\t2097152", 1048576, 2097152, nullptr},
        {"missing: the defaults", "edtKeepPlayerCount", "5", def, def, "edtGameServerSendBudget"},
        {"below one byte: the default", "edtGameServerSendBudget\tedtGameServerRecvBudget", "0\t-5", def, def,
         "edtGameServerRecvBudget = -5 is below 1 byte; the default 67108864 is used"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        CConfigEx config;
        ASSERT_TRUE(config.LoadFromFile(
            dir.Write("MapServerSetting.txt", "MapName\t" + c.columns + "\nTest\t" + c.values + "\n")));
        ASSERT_TRUE(config.SelectConfig("Test"));
        LogCapture log;
        GameServerLinkBudget budget = GameServerLinkBudget::FromSettings(config);
        EXPECT_EQ(budget.SendBytes, c.send);
        EXPECT_EQ(budget.ReceiveBytes, c.receive);
        if (c.line)
        {
            EXPECT_GE(log.Count(c.line), 1) << c.line;
        }
        ASSERT_TRUE(budget.Apply());
        TollgroveStats stats = ReadTollgroveStats();
        EXPECT_EQ(stats.SendBudget, c.send);
        EXPECT_EQ(stats.ReceiveBudget, c.receive);
    }
    // Applied budgets stay in the library after the loop, so the defaults are put back for
    // whatever runs later in this process.
    SetGameServerLinkBudgets(kDefaultLinkBudgetBytes, kDefaultLinkBudgetBytes);
}
} // namespace
