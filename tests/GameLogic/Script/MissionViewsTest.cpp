// The player view's missions and repeat events, the mission and repeat-event
// views and the mission descriptions, through the script-side proxy
// (py/mission_views.py). The packets, written out here byte by byte, and the
// log lines each script function leaves are checked here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Exam/PlayerExam.h"
#include "GameLogic/GameWorld/NomalDict/CRoleNomalDict.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/ILogger.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
using Packets = std::vector<std::string>;
using Texts = std::vector<std::string>;

// Each test runs one function of the script module, then compares what that run left behind: the
// recorded packets, the captured log lines and the trace point. The setup gives the script a
// current copy of map 101 with player 77 on it, registered with the manager.
class MissionViews : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        const std::string list = m_Dir.Write("MapID.txt", "MapID\tMapName\tDataMapID\tCopyCount\tMaxFbCount\tFirstLineID\n"
                                                          "101\tSampleMap\t101\t1\t0\t0\n");
        m_Manager->LoadMapList(list, 0);
        m_Manager->SetMapID(101);
        m_Manager->SetCurGameWorldIndex(0);
        Player* player = AddPlayer(77, 10, 12);
        m_Player = player;
        SetFixedText(player->GetPlayerData().PlayerName, sizeof player->GetPlayerData().PlayerName, "P77");
        SetFixedText(player->GetPlayerData().AccID, sizeof player->GetPlayerData().AccID, "P77");
        m_Manager->GetPlayerManager()->RegistPlayer(player);
        // This stays last, so that nothing sent while the player was added turns up in the first
        // Sent() of a test.
        m_Recorder.Reset();
    }

    // The tests expect an empty string back, so whatever else the script run returns is printed by
    // the failing comparison.
    std::string Run(const char* func) { return RunScriptTest("mission_views", func); }

    Player* m_Player = nullptr;

    // The bytes of each packet since the last call; all to player 77's client.
    Packets Sent()
    {
        Packets out;
        for (const auto& p : m_Recorder.Packets)
        {
            // A packet for another player or destination fails the test but is still collected, so
            // the byte comparison in the test also shows it.
            EXPECT_EQ(p.Player, 77);
            EXPECT_EQ(p.Destination, 1);
            out.push_back(p.Bytes);
        }
        // Emptying the recorder makes a second call in the same test return the later packets
        // alone.
        m_Recorder.Reset();
        return out;
    }
};

// A property of mission 1001 (8, 32).
std::string Dict(const std::string& key, int32_t value, uint32_t missionID = 1001)
{
    // Dict("kill", 5) is 15 bytes: 8, 32, the mission as E9 03 00 00, the length 4, the four
    // letters, then 05 00 00 00. The length is one byte, so a key given here must stay within 255
    // bytes.
    return Bytes().u8(8).u8(32).u32(missionID).u8(static_cast<uint8_t>(key.size())).raw(key).i32(value).b;
}

std::string DelMission(uint32_t missionID)
{
    return Bytes().u8(8).u8(35).u32(missionID).b;
}

// The 22 zeros are the fixed part of a description: numbers, text lengths and list counts, all
// zero. Texts and list entries add their bytes to these 24.
const std::string kEmptyDescription = Bytes().u8(8).u8(0x21).raw(std::string(22, '\0')).b;
} // namespace

