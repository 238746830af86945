/*
 * Checks the registry that ties proxy slots to the view they point at. Tracking records a slot's
 * address under a view, and destroying the view sets its remaining slots to null. The registry is
 * shared by the process, so the first test measures against a starting total.
 */
#include <gtest/gtest.h>

#include "foundation/ScriptView.h"
#include "foundation/ScriptViewTracker.h"

namespace
{
struct View : ScriptView
{
};
} // namespace

TEST(ScriptViewTracker, AGoneViewEmptiesEveryProxyMadeForIt)
{
    size_t before = ScriptViewTracker::TrackedCount();
    auto* view = new View;
    View other;
    void* proxyA = view;
    void* proxyB = view;
    void* proxyC = &other;
    ScriptViewTracker::Track(view, &proxyA);
    ScriptViewTracker::Track(view, &proxyB);
    ScriptViewTracker::Track(view, &proxyB); // tracked once
    ScriptViewTracker::Track(&other, &proxyC);
    EXPECT_EQ(ScriptViewTracker::TrackedCount(view), 2u);
    // A released proxy is forgotten and never written again.
    ScriptViewTracker::Forget(&proxyA);
    EXPECT_EQ(ScriptViewTracker::TrackedCount(view), 1u);
    delete view;
    // The slot was forgotten before the delete, so it keeps the old address, which is only
    // compared here.
    EXPECT_EQ(proxyA, static_cast<void*>(view));
    EXPECT_EQ(proxyB, nullptr);
    EXPECT_EQ(proxyC, static_cast<void*>(&other));
    EXPECT_EQ(ScriptViewTracker::TrackedCount(), before + 1);
    // proxyC ends before other does; still tracked, it would be written to after its lifetime.
    ScriptViewTracker::Forget(&proxyC);
    EXPECT_EQ(ScriptViewTracker::TrackedCount(), before);
}

TEST(ScriptViewTracker, ASlotPointedAtAnotherViewMovesAndResetWritesNothing)
{
    View first;
    void* slot = &first;
    ScriptViewTracker::Track(&first, &slot);
    {
        View second;
        slot = &second;
        ScriptViewTracker::Track(&second, &slot);
        // A slot belongs to one view at a time, so tracking it for second took it off first.
        EXPECT_EQ(ScriptViewTracker::TrackedCount(&first), 0u);
    }
    EXPECT_EQ(slot, nullptr);
    // After the interpreter ended its objects are gone: nothing is written.
    View third;
    void* late = &third;
    ScriptViewTracker::Track(&third, &late);
    ScriptViewTracker::Reset();
    EXPECT_EQ(ScriptViewTracker::TrackedCount(), 0u);
    EXPECT_FALSE(first.IsGameOwned());
    third.SetGameOwned(true);
    EXPECT_TRUE(third.IsGameOwned());
}
