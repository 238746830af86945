#pragma once
// A player of the sample map manager with its packs from the sample pack
// configuration (8 pack types), the packets it sends recorded, and items
// made by the manager's item factory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Items/RoleItemManager.h"
#include "GameLogic/GameWorld/Items/SingleItem.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "SightRecorder.h"
#include "WorldFixture.h"

class PackFixture : public ::testing::Test
{
public:
    static constexpr int PlayerID = 77;

    void SetUp() override
    {
        m_Player = m_World.Manager()->GetPlayerManager()->AddPlayer(1);
        ASSERT_NE(m_Player, nullptr);
        m_Player->SetID(PlayerID);
        m_Player->SetIndexInGameServer(PlayerID);
        m_Used = Factory()->GetUsedItemCount();
    }

    ItemFactory* Factory() { return m_World.Manager()->GetItemFactory(); }
    RoleItemManager* Items() { return m_Player->GetItemManager(); }
    RolePack* Pack(int type) { return Items()->GetPack(type); }
    RoleItem* Slot(int type, int index) { return Pack(type)->GetAt(index); }
    // A new item of the sample table (2001 Potion, 2002 Sword).
    SingleItem* NewItem(int type = 2001, int count = 1)
    {
        SingleItem* item = Factory()->CreateItem(type);
        if (item)
            item->SetCount(count);
        return item;
    }
    // Items handed out since the fixture began.
    int Used() { return Factory()->GetUsedItemCount() - m_Used; }
    // The packets sent to the player's client since the last call.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> bytes;
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
        {
            EXPECT_EQ(p.Player, PlayerID);
            EXPECT_EQ(p.Destination, 1);
            EXPECT_EQ(p.Option, 0);
            bytes.push_back(p.Bytes);
        }
        m_Recorder.Reset();
        return bytes;
    }

    WorldFixture m_World;
    SightRecorder m_Recorder;
    Player* m_Player = nullptr;
    int m_Used = 0;
};
