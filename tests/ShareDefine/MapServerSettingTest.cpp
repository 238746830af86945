// The 25 keys that ApplySetting takes from the settings table: their order,
// defaults, kinds and the lines a missing or bad value writes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ShareDefine/MapServerSetting.h"
#include "foundation/CConfigEx.h"
#include "foundation/ILogger.h"
#include "posix/ProgramPath.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
using Key = MapServerSetting::Key;

// A table whose one row "Test" holds the given keys (and one key of its own,
// since a table needs one).
class MapServerSettingTest : public ::testing::Test
{
protected:
    void Table(const std::vector<std::pair<std::string, std::string>>& values)
    {
        // Header and row grow together, one tab-separated column per key. {"labProcessFPS", "30"}
        // gives "MapName, edtUnused, labProcessFPS" over "Test, 0, 30".
        std::string header = "MapName\tedtUnused";
        std::string row = "Test\t0";
        for (const auto& [key, value] : values)
        {
            header += "\t" + key;
            row += "\t" + value;
        }
        const std::string path = m_Dir.Write("MapServerSetting.txt", header + "\n" + row + "\n");
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_Table.LoadFromFile(path));
        ASSERT_TRUE(m_Table.SelectConfig("Test"));
        // The log lines for missing keys quote this path, so the expected texts are built from it.
        m_File = path;
    }
    // Every key of the table with the value n + its position.
    std::vector<std::pair<std::string, std::string>> Numbered(int n)
    {
        std::vector<std::pair<std::string, std::string>> out;
        // Counting through the keys needs their enumerators to run from 0 to KeyCount - 1 without
        // a gap.
        for (int k = 0; k < MapServerSetting::KeyCount; ++k)
        {
            const MapServerSetting::KeyInfo& info = MapServerSetting::Info(Key(k));
            // With n = 100, edtPlayerTick at position 5 gets "105" and edtIdlePlayerTick at
            // position 24 gets "124".
            std::string value = std::to_string(n + k);
            // A plain number would not do for a time, so this kind, like the switch below, gets a
            // fixed value that its readers check separately.
            if (info.KeyKind == MapServerSetting::Kind::Time)
                value = "2:30:15";
            if (info.KeyKind == MapServerSetting::Kind::Switch)
                value = "1";
            out.push_back({info.Name, value});
        }
        return out;
    }

    TempDir m_Dir;
    CConfigEx m_Table;
    std::string m_File;
    LogCapture m_Log;
};

TEST_F(MapServerSettingTest, TheKeysInTheirOrderWithTheirDefaults)
{
    // Read row by row, left pair before right pair: an entry's index is the number of its key.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"edtKeepPlayerCount", "5"},           {"edtGameWorldProcessTick", "1000"},
        {"edtDataStreamSaveInterval", "60"},   {"chkEnableSaveToDB", "0"},
        {"SaveToDBTime", "1:00:00"},           {"edtPlayerTick", "250"},
        {"labPlayerWalkInterval", "200"},      {"labPlayerNPCSyn", "3000"},
        {"labPlayerSyn", "500"},               {"edtNPCBackgroundInterval", "500"},
        {"labNPCBossProcess", "1000"},         {"labNormalNPCSyn", "1000"},
        {"labNPCBossSyn", "500"},              {"labNormalNPCWalkInterval", "300"},
        {"labBossWalkInterval", "100"},        {"edtRefreshTick", "3000"},
        {"labMapItemProcessCount", "60000"},   {"edtKeepMapCopyCount", "1"},
        {"edtNoNPCPackCount", "500000"},       {"edtNoPlayerStatePackCount", "1000000"},
        {"cbScriptContinueRunOnError", "0"},   {"labNPCIdleProcessTick", "3000"},
        {"labProcessFPS", "30"},               {"labIdleDefaultProcessInterval", "1000"},
        {"edtIdlePlayerTick", "5000"},
    };
    // Stops here when the counts differ, since the loop indexes `expected` by key.
    ASSERT_EQ(int(expected.size()), MapServerSetting::KeyCount);
    for (int k = 0; k < MapServerSetting::KeyCount; ++k)
    {
        EXPECT_EQ(MapServerSetting::Info(Key(k)).Name, expected[size_t(k)].first) << k;
        EXPECT_EQ(MapServerSetting::Info(Key(k)).Default, expected[size_t(k)].second) << k;
    }
}

