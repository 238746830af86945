// A start that ends on the backup its last run left: it ends before its
// registration asks for the shared game data, so that the map servers of the
// machine are not left waiting for data nobody asked for, and it takes away
// what it made itself in /dev/shm.
#include <gtest/gtest.h>

#include "DataSaveWorld.h"
#include <filesystem>
#include <memory>
#include <optional>

#include "GameLogic/Controlers/MapServerLoginControler.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "tests/common/Unchangeable.h"

namespace
{
const std::string kOldBuild = "Using an older version server to save the backup,then open the new version";

class RefusedStart : public DataSaveWorld
{
protected:
    void SetUp() override
    {
        DataSaveWorld::SetUp();
        // The process that dies is a fork of this one at the death statement,
        // which shares the block of the shared game data with it.
        GTEST_FLAG_SET(death_test_style, "fast");
    }

    // The registration of the sample map 101 (data map 101, line 1).
    static std::string Registration(BYTE dataRequested)
    {
        return Bytes().u8(1).u32(101).u32(101).text("", 10).u16(1).u8(dataRequested).u8(1);
    }

    // A second map of the process, with its own block, its own saving and,
    // in its folder, a backup of another build with a player.
    struct SecondMap
    {
        TempDir Dir;
        std::string Name = UniqueBlockName("SecondMap");
        ForeignBlock Block{MapServerData::BlockName(Name, 0), 2196};
        std::unique_ptr<GameWorldManager> Map = std::make_unique<GameWorldManager>();
        std::unique_ptr<DataSaveControler> Save;
        std::string OldBackup = Backup(100, {"a player of the old build"});

        explicit SecondMap(GameWorldManager* first)
        {
            GetGameWorldUniverse()->SetCurGameWorldManager(Map.get());
            Map->SetMapName(Name);
            Map->CreateMapServerData();
            Save = std::make_unique<DataSaveControler>();
            GetGameWorldUniverse()->SetCurGameWorldManager(first);
            EXPECT_TRUE(Save->SetBackupFile(Dir.Path(), "Map_2"));
            Dir.Write("Map_2", Deflate(OldBackup));
        }
        ~SecondMap()
        {
            Save.reset();
            Map.reset();
        }
    };
};
} // namespace

// The start ends in its registration, before it marks the shared data
// loading and before anything goes to the GameServer: the next map server
// to register finds them asked for by nobody, and asks for them itself.
TEST_F(RefusedStart, EndsBeforeItsRegistrationAsksForTheSharedData)
{
    struct Case
    {
        const char* what;
        std::string backup;
        bool lockFolder; // the backup's folder is unchangeable (chattr +i)
        std::string line;
    };
    const Case cases[] = {
        {"a backup of another build with a player", Backup(100, {"a player of the old build"}), false, kOldBuild},
        {"a folder that takes no new backup", Backup(0xFFC4, {"a player"}), true,
         "this run could write no backup of its players"},
    };
    MakeView();
    MapServerLoginControler* login = m_Controls.GetMapServerLoginControler();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Dir.Write("Map_1", Deflate(c.backup));
        ASSERT_EQ(Share()->GetGameDataInitState(), sdlNone);
        {
            std::optional<Unchangeable> folder;
            if (c.lockFolder)
            {
                folder.emplace(m_Dir.Path());
                if (!folder->Made())
                    continue;
            }
            EXPECT_EXIT(login->RegisterMapServer(), ::testing::ExitedWithCode(255), c.line);
        }
        EXPECT_EQ(Share()->GetGameDataInitState(), sdlNone);
        EXPECT_EQ(Share()->GetPyShareDataInitState(), sdlNone);
        EXPECT_EQ(Inflate(BackupPath()), c.backup) << "left for the operator";
    }
    ExpectNothingMore("no registration, no crash data");

    // The next map server of the machine asks for the data.
    MapServerLoginControler next;
    next.RegisterMapServer();
    EXPECT_EQ(m_Peer.ReadFrame(), RawFrame(Registration(1)));
    EXPECT_EQ(Share()->GetGameDataInitState(), sdlLoading);
}

// A process that hosts several maps checks the backups of them all before
// the first registration asks for the shared data: when one of them ends the
// start, none of them has asked for anything.
TEST_F(RefusedStart, AProcessOfSeveralMapsEndsBeforeAnyOfThemAsksForTheSharedData)
{
    MakeView();
    SecondMap second(Manager());

    EXPECT_EXIT(m_Controls.GetMapServerLoginControler()->RegisterMapServer(), ::testing::ExitedWithCode(255),
                kOldBuild);
    EXPECT_EQ(Share()->GetGameDataInitState(), sdlNone);
    EXPECT_EQ(Share()->GetPyShareDataInitState(), sdlNone);
    EXPECT_EQ(Inflate(second.Dir.Path() + "Map_2"), second.OldBackup);
    ExpectNothingMore("no registration, no crash data");
}

// A process of several maps that ends on the backup of one of them has kept
// nothing of the others either: a backup with players gets its dated copy,
// and a damaged one is copied aside and emptied, only at a start that goes
// on. Else every refused start would add another copy of the same backup.
TEST_F(RefusedStart, AProcessOfSeveralMapsKeepsNothingOfAnyBackupWhenOneEndsTheStart)
{
    struct Case
    {
        const char* what;
        std::string first; // the first map's backup
        const char* folder; // where its copy would go
    };
    const std::string withPlayer = Backup(0xFFC4, {"a player's save packet"});
    std::string damaged = withPlayer;
    damaged.back() = static_cast<char>(damaged.back() ^ 0x5A);
    const Case cases[] = {
        {"a backup with a player", withPlayer, "Backup"},
        {"a damaged backup", damaged, "CRCError"},
    };
    MakeView();
    SecondMap second(Manager());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string file = Deflate(c.first);
        m_Dir.Write("Map_1", file);
        EXPECT_EXIT(m_Controls.GetMapServerLoginControler()->RegisterMapServer(), ::testing::ExitedWithCode(255),
                    kOldBuild);
        EXPECT_FALSE(std::filesystem::exists(m_Dir.Path() + c.folder)) << "no copy of the first map's backup";
        EXPECT_EQ(TempDir::Read(BackupPath()), file) << "the first map's backup is left byte for byte";
    }
    EXPECT_EQ(Share()->GetGameDataInitState(), sdlNone);
    ExpectNothingMore("no registration, no crash data");
}

// A refused start takes away the shared block of its map where it made the
// block itself (a server started by hand), as an ordered end does; a block
// that the map manager made is the manager's and stays.
TEST_F(RefusedStart, TakesAwayTheSharedBlockItMadeItself)
{
    struct Case
    {
        const char* what;
        bool managers; // the map manager made the block before the start
    };
    const Case cases[] = {
        {"a block the map manager made", true},
        {"a block the server made", false},
    };
    m_Dir.Write("Map_1", Deflate(Backup(100, {"a player of the old build"})));
    const std::string name = MapServerData::BlockName(m_MapName, kRealMapID);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.managers)
            MakeView();
        else
        {
            m_Block.reset();
            Manager()->CreateMapServerData();
        }
        ASSERT_TRUE(BlockExists(name));
        EXPECT_EXIT(m_Save->RestoreStreamData(), ::testing::ExitedWithCode(255), kOldBuild);
        EXPECT_EQ(BlockExists(name), c.managers);
    }
}