TEST_F(MissionViews, DescriptionsAsTheClientGetsThem)
{
    LogCapture log;
    EXPECT_EQ(Run("test_description_examples"), "");
    // Against the 24 bytes of an empty description this one has 10 more: the text "ab" (2), one
    // list entry "xy" with its length byte (3), and one entry of the second list, the number 7
    // with a one-byte 1 (5). That gives the 34 checked below.
    const std::string filled = Bytes()
                                   .u8(0x08).u8(0x21).u8(0xE9).u8(0x03).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0)
                                   .u8(0).u8(0).u8(0).u8(0x02).u8(0).u8(0).u8(0).u8(0).u8(0x61).u8(0x62)
                                   .u8(0).u8(0).u8(0x01).u8(0x02).u8(0x78).u8(0x79).u8(0x01).u8(0x07)
                                   .u8(0).u8(0).u8(0).u8(0x01).u8(0).u8(0x01).b;
    ASSERT_EQ(filled.size(), 34u);
    EXPECT_EQ(Sent(), (Packets{kEmptyDescription, filled, filled})) << "None sends nothing";
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(MissionViews, DescriptionValuesAreCutToTheirFieldsAndClearEmptiesAll)
{
    EXPECT_EQ(Run("test_description_values_are_cut_to_their_fields"), "");
    // Numbers keep their low bits: a 16-bit field holds a value modulo 65536, so 70000, for
    // example, would arrive as 4464. The length of the first text stands apart from it: the 1
    // comes first, then a 32-bit number, then "n". The other texts directly follow their lengths.
    const std::string cut = Bytes()
                                .u8(8).u8(0x21)
                                .u32(0xFFFFFFFF).u8(1).u32(0x12345678).u16(4464)
                                .u8(1).u32(0xFFFFFFFE).raw("n")
                                .u8(0xFF).u8(2).raw("de")
                                .u8(2).u8(5).raw("first").u8(0)
                                .u8(2).u32(0xFFFFFFFF).u8(2).u32(2).u8(3)
                                .u8(2).raw("ok")
                                .u8(0).b;
    EXPECT_EQ(Sent(), (Packets{cut, kEmptyDescription}));
}

TEST_F(MissionViews, SendPackHandsTheScriptAnOwnedOpaqueString)
{
    EXPECT_EQ(Run("test_send_pack_is_an_owned_opaque_string"), "");
    EXPECT_TRUE(Sent().empty());
}

// A length or count is one byte: what it cannot say is the script error, and
// the description stays as it was.
TEST_F(MissionViews, DescriptionTextsAndListsAreBoundedByTheirLengthByte)
{
    LogCapture log;
    EXPECT_EQ(Run("test_description_texts_and_lists_are_bounded_by_their_length_byte"), "");
    // The two conditions differ because they are tested at different moments. A text is measured
    // whole, so 255 bytes pass and 256 fail. A list is measured before the entry is added, so the
    // 255th entry passes at size 254 and the next one fails at 255.
    EXPECT_EQ(log.Texts(lsFatal), (Texts{
                                      "assert fail: (bytes.size() <= MaxByteCount)",
                                      "assert fail: (bytes.size() <= MaxByteCount)",
                                      "assert fail: (bytes.size() <= MaxByteCount)",
                                      "assert fail: (bytes.size() <= MaxByteCount)",
                                      "assert fail: (Record.Infos.size() < MaxByteCount)",
                                      "assert fail: (Record.Lights.size() < MaxByteCount)",
                                  }));
    // Everything at its limit at once: a 255-byte name, 255 empty texts of one zero length byte
    // each, and 255 lights of five zero bytes each. With the 24 fixed bytes this makes 24 + 255 +
    // 255 + 1275 = 1809. The refused additions leave no byte in it.
    const std::string full = Bytes()
                                 .u8(8).u8(0x21)
                                 .u32(5).u8(0).u32(0).u16(0)
                                 .u8(255).u32(0).raw(std::string(255, 'N'))
                                 .u8(0).u8(0)
                                 .u8(255).raw(std::string(255, '\0'))
                                 .u8(255).raw(std::string(255 * 5, '\0'))
                                 .u8(0).u8(0).b;
    EXPECT_EQ(Sent(), (Packets{full}));
}

