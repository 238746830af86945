/*
 * Writes small tab-separated map lists into a temporary directory, loads them through
 * MapFileLoader and checks what its lookups answer. Every test starts from the same three maps,
 * loaded in SetUp: Town alone on data map 10, Cave and Cave2 sharing data map 30. Later loads go
 * into that same loader, so a test can see whether the earlier list was kept or replaced.
 * LogCapture collects the messages that refused files must produce.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TempDir.h"
#include "platform/brindlemoor/core/MapFileLoader.h"
#include "tests/common/LogCapture.h"

namespace
{
const char kHeader[] = "MapID\tMapName\tDataMapID\tCopyCount\tMaxFbCount\tFirstLineID\n";

class MapFileLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The header ends in LF alone, the rows in CR LF, and a blank line sits between Town and
        // Cave, so a passing load shows that both endings and empty lines are accepted.
        m_Path = m_Dir.Write("MapID.txt", std::string(kHeader) +
                                              "10\tTown\t10\t3\t0\t1\r\n"
                                              "\r\n"
                                              "20\tCave\t30\t4\t8\t5\r\n"
                                              "21\tCave2\t30\t1\t2\t0\r\n");
        // A fatal failure in SetUp keeps the test body from running, so the tests may rely on the
        // list being there.
        ASSERT_TRUE(m_Loader.LoadMapList(m_Path, 0));
    }

    TempDir m_Dir;
    std::string m_Path;
    MapFileLoader m_Loader;
    LogCapture m_Log;
};

TEST_F(MapFileLoaderTest, FindsMapsByIdNameAndDataMap)
{
    const tagMapListRecord* town = m_Loader.FindByName("Town");
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->GetMapID(), 10);
    EXPECT_EQ(town->GetDataMapID(), 10);
    EXPECT_EQ(town->GetCopyCount(), 3);
    // Compares pointers: both lookups must lead to the same record, not to equal copies.
    EXPECT_EQ(m_Loader.FindByID(10), town);

    const tagMapListRecord* cave = m_Loader.FindByID(20);
    ASSERT_NE(cave, nullptr);
    EXPECT_EQ(cave->GetMapName(), "Cave");
    EXPECT_EQ(cave->GetMaxFbCount(), 8);
    EXPECT_EQ(m_Loader.FindByDataMapID(30), cave); // the first map of data map 30

    // Names match by case. 20 is a map ID whose data map is 30, so a search by data map must not
    // find it.
    EXPECT_EQ(m_Loader.FindByName("town"), nullptr);
    EXPECT_EQ(m_Loader.FindByID(11), nullptr);
    EXPECT_EQ(m_Loader.FindByDataMapID(20), nullptr);
}

TEST_F(MapFileLoaderTest, LineIdsNumberTheCopies)
{
    EXPECT_EQ(m_Loader.GetLineID(10, 0), 1);
    EXPECT_EQ(m_Loader.GetLineID(10, 2), 3);
    EXPECT_EQ(m_Loader.GetLineID(10, 3), 0); // no such copy
    EXPECT_EQ(m_Loader.GetLineID(10, -1), 0);
    EXPECT_EQ(m_Loader.GetLineID(20, 3), 8);
    EXPECT_EQ(m_Loader.GetLineID(99, 0), 0);
}

TEST_F(MapFileLoaderTest, TheListIsWalkedInFileOrderAndAnswersForItsMaps)
{
    ASSERT_EQ(m_Loader.GetMapListCount(), 3);
    const char* names[] = {"Town", "Cave", "Cave2"};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE(m_Loader.GetMapListEntry(i), nullptr) << i;
        EXPECT_EQ(m_Loader.GetMapListEntry(i)->GetMapName(), names[i]);
    }
    EXPECT_EQ(m_Loader.GetMapListEntry(-1), nullptr);
    EXPECT_EQ(m_Loader.GetMapListEntry(3), nullptr);

    struct Case
    {
        int dataMapID, realMapID;
        BYTE answer;
    };
    // The answer is 1 only for a listed map paired with its own data map. Map 20 belongs to data
    // map 30, so {10, 20} gives 0, and {99, 99} gives 0 although its numbers agree.
    const Case cases[] = {{10, 10, 1}, {30, 20, 1}, {30, 21, 1}, {10, 20, 0}, {99, 99, 0}, {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(m_Loader.QueryMap(c.dataMapID, c.realMapID), c.answer) << c.dataMapID << " " << c.realMapID;
}

TEST_F(MapFileLoaderTest, ADataMapsLinesAreTheCopiesOfItsMapsByLineID)
{
    struct Line
    {
        int mapID;
        int copy;
        int lineID;
        bool operator==(const Line&) const = default;
    };
    // Flattens the lines into plain values, so one vector comparison checks content, order and
    // count together.
    auto lines = [&](int dataMapID) {
        std::vector<Line> out;
        for (const tagMapLine& line : m_Loader.GetDataMapLines(dataMapID))
            out.push_back({line.Map->GetMapID(), line.CopyMapID, line.LineID});
        return out;
    };
    EXPECT_EQ(lines(10), (std::vector<Line>{{10, 0, 1}, {10, 1, 2}, {10, 2, 3}}));
    // Cave2's one copy is line 0, before Cave's lines 5 to 8.
    EXPECT_EQ(lines(30), (std::vector<Line>{{21, 0, 0}, {20, 0, 5}, {20, 1, 6}, {20, 2, 7}, {20, 3, 8}}));
    EXPECT_TRUE(lines(20).empty()); // a map ID, not a data map
}

TEST_F(MapFileLoaderTest, BrokenListsAreRefusedAndTheListStays)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string message; // after the path
    };
    const Case cases[] = {
        {"short row", std::string(kHeader) + "1\tA\t1\t1\t0\n", " line 2: 5 fields where the header has 6"},
        {"not a number", std::string(kHeader) + "1\tA\tx1\t1\t0\t1\n", " line 2: DataMapID 'x1' is not a number"},
        {"no copies", std::string(kHeader) + "1\tA\t1\t0\t0\t1\n", " line 2: CopyCount 0 is outside 1 .. 65535"},
        {"same ID", std::string(kHeader) + "1\tA\t1\t1\t0\t1\n1\tB\t1\t1\t0\t1\n", " line 3: MapID 1 appears twice"},
        {"same name", std::string(kHeader) + "1\tA\t1\t1\t0\t1\n2\tA\t1\t1\t0\t1\n", " line 3: MapName A appears twice"},
        {"empty name", std::string(kHeader) + "1\t\t1\t1\t0\t1\n", " line 2: MapName is empty"},
        {"missing column", "MapID\tMapName\tDataMapID\tCopyCount\tMaxFbCount\n",
         " line 1: column 'FirstLineID' is missing"},
        {"unknown column", std::string("Extra\t") + kHeader, " line 1: unknown column 'Extra'"},
        {"empty", "", ": no header line"},
    };
    for (const Case& c : cases)
    {
        // Cleared per case, because the comparison below expects exactly one message.
        m_Log.Clear();
        std::string path = m_Dir.Write("Bad.txt", c.text);
        EXPECT_FALSE(m_Loader.LoadMapList(path, 0)) << c.name;
        EXPECT_EQ(m_Log.Texts(lsConfigError), std::vector<std::string>{path + c.message}) << c.name;
        ASSERT_NE(m_Loader.FindByName("Town"), nullptr) << c.name;
        EXPECT_EQ(m_Loader.GetLineID(20, 1), 6) << c.name;
    }

    m_Log.Clear();
    std::string missing = m_Dir.Path() + "/None.txt";
    EXPECT_FALSE(m_Loader.LoadMapList(missing, 0));
    EXPECT_EQ(m_Log.Texts(lsConfigError),
              std::vector<std::string>{"Map list " + missing + " cannot be opened: No such file or directory"});
    EXPECT_NE(m_Loader.FindByID(21), nullptr);
}

TEST_F(MapFileLoaderTest, AGoodReloadReplacesTheList)
{
    std::string path = m_Dir.Write("Next.txt", std::string(kHeader) + "7\tField\t7\t1\t0\t1\n");
    ASSERT_TRUE(m_Loader.LoadMapList(path, 2));
    // The new list replaces the old one instead of being merged into it.
    EXPECT_EQ(m_Loader.FindByName("Town"), nullptr);
    EXPECT_EQ(m_Loader.FindByDataMapID(30), nullptr);
    ASSERT_NE(m_Loader.FindByName("Field"), nullptr);
    EXPECT_EQ(m_Loader.FindByName("Field")->GetMapID(), 7);
}
} // namespace
