// A pack as a whole: what it tells the client of its items, its usable count
// and a wiped range.
#include <gtest/gtest.h>

#include "PackFixture.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

using RolePackTest = PackFixture;

TEST_F(RolePackTest, ARefreshSendsTheItemsOfTheUsableSlotsOnly)
{
    RolePack* pack = Pack(0);
    ASSERT_EQ(pack->GetMaxCount(), 50);
    pack->SetCount(20);
    SingleItem* first = NewItem(2001, 3);
    SingleItem* last = NewItem(2002, 1);
    pack->GetAt(2)->AssignItem(first, false);
    pack->GetAt(19)->AssignItem(last, false);
    pack->GetAt(45)->AssignItem(NewItem(), false);
    last->SetIsLocked(1);
    last->SetGearScore(12);
    last->SetRemainHour(5);
    last->SetIsSuite(1);
    last->SetIsBind(1);
    first->SetUserAttr(2, 5);
    pack->Sync_Refresh();
    const std::string expected = Bytes()
                                     .u8(7)
                                     .u8(37)
                                     .u8(0)
                                     .u16(2)
                                     .u8(2)
                                     .u32(2001)
                                     .u8(0)
                                     .u16(3)
                                     .u8(0)
                                     .u32(0)
                                     .u32(0)
                                     .u8(0)
                                     .u32(11)
                                     .raw("{'2':['5']}")
                                     .text(first->GetGUID(), 40)
                                     .u8(19)
                                     .u32(2002)
                                     .u8(1)
                                     .u16(1)
                                     .u8(1)
                                     .u32(12)
                                     .u32(5)
                                     .u8(1)
                                     .u32(0)
                                     .text(last->GetGUID(), 40)
                                     .b;
    EXPECT_EQ(Sent(), std::vector<std::string>{expected});

    Pack(3)->Sync_Refresh();
    EXPECT_EQ(Sent(), std::vector<std::string>{Bytes().u8(7).u8(37).u8(3).u16(0).b}) << "an empty pack";
}

TEST_F(RolePackTest, UsableCountAndWipedRangesAreTold)
{
    RolePack* pack = Pack(5);
    pack->SetCount(160);
    EXPECT_EQ(pack->GetCount(), 100) << "at most the slots";
    pack->SetCount(30);
    pack->Sync_PackCanUseCount();
    EXPECT_EQ(Sent(), std::vector<std::string>{Bytes().u8(7).u8(36).u8(5).u16(30).b});

    pack->GetAt(4)->AssignItem(NewItem(), false);
    LogCapture log;
    pack->WipePack(5, 3);
    EXPECT_EQ(log.Texts(lsWarning),
              std::vector<std::string>{"Valid ItemIndex: ItemCount = 30, nItemBeginIndex = 5, nItemEndIndex = 3"});
    EXPECT_EQ(Sent(), std::vector<std::string>{Bytes().u8(7).u8(17).u8(5).u16(5).u16(3).b});
    EXPECT_FALSE(pack->GetAt(4)->IsEmpty()) << "a reversed range clears nothing";

    SingleItem* wiped = pack->GetAt(4)->GetItem();
    pack->WipePack(3, 4);
    EXPECT_EQ(Sent(), std::vector<std::string>{Bytes().u8(7).u8(17).u8(5).u16(3).u16(4).b});
    EXPECT_TRUE(pack->GetAt(4)->IsEmpty());
    EXPECT_EQ(Used(), 1) << "the wiped item is the caller's";
    ASSERT_NE(wiped->GetRoleItem(), nullptr);
    wiped->Clear();
    EXPECT_EQ(Used(), 0);
    EXPECT_EQ(log.Texts(lsWarning).size(), 1u) << "a range within the usable slots is not logged";
}

TEST(RolePack, WithoutAnOwnerNothingIsSentAndTheLineSaysWhy)
{
    WorldFixture world;
    RolePack pack(nullptr, 2);
    pack.InitItems(3);
    LogCapture log;
    pack.Sync_PackCanUseCount();
    pack.WipePack(0, 1);
    ASSERT_EQ(log.Texts(lsError).size(), 2u);
    for (const std::string& line : log.Texts(lsError))
        EXPECT_NE(line.find("m_Owner = NULL, "), std::string::npos) << line;
}