TEST_F(MapServerSettingTest, TheSampleTableGivesEveryKeyAtItsDefaultWithoutALine)
{
    // The sample table lies beside the test program, not in the temporary directory.
    ASSERT_TRUE(m_Table.LoadFromFile(GetProgramDir() + "MapServerSetting.txt"));
    ASSERT_TRUE(m_Table.SelectConfig("SampleMap"));
    // Drops whatever loading and selecting logged, so only the lines of Read count.
    m_Log.Clear();
    MapServerSetting setting;
    setting.Read(m_Table, 2);
    EXPECT_TRUE(m_Log.Lines().empty());
    for (int k = 0; k < MapServerSetting::KeyCount; ++k)
    {
        const MapServerSetting::KeyInfo& info = MapServerSetting::Info(Key(k));
        ASSERT_TRUE(setting.Has(Key(k))) << info.Name;
        // Only integer defaults can go through stoi; the time and the switch are checked after the
        // loop.
        if (info.KeyKind == MapServerSetting::Kind::Int)
        {
            EXPECT_EQ(setting.Get(Key(k)), std::stoi(info.Default)) << info.Name;
        }
    }
    EXPECT_EQ(setting.Get(Key::EnableSaveToDB), 0);
    // The time is kept as a fraction of a day, so 1:00:00 is 1/24.
    EXPECT_DOUBLE_EQ(setting.GetSaveToDBTime(), 1.0 / 24);
    // 60 seconds from the table become 60000 milliseconds.
    EXPECT_EQ(setting.GetBackupInterval(), 60000);
    // 1000 / 30 in whole milliseconds, the remainder dropped.
    EXPECT_EQ(setting.GetFrameInterval(), 33);
}

TEST_F(MapServerSettingTest, EveryKeyTakesItsOwnValue)
{
    Table(Numbered(100));
    MapServerSetting setting;
    setting.Read(m_Table, 1);
    EXPECT_TRUE(m_Log.Lines().empty());
    for (int k = 0; k < MapServerSetting::KeyCount; ++k)
    {
        const MapServerSetting::KeyInfo& info = MapServerSetting::Info(Key(k));
        if (info.KeyKind == MapServerSetting::Kind::Int)
        {
            // No two integer keys share a value, so a key read from another's column fails.
            EXPECT_EQ(setting.Get(Key(k)), 100 + k) << info.Name;
        }
    }
    EXPECT_EQ(setting.Get(Key::EnableSaveToDB), 1);
    // 2:30:15 is 7200 + 1800 + 15 = 9015 seconds out of the 86400 of a day.
    EXPECT_DOUBLE_EQ(setting.GetSaveToDBTime(), (2 * 3600 + 30 * 60 + 15) / 86400.0);
}

// With an empty row every key gives its default; each key read as a text logs
// its absence each time it is read, those of the controllers once per copy.
TEST_F(MapServerSettingTest, AnEmptyRowGivesTheDefaultsAndLogsEveryRead)
{
    // Leaves only the map name and the unused column, so none of the 25 keys has a column.
    Table({});
    m_Log.Clear();
    MapServerSetting setting;
    setting.Read(m_Table, 2);
    for (int k = 0; k < MapServerSetting::KeyCount; ++k)
        EXPECT_TRUE(setting.Has(Key(k))) << k;
    EXPECT_EQ(setting.Get(Key::KeepPlayerCount), 5);
    EXPECT_EQ(setting.Get(Key::PlayerTick), 250);
    EXPECT_EQ(setting.Get(Key::IdlePlayerTick), 5000);
    EXPECT_DOUBLE_EQ(setting.GetSaveToDBTime(), 1.0 / 24);

    // Filled in the order in which Read asks for the keys, since the final check compares order as
    // well as content.
    std::vector<std::string> expected;
    // The texts must match the log letter for letter, so "conig" stays as it is; only the switch
    // key is logged with "config".
    auto missing = [&](const char* key, const char* form = "conig") {
        expected.push_back("Config file " + m_File + " can not find " + form + " key = " + key);
    };
    missing("edtKeepPlayerCount");
    missing("edtGameWorldProcessTick");
    missing("edtDataStreamSaveInterval");
    missing("chkEnableSaveToDB", "config");
    missing("SaveToDBTime");
    // The copies form the outer loop: all four player keys for copy 0, then again for copy 1,
    // before the next group starts.
    for (int copy = 0; copy < 2; ++copy)
        for (const char* key : {"edtPlayerTick", "labPlayerWalkInterval", "labPlayerNPCSyn", "labPlayerSyn"})
            missing(key);
    for (int copy = 0; copy < 2; ++copy)
        for (const char* key : {"edtNPCBackgroundInterval", "labNPCBossProcess", "labNormalNPCSyn", "labNPCBossSyn",
                                "labNormalNPCWalkInterval", "labBossWalkInterval", "edtRefreshTick"})
            missing(key);
    for (int copy = 0; copy < 2; ++copy)
        missing("labMapItemProcessCount");
    for (const char* key : {"edtKeepMapCopyCount", "edtNoNPCPackCount", "edtNoPlayerStatePackCount",
                            "cbScriptContinueRunOnError", "labNPCIdleProcessTick", "labProcessFPS",
                            "labIdleDefaultProcessInterval", "edtIdlePlayerTick"})
        missing(key);
    // With two copies, the 12 controller keys give 24 lines and the other 13 keys one each, 37 in
    // all.
    EXPECT_EQ(m_Log.Texts(lsConfigError), expected);
}

