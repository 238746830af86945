// The scripts' XML values from the server's side: what they keep alive and
// what they free.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ShareDefine/IPY_XMLLoader.h"
#include "ShareDefine/XMLLoaderFactory.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/XMLDocument.h"
#include "ShareDefine/XMLScriptFunctions.h"
#include "tests/common/TempDir.h"

namespace
{
// The XML calls take a writable char*, so this hands out the string's own zero-terminated buffer.
// The argument must be a named string that outlives the call; a temporary does not bind to the
// reference.
char* Text(std::string& s)
{
    return s.data();
}

class XMLValues : public ::testing::Test
{
protected:
    // Cleared on both sides, so that a document left in the shared store by another test cannot
    // upset the counts read here.
    void SetUp() override { ClearXML(); }
    void TearDown() override { ClearXML(); }

    IPY_XMLLoader Loader(const std::string& name, const std::string& xml)
    {
        IPY_XMLLoader loader;
        std::string n = name, x = xml, e = "gb2312";
        // EXPECT rather than ASSERT: gtest's fatal checks return without a value, which a function
        // returning a loader cannot do.
        EXPECT_TRUE(loader.LoadFromXML(Text(n), Text(x), Text(e)));
        return loader;
    }

    static IPY_XMLNode Root(IPY_XMLLoader& loader)
    {
        std::string name = "R";
        return loader.GetNodeList().FindNode(Text(name));
    }

    TempDir m_Dir;
};
} // namespace

TEST_F(XMLValues, NodesOutOfTheTreeAreFreedOnceNoValueReachesThem)
{
    IPY_XMLLoader loader = Loader("Detached", "<R><A/><B><C/></B></R>");
    XMLDocument* doc = loader.Document().get();
    std::string name = "N";
    for (int i = 0; i < 1000; ++i)
        loader.CreateNode(Text(name)).AddChild(Text(name));
    // Each pass leaves a tree of two nodes that no value holds once the statement ends. One may
    // still wait for the next collection, hence at most 1 rather than 0.
    EXPECT_LE(doc->DetachedCount(), 1) << "made and dropped: nothing piles up";

    IPY_XMLNode kept = loader.CreateNode(Text(name));
    IPY_XMLNode keptChild = kept.AddChild(Text(name));
    IPY_XMLNode root = Root(loader);
    IPY_XMLNode c = root.GetChild(1).GetChild(0);
    IPY_XMLNodeList children = root.ChildNodes();
    children.Delete(0); // A: no value reaches it
    // Index 0 again: with A gone, B has moved up to the first place.
    children.Delete(0); // B: its child C is still held
    doc->Collect();
    // The count is of detached trees, not nodes: four nodes are out of the document here, but they
    // form two trees, N with its child N, and B with C.
    EXPECT_EQ(doc->DetachedCount(), 2) << "the held node and B (for C) stay";
    std::string cname = "C";
    EXPECT_EQ(std::string(c.GetNodeName()), cname);
    EXPECT_EQ(std::string(c.GetParentNode().GetNodeName()), "B");
    kept.Clear();
    doc->Collect();
    EXPECT_EQ(doc->DetachedCount(), 2) << "kept's child still reaches it";
    keptChild.Clear();
    c.Clear();
    doc->Collect();
    EXPECT_EQ(doc->DetachedCount(), 0);
    EXPECT_EQ(children.GetCount(), 0);
}

TEST_F(XMLValues, ADocumentLivesAsLongAsAValuePointsIntoIt)
{
    // Declared outside the block so that it outlives the loader.
    IPY_XMLNode node;
    {
        IPY_XMLLoader loader = Loader("Lives", "<R><A k=\"v\"/></R>");
        node = Root(loader).GetChild(0);
        EXPECT_EQ(CatchXMLCount(), 1);
    }
    ClearXML();
    EXPECT_EQ(CatchXMLCount(), 0);
    std::string k = "k";
    // Loader and store have both let go by now, so only this node value still holds the document.
    EXPECT_EQ(std::string(node.GetAttribute(Text(k))), "v");
    // Taken before node is cleared; otherwise nothing would hold the document in between.
    IPY_XMLNodeList attrs = node.GetAttributeNode();
    node.Clear();
    // The attribute list alone keeps it too.
    EXPECT_EQ(std::string(attrs.Get(0).GetText()), "v");
}

