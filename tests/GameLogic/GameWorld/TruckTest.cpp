// Escort trucks over the sample NPC types (1002 the wolf serves as the
// truck's type): the truck's owner and ID, its death in place, its leaving
// that gives its object back, what it tells the GameServer and what a player
// saves of its escort, byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PeerSocket.h"
#include "SightWorld.h"
#include "GameLogic/GameWorld/NPC/AllFbNPCManager.h"
#include "GameLogic/GameWorld/NPC/RoleTruck.h"
#include "GameLogic/GameWorld/NPC/Truck.h"
#include "GameLogic/GameWorld/NPC/tagGAddTruck.h"
#include "GameLogic/GameWorld/NPC/tagGTruckMapID.h"
#include "GameLogic/GameWorld/NPC/tagGTruckMsg.h"
#include "GameLogic/GameWorld/NPC/tagGTruckState.h"
#include "GameLogic/GameWorld/NPC/tagMGTruckChangeMap.h"
#include "GameLogic/GameWorld/NPC/tagPlayerHorseTable.h"
#include "foundation/GameDefine.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/ILogger.h"
#include "foundation/PlayerDefine.h"
#include "tests/common/ByteBuilder.h"
#include "tests/foundation/FakeClock.h"

namespace
{
// Exercises two sides of an escort: the Truck that stands in the world and comes from the NPC
// manager, and the RoleTruck that a player carries and saves. The escort tests give a RoleTruck
// the ID 350 without making a Truck for it. Output is checked at two outlets, the recorder for
// packets to clients and, in the derived fixture further down, a socket that plays the GameServer.
// Tests clear the recorder right before the step they examine, so that only its effects are
// compared. Values are often chosen too wide for their field, to pin down which bytes survive.
class TruckTest : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        Procedure(false, false);
        m_Npcs = m_World->GetNPCManager();
        // Messages from setting up the world must not count in tests that expect no errors.
        m_Log.Clear();
    }

    // The owner's truck of the wolf's type, standing alive at (x, y).
    Truck* Standing(int ownerID, int x, int y)
    {
        // The number given here only decides the truck's ID. Its owner ID stays 0 until a test
        // sets an owner.
        Truck* truck = m_Npcs->AddPlayerTruck(ownerID);
        EXPECT_NE(truck, nullptr);
        EXPECT_TRUE(truck->SetNPCTypeID(1002));
        truck->Reborn(x, y, false);
        return truck;
    }
    // Keeps the order of sending, so a comparison covers the number and sequence of packets as
    // well as their bytes.
    std::vector<std::string> SentTo(int playerID) const
    {
        std::vector<std::string> out;
        for (const auto& p : m_Recorder.Packets)
            if (p.Player == playerID)
                out.push_back(p.Bytes);
        return out;
    }

    // Borrowed from the world in SetUp and not freed here.
    NPCManager* m_Npcs = nullptr;
    FakeClock m_Clock;
    LogCapture m_Log;
};

TEST_F(TruckTest, ATrucksOwnerIDOutlivesItsOwner)
{
    Truck* truck = m_Npcs->AddPlayerTruck(35);
    ASSERT_NE(truck, nullptr);
    // The ID is ten times the player's ID, here 35 * 10 = 350.
    EXPECT_EQ(truck->GetID(), 350);
    EXPECT_EQ(truck->GetOwnerID(), 0);
    Player* owner = AddPlayer(35, 5, 5);
    truck->SetOwner(owner);
    EXPECT_EQ(truck->GetOwnerID(), 35);
    EXPECT_EQ(truck->GetOwner(), owner);
    // Taking the owner away clears the pointer only. The ID stays, so the truck still knows whose
    // it is.
    truck->SetOwner(nullptr);
    EXPECT_EQ(truck->GetOwnerID(), 35);
    EXPECT_EQ(truck->GetOwner(), nullptr);

    // The owner that leaves is no owner; its ID stays.
    truck->SetOwner(owner);
    Leave(owner);
    EXPECT_EQ(truck->GetOwner(), nullptr);
    EXPECT_EQ(truck->GetOwnerName(), "");
    EXPECT_EQ(truck->GetOwnerID(), 35);
    // The ID can also be set alone, without a player object of that ID.
    truck->SetOwnerID(36);
    EXPECT_EQ(truck->GetOwnerID(), 36);
}