TEST_F(MapServerSettingTest, WithoutACopyTheControllersKeysAreNotRead)
{
    // Every key has a valid value in the table, so a key that is unset below was not read at all.
    Table(Numbered(100));
    MapServerSetting setting;
    setting.Read(m_Table, 0);
    // One key from each of the three groups read per copy, then one that is read after them
    // whatever the number of copies.
    EXPECT_FALSE(setting.Has(Key::PlayerTick));
    EXPECT_FALSE(setting.Has(Key::RefreshTick));
    EXPECT_FALSE(setting.Has(Key::MapItemProcessCount));
    EXPECT_TRUE(setting.Has(Key::KeepMapCopyCount));
}

// A bad value in the middle is logged and leaves its key unset; every other
// key is read all the same.
TEST_F(MapServerSettingTest, ABadValueInTheMiddleIsLoggedAndTheRestRead)
{
    struct Case
    {
        const char* key;
        const char* value;
        int severity;
        std::string line;
        // How often the line is expected: a key read once per copy logs its bad value for each
        // copy.
        int lines;
    };
    // "12x" shows that a number followed by other text is refused as a whole. "25:00:00" has the
    // form of a time but an hour out of range, and gives the same line as "abc".
    const Case cases[] = {
        {"edtPlayerTick", "abc", lsConfigError, "config error:'abc' is not a valid integer value", 2},
        {"edtKeepMapCopyCount", "12x", lsConfigError, "config error:'12x' is not a valid integer value", 1},
        {"SaveToDBTime", "abc", lsError, "保存到DB的时间格式不正确！请重新设置！示例 1:00:00", 1},
        {"SaveToDBTime", "25:00:00", lsError, "保存到DB的时间格式不正确！请重新设置！示例 1:00:00", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        auto values = Numbered(100);
        // Stands for "not found": it equals no key in the loop at the end, so a mistyped key in a
        // case would make that loop expect every key to be set.
        Key bad = Key::KeyCount;
        for (int k = 0; k < MapServerSetting::KeyCount; ++k)
            if (values[size_t(k)].first == c.key)
            {
                values[size_t(k)].second = c.value;
                bad = Key(k);
            }
        Table(values);
        // Comes after the table is loaded, so the lines compared below are those of Read alone.
        m_Log.Clear();
        MapServerSetting setting;
        setting.Read(m_Table, 2);
        // The line repeated `lines` times: two for edtPlayerTick with two copies, one for the
        // others.
        EXPECT_EQ(m_Log.Texts(c.severity), std::vector<std::string>(size_t(c.lines), c.line));
        for (int k = 0; k < MapServerSetting::KeyCount; ++k)
            EXPECT_EQ(setting.Has(Key(k)), k != bad) << MapServerSetting::Info(Key(k)).Name;
        // 100 + 24, read after each of the bad keys.
        EXPECT_EQ(setting.Get(Key::IdlePlayerTick), 124) << "the last key is read";
    }
}

TEST_F(MapServerSettingTest, TheBackupAndFrameIntervalsFollowTheirRules)
{
    struct Case
    {
        const char* save;
        const char* fps;
        // Empty means that the setting gives no interval at all, which is not the same as 0.
        std::optional<int> backup;
        std::optional<int> frame;
    };
    // The backup starts above 10 seconds: 10 gives none, 11 gives 11000 ms. The frame interval is
    // 1000 divided by the rate and cut to whole milliseconds: 40 gives 25, 7 gives 142. A rate of
    // 0 gives none, as there is nothing to divide by.
    const Case cases[] = {
        {"10", "0", std::nullopt, std::nullopt},
        {"11", "40", 11000, 25},
        {"60", "7", 60000, 142},
        {"-5", "30", std::nullopt, 33},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.save);
        // The other keys have no column and fall back to their defaults; this test does not look
        // at the lines they log.
        Table({{"edtDataStreamSaveInterval", c.save}, {"labProcessFPS", c.fps}});
        MapServerSetting setting;
        // No copies are needed, because neither key belongs to a controller.
        setting.Read(m_Table, 0);
        EXPECT_EQ(setting.GetBackupInterval(), c.backup);
        EXPECT_EQ(setting.GetFrameInterval(), c.frame);
    }
}
} // namespace
