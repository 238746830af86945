// The move check of a player's refresh reads what the collection wrote into
// the current entries when it may (the process's announcer, no script run
// since the collection), and the objects themselves otherwise. Both must tell
// the clients the same: the same random world is played once with the
// process's announcer and once through an announcer that only hands every
// call on to it (which makes the refresh read the objects), and every byte
// that every client receives is compared, frame by frame.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/Sight/SightAnnouncer.h"
#include "foundation/GameDefine.h"
#include "tests/foundation/FakeClock.h"

namespace
{
// Hands every call on to the process's announcer.
class HandOnAnnouncer : public ISightAnnouncer
{
public:
    void SendSeeOther(GameObj& viewer, GameObj& target) override
    {
        SightAnnouncer::GetInstance().SendSeeOther(viewer, target);
    }
    void UpdateSightObjState(GameObj& viewer, tagInSightObj& entry) override
    {
        SightAnnouncer::GetInstance().UpdateSightObjState(viewer, entry);
    }
    void SendDisappear(GameObj& viewer, const std::vector<tagInSightObj*>& entries) override
    {
        SightAnnouncer::GetInstance().SendDisappear(viewer, entries);
    }
};

struct Way
{
    const char* name;
    bool set;
    bool spiral;
};
const Way kWays[] = {{"OrgBox", false, false}, {"OrgSpiral", false, true}, {"SetBox", true, false}, {"SetSpiral", true, true}};

class SightMoveCheckTest : public SightWorld, public ::testing::WithParamInterface<Way>
{
protected:
    SightMoveCheckTest() : SightWorld(60, 60) {}

    // Plays one world of that seed for a number of frames, in a map manager
    // of its own (the NPCs' IDs count from 1 in each); the bytes each
    // client received in each frame, in order, as "frame/player: bytes".
    std::vector<std::string> Play(unsigned seed, ISightAnnouncer* announcer)
    {
        TearDown();
        SetUp();
        GameObj::SetSightAnnouncer(announcer);
        Procedure(GetParam().set, GetParam().spiral);
        m_Recorder.Packets.clear();
        std::mt19937 random(seed);
        auto coord = [&] { return int(random() % 60); };
        FakeClock clock;
        DWORD tick = 1000;
        clock.SetTick(tick);

        std::vector<Player*> players;
        for (int id = 1; id <= 4; ++id)
            players.push_back(AddPlayer(id, coord(), coord()));
        std::vector<GameNPC*> npcs;
        for (int i = 0; i < 12; ++i)
        {
            GameNPC* npc = AddNPC(coord(), coord());
            npc->SetSpeed(100 + 50 * int(random() % 4));
            npcs.push_back(npc);
        }

        std::vector<std::string> heard;
        for (int frame = 0; frame < 40; ++frame)
        {
            clock.SetTick(tick += 250);
            for (GameNPC* npc : npcs)
            {
                switch (random() % 8)
                {
                case 0: // a new destination, or the same one again
                case 1:
                    npc->Move(coord(), coord());
                    break;
                case 2: // stops where it stands
                    npc->StopMove();
                    break;
                case 3: // put elsewhere at once
                    npc->ChangePos(coord(), coord());
                    break;
                case 4: // hides or shows itself
                    npc->SetVisible(!npc->GetVisible());
                    break;
                default:
                    break;
                }
                npc->UpdatePos(tick);
            }
            for (Player* player : players)
            {
                if (random() % 3 == 0)
                    player->ChangePos(coord(), coord());
                if (random() % 11 == 0)
                    player->SetVisible(!player->GetVisible());
            }
            for (Player* player : players)
                player->RefreshView();
            for (const auto& p : m_Recorder.Packets)
                heard.push_back(std::to_string(frame) + "/" + std::to_string(p.Player) + ": " + Hex(p.Bytes));
            m_Recorder.Packets.clear();
        }
        GameObj::SetSightAnnouncer(&m_Recorder);
        return heard;
    }

    static std::string Hex(const std::string& bytes)
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string text;
        for (unsigned char c : bytes)
        {
            text += digits[c >> 4];
            text += digits[c & 15];
        }
        return text;
    }
};
INSTANTIATE_TEST_SUITE_P(AllWays, SightMoveCheckTest, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

TEST_P(SightMoveCheckTest, EntriesAndObjectsTellTheClientsTheSame)
{
    HandOnAnnouncer handOn;
    for (unsigned seed : {1u, 7u, 42u, 2024u})
    {
        const std::vector<std::string> fromEntries = Play(seed, &SightAnnouncer::GetInstance());
        const std::vector<std::string> fromObjects = Play(seed, &handOn);
        // The world is busy enough that the move records are put to the test.
        size_t moves = 0;
        for (const std::string& line : fromObjects)
            if (line.find(": 0501") != std::string::npos)
                ++moves;
        EXPECT_GT(moves, 20u) << "seed " << seed;
        EXPECT_EQ(fromEntries, fromObjects) << "seed " << seed;
    }
}
} // namespace