TEST_F(TruckTest, ADeadTruckStaysWhereItDiedAndCanStillBeFound)
{
    Player* viewer = AddPlayer(40, 6, 6);
    Truck* truck = Standing(35, 7, 7);
    // The viewer must have the truck in sight before it dies, or there would be nobody to send the
    // death to.
    viewer->RefreshView();
    m_Recorder.Reset();

    // Three different arguments, so that each can be recognised in its own field of the record.
    truck->SetDead(4, 5, 6);
    EXPECT_EQ(SentTo(40), std::vector<std::string>{Bytes().u8(0x06).u8(0x08).u32(350).u32(4).u8(5).u32(6)})
        << "its death, and no disappear record";
    EXPECT_TRUE(truck->IsAlive()) << "a dead truck still counts as alive";
    EXPECT_EQ(truck->GetHP(), 0);
    EXPECT_EQ(truck->GetHPEx(), 0);
    EXPECT_EQ(truck->GetCanAttack(), 0);
    EXPECT_EQ(truck->GetCurAction(), laNPCDie);
    EXPECT_TRUE(truck->GetVisible());
    EXPECT_EQ(truck->GetPosX(), 7);
    EXPECT_NE(truck->GetCurZone(), nullptr) << "still on the map";
    // The lookup is checked in the world's own manager and in the one that spans the copies,
    // because both keep a truck until it disappears.
    EXPECT_EQ(m_Npcs->FindTruckByID(350), truck);
    EXPECT_EQ(m_Manager->GetAllFbNPCManager()->FindTruckByID(350), truck);
    EXPECT_EQ(truck->GetAttentionCount(), 1) << "its viewer still sees it";
}

TEST_F(TruckTest, ATruckThatDisappearsGivesItsObjectBackForTheNextTruck)
{
    Player* viewer = AddPlayer(40, 6, 6);
    Truck* truck = Standing(35, 7, 7);
    // Every value set here differs from what the object must hold once it is free, so a field that
    // Disappear fails to reset shows up below.
    truck->SetMoney(500);
    truck->SetMoneyType(2);
    truck->SetMode(3);
    truck->SetName("Cart");
    truck->SetIsDisappear(1);
    viewer->RefreshView();
    m_Recorder.Reset();
    // Taken before the truck goes, to prove at the end that the next truck needed no new object.
    const int objects = m_Npcs->GetNPCCount();

    truck->Disappear();
    // A 16-bit count of one, then the truck's ID.
    EXPECT_EQ(SentTo(40), std::vector<std::string>{Bytes().u8(0x04).u8(0x07).u16(1).u32(350)});
    EXPECT_EQ(m_Npcs->FindTruckByID(350), nullptr);
    EXPECT_EQ(m_Npcs->FindNPCByID(350), nullptr);
    EXPECT_EQ(m_Npcs->GetTruckCount(), 0);
    EXPECT_EQ(m_Manager->GetAllFbNPCManager()->GetTruckCount(), 0);
    EXPECT_FALSE(truck->GetVisible());
    EXPECT_EQ(truck->GetCurZone(), nullptr);
    EXPECT_EQ(truck->GetAttentionCount(), 0);
    EXPECT_EQ(viewer->GetInSightObjCount(), 0) << "it left its viewer's sight";
    EXPECT_EQ(truck->GetMoney(), 0);
    EXPECT_EQ(truck->GetMoneyType(), 0);
    EXPECT_EQ(truck->GetMode(), 0);
    EXPECT_EQ(truck->GetName(), "");
    EXPECT_EQ(truck->GetIsDisappear(), 0);
    EXPECT_EQ(truck->GetOwnerID(), 0);
    EXPECT_EQ(truck->GetNPCData(), nullptr);
    EXPECT_EQ(truck->GetID(), 0) << "the object is free again";

    // The next escort takes the same object.
    EXPECT_EQ(m_Npcs->AddPlayerTruck(12), truck);
    // 12 * 10 = 120: nothing of the old ID 350 is left in the reused object.
    EXPECT_EQ(truck->GetID(), 120);
    EXPECT_EQ(m_Npcs->GetNPCCount(), objects);
    EXPECT_TRUE(m_Log.Texts(lsError).empty());
}

