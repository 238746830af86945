// A player's ranks and titles: the shown and used marks, the section of the
// save data and the client records, written out here byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Dienstgrad/CPlayerDienstgradManager.h"
#include "GameLogic/GameWorld/PlayerRecords/SaveSectionReader.h"
#include "PlayerFeatureWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
constexpr double kNow = kFeatureNow;
const char kNowText[] = "2023-3-15 6:0:0";

// A saved rank takes 25 bytes: player ID 4, grad ID 4, creation time 8, state 1, expiry 4,
// reserved 4. The default reserved bytes come from the count constructor, because a literal of
// four zero characters would convert to an empty string and leave the record four bytes short.
Bytes Grad(uint32_t player, uint32_t grad, uint8_t state, uint32_t expire = 0, double created = kNow,
           const std::string& reserved = std::string(4, '\0'))
{
    return Bytes().u32(player).u32(grad).f64(created).u8(state).u32(expire).raw(reserved);
}

// The rank must be held, since GetDienstgrad answers nullptr for a grad ID that is not.
BYTE StateOf(CPlayerDienstgradManager& ranks, DWORD grad)
{
    return ranks.GetDienstgrad(grad)->GetState();
}
} // namespace

TEST(Dienstgrad, OrderOfAddingForTheSaveAndOfIDsForTheClient)
{
    PlayerFeatureWorld world;
    CPlayerDienstgradManager& ranks = *world.MakePlayer(1, 42)->GetDienstgradManager();
    ranks.Sync_AllDienstgrad();
    ASSERT_EQ(world.Packets.size(), 1u);
    EXPECT_EQ(world.Packets[0].Bytes, Bytes().u8(3).u8(53).u8(0).b) << "no ranks: 3 bytes";
    EXPECT_EQ(ranks.GetSaveData(), Bytes().u32(0).b);

    // Added neither in ascending nor in descending order, so the two orders can be told apart: the
    // save lists 7, 3, 5 as added, the client's list 3, 5, 7 by grad ID.
    for (DWORD grad : {7u, 3u, 5u})
        ASSERT_NE(ranks.AddDienstgrad(grad), nullptr);
    EXPECT_EQ(ranks.AddDienstgrad(3), ranks.GetDienstgrad(3)) << "a held grad ID answers its rank";
    ranks.GetDienstgrad(5)->SetExpireTime(99);
    EXPECT_EQ(ranks.GetCount(), 3);
    EXPECT_EQ(ranks.At(0)->GetGradID(), 7u);
    EXPECT_EQ(ranks.At(3), nullptr);
    EXPECT_EQ(ranks.At(0)->GetCreateTimeStr(), kNowText);
    EXPECT_EQ(ranks.GetSaveData(), Bytes().u32(3).raw(Grad(42, 7, 0)).raw(Grad(42, 3, 0)).raw(Grad(42, 5, 0, 99)).b);

    world.Packets.clear();
    ranks.Sync_AllDienstgrad();
    ranks.Sync_PlayerGetDienstgrad(5);
    ranks.Sync_PlayerGetDienstgrad(8);
    ranks.Sync_PlayerDelDienstgrad(8);
    // In the client's list a rank takes 39 bytes: grad ID 4, state 1, creation time as text in a
    // field of 30, expiry 4. The record of a single gained rank has the same parts without the
    // state byte.
    auto item = [](uint32_t grad, uint32_t expire) {
        return Bytes().u32(grad).u8(0).text(kNowText, 30).u32(expire);
    };
    // Every rank record goes to the owner's client (destination 1).
    const std::vector<PlayerFeatureWorld::Sent> expected = {
        {42, Bytes().u8(3).u8(53).u8(3).raw(item(3, 0)).raw(item(5, 99)).raw(item(7, 0)).b, 0, 1},
        {42, Bytes().u8(3).u8(54).u32(5).text(kNowText, 30).u32(99).b, 0, 1},
        {42, Bytes().u8(3).u8(55).u32(8).b, 0, 1},
    };
    EXPECT_EQ(world.Packets, expected) << "a rank not held is not shown as gained, but told as gone";
}

TEST(Dienstgrad, TheShownAndTheUsedRank)
{
    PlayerFeatureWorld world;
    CPlayerDienstgradManager& ranks = *world.MakePlayer(1, 42)->GetDienstgradManager();
    for (DWORD grad : {1u, 2u, 3u})
        ranks.AddDienstgrad(grad);

    // The state is made of two bits, 1 for shown and 2 for used, so a rank with both marks has 3.
    // Moving the shown mark to rank 3 takes bit 1 from rank 2, whose state falls from 3 to 2, and
    // sets it on rank 3.
    ranks.SetCurGradID(2);
    ranks.SetUseGradID(2);
    EXPECT_EQ(StateOf(ranks, 2), 3);
    ranks.SetCurGradID(3);
    EXPECT_EQ(ranks.GetCurGradID(), 3);
    EXPECT_EQ(StateOf(ranks, 2), 2) << "the rank left keeps only its use mark";
    EXPECT_EQ(StateOf(ranks, 3), 1);
    ranks.SetCurGradID(8);
    EXPECT_EQ(ranks.GetCurGradID(), 0) << "a rank not held: none is shown";
    EXPECT_EQ(StateOf(ranks, 3), 0);

    // The choice of rank 8 left no rank shown, so a held one is marked again first; otherwise the
    // 0 read after the deletion would prove nothing.
    ranks.SetCurGradID(1);
    ranks.DeleteDienstgrad(1);
    EXPECT_EQ(ranks.GetCurGradID(), 0);
    EXPECT_EQ(ranks.GetUseGradID(), 2) << "another rank's use stays";
    EXPECT_EQ(ranks.GetDienstgrad(1), nullptr);
    EXPECT_EQ(ranks.GetCount(), 2);
    ranks.DeleteDienstgrad(2);
    EXPECT_EQ(ranks.GetUseGradID(), 0);
    ranks.DeleteDienstgrad(40);
    EXPECT_EQ(ranks.GetCount(), 1);
    // Both marks go to the one rank left, so that Clear has a shown and a used ID to reset.
    ranks.SetCurGradID(3);
    ranks.SetUseGradID(3);
    ranks.Clear();
    EXPECT_EQ(ranks.GetCount(), 0);
    EXPECT_EQ(ranks.GetDienstgrad(3), nullptr);
    // The marks named ranks that are gone: a cleared set shows and uses none.
    EXPECT_EQ(ranks.GetCurGradID(), 0);
    EXPECT_EQ(ranks.GetUseGradID(), 0);
}

