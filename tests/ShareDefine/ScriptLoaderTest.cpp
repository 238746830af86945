/*
 * Runs registry text through a ScriptLoader and checks what can be looked up afterwards. Each
 * loader test writes an ini file into a temporary directory, has the fixture's loader read it,
 * then queries packet cells by command pair, records by index, and class scripts by name. Repeated
 * loads within one test show that a load replaces the result of the one before it, including when
 * the file is missing or an entry is refused. Other tests cover how a load renames script files in
 * the program directory. The last test uses the ini reader alone.
 */
#include <gtest/gtest.h>

#include "ShareDefine/MemIniFile.h"
#include "ShareDefine/ScriptLoader.h"
#include "TestSupport.h"

using namespace testsupport;

namespace
{
// A registry file written by the test, read by a loader of its own.
class ScriptRegistry : public ::testing::Test
{
protected:
    // Runs after the fixture's members are constructed and before the test body, so the call comes
    // ahead of every Load.
    void SetUp() override { CPythonScriptEx::Touch(); }

    // Returns what Load returned. Calling it again in one test rewrites Script.ini and loads it
    // with the same loader, which is how the tests look at a second load.
    bool LoadText(const std::string& text)
    {
        std::string ini = m_Dir.Write("Script.ini", text);
        return m_Loader.Load(m_ProgramDir.Path(), ini, Root());
    }
    // The script root ends with its delimiter: script names are appended to it.
    std::string Root() const { return ScriptsDir() + "/queue/"; }

    // The registry file lives apart from the program directory, because Load renames script files
    // it finds in the latter.
    TempDir m_Dir;
    TempDir m_ProgramDir;
    // gtest builds a new fixture for each test, so registrations made here do not reach the next
    // test.
    ScriptLoader m_Loader{ScriptLoader::kClientLoader};
};

// Yields three records: one for each of the two packet functions of [Login], and one for the class
// script of [World].
const char* kGoodRegistry = "[Login]\n"
                            "ScriptName=Player\\Login.py\n"
                            "Writer=alice\n"
                            "Releaser=bob\n"
                            "RegisterPackCount=2\n"
                            "RegType=0\n"
                            "PacketCMD_1=3\n"
                            "PacketSubCMD_1=7\n"
                            "PacketCallFunc_1=OnLogin\n"
                            "PacketCMD_2=3\n"
                            "PacketSubCMD_2=8\n"
                            "PacketCallFunc_2=OnLogout\n"
                            "\n"
                            "[World]\n"
                            "ScriptName=World.py\n"
                            "RegType=1\n"
                            "ClassName=GameWorldProcess\n"
                            "FuncName=Process\n";
} // namespace

TEST_F(ScriptRegistry, PacketEntriesFillTheirCellsAndClassScriptsAreFoundByName)
{
    ASSERT_TRUE(LoadText(kGoodRegistry));
    // ASSERT rather than EXPECT, because the lines below dereference what GetPackInfo returns for
    // these pairs.
    ASSERT_TRUE(m_Loader.IsPackRegistered(3, 7));
    ASSERT_TRUE(m_Loader.IsPackRegistered(3, 8));
    // The swapped pair must miss, which shows that command and subcommand are not interchangeable.
    EXPECT_FALSE(m_Loader.IsPackRegistered(7, 3));
    const tagPyMemIni* cell = m_Loader.GetPackInfo(3, 7);
    // The registry writes Player\Login.py; the stored path has the root in front and a forward
    // slash.
    EXPECT_EQ(cell->Script, Root() + "Player/Login.py");
    EXPECT_EQ(cell->Function, "OnLogin");
    EXPECT_EQ(cell->Writer, "alice");
    EXPECT_EQ(cell->Releaser, "bob");
    EXPECT_EQ(m_Loader.GetPackInfo(3, 8)->Function, "OnLogout");

    // Records in registration order.
    ASSERT_EQ(m_Loader.GetScriptCount(), 3);
    const tagIniScript* first = m_Loader.GetScriptAt(0);
    EXPECT_EQ(first->Name, "Login");
    EXPECT_EQ(first->Function, "OnLogin");
    // The count belongs to the section, so a record that stands for a single function still
    // carries RegisterPackCount=2.
    EXPECT_EQ(first->PackCount, 2);
    EXPECT_EQ(first->RegType, 0);
    EXPECT_EQ(first->ClassName, "");
    EXPECT_EQ(m_Loader.GetScriptAt(1)->Function, "OnLogout");
    EXPECT_EQ(m_Loader.FindScript(Root() + "Player/Login.py", "OnLogout"), m_Loader.GetScriptAt(1));

    tagIniScript* world = m_Loader.FindClassScript("GameWorldProcess");
    ASSERT_NE(world, nullptr);
    // Compares addresses: the class lookup returns the very record that the list holds, not a
    // copy.
    EXPECT_EQ(world, m_Loader.GetScriptAt(2));
    EXPECT_EQ(world->Script, Root() + "World.py");
    EXPECT_EQ(world->Function, "Process");
    EXPECT_EQ(world->RegType, 1);
    EXPECT_EQ(m_Loader.GetClassScriptCount(), 1);
    EXPECT_EQ(m_Loader.GetIniFile(), m_Dir.Path() + "Script.ini");
    EXPECT_EQ(m_Loader.GetScriptRoot(), Root());
}

