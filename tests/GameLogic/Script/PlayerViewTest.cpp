// The player's script view: the binding that every player method relies on.
#include <gtest/gtest.h>

#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/Script/IPY_Player.h"
#include "tests/GameLogic/GameWorld/WorldFixture.h"

TEST(IPY_Player, APlayersViewIsMadeBoundToIt)
{
    WorldFixture fixture;
    const auto previous = ScriptViewHolder<Player>::GetMaker();
    IPY_Player::InstallMaker();
    {
        Player player;
        auto* view = static_cast<IPY_Player*>(player.GetIPYObject());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetInstance(), &player);
        EXPECT_TRUE(view->IsGameOwned());
        EXPECT_EQ(player.GetIPYObject(), view);
    }
    ScriptViewHolder<Player>::InstallMaker(previous);

    // A view a script makes itself stays unbound until it is bound.
    IPY_Player own;
    EXPECT_EQ(own.GetInstance(), nullptr);
    EXPECT_FALSE(own.IsGameOwned());
}