TEST(Dienstgrad, LoadTakesTheSavedRecordsAndFindsTheShownRank)
{
    PlayerFeatureWorld world;
    CPlayerDienstgradManager& ranks = *world.MakePlayer(1, 42)->GetDienstgradManager();
    // Creation times count days, with the time of day as the fraction: 45001.5 is noon and prints
    // as 2023-3-16 12:0:0, without leading zeros. kNowText lies 1.25 days earlier.
    const double created = 45001.5;
    // The records name player 7 although the manager belongs to player 42, and saving writes 7
    // back: a loaded record keeps its own player ID. Ranks 9 and 4 both carry the shown bit; 4 is
    // chosen for its lower grad ID although it comes second, and both keep their saved state
    // bytes.
    const Bytes section = Bytes()
                              .u32(4)
                              .raw(Grad(7, 9, 1, 5, created, "\x01\x02\x03\x04"))
                              .raw(Grad(7, 4, 3, 0, created))
                              .raw(Grad(7, 6, 0, 0, created))
                              .raw(Grad(7, 6, 2, 8, created));
    SaveSectionReader reader(section.data(), int(section.size()));
    ASSERT_TRUE(ranks.LoadSaveData(reader));
    EXPECT_EQ(ranks.GetCurGradID(), 4) << "the lowest grad ID marked shown";
    EXPECT_EQ(ranks.GetUseGradID(), 0) << "not derived from the saved state";
    EXPECT_EQ(ranks.GetCount(), 3);
    EXPECT_EQ(ranks.GetDienstgrad(6)->GetExpireTime(), 8u) << "the later record of a grad ID wins";
    EXPECT_EQ(ranks.GetDienstgrad(9)->GetCreateTimeStr(), "2023-3-16 12:0:0");
    EXPECT_EQ(ranks.GetSaveData(), Bytes()
                                       .u32(3)
                                       .raw(Grad(7, 9, 1, 5, created, "\x01\x02\x03\x04"))
                                       .raw(Grad(7, 4, 3, 0, created))
                                       .raw(Grad(7, 6, 2, 8, created))
                                       .b)
        << "saved as loaded, reserved bytes and all";

    // The count promises two records and one follows. The load fails as a whole: rank 11 is not
    // taken although its own record is complete, and the shown rank of the earlier load stays.
    const Bytes cut = Bytes().u32(2).raw(Grad(7, 11, 1));
    SaveSectionReader cutReader(cut.data(), int(cut.size()));
    LogCapture log;
    EXPECT_FALSE(ranks.LoadSaveData(cutReader));
    EXPECT_EQ(log.Count("Error in tagPlayerDienstgrad : ", lsError), 1);
    EXPECT_EQ(ranks.GetDienstgrad(11), nullptr);
    EXPECT_EQ(ranks.GetCurGradID(), 4);
}

TEST(Dienstgrad, TheShownRankGoesToTheOwnerAndTheViewersAndTheCountIsCapped)
{
    PlayerFeatureWorld world;
    Player* player = world.MakePlayer(1, 42);
    CPlayerDienstgradManager& ranks = *player->GetDienstgradManager();
    // Rank 5 is held but was not set as the shown one. The notice still carries 5, so what decides
    // between the ID and 0 is whether the rank is held.
    ranks.AddDienstgrad(5);
    ranks.Notify_PlayerChangeDienstgrad(5);
    ranks.Notify_PlayerChangeDienstgrad(6);
    const std::vector<PlayerFeatureWorld::Sent> expected = {
        {42, Bytes().u8(4).u8(57).u32(42).u32(5).b, 0, 1},
        {42, Bytes().u8(4).u8(57).u32(42).u32(0).b, 0, 1},
    };
    EXPECT_EQ(world.Packets, expected) << "the owner included; a rank not held is sent as 0";

    // The count is one byte: the first 255 ranks by grad ID go out, and the
    // rest is logged instead of a count that says less than follows.
    for (DWORD grad = 1; grad <= 300; ++grad)
        ranks.AddDienstgrad(grad);
    // Rank 5 was held already, so the loop leaves 300 ranks and not 301. The IDs run from 1
    // without a gap, so the 255th record, at offset 3 + 254 * 39 = 9909, must carry grad ID 255.
    world.Packets.clear();
    LogCapture log;
    ranks.Sync_AllDienstgrad();
    ASSERT_EQ(world.Packets.size(), 1u);
    const std::string& pack = world.Packets[0].Bytes;
    ASSERT_EQ(pack.size(), 3u + 255u * 39u);
    EXPECT_EQ(static_cast<uint8_t>(pack[2]), 255);
    EXPECT_EQ(pack.substr(3 + 254 * 39, 4), Bytes().u32(255).b);
    EXPECT_EQ(log.Count("CPlayerDienstgradManager::Sync_AllDienstgrad PlayerID = 42 holds 300 ranks", lsError), 1);
}