TEST_F(XMLValues, DeepDocumentsNeitherOverflowTheStackNorLeak)
{
    // Deep enough that a walk recursing once per level would risk exhausting the stack. Loading,
    // cloning, writing and freeing all have to cope with it.
    const int depth = 100000;
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<R>";
    for (int i = 0; i < depth; ++i)
        xml += "</R>";
    std::string path = m_Dir.Write("deep.xml", xml);
    IPY_XMLLoader loader;
    ASSERT_TRUE(loader.LoadFromFile(Text(path)));
    IPY_XMLNode root = loader.GetNodeList().Get(0);
    IPY_XMLNode copy = root.CloneNode(true);
    EXPECT_EQ(copy.GetChildCount(), 1);
    // The original leaves the document, but root still reaches it, so the Collect below meets two
    // detached trees of full depth, this one and the copy.
    loader.GetNodeList().Delete(0);
    IPY_XMLNode inner = copy.GetChild(0).GetChild(0);
    loader.Document()->Collect();
    EXPECT_EQ(std::string(inner.GetNodeName()), "R");
    IPY_XMLNodeList top = loader.GetNodeList();
    // The list was emptied by the Delete above, so the copy lands at index 0.
    EXPECT_EQ(top.Add(copy), 0);
    std::string expected;
    // The innermost element has no children and is written closed in itself. For a depth of 3 the
    // text would be <R><R><R/></R></R>.
    for (int i = 1; i < depth; ++i)
        expected += "<R>";
    expected += "<R/>";
    for (int i = 1; i < depth; ++i)
        expected += "</R>";
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of about 700,000
    // characters each.
    EXPECT_TRUE(std::string(top.Get(0).GetXML()) == expected) << "the copy is the whole depth";
}

TEST_F(XMLValues, AssignmentSharesTheNodeAndNamesItself)
{
    IPY_XMLLoader loader = Loader("Assign", "<R><A/></R>");
    IPY_XMLNode a;
    IPY_XMLNode b = Root(loader);
    a = b;
    // Read straight after the assignment, because later operations may record their own name over
    // it, as the list assignment below does.
    EXPECT_EQ(GetTracePoint(), "operator IPY_XMLNode::=");
    std::string name = "New", x = "x", v = "1";
    a.SetAttribute(Text(x), Text(v));
    EXPECT_EQ(std::string(b.GetAttribute(Text(x))), "1");
    IPY_XMLNodeList l1, l2 = b.ChildNodes();
    l1 = l2;
    EXPECT_EQ(GetTracePoint(), "operator IPY_XMLNodeList::=");
    EXPECT_EQ(l1.GetCount(), 1);
}

// A save must not open a file to more readers than it had: the file it
// replaces lends its permissions, and a new file is private.
TEST(XMLDocumentSave, TheFileKeepsThePermissionsOfTheOneItReplaces)
{
    TempDir dir;
    struct Case
    {
        const char* what;
        int before; // the mode of the file that is there, -1 for none
        mode_t after;
    };
    const Case cases[] = {
        {"a new file", -1, 0600},
        {"a private file", 0600, 0600},
        {"a file the group reads", 0640, 0640},
        {"a file everyone reads", 0644, 0644},
        {"a file the group writes", 0660, 0660},
        {"a read-only file", 0400, 0400},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // A file of its own for each case, so no mode carries over from the one before.
        const std::string path = dir.Path() + "save" + std::to_string(++n) + ".xml";
        if (c.before >= 0)
        {
            dir.Write("save" + std::to_string(n) + ".xml", "<old/>");
            // chmod sets the exact bits, whereas the mode given at creation would be narrowed by
            // the umask.
            ASSERT_EQ(chmod(path.c_str(), static_cast<mode_t>(c.before)), 0) << c.what;
        }
        XMLDocument doc;
        doc.LoadText("<New/>", "gb2312");
        doc.SaveFile(path);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0) << c.what;
        // The mask drops the file type bits from st_mode and keeps the permission, set-id and
        // sticky bits.
        EXPECT_EQ(st.st_mode & 07777, c.after) << c.what;
        // The saved file has a space before the slash, unlike the <R/> that GetXML gives.
        EXPECT_EQ(TempDir::Read(path), "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<New />\n") << c.what;
    }
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, n) << "no temporary file is left beside them";
}