TEST_F(TruckTest, TheChangeOfMapRecordCarriesTheEscort)
{
    Truck* truck = Standing(35, 7, 7);
    truck->SetOwnerID(35);
    // Four different bytes, so a wrong byte order in the record would show.
    truck->SetMoney(0x01020304);
    truck->SetMoneyType(2);
    // The mode has one byte in the record: 0x1FF goes out as 0xFF and is read back as 0xFF.
    truck->SetMode(0x1FF);
    truck->SetHP(77, 1, false);
    std::string bytes;
    truck->BuildChangeMapRecord().Write(bytes);
    const Bytes expected =
        Bytes().u32(350).u32(0x01020304).u32(2).u32(1002).u32(35).u32(77).u32(1).u8(0xFF);
    EXPECT_EQ(bytes, expected.b);
    EXPECT_EQ(bytes.size(), size_t(tagMGTruckChangeMap::Length));

    tagMGTruckChangeMap read;
    int pos = 0;
    ASSERT_TRUE(read.ReadWhole(expected.data(), pos, expected.size()));
    EXPECT_EQ(pos, 29);
    EXPECT_EQ(read.Money, 0x01020304u);
    EXPECT_EQ(read.Mode, 0xFF);

    LogCapture log;
    // Starting at 1 leaves 28 of the 29 bytes needed. The read is refused, the position stays
    // where it was and one error is logged.
    pos = 1;
    EXPECT_FALSE(read.ReadWhole(expected.data(), pos, expected.size()));
    EXPECT_EQ(pos, 1);
    ASSERT_EQ(log.Texts(lsError).size(), 1u);
    EXPECT_EQ(log.Texts(lsError)[0].rfind("Error in tagMGTruckChangeMap : ", 0), 0u);
}

TEST(TruckRecords, TheRecordsToTheGameServerAndTheClient)
{
    // Takes any record type that has a Write appending to a string.
    auto written = [](const auto& record) {
        std::string out;
        record.Write(out);
        return out;
    };
    tagGAddTruck add;
    add.OwnerID = 35;
    add.Country = 2;
    add.TruckID = 350;
    add.MapID = 101;
    add.Name = "Cart";
    EXPECT_EQ(written(add),
              std::string(Bytes().u8(3).u8(1).u32(35).u8(0).u8(2).u32(350).u32(101).u16(4).raw("Cart")));
    add.Name.clear();
    // An empty name still sends its 16-bit length: 1 + 1 + 4 + 1 + 1 + 4 + 4 + 2 = 18 bytes.
    EXPECT_EQ(written(add).size(), 18u);

    tagGTruckState state;
    state.TruckID = 350;
    state.MapID = 101;
    state.State = 0x1F;
    EXPECT_EQ(written(state), std::string(Bytes().u8(3).u8(2).u32(350).u32(101).u8(0x1F)));
    tagGTruckMsg msg;
    msg.TruckID = 350;
    msg.Msg = 9;
    EXPECT_EQ(written(msg), std::string(Bytes().u8(3).u8(3).u32(350).u8(9)));
    tagGTruckMapID mapID;
    mapID.TruckID = 350;
    mapID.MapID = 101;
    EXPECT_EQ(written(mapID), std::string(Bytes().u8(3).u8(5).u32(350).u32(101)));
}

// ---------------------------------------------------------------------------
// The player's side

TEST_F(TruckTest, TheEscortIsSavedOnlyWithATruckARemainingTimeOrAState)
{
    Player* player = AddPlayer(35, 5, 5);
    RoleTruck* escort = player->GetRoleTruck();
    escort->SetTruckMoney(500);
    // Money alone does not make an escort worth saving. The data is then just a 32-bit zero.
    EXPECT_EQ(escort->GetSaveData(), std::string(Bytes().u32(0)));

    struct Case
    {
        const char* what;
        int truckID, remain, state;
    };
    // Each case sets exactly one of the three values, which proves that any one of them is enough.
    for (const Case& c : {Case{"a truck", 350, 0, 0}, Case{"a remaining time", 0, 9000, 0}, Case{"a state", 0, 0, 2}})
    {
        SCOPED_TRACE(c.what);
        // A new object for each round, so that no value of the round before can cause the save.
        RoleTruck saved(player);
        saved.SetTruckMoney(500);
        // The money type and the horse level are saved as single bytes: 0x102 becomes 0x02 and
        // 0x1C8 becomes 0xC8.
        saved.SetTruckMoneyType(0x102);
        saved.SetHorseLV(0x1C8);
        saved.SetTruckEventID(77);
        // Has no place in the saved bytes below, so it is lost on saving.
        saved.SetTruckCalcStartTime(123);
        saved.SetTruckRemainTime(c.remain);
        saved.SetTruckState(c.state);
        // Skipped for 0 because this setter also sends the player's client a record, even for the
        // ID 0.
        if (c.truckID)
            saved.SetTruckID(c.truckID);
        // A leading 1, where an escort not saved has 0, and then the 27 bytes of the record, the
        // last four of them zero.
        EXPECT_EQ(saved.GetSaveData(), std::string(Bytes()
                                                       .u32(1)
                                                       .u32(35)
                                                       .u32(DWORD(c.truckID))
                                                       .u32(77)
                                                       .u8(0xC8)
                                                       .u32(DWORD(c.remain))
                                                       .u8(BYTE(c.state))
                                                       .u32(500)
                                                       .u8(0x02)
                                                       .u32(0)));
    }
}