TEST_F(ScriptRegistry, NumbersThatAreNotNumbersAndPairsOutOfRange)
{
    LogCapture log;
    // A command of "abc" is read as 0 and does not fail the load, so the entry lands in cell (0,
    // 9).
    EXPECT_TRUE(LoadText("[A]\nScriptName=A.py\nRegisterPackCount=1\nPacketCMD_1=abc\nPacketSubCMD_1=9\n"
                         "PacketCallFunc_1=F\n"));
    EXPECT_TRUE(m_Loader.IsPackRegistered(0, 9));

    // [Cut] announces five entries and its third has command 255, which is refused. That ends the
    // whole load with false: neither entry 4, the pair (2, 4), nor the section [After] is reached.
    EXPECT_FALSE(LoadText("[Before]\nScriptName=B.py\nRegisterPackCount=1\nPacketCMD_1=1\nPacketSubCMD_1=1\n"
                          "PacketCallFunc_1=F\n"
                          "[Cut]\nScriptName=C.py\nRegisterPackCount=5\n"
                          "PacketCMD_1=2\nPacketSubCMD_1=1\nPacketCallFunc_1=F1\n"
                          "PacketCMD_2=2\nPacketSubCMD_2=2\nPacketCallFunc_2=F2\n"
                          "PacketCMD_3=255\nPacketSubCMD_3=3\nPacketCallFunc_3=F3\n"
                          "PacketCMD_4=2\nPacketSubCMD_4=4\nPacketCallFunc_4=F4\n"
                          "[After]\nScriptName=D.py\nRegisterPackCount=1\nPacketCMD_1=9\nPacketSubCMD_1=9\n"
                          "PacketCallFunc_1=F\n"));
    EXPECT_TRUE(HasLine(log, lsLogicError, "封包:255 3, 注册错误, 超出最大上限(256)"));
    // What came before the bad entry stays; nothing after it is read.
    EXPECT_TRUE(m_Loader.IsPackRegistered(1, 1));
    EXPECT_TRUE(m_Loader.IsPackRegistered(2, 1));
    EXPECT_TRUE(m_Loader.IsPackRegistered(2, 2));
    EXPECT_FALSE(m_Loader.IsPackRegistered(2, 4));
    EXPECT_FALSE(m_Loader.IsPackRegistered(9, 9));
    EXPECT_FALSE(m_Loader.IsPackRegistered(0, 9)); // the earlier load is gone
    // One record from [Before] and two from [Cut], registered ahead of the refused entry.
    EXPECT_EQ(m_Loader.GetScriptCount(), 3);

    // The subcommand is bounded on both sides as well: a negative value and one above the range
    // each fail the load.
    for (const char* bad : {"-1", "300"})
    {
        EXPECT_FALSE(LoadText(std::string("[A]\nScriptName=A.py\nRegisterPackCount=1\nPacketCMD_1=1\nPacketSubCMD_1=") +
                              bad + "\nPacketCallFunc_1=F\n"))
            << bad;
        EXPECT_TRUE(HasLine(log, lsLogicError, std::string("封包:1 ") + bad + ", 注册错误, 超出最大上限(256)"));
    }
    // Looking up a pair at the edge must answer false and not reach a cell.
    EXPECT_FALSE(m_Loader.IsPackRegistered(255, 0));
    EXPECT_FALSE(m_Loader.IsPackRegistered(0, 255));
    EXPECT_FALSE(m_Loader.IsPackRegistered(255, 255));
}

