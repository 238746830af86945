/*
 * Exercises CConfigEx, a reader of tab-separated tables whose first line names the keys and whose
 * first column names the rows. Each test writes small files into a temporary directory, loads one,
 * selects a row by name and reads typed values with a default to fall back on. Reads depend on
 * that order: before a load and a successful selection the getters give only defaults. Log lines
 * are captured beside the results, so a change to a message text or to the number of lines fails
 * here as much as a wrong value does.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/common/LogCapture.h"
#include "foundation/CConfigEx.h"

namespace
{
// gtest builds a new fixture for each test, so the directory, the log capture and the CConfigEx
// start afresh and no test sees a table loaded by another.
class CConfigExTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/cconfigex_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_Dir = tmpl;
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + m_Dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // Binary mode keeps line ends exactly as a test spells them, so \r\n and \n cases stay
    // distinct. The stream closes when the function returns, which puts the whole text on disk
    // before the caller loads the path. Writing a name again replaces the old content.
    std::string Write(const std::string& name, const std::string& text)
    {
        std::string path = m_Dir + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out << text;
        return path;
    }

    // The ConfigError lines written since the capture began.
    std::vector<std::string> ConfigErrors() { return m_Log.Texts(lsConfigError); }

    std::string m_Dir;
    LogCapture m_Log;
    CConfigEx m_Config;
};

TEST_F(CConfigExTest, ReadsTypedValuesOfTheSelectedRow)
{
    // Line one ends in \r\n and its last value must come back as "1:00:00" without the \r. In map2
    // the last column is empty but its tab is present, so the value count still equals the key
    // count.
    std::string path = Write("s.txt", "Name\tedtA\tchkB\tlabC\tSaveTime\r\n"
                                      "map1\t12\t1\t-7\t1:00:00\r\n"
                                      "map2\t 0x1F\t0\t$10\t\n");
    ASSERT_TRUE(m_Config.LoadFromFile(path));
    EXPECT_FALSE(m_Config.HasCurrentConfig());
    EXPECT_EQ(m_Config.GetFileName(), path);

    ASSERT_TRUE(m_Config.SelectConfig("map1"));
    EXPECT_EQ(m_Config.GetInt("edtA", 5), 12);
    EXPECT_TRUE(m_Config.GetBool("chkB", false));
    EXPECT_EQ(m_Config.GetInt(std::string("labC"), 0), -7);
    EXPECT_EQ(m_Config.GetString("SaveTime", "x"), "1:00:00");

    ASSERT_TRUE(m_Config.SelectConfig("map2"));
    EXPECT_EQ(m_Config.GetInt("edtA", 5), 31); // leading blank and hexadecimal accepted
    EXPECT_FALSE(m_Config.GetBool("chkB", true));
    // The $ prefix marks hexadecimal as 0x does, so $10 is 16.
    EXPECT_EQ(m_Config.GetInt("labC", 0), 16);
    // An empty value gives the default without a line.
    EXPECT_EQ(m_Config.GetString("SaveTime", "1:00:00"), "1:00:00");
    EXPECT_TRUE(ConfigErrors().empty());
}

TEST_F(CConfigExTest, RowAndKeyNamesAreCaseSensitiveAndValuesUntrimmed)
{
    ASSERT_TRUE(m_Config.LoadFromFile(Write("s.txt", "Name\tKey\nRow\t a b \n")));
    EXPECT_FALSE(m_Config.SelectConfig("row"));
    // The failed selection writes exactly one line, naming both the file and the row asked for.
    EXPECT_EQ(ConfigErrors(), std::vector<std::string>{"Config file " + m_Dir + "/s.txt can not find config name = row"});
    ASSERT_TRUE(m_Config.SelectConfig("Row"));
    EXPECT_EQ(m_Config.GetString("Key", ""), " a b ");
    EXPECT_EQ(m_Config.GetString("key", "d"), "d");
}

TEST_F(CConfigExTest, GettersWithoutSelectedRowGiveDefaultsSilently)
{
    ASSERT_TRUE(m_Config.LoadFromFile(Write("s.txt", "Name\tA\nm\t5\n")));
    EXPECT_EQ(m_Config.GetString("A", "d"), "d");
    EXPECT_EQ(m_Config.GetInt("A", 3), 3);
    EXPECT_EQ(m_Config.GetInt(std::string("A"), 4), 4);
    EXPECT_TRUE(m_Config.GetBool("A", true));
    // A read with no row selected is no error, unlike a read of an unknown key in a selected row,
    // which writes a line.
    EXPECT_EQ(m_Log.Count(), 0u);

    // A failed selection leaves no row selected.
    ASSERT_TRUE(m_Config.SelectConfig("m"));
    // The row m was selected just before. A failed selection drops it instead of keeping it, so
    // the next read gives the default 3 and not the stored 5.
    EXPECT_FALSE(m_Config.SelectConfig("other"));
    EXPECT_EQ(m_Config.GetInt("A", 3), 3);
}

TEST_F(CConfigExTest, MissingKeysAndBadNumbersLogTheirOwnTexts)
{
    std::string path = Write("s.txt", "Name\tA\tB\nm\tabc\ttrue\n");
    ASSERT_TRUE(m_Config.LoadFromFile(path));
    ASSERT_TRUE(m_Config.SelectConfig("m"));

    EXPECT_EQ(m_Config.GetString("Z", "d"), "d");
    EXPECT_EQ(m_Config.GetInt("Z", 1), 1);
    EXPECT_FALSE(m_Config.GetBool("Z", false));
    EXPECT_EQ(m_Config.GetInt("A", 9), 9);
    EXPECT_EQ(m_Config.GetInt(std::string("A"), 8), 8);
    EXPECT_TRUE(m_Config.GetBool("B", true)); // "true" is not a number
    // The wording depends on the getter and on the argument type, and is compared letter by
    // letter. For a bad number GetInt writes "error =" when called with a literal and "err =" when
    // called with a std::string. Reads of one key are not merged: three reads of Z give three
    // lines.
    EXPECT_EQ(ConfigErrors(), (std::vector<std::string>{
                                  "Config file " + path + " can not find conig key = Z",
                                  "Config file " + path + " can not find conig key = Z",
                                  "Config file " + path + " can not find config key = Z",
                                  "CConfigEx::GetInt!Invalid config value. file " + path +
                                      " error = 'abc' is not a valid integer value",
                                  "CConfigEx::GetInt!Invalid config value. file " + path +
                                      " err = 'abc' is not a valid integer value",
                                  "CConfigEx::GetBool!Invalid config value. file " + path +
                                      " err = 'true' is not a valid integer value",
                              }));
}

// A read through a key handle answers what the read by name answers and
// writes the same lines, at every read; a new load or selection is seen by
// the very next read.
TEST_F(CConfigExTest, KeyHandlesAnswerAsReadsByName)
{
    // Row m covers a plain number, text that is no number, an empty value and a hexadecimal one;
    // row n holds plain numbers only. Z is in neither, so it takes the missing key path.
    std::string path = Write("s.txt", "Name\tA\tB\tC\tD\nm\t12\tabc\t\t0x10\nn\t0\t7\t3\t-1\n");
    // The handles are made before any file is loaded and kept through every load, selection and
    // reset below. Whatever a handle remembers about its place in a table must therefore not
    // outlive that table or row.
    const CConfigEx::Key keys[] = {CConfigEx::Key("A"), CConfigEx::Key("B"), CConfigEx::Key("C"), CConfigEx::Key("D"),
                                   CConfigEx::Key("Z")};
    const char* names[] = {"A", "B", "C", "D", "Z"};
    // Every key read both ways, twice, with the lines each read writes.
    auto compare = [&](const char* when) {
        // The second round catches a handle that logs a bad or missing value at its first read and
        // then answers silently.
        for (size_t i = 0; i < std::size(keys); ++i)
            for (int round = 0; round < 2; ++round)
            {
                SCOPED_TRACE(std::string(when) + " " + names[i]);
                m_Log.Clear();
                // The std::string overload is the reference here, since the literal overload words
                // a bad number differently and row m holds "abc" under B.
                const int byName = m_Config.GetInt(std::string(names[i]), -5);
                const bool boolByName = m_Config.GetBool(std::string(names[i]), true);
                const std::vector<std::string> linesByName = ConfigErrors();
                m_Log.Clear();
                EXPECT_EQ(m_Config.GetInt(keys[i], -5), byName);
                EXPECT_EQ(m_Config.GetBool(keys[i], true), boolByName);
                EXPECT_EQ(ConfigErrors(), linesByName);
            }
    };
    compare("no table");
    ASSERT_TRUE(m_Config.LoadFromFile(path));
    compare("no row");
    ASSERT_TRUE(m_Config.SelectConfig("m"));
    EXPECT_EQ(m_Config.GetInt(keys[0], 0), 12);
    EXPECT_EQ(m_Config.GetInt(keys[3], 0), 16);
    compare("row m");
    ASSERT_TRUE(m_Config.SelectConfig("n"));
    EXPECT_EQ(m_Config.GetInt(keys[0], 5), 0);
    EXPECT_FALSE(m_Config.GetBool(keys[0], true));
    compare("row n");
    // A reload: the new file's values from the next read on.
    ASSERT_TRUE(m_Config.LoadFromFile(Write("t.txt", "Name\tA\nm\t99\n")));
    EXPECT_EQ(m_Config.GetInt(keys[0], 5), 5); // no row selected yet
    ASSERT_TRUE(m_Config.SelectConfig("m"));
    EXPECT_EQ(m_Config.GetInt(keys[0], 5), 99);
    compare("reloaded");
    EXPECT_FALSE(m_Config.SelectConfig("x"));
    compare("failed selection");
    m_Config.Reset();
    compare("reset");
    // Two handles of one name are one key.
    EXPECT_EQ(CConfigEx::Key("A").GetName(), "A");
}

TEST_F(CConfigExTest, IntegerConversionAcceptsOnlyWholeNumbersThatFit)
{
    struct Case
    {
        const char* text;
        bool ok;
        int value;
    };
    // Decimal text must lie within the signed 32-bit range, while hexadecimal may fill all 32 bits
    // and is taken as a bit pattern: $FFFFFFFF gives -1, and $100000000 needs a 33rd bit and is
    // refused. A trailing blank is refused, though a leading one is accepted.
    const Case cases[] = {
        {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN}, {"+42", true, 42},
        {"$FFFFFFFF", true, -1},          {"0x7fffffff", true, 2147483647}, {"2147483648", false, 0},
        {"-2147483649", false, 0},        {"12 ", false, 0},                {"1.5", false, 0},
        {"0x", false, 0},                 {"-", false, 0},                  {"$100000000", false, 0},
        {"99999999999999999999", false, 0},
    };
    std::string header = "Name";
    std::string row = "m";
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Each case gets a column of its own, K0 to K12, so one load serves them all.
        header += "\tK" + std::to_string(i);
        row += std::string("\t") + cases[i].text;
    }
    ASSERT_TRUE(m_Config.LoadFromFile(Write("s.txt", header + "\n" + row + "\n")));
    ASSERT_TRUE(m_Config.SelectConfig("m"));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        m_Log.Clear();
        // No case has 77 as its value, so getting 77 shows that the text was refused.
        int got = m_Config.GetInt(("K" + std::to_string(i)).c_str(), 77);
        EXPECT_EQ(got, cases[i].ok ? cases[i].value : 77) << cases[i].text;
        EXPECT_EQ(ConfigErrors().size(), cases[i].ok ? 0u : 1u) << cases[i].text;
    }
}

TEST_F(CConfigExTest, MalformedFilesAreRefusedWithTheirMessages)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* message; // %s is the path
    };
    const Case cases[] = {
        {"header only", "Name\tA\n", "Not available config in config file:%s"},
        {"empty", "", "Not available config in config file:%s"},
        {"empty line", "Name\tA\nm\t1\n\nn\t2\n",
         "Invalid config in %s:Value count(1) is not equal to key count(2), config line = 2"},
        {"short line", "Name\tA\tB\nm\t1\n",
         "Invalid config in %s:Value count(2) is not equal to key count(3), config line = 1"},
        {"long line", "Name\tA\nm\t1\t2\n",
         "Invalid config in %s:Value count(3) is not equal to key count(2), config line = 1"},
        {"empty name", "Name\tA\nm\t1\n\t2\n", "Config file %s line 2 config name should not be empty!"},
        {"empty name, one column", "Name\nm\n\n", "Config file %s line 2 config name should not be empty!"},
        {"same row twice", "Name\tA\tB\nm\t1\t2\nm\t3\t4\n",
         "Config file %s line 2 column 1 have duplicate congfig key name:A!"},
        {"key named twice", "Name\tA\tB\tA\nm\t1\t2\t3\n",
         "Config file %s line 1 column 3 have duplicate congfig key name:A!"},
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        std::string path = Write("bad.txt", c.text);
        EXPECT_FALSE(m_Config.LoadFromFile(path)) << c.name;
        std::string expected = c.message;
        expected.replace(expected.find("%s"), 2, path);
        // One line per file: loading stops at the first problem. The repeated row m would also
        // clash at key B, but only A is reported.
        EXPECT_EQ(ConfigErrors(), std::vector<std::string>{expected}) << c.name;
    }
}

// Duplicates are found per key within a row name, so a repeated row in a file without keys has
// nothing to clash. The text also mixes line ends and leaves the last line without one.
TEST_F(CConfigExTest, RepeatedRowNameWithoutKeysPassesSilently)
{
    ASSERT_TRUE(m_Config.LoadFromFile(Write("s.txt", "Name\nm\nm\r\nn")));
    EXPECT_TRUE(m_Config.SelectConfig("m"));
    EXPECT_TRUE(m_Config.SelectConfig("n"));
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(CConfigExTest, MissingFileAndDirectoryAreRefused)
{
    std::string missing = m_Dir + "/none.txt";
    EXPECT_FALSE(m_Config.LoadFromFile(missing));
    EXPECT_FALSE(m_Config.LoadFromFile(m_Dir));
    EXPECT_EQ(ConfigErrors(), (std::vector<std::string>{"Config file:" + missing + " not exist!",
                                                        "Config file:" + m_Dir + " is a directory!"}));
}

TEST_F(CConfigExTest, UnopenableFileIsCaughtAsSystemError)
{
    // A socket exists and is no directory, but cannot be opened as a file, even by root.
    std::string path = m_Dir + "/sock";
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path must be shorter than sun_path; as addr is zeroed, the byte after the copy then ends
    // the string.
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::copy(path.begin(), path.end(), addr.sun_path);
    // Binding creates the socket's entry in the directory. It stays there after close, until
    // TearDown removes the directory.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    EXPECT_FALSE(m_Config.LoadFromFile(path));
    close(fd);
    auto errors = m_Log.Texts(lsSystemError);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 matches only at the start, so the text after "Cannot open file" is
    // left free.
    EXPECT_EQ(errors[0].rfind("CConfigEx::LoadFromFile " + path + "!Exception:Cannot open file", 0), 0u) << errors[0];
}

TEST_F(CConfigExTest, FailedReloadKeepsThePreviousTableWhole)
{
    std::string good = Write("good.txt", "Name\tedtA\tedtB\nmap\t10\t20\n");
    ASSERT_TRUE(m_Config.LoadFromFile(good));
    ASSERT_TRUE(m_Config.SelectConfig("map"));

    // A file that breaks after its first good row, a missing file, a directory.
    std::string broken = Write("broken.txt", "Name\tedtA\tedtB\nmap\t11\t21\nother\t1\n");
    const std::string attempts[] = {broken, m_Dir + "/none.txt", m_Dir};
    for (const std::string& path : attempts)
    {
        EXPECT_FALSE(m_Config.LoadFromFile(path)) << path;
        EXPECT_EQ(m_Config.GetFileName(), good);
        ASSERT_TRUE(m_Config.HasCurrentConfig()) << path;
        EXPECT_EQ(m_Config.GetInt("edtA", 0), 10);
        EXPECT_EQ(m_Config.GetInt("edtB", 0), 20);
    }

    // A good reload replaces the table and asks for a new selection.
    std::string next = Write("next.txt", "Name\tedtA\nmap\t30\n");
    ASSERT_TRUE(m_Config.LoadFromFile(next));
    // The new table also has a row named map, yet the old selection is not carried over to it.
    EXPECT_FALSE(m_Config.HasCurrentConfig());
    ASSERT_TRUE(m_Config.SelectConfig("map"));
    EXPECT_EQ(m_Config.GetInt("edtA", 0), 30);
    m_Log.Clear();
    // edtB existed only in the replaced table. The default and the line naming the new file show
    // that nothing of the old table is left.
    EXPECT_EQ(m_Config.GetInt("edtB", -1), -1);
    EXPECT_EQ(ConfigErrors(), std::vector<std::string>{"Config file " + next + " can not find conig key = edtB"});
}

TEST_F(CConfigExTest, ResetForgetsRowsAndSelection)
{
    ASSERT_TRUE(m_Config.LoadFromFile(Write("s.txt", "Name\tA\nm\t5\n")));
    ASSERT_TRUE(m_Config.SelectConfig("m"));
    m_Config.Reset();
    EXPECT_FALSE(m_Config.HasCurrentConfig());
    EXPECT_EQ(m_Config.GetInt("A", 1), 1);
    EXPECT_FALSE(m_Config.SelectConfig("m"));
}
} // namespace