TEST_F(TruckTest, TheSavedEscortLoadsWithItsBytesWidenedAndTheStartTimeKept)
{
    // The one-byte values 200, 250 and 201 are all above 127, so reading them as signed would turn
    // them negative, 200 into -56 for example.
    const Bytes saved = Bytes().u32(35).u32(350).u32(77).u8(200).u32(9000).u8(250).u32(500).u8(201).u32(0xEEEEEEEE);
    tagPlayerHorseTable record;
    ASSERT_EQ(record.ReadData(saved.data(), 27, saved.size()), 27);
    // The first 23 bytes come back unchanged. The last four were read as 0xEEEEEEEE but are not
    // kept.
    EXPECT_EQ(record.GetBuffer(), saved.b.substr(0, 23) + std::string(4, '\0')) << "the reserved bytes go out as 0";

    // Loading works without a player behind the escort.
    RoleTruck escort(nullptr);
    // Set before the load, since the record has no start time and LoadData must leave this one
    // alone.
    escort.SetTruckCalcStartTime(123);
    escort.LoadData(record);
    EXPECT_EQ(escort.GetTruckID(), 350);
    EXPECT_EQ(escort.GetHorseLV(), 200);
    EXPECT_EQ(escort.GetTruckRemainTime(), 9000);
    EXPECT_EQ(escort.GetTruckState(), 250);
    EXPECT_EQ(escort.GetTruckMoney(), 500);
    EXPECT_EQ(escort.GetTruckMoneyType(), 201);
    EXPECT_EQ(escort.GetTruckEventID(), 77);
    EXPECT_EQ(escort.GetTruckCalcStartTime(), 123);
}

TEST(tagPlayerHorseTable, LengthRules)
{
    const Bytes in = Bytes().u32(35).u32(350).u32(77).u8(3).u32(9000).u8(1).u32(500).u8(2).u32(0);
    // The same record with four more bytes, 31 in all, of which a read still takes only 27.
    Bytes longer = in;
    longer.u32(0xEEEEEEEE);
    struct Case
    {
        const char* what;
        // Points at one of the two buffers above, which have to live as long as the table of
        // cases.
        const Bytes* bytes;
        // The length the caller states, as opposed to avail, the bytes really there. The result is
        // the number of bytes read, 0 for a refusal.
        int length;
        int avail;
        int result;
        bool logged;
    };
    const Case cases[] = {
        {"the exact length", &in, 27, 27, 27, false},
        {"length 0 trusts the framing", &longer, 0, 31, 27, false},
        {"another length is logged and read", &longer, 31, 31, 27, true},
        {"a shorter length is refused and logged", &in, 20, 27, 0, true},
        {"fewer bytes than the record", &in, 0, 26, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        tagPlayerHorseTable record;
        // A value that neither outcome leaves in place: a read makes it 350, and a refusal resets
        // it to 0.
        record.TruckID = 5;
        EXPECT_EQ(record.ReadData(c.bytes->data(), c.length, c.avail), c.result);
        EXPECT_EQ(record.TruckID, c.result ? 350u : 0u);
        const auto lines = log.Texts(lsError);
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u);
        if (c.logged)
        {
            // The log shows the bytes in hex, low byte first: 35 is 23 00 00 00, and 350, or
            // 0x15E, begins with 5E 01. Both buffers start alike, so one prefix fits all the
            // logged cases.
            EXPECT_EQ(lines[0].rfind("Error in tagPlayerHorseTable : 23 00 00 00 5E 01 ", 0), 0u) << lines[0];
        }
    }
}