TEST_F(ScriptRegistry, ARepeatedPairKeepsTheFirstRegistration)
{
    LogCapture log;
    // The second section writes the command as 03. It is compared as a number, so it meets the 3
    // of the first section, and the load still succeeds.
    EXPECT_TRUE(LoadText("[First]\nScriptName=First.py\nRegisterPackCount=1\nPacketCMD_1=3\nPacketSubCMD_1=7\n"
                         "PacketCallFunc_1=One\n"
                         "[Second]\nScriptName=Second.py\nRegisterPackCount=1\nPacketCMD_1=03\nPacketSubCMD_1=7\n"
                         "PacketCallFunc_1=Two\n"));
    // The line quotes the command as the file spells it, 03, not the number 3 it was read as.
    EXPECT_TRUE(HasLine(log, lsLogicError, "封包:03 7, 注册重复!"));
    EXPECT_EQ(m_Loader.GetPackInfo(3, 7)->Script, Root() + "First.py");
    EXPECT_EQ(m_Loader.GetPackInfo(3, 7)->Function, "One");
    // The refused entry leaves no record either, although its script and function differ from the
    // first.
    EXPECT_EQ(m_Loader.GetScriptCount(), 1);
}

TEST_F(ScriptRegistry, ARepeatedScriptAndFunctionIsKeptOnceInEveryList)
{
    // One function serving two packets, and a class script naming it again.
    EXPECT_TRUE(LoadText("[Packets]\nScriptName=Shared.py\nRegisterPackCount=2\n"
                         "PacketCMD_1=4\nPacketSubCMD_1=1\nPacketCallFunc_1=Handle\n"
                         "PacketCMD_2=4\nPacketSubCMD_2=2\nPacketCallFunc_2=Handle\n"
                         "[Class]\nScriptName=Shared.py\nRegType=1\nClassName=SharedClass\nFuncName=Handle\n"
                         "[Other]\nScriptName=Other.py\nRegType=2\nClassName=OtherClass\nFuncName=Run\n"));
    // Sharing a record does not merge the cells: each pair is registered on its own.
    EXPECT_TRUE(m_Loader.IsPackRegistered(4, 1));
    EXPECT_TRUE(m_Loader.IsPackRegistered(4, 2));
    EXPECT_EQ(m_Loader.GetPackInfo(4, 2)->Function, "Handle");
    // Shared.py with Handle is named three times but makes one record; Other.py with Run makes the
    // second.
    ASSERT_EQ(m_Loader.GetScriptCount(), 2);
    tagIniScript* shared = m_Loader.GetScriptAt(0);
    // The kept record is the one made first, so it carries the name of the packet section and not
    // that of [Class].
    EXPECT_EQ(shared->Name, "Packets");
    EXPECT_EQ(m_Loader.GetScriptAt(1)->ClassName, "OtherClass");
    EXPECT_EQ(m_Loader.FindScript(Root() + "Shared.py", "Handle"), shared);
    // The class name is served by the record that was kept.
    EXPECT_EQ(m_Loader.FindClassScript("SharedClass"), shared);
    // SharedClass counts as a class although it has no record of its own; OtherClass is the other
    // one.
    EXPECT_EQ(m_Loader.GetClassScriptCount(), 2);
    // Every listed record is alive: the state dump reads them all.
    m_Loader.LogScriptState();
    for (int i = 0; i < m_Loader.GetScriptCount(); ++i)
        EXPECT_FALSE(m_Loader.GetScriptAt(i)->Script.empty());
}