TEST_F(MissionViews, MissionStates)
{
    EXPECT_EQ(Run("test_mission_state"), "");
    // After the two header bytes come seven more, low byte first: E9 03 00 00 is 1001. The first
    // and last packets are zero throughout these seven, and the third shows a number and a final
    // pair with all their bits set.
    EXPECT_EQ(Sent(), (Packets{
                          Bytes().u8(0x08).u8(0x27).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).b,
                          Bytes().u8(0x08).u8(0x27).u8(0xE9).u8(0x03).u8(0).u8(0).u8(0x02).u8(0x03).u8(0).b,
                          Bytes().u8(0x08).u8(0x27).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x02).u8(0xFF).u8(0xFF).b,
                          Bytes().u8(0x08).u8(0x27).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).b,
                      }));
}

TEST_F(MissionViews, MissionsOfThePlayer)
{
    LogCapture log;
    EXPECT_EQ(Run("test_missions_of_the_player"), "");
    // Deleting mission 8 fails and is logged, yet the client is still sent a deletion for it, as
    // the packets below show.
    EXPECT_EQ(log.Lines("DelMission"), Texts{"RoleMissionManager::DelMission missionID = 8 failed!"});
    EXPECT_EQ(Sent(), (Packets{DelMission(7), DelMission(8)}));
}

TEST_F(MissionViews, PropertiesAndWhatTheClientHears)
{
    EXPECT_EQ(Run("test_properties"), "");
    // Adding one to 0x7FFFFFFF in 32 bits gives INT32_MIN. The wrapped value is sent like any
    // other, neither held at the maximum nor refused.
    EXPECT_EQ(Sent(), (Packets{Dict("kill", 5), Dict("kill", 8), Dict("wrap", 0x7FFFFFFF), Dict("wrap", INT32_MIN)}));
}

TEST_F(MissionViews, PropertiesInByteOrderAndTheirIndexes)
{
    EXPECT_EQ(Run("test_property_order_and_indexes"), "");
    // Capitals come before small letters because 'A' is 0x41 and 'a' is 0x61. The values 4, 2, 3,
    // 1 follow no order of their own, so they show that the names decide the sequence.
    EXPECT_EQ(Sent(), (Packets{Dict("A", 4), Dict("B", 2), Dict("a", 3), Dict("b", 1), Dict("", 0), Dict("", 0)}));
}

// A name the save could not keep whole is the script error: after the next
// login it would be cut into a name another property may share.
TEST_F(MissionViews, PropertyNamesAreBoundedByTheSavedKey)
{
    LogCapture log;
    EXPECT_EQ(Run("test_property_names_are_bounded_by_the_saved_key"), "");
    // Four names are refused, each with its own assertion. The trace point below holds the last
    // script method entered, so it shows that the lookup by index was the final call.
    EXPECT_EQ(log.Texts(lsFatal), Texts(4, "assert fail: (text.size() <= RoleMission::MaxKeyLength)"));
    EXPECT_EQ(GetTracePoint(), "IPY_RoleMission::GetPropertyNameByIndex");
    // A name of 29 bytes is accepted and sent whole. As it is the sole packet, the refused names
    // told the client nothing.
    EXPECT_EQ(Sent(), (Packets{Dict(std::string(29, 'k'), 1)}));
}

TEST_F(MissionViews, SetPropertyOverloads)
{
    EXPECT_EQ(Run("test_set_property_overloads"), "");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MissionViews, UnboundViewsFailTheirFrame)
{
    LogCapture log;
    EXPECT_EQ(Run("test_unbound_and_deleted_views_fail"), "");
    EXPECT_EQ(log.Texts(lsFatal), Texts(2, "assert fail: (m_Instance)"));
    EXPECT_EQ(GetTracePoint(), "IPY_RoleRepeatEvent::GetTickCount");
}

TEST_F(MissionViews, KeptViewsOfDeletedObjectsAreRefused)
{
    EXPECT_EQ(Run("test_kept_views_of_deleted_objects_fail"), "");
    // One packet, from the deletion itself: calls on the kept views add nothing to what the client
    // hears.
    EXPECT_EQ(Sent(), (Packets{DelMission(1001)}));
}

