#include <gtest/gtest.h>

#include "GameLogic/GameWorld/Objects/GameObjRef.h"

// The table only stores and compares the pointers it is given; these stand-ins
// are never dereferenced.
namespace
{
char g_Objects[3];
GameObj* Fake(int i)
{
    return reinterpret_cast<GameObj*>(&g_Objects[i]);
}
} // namespace

TEST(GameObjRef, ReferenceAnswersNullOnceTheObjectIsReusedOrGone)
{
    const int live = GameObjRef::GetLiveCount();
    GameObjRef::Ticket a = GameObjRef::Enter(Fake(0));
    GameObjRef refA = GameObjRef::Make(a.Slot, a.Generation);
    EXPECT_EQ(refA.Get(), Fake(0));
    EXPECT_EQ(GameObjRef::GetLiveCount(), live + 1);

    // Reuse: the object stays, references made before see it as gone.
    DWORD renewed = GameObjRef::Renew(a.Slot);
    EXPECT_NE(renewed, a.Generation);
    EXPECT_EQ(refA.Get(), nullptr);
    GameObjRef refA2 = GameObjRef::Make(a.Slot, renewed);
    EXPECT_EQ(refA2.Get(), Fake(0));

    // Destruction, then a new object in the same slot: no old reference reaches it.
    GameObjRef::Leave(a.Slot);
    EXPECT_EQ(refA2.Get(), nullptr);
    GameObjRef::Ticket b = GameObjRef::Enter(Fake(1));
    EXPECT_EQ(b.Slot, a.Slot);
    EXPECT_EQ(refA.Get(), nullptr);
    EXPECT_EQ(refA2.Get(), nullptr);
    EXPECT_EQ(GameObjRef::Make(b.Slot, b.Generation).Get(), Fake(1));
    GameObjRef::Leave(b.Slot);
    EXPECT_EQ(GameObjRef::GetLiveCount(), live);

    // A reference that was never made for anything answers null.
    EXPECT_EQ(GameObjRef().Get(), nullptr);
    // Leaving twice or renewing a free slot changes nothing.
    GameObjRef::Leave(b.Slot);
    EXPECT_EQ(GameObjRef::Renew(b.Slot), 0u);
    EXPECT_EQ(GameObjRef::GetLiveCount(), live);
}
