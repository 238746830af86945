// The appear pass of a player's refresh over a long list, while an
// announcement changes the lists under it (as a script called by an
// appearing NPC may): the rest of the pass reads the lists as they stand then.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "SightWorld.h"

namespace
{
using Events = std::vector<SightRecorder::Event>;

// A recorder that lets the test act inside the first appear announcement.
class ActingRecorder : public SightRecorder
{
public:
    std::function<void(GameObj& viewer)> OnFirstAppear;

    void SendSeeOther(GameObj& viewer, GameObj& target) override
    {
        SightRecorder::SendSeeOther(viewer, target);
        if (auto act = std::exchange(OnFirstAppear, nullptr))
            act(viewer);
    }
};

class SightPassTest : public SightWorld
{
};
} // namespace

TEST_F(SightPassTest, TheAppearPassReadsThePreviousListAsAnAnnouncementLeftIt)
{
    // The crowd stands in zones that the box walks after those of the two
    // players near its corner: the newcomer comes first in the viewer's new
    // list and the neighbour second, in the first run of lookups.
    constexpr int kCrowd = 90;
    Procedure(false, false);
    Player* viewer = AddPlayer(1, 20, 20);
    Player* neighbour = AddPlayer(2, 9, 9);
    for (int i = 0; i < kCrowd; ++i)
        AddPlayer(10 + i, 24 + i % 10, 24 + i / 10);
    ActingRecorder recorder;
    viewer->RefreshView();
    viewer->RefreshView();
    ASSERT_EQ(viewer->GetCurSight().GetCount(), kCrowd + 1);

    // Inside the newcomer's appear record the neighbour leaves the previous
    // list: the pass announces it as come into sight when it reaches it.
    AddPlayer(500, 6, 6);
    recorder.OnFirstAppear = [&](GameObj& v) { ASSERT_TRUE(v.GetLastSight().DeleteKey(neighbour->GetUniqueID())); };
    recorder.Reset();
    viewer->RefreshView();
    EXPECT_EQ(recorder.Of("appear", 1), (Events{{"appear", 1, {500}}, {"appear", 1, {2}}}));
    EXPECT_TRUE(recorder.Of("disappear", 1).empty());
}