TEST_F(MissionViews, RepeatEvents)
{
    LogCapture log;
    EXPECT_EQ(Run("test_repeat_events"), "");
    // Both lines are at error level, the failed assertion included, whereas the assertions in the
    // neighbouring tests are fatal ones. A search of the fatal lines would miss this one.
    EXPECT_EQ(log.Texts(lsError), (Texts{"eventID = 500 not found!", "assert fail: (m_Data)"}));
    EXPECT_EQ(GetTracePoint(), "IPY_Player::GetRepeatCount");
    EXPECT_TRUE(Sent().empty());
}

// The dictionary tells the client nothing; its entries are the player's.
TEST_F(MissionViews, NormalDictionary)
{
    EXPECT_EQ(Run("test_normal_dictionary"), "");
    EXPECT_TRUE(Sent().empty());
    // The count is read from the player's own dictionary and not through the script's view, so an
    // entry left behind by the script would show here.
    EXPECT_EQ(m_Player->GetNomalDict()->GetDictTypeCount(), 0);
}

// A key the save would cut is the script error, and nothing is stored under
// the cut key: a 29-byte key and its 30-byte extension never share an entry.
TEST_F(MissionViews, NormalDictionaryKeysAreBoundedByTheSavedKey)
{
    LogCapture log;
    EXPECT_EQ(Run("test_normal_dictionary_keys_are_bounded_by_the_saved_key"), "");
    EXPECT_EQ(log.Texts(lsFatal),
              Texts(2, "assert fail: (text.size() <= static_cast<size_t>(CRoleNomalDict::MaxKeyLength))"));
    CRoleNomalDict* dict = m_Player->GetNomalDict();
    EXPECT_EQ(dict->GetDictTypeCount(), 1);
    EXPECT_EQ(dict->NomalDictGetProperty(std::string(29, 'k'), -1, 0), 1);
    // With 4 as the last argument there is no entry, so the -1 passed as the second argument comes
    // back. Had a longer key been cut to 29 bytes and stored there, this lookup would find it.
    EXPECT_EQ(dict->NomalDictGetProperty(std::string(29, 'k'), -1, 4), -1);
}

TEST_F(MissionViews, NormalDictionaryArguments)
{
    EXPECT_EQ(Run("test_normal_dictionary_arguments"), "");
    EXPECT_EQ(m_Player->GetNomalDict()->GetDictTypeCount(), 0);
}

TEST_F(MissionViews, RanksView)
{
    LogCapture log;
    EXPECT_EQ(Run("test_ranks_view"), "");
    EXPECT_EQ(log.Texts(lsFatal), Texts(1, "assert fail: (m_Instance)"));
    EXPECT_EQ(GetTracePoint(), "IPY_Player::GetDienstgradManager");
}

// The question goes out as the exam holds it, its send tick stamped with the
// tick of the pass first.
TEST_F(MissionViews, ExamQuestion)
{
    PlayerExam* exam = m_Player->GetPlayerExam();
    exam->SetSubjectIndex(3);
    exam->SetSubject("Q?");
    exam->AddOption("yes");
    // An empty option is still an option: it counts towards the 2 in the packet and is sent as a
    // single zero length byte.
    exam->AddOption("");
    // The tick must be set before the script runs, since the stamp is taken during the run. It
    // ends up in the exam and is not part of the packet.
    m_Manager->SetTick(4321);
    EXPECT_EQ(Run("test_exam_question"), "");
    EXPECT_EQ(exam->GetSendSubjectTick(), 4321u);
    // After the header come the subject index 3, the question with its length 2, the option count
    // 2, then "yes" with its length 3 and the empty option as 0: 12 bytes in all.
    EXPECT_EQ(Sent(), (Packets{Bytes().u8(0x13).u8(0x02).u8(3).u8(2).raw("Q?").u8(2).u8(3).raw("yes").u8(0).b}));
}
