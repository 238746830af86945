// A player's item-service result holder: how many entries a script can make
// in it, and the record that names them.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "GameLogic/GameWorld/Items/IdentifyManager.h"

namespace
{
class IdentifyManagerTest : public SightWorld
{
};
} // namespace

// The result records name their entries in one byte: a script that asks for
// more entries gets as many as a record can name, with a warning, and never
// an allocation of whatever number it gave.
TEST_F(IdentifyManagerTest, AHolderMakesNoMoreEntriesThanItsRecordsName)
{
    Player* self = AddPlayer(1, 10, 10);
    IdentifyManager holder(self);
    struct Case
    {
        int32_t Asked;
        int32_t Made;
        bool Warned;
    };
    // The first case over the bound comes before the huge one, so that a
    // holder without the bound stops the test there.
    const Case cases[] = {{3, 3, false}, {255, 255, false}, {256, 255, true}, {0, 0, false}, {INT_MAX, 255, true}};
    for (const Case& c : cases)
    {
        LogCapture log;
        holder.SetCount(c.Asked);
        ASSERT_EQ(holder.GetCount(), c.Made) << c.Asked;
        const std::string line = "IdentifyManager::SetCount count " + std::to_string(c.Asked) +
                                 " is more than a result record holds, 255 made";
        EXPECT_EQ(log.Texts(lsWarning), c.Warned ? std::vector<std::string>{line} : std::vector<std::string>{})
            << c.Asked;
    }

    // A full holder's record: 255 entries, each type 0 and count 0, after
    // the cleared index and result (-1, low byte).
    m_Recorder.Reset();
    holder.NotifyGamblingResult();
    Bytes expected;
    expected.u8(8).u8(36).u8(0xFF).u8(0xFF).u8(255);
    for (int i = 0; i < 255; ++i)
        expected.u32(0).u16(0);
    ASSERT_EQ(m_Recorder.Packets.size(), 1u);
    EXPECT_EQ(m_Recorder.Packets[0].Bytes, expected.b);
    EXPECT_EQ(m_Recorder.Packets[0].Destination, 1);
    Leave(self);
}