TEST_F(ScriptRegistry, SectionsThatRegisterNothingAndClassNames)
{
    // [Empty] announces zero packets, so its numbered keys are not registered. [NoName] has no
    // ClassName key and is filed under the empty name.
    std::string text = "[Empty]\nScriptName=E.py\nRegisterPackCount=0\nRegType=0\nPacketCMD_1=1\nPacketSubCMD_1=1\n"
                       "PacketCallFunc_1=F\n"
                       "[NoName]\nScriptName=N.py\nRegType=1\nFuncName=Run\n";
    // Ten sections with distinct class names, three of them packet scripts.
    for (int i = 0; i < 10; ++i)
        text += "[Ten" + std::to_string(i) + "]\nScriptName=T.py\nRegType=" + (i < 3 ? "0" : "1") +
                "\nClassName=Class" + std::to_string(i) + "\nFuncName=F" + std::to_string(i) + "\n";
    EXPECT_TRUE(LoadText(text));
    EXPECT_FALSE(m_Loader.IsPackRegistered(1, 1));
    tagIniScript* noName = m_Loader.FindClassScript("");
    ASSERT_NE(noName, nullptr);
    EXPECT_EQ(noName->Function, "Run");
    // The nameless class plus Class3 to Class9; the three sections with RegType=0 add none.
    EXPECT_EQ(m_Loader.GetClassScriptCount(), 1 + 7);
    // Class1 belongs to a section with RegType=0, whose ClassName key does not make it a class
    // script.
    EXPECT_EQ(m_Loader.FindClassScript("Class1"), nullptr);
    EXPECT_NE(m_Loader.FindClassScript("Class3"), nullptr);
}

TEST_F(ScriptRegistry, ASecondClassOfTheSameNameIsReportedAndNotReachable)
{
    // Script and function differ between the sections, so both become records; only the class name
    // collides.
    EXPECT_TRUE(LoadText("[A]\nScriptName=A.py\nRegType=1\nClassName=Twice\nFuncName=First\n"
                         "[B]\nScriptName=B.py\nRegType=1\nClassName=Twice\nFuncName=Second\n"));
    // Searches the log file for the text instead of comparing the whole, since other lines may
    // stand in it.
    EXPECT_NE(LogFileText().find("OUTPUT\tkind 0\tTwice MultiReg!"), std::string::npos);
    EXPECT_EQ(m_Loader.FindClassScript("Twice")->Function, "First");
    EXPECT_EQ(m_Loader.GetScriptCount(), 2);
    // Two records but one class name: the second can be reached through the list, not through
    // FindClassScript.
    EXPECT_EQ(m_Loader.GetClassScriptCount(), 1);
}

TEST_F(ScriptRegistry, AMissingFileOrClassAndAReload)
{
    LogCapture log;
    ASSERT_TRUE(LoadText(kGoodRegistry));
    // A file that does not exist counts as an empty registry: Load returns true, and the records,
    // cells and classes of the previous load are dropped.
    EXPECT_TRUE(m_Loader.Load(m_ProgramDir.Path(), m_Dir.Path() + "NoSuchFile.ini", Root()));
    EXPECT_EQ(m_Loader.GetScriptCount(), 0);
    EXPECT_FALSE(m_Loader.IsPackRegistered(3, 7));
    EXPECT_EQ(m_Loader.FindClassScript("GameWorldProcess"), nullptr);
    // Written by the failed lookup just above; the caller gets null and the log gets the name
    // asked for.
    EXPECT_TRUE(HasLine(log, lsError, "ScriptLoader::FindClassScript, curScript Name = GameWorldProcess"));
}

