// A player's normal dictionary: its entries by type and key, and its section
// of the save data written out here byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "GameLogic/GameWorld/NomalDict/CRoleNomalDict.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/PlayerRecords/SaveSectionReader.h"
#include "PlayerFeatureWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Builds one 46-byte record: owner 4, key 30, value 4, type 4, reserved 4. A caller's reserved
// string must be four bytes long or every later offset shifts. The default uses the counted
// constructor because a literal of zeros would end at its first one.
Bytes Entry(uint32_t player, const std::string& key, int32_t value, uint32_t type,
            const std::string& reserved = std::string(4, '\0'))
{
    return Bytes().u32(player).text(key, 30).i32(value).u32(type).raw(reserved);
}
} // namespace

TEST(NomalDict, EntriesByTypeAndKeyAndTheirSection)
{
    PlayerFeatureWorld world;
    CRoleNomalDict& dict = *world.MakePlayer(1, 42)->GetNomalDict();
    EXPECT_EQ(dict.GetSaveData(), Bytes().u32(0).b) << "an empty dictionary saves a zero count";

    // The second argument is the fallback, handed back because type 5 holds no such key.
    EXPECT_EQ(dict.NomalDictGetProperty("never", -7, 5), -7);
    EXPECT_EQ(dict.GetDictTypeCount(), 0) << "a read makes no dictionary";

    // With no type given the entry goes under type 0, where the table below looks for it.
    EXPECT_TRUE(dict.NomalDictAddProperty("b", 1));
    EXPECT_TRUE(dict.NomalDictAddProperty("b", 2)) << "the second value replaces the first";
    EXPECT_TRUE(dict.NomalDictAddProperty("a", -3));
    EXPECT_TRUE(dict.NomalDictAddProperty("b", 9, 7));
    EXPECT_TRUE(dict.NomalDictAddProperty("c", 4, 3));
    EXPECT_TRUE(dict.NomalDictAddProperty("gone", 5, 3));
    // Type 3 still holds "c" after this. The next call names a type that was never made, and must
    // not create it: the later count of 3 covers types 0, 3 and 7 only.
    dict.NomalDictDelProperty("gone", 3);
    dict.NomalDictDelProperty("none", 99);

    struct Case
    {
        const char* Key;
        DWORD Type;
        int32_t Expected;
    };
    // No stored value is -1, so an expected -1 means the key is absent from that type. The last
    // case shows that a key of type 3 is not found through type 0.
    for (const Case& c : {Case{"b", 0, 2}, Case{"a", 0, -3}, Case{"b", 7, 9}, Case{"c", 3, 4}, Case{"gone", 3, -1},
                          Case{"c", 0, -1}})
        EXPECT_EQ(dict.NomalDictGetProperty(c.Key, -1, c.Type), c.Expected) << c.Key << " in " << c.Type;

    // Types ascending, keys ascending within a type, each as the owner's.
    const Bytes all = Bytes()
                          .u32(4)
                          .raw(Entry(42, "a", -3, 0))
                          .raw(Entry(42, "b", 2, 0))
                          .raw(Entry(42, "c", 4, 3))
                          .raw(Entry(42, "b", 9, 7));
    // Entries went in as b before a and type 7 before type 3, so saving in insertion order would
    // fail here.
    EXPECT_EQ(dict.GetSaveData(), all.b);

    dict.ClearNomalDict(0);
    EXPECT_EQ(dict.GetDictTypeCount(), 3) << "the emptied type stays";
    // The leading number counts entries, not types: it is 2 although three types remain.
    EXPECT_EQ(dict.GetSaveData(), Bytes().u32(2).raw(Entry(42, "c", 4, 3)).raw(Entry(42, "b", 9, 7)).b);
    dict.ClearAllNomalDict();
    EXPECT_EQ(dict.GetDictTypeCount(), 0);
    EXPECT_EQ(dict.GetSaveData(), Bytes().u32(0).b);
}

