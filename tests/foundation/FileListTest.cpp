/*
 * Checks the listing of files by extension and of subfolders against a small tree that is built
 * afresh for each test. SetUp makes it in a folder of its own under /tmp, TearDown deletes it, and
 * P turns the tree's relative names into the full paths that the listings return. The expected
 * lists are compared in order, so they pin the sorting as well as the content.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/FileList.h"

namespace fs = std::filesystem;

namespace
{
// A scratch folder:
//   a.py  b.PYC  c.txt  README  .hidden.py
//   sub/d.py  sub/deeper/e.pyc  sub/deeper/f.txt
//   other/        (empty)
//   loop -> .     (a link that would make a recursive listing endless)
class FileListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array and not a pointer to a literal, because mkdtemp puts the final name in
        // place of the X's.
        char tmpl[] = "/tmp/filelist_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_Dir = tmpl;
        for (const char* f : {"a.py", "b.PYC", "c.txt", "README", ".hidden.py", "sub/d.py", "sub/deeper/e.pyc",
                              "sub/deeper/f.txt"})
        {
            // The parent folder comes first, since opening an ofstream creates no folders.
            fs::create_directories((fs::path(m_Dir) / f).parent_path());
            std::ofstream(fs::path(m_Dir) / f) << "x";
        }
        fs::create_directories(fs::path(m_Dir) / "other");
        fs::create_directory_symlink(".", fs::path(m_Dir) / "loop");
    }
    // remove_all deletes the "loop" link itself and does not follow it.
    void TearDown() override { fs::remove_all(m_Dir); }

    std::string P(const std::string& rel) const { return m_Dir + "/" + rel; }
    std::string m_Dir;
};
} // namespace

TEST_F(FileListTest, FilterNamesSeveralExtensionsCaseBlind)
{
    std::vector<std::string> list;
    EXPECT_EQ(ListFiles(m_Dir, ".py;.pyc", list, false), 3);
    EXPECT_EQ(list, (std::vector<std::string>{P(".hidden.py"), P("a.py"), P("b.PYC")}));

    list.clear();
    EXPECT_EQ(ListFiles(m_Dir, ".TXT", list, false), 1);
    EXPECT_EQ(list, (std::vector<std::string>{P("c.txt")}));
}

TEST_F(FileListTest, StarDotStarTakesEveryFileEvenWithoutExtension)
{
    std::vector<std::string> list;
    EXPECT_EQ(ListFiles(m_Dir, "*.*", list, false), 5);
    // Names sort by character code: '.' (46), then 'R' (82), then the small letters. The folders
    // and the link are not listed.
    EXPECT_EQ(list, (std::vector<std::string>{P(".hidden.py"), P("README"), P("a.py"), P("b.PYC"), P("c.txt")}));
}

TEST_F(FileListTest, RecursiveListingAppendsSubfoldersAndCountsOnlyTheTop)
{
    std::vector<std::string> list = {"kept"};
    // The count is the top folder's own files; the list holds them all, and the
    // linked folder is not entered.
    EXPECT_EQ(ListFiles(m_Dir, ".py;.pyc", list, true), 3);
    // A folder's own files come before those of its subfolders. The list grows to six entries with
    // "kept", though the call returned 3.
    EXPECT_EQ(list, (std::vector<std::string>{"kept", P(".hidden.py"), P("a.py"), P("b.PYC"), P("sub/d.py"),
                                              P("sub/deeper/e.pyc")}));
}

TEST_F(FileListTest, SubDirListPutsEachFolderBeforeItsOwn)
{
    std::vector<std::string> list;
    EXPECT_EQ(GetSubDirList(m_Dir, list, true), 3);
    // The link is listed as a folder, but nothing below it appears. As with files, the returned 3
    // leaves out "sub/deeper".
    EXPECT_EQ(list, (std::vector<std::string>{P("loop"), P("other"), P("sub"), P("sub/deeper")}));
    list.clear();
    EXPECT_EQ(GetSubDirList(m_Dir, list, false), 3);
    EXPECT_EQ(list, (std::vector<std::string>{P("loop"), P("other"), P("sub")}));
}

TEST_F(FileListTest, MissingFolderListsNothing)
{
    std::vector<std::string> list;
    EXPECT_EQ(ListFiles(P("nowhere"), "*.*", list, true), 0);
    EXPECT_EQ(GetSubDirList(P("nowhere"), list, true), 0);
    // A folder that does not exist counts as empty and adds nothing to the list.
    EXPECT_TRUE(list.empty());
    // A trailing slash does not double the separator.
    EXPECT_EQ(ListFiles(m_Dir + "/", ".txt", list, false), 1);
    EXPECT_EQ(list, (std::vector<std::string>{P("c.txt")}));
}