TEST_F(ScriptRegistry, LoadingSetsTheProgramDirectorysScriptsAside)
{
    LogCapture log;
    std::string dir = m_ProgramDir.Path();
    // The upper-case extension shows that the match ignores case. The backup name is already taken
    // here, so the old backup has to be deleted before the rename.
    m_ProgramDir.Write("Old.PY", "new source");
    m_ProgramDir.Write("Old.pybak", "older backup");
    m_ProgramDir.Write("Compiled.pyc", "code");
    m_ProgramDir.Write("Keep.txt", "text");
    // Lies one level down and must stay, because the renaming does not descend into
    // subdirectories.
    m_ProgramDir.Write("Script/Inside.py", "stays");
    ASSERT_TRUE(LoadText(kGoodRegistry));

    EXPECT_FALSE(std::filesystem::exists(dir + "Old.PY"));
    // The content tells the two apart: the backup now holds the former Old.PY, and "older backup"
    // is gone.
    EXPECT_EQ(TempDir::Read(dir + "Old.pybak"), "new source");
    EXPECT_FALSE(std::filesystem::exists(dir + "Compiled.pyc"));
    EXPECT_EQ(TempDir::Read(dir + "Compiled.pycbak"), "code");
    EXPECT_TRUE(std::filesystem::exists(dir + "Keep.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir + "Script/Inside.py"));
    EXPECT_TRUE(HasLine(log, lsInfo, "FILE " + dir + "Old.PY RENAME TO : " + dir + "Old.pybak"));
    EXPECT_TRUE(HasLine(log, lsInfo, "DELETE FILE " + dir + "Old.pybak"));
    EXPECT_TRUE(HasLine(log, lsInfo, "FILE " + dir + "Compiled.pyc RENAME TO : " + dir + "Compiled.pycbak"));
}

TEST_F(ScriptRegistry, LoadingTellsTheHostWhatNotToTraceAndWhereTheScriptsAre)
{
    ASSERT_TRUE(LoadText(kGoodRegistry));
    // The path may stem from an earlier test's load, so it is only checked for being set, not
    // compared with this test's Root().
    CPythonScriptEx* host = CPythonScriptEx::GetInstance();
    EXPECT_TRUE(host->IsScriptPathSet());
    // The first load of the process set the path; it is a directory of scripts.
    EXPECT_FALSE(host->GetScriptPath().empty());
}

TEST(MemIniFile, SectionsInFileOrderAndKeysInAnyCase)
{
    TempDir dir;
    // Packs the reading rules into one text: a byte order mark, CRLF line ends, a key ahead of any
    // section, blanks around the equals sign, a repeated key, a line without an equals sign, and a
    // section that returns in another case.
    std::string path = dir.Write("a.ini", "\xEF\xBB\xBF; a comment\r\nignored=before any section\r\n"
                                          "[Zeta]\r\nKey = value with spaces \r\nkey=second\r\nNumber=-12\r\n"
                                          "[alpha]\r\nBig=99999999999\r\nHex=0x10\r\nnoequals\r\n[ZETA]\r\nLate=1\r\n");
    MemIniFile ini;
    ASSERT_TRUE(ini.Load(path));
    std::vector<std::string> sections;
    ini.ReadSections(sections);
    // [ZETA] adds no third entry: it continues Zeta, which keeps its first spelling and place.
    EXPECT_EQ(sections, (std::vector<std::string>{"Zeta", "alpha"}));
    // Of the repeated key the first value wins, with the blanks around it trimmed.
    EXPECT_EQ(ini.ReadString("zeta", "KEY", ""), "value with spaces");
    EXPECT_EQ(ini.ReadString("Zeta", "Late", ""), "1");
    EXPECT_EQ(ini.ReadString("Zeta", "Missing", "def"), "def");
    EXPECT_EQ(ini.ReadString("Nowhere", "Key", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("Zeta", "Number", 0), -12);
    // 99999999999 does not fit 32 bits, so the default 7 comes back rather than a clipped number.
    EXPECT_EQ(ini.ReadInteger("alpha", "Big", 7), 7);
    // Hexadecimal is not read: the default 7 is returned, neither 16 nor 0.
    EXPECT_EQ(ini.ReadInteger("alpha", "Hex", 7), 7);
    EXPECT_EQ(ini.ReadInteger("alpha", "Missing", 5), 5);
    // A failed load also empties the reader, and ReadSections clears the two names the vector
    // still held.
    EXPECT_FALSE(ini.Load(dir.Path() + "missing.ini"));
    ini.ReadSections(sections);
    EXPECT_TRUE(sections.empty());
}