TEST_F(TruckTest, AnewTruckIDIsToldToThePlayersClient)
{
    Player* player = AddPlayer(35, 5, 5);
    m_Recorder.Reset();
    player->GetRoleTruck()->SetTruckID(350);
    // Taking the truck away is told as well, with the ID 0 and a last byte of 0 instead of 1.
    player->GetRoleTruck()->SetTruckID(0);
    EXPECT_EQ(SentTo(35), (std::vector<std::string>{Bytes().u8(0x0B).u8(0x01).u32(35).u32(350).u8(1),
                                                    Bytes().u8(0x0B).u8(0x01).u32(35).u32(0).u8(0)}));
    EXPECT_EQ(player->GetRoleTruck()->GetTruckID(), 0);
}

TEST_F(TruckTest, APlayerThatLeavesTakesItsEscortWithIt)
{
    Player* player = AddPlayer(35, 5, 5);
    RoleTruck* escort = player->GetRoleTruck();
    escort->SetTruckID(350);
    escort->SetTruckMoney(500);
    escort->SetTruckCalcStartTime(9);
    Leave(player);
    // The escort is still read after its player has left, because player objects are pooled and
    // used again. Anything not reset here would pass to the next player.
    EXPECT_EQ(escort->GetTruckID(), 0);
    EXPECT_EQ(escort->GetTruckMoney(), 0);
    EXPECT_EQ(escort->GetTruckCalcStartTime(), 0);
    EXPECT_EQ(escort->GetSaveData(), std::string(Bytes().u32(0)));
}

// ---------------------------------------------------------------------------
// Reports to the GameServer, as its peer receives them.

// A packet frame of kind 6 from the server (index 0xFFFF).
std::string ServerFrame(const std::string& data)
{
    // The leading length does not count its own four bytes, only the 10 header bytes after it (1 +
    // 4 + 2 + 1 + 1 + 1) and the data.
    return Bytes().u32(uint32_t(10 + data.size())).u8(0).u32(0).u16(0xFFFF).u8(6).u8(0).u8(0).raw(data);
}

// Adds a live connection to the truck fixture: the process connects to a listening socket in the
// test, which then reads the frames as the GameServer would. The peer has to accept after the
// connect and before the first read.
class TruckReportTest : public TruckTest
{
protected:
    void SetUp() override
    {
        TruckTest::SetUp();
        m_Process = GetGameServerProcess();
        ASSERT_TRUE(m_Process->Start());
        ASSERT_TRUE(m_Process->Connect("127.0.0.1", m_Peer.Port()));
        ASSERT_TRUE(m_Peer.Accept());
    }
    void TearDown() override
    {
        // Stopped before the base fixture takes the world down, in the reverse order of SetUp.
        m_Process->Stop();
        TruckTest::TearDown();
    }

    // Obtained from the process library, so the fixture stops it but does not delete it.
    IGameServerProcess* m_Process = nullptr;
    PeerSocket m_Peer;
};

TEST_F(TruckReportTest, TheTruckTellsTheGameServerWhatTheScriptsAsk)
{
    // The appear, state and map reports carry this map ID, 101.
    m_Manager->SetMapID(101);
    Truck* truck = Standing(35, 7, 7);
    Player* owner = AddPlayer(35, 5, 5);
    truck->SetOwner(owner);
    truck->SetName("Cart");

    // Each call must send exactly one frame. The peer reads them in turn, so an extra one would
    // upset the next comparison.
    truck->GameServer_Sync_TruckAppear();
    EXPECT_EQ(m_Peer.ReadFrame(), ServerFrame(Bytes().u8(3).u8(1).u32(35).u8(0).u8(0).u32(350).u32(101).u16(4).raw("Cart")));
    truck->SetName("");
    truck->GameServer_Sync_TruckAppear();
    // 4 bytes of length, 10 of header and the 18 of an appear record with an empty name.
    EXPECT_EQ(m_Peer.ReadFrame().size(), size_t(4 + 10 + 18));
    // The state has one byte in the record, so 0x102 arrives as 2.
    truck->GameServer_Sync_TruckState(0x102);
    EXPECT_EQ(m_Peer.ReadFrame(), ServerFrame(Bytes().u8(3).u8(2).u32(350).u32(101).u8(2)));
    truck->GameServer_TruckMsg(7);
    EXPECT_EQ(m_Peer.ReadFrame(), ServerFrame(Bytes().u8(3).u8(3).u32(350).u8(7)));
    truck->GameServer_Sync_TruckMapID();
    EXPECT_EQ(m_Peer.ReadFrame(), ServerFrame(Bytes().u8(3).u8(5).u32(350).u32(101)));
}
} // namespace