// A key the record cannot carry whole would come back from the next login
// as another key, or as a key that another entry holds: it is refused.
TEST(NomalDict, KeysTheRecordCannotKeepAreRefused)
{
    PlayerFeatureWorld world;
    CRoleNomalDict& dict = *world.MakePlayer(1, 42)->GetNomalDict();
    // The key field has 30 bytes, and 29 is the longest key accepted.
    const std::string longest(29, 'k');
    const struct
    {
        const char* What;
        // A std::string with an explicit length keeps the zero inside the five-byte key; a plain C
        // string would stop at "ab".
        std::string Key;
    } refused[] = {{"30 bytes", std::string(30, 'k')}, {"40 bytes", std::string(40, 'k')},
                   {"a zero byte", std::string("ab\0cd", 5)}};
    for (const auto& c : refused)
    {
        // A fresh capture for each key, so the expected single error belongs to that key alone.
        LogCapture log;
        EXPECT_FALSE(dict.NomalDictAddProperty(c.Key, 1)) << c.What;
        EXPECT_EQ(log.Count("CRoleNomalDict::NomalDictAddProperty PlayerID = 42", lsError), 1) << c.What;
        EXPECT_EQ(dict.NomalDictGetProperty(c.Key, -1), -1) << c.What;
    }
    EXPECT_EQ(dict.GetDictTypeCount(), 0) << "a refused key makes nothing";

    ASSERT_TRUE(dict.NomalDictAddProperty(longest, 5));
    // Held in a named string because the reader below gets a raw pointer to its bytes.
    const std::string saved = dict.GetSaveData();
    EXPECT_EQ(saved, Bytes().u32(1).raw(Entry(42, longest, 5, 0)).b);

    CRoleNomalDict& next = *world.MakePlayer(2, 43)->GetNomalDict();
    SaveSectionReader reader(reinterpret_cast<const BYTE*>(saved.data()), int(saved.size()));
    ASSERT_TRUE(next.LoadSaveData(reader));
    EXPECT_EQ(next.NomalDictGetProperty(longest, -1), 5) << "a 29-byte key comes back whole";
}

TEST(NomalDict, LoadTakesTheFirstOfAKeyAndKeepsReservedBytes)
{
    PlayerFeatureWorld world;
    CRoleNomalDict& dict = *world.MakePlayer(1, 42)->GetNomalDict();
    // The records carry owner 7, while the dictionary belongs to 42, and their types come unsorted
    // as 2, 2, 0, 1.
    const Bytes section = Bytes()
                              .u32(4)
                              .raw(Entry(7, "x", 1, 2, "\x01\x02\x03\x04"))
                              .raw(Entry(7, "x", 99, 2))
                              .raw(Entry(7, "a", 3, 0))
                              .raw(Entry(7, "x", 4, 1));
    // The extra byte stands for whatever follows the section; the load must leave it unread.
    const Bytes buffer = Bytes(section).u8(0xEE);
    SaveSectionReader reader(buffer.data(), int(buffer.size()));
    LogCapture log;
    ASSERT_TRUE(dict.LoadSaveData(reader));
    // The position is 188 of 189 bytes, so the duplicate record is consumed even though its value
    // is dropped.
    EXPECT_EQ(reader.GetPos(), 4 + 4 * 46);
    EXPECT_EQ(log.Count(), 0u);
    // This is the reverse of NomalDictAddProperty, where a later value replaces the earlier one.
    EXPECT_EQ(dict.NomalDictGetProperty("x", 0, 2), 1) << "the first record of a key wins";
    EXPECT_EQ(dict.NomalDictGetProperty("x", 0, 1), 4);
    EXPECT_EQ(dict.GetSaveData(), Bytes()
                                      .u32(3)
                                      .raw(Entry(42, "a", 3, 0))
                                      .raw(Entry(42, "x", 4, 1))
                                      .raw(Entry(42, "x", 1, 2, "\x01\x02\x03\x04"))
                                      .b)
        << "the records become the owner's; their reserved bytes stay";
}

TEST(NomalDict, ASectionThatRunsPastTheBufferIsRefusedWhole)
{
    PlayerFeatureWorld world;
    CRoleNomalDict& dict = *world.MakePlayer(1, 42)->GetNomalDict();
    ASSERT_TRUE(dict.NomalDictAddProperty("kept", 1));
    // The count promises two records, 4 + 2 * 46 = 96 bytes, but the buffer has 95. The first
    // record is complete, so taking records one by one before checking the length would leave
    // "new" behind.
    const Bytes cut = Bytes().u32(2).raw(Entry(7, "new", 2, 0)).raw(Entry(7, "other", 3, 0).b.substr(0, 45));
    SaveSectionReader reader(cut.data(), int(cut.size()));
    LogCapture log;
    EXPECT_FALSE(dict.LoadSaveData(reader));
    // A refused load leaves the reader where the section began.
    EXPECT_EQ(reader.GetPos(), 0);
    EXPECT_EQ(log.Count("Error in tagRoleNomalDict : ", lsError), 1);
    EXPECT_EQ(dict.NomalDictGetProperty("new", -1), -1) << "nothing of the section is taken";
    // The entry held before the failed load survives, so the old contents must not be cleared
    // until the section is known to fit.
    EXPECT_EQ(dict.GetSaveData(), Bytes().u32(1).raw(Entry(42, "kept", 1, 0)).b);
}
