// The scripts' XML module: the checks are in py/xml_access.py, run in the
// embedded interpreter; the log lines they cause are checked here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/ILogger.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
// Runs the XML module's checks in Python and compares the log lines they cause. Every test gets
// its own temporary directory, handed to the script before the test body, and starts with the XML
// cache cleared, because the interpreter and its modules outlive a single test. Expected lines are
// grouped by severity and compared in order, with the changing thread ID replaced by a fixed mark.
class XMLAccess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path is pasted into a Python bytes literal, so it must hold no quote or backslash.
        // File names are appended to it directly, so it has to end with a slash. If this step
        // fails, the test body is not run.
        ASSERT_EQ(RunPython("import xml_access, IPY_XMLLoader\n"
                            "xml_access.TMP = b'" +
                            m_Dir.Path() +
                            "'\n"
                            "IPY_XMLLoader.ClearXML()\n"),
                  "");
    }

    std::string Run(const char* func) { return RunScriptTest("xml_access", func); }

    // The lines of one severity with the thread id taken out.
    std::vector<std::string> Lines(int severity)
    {
        std::vector<std::string> out;
        // Takes a copy of each line, since the loop may rewrite it.
        for (std::string line : m_Log.Texts(severity))
        {
            const std::string head = "Thread ID : ";
            // rfind from position 0 tests for a prefix: a line that merely contains the words
            // further on is left alone.
            if (line.rfind(head, 0) == 0)
            {
                // "Thread ID : 123 Error : x" becomes "Thread ID : <tid> Error : x". A line
                // without the error mark is passed on unchanged.
                size_t end = line.find(" Error : ");
                if (end != std::string::npos)
                    line = head + "<tid>" + line.substr(end);
            }
            out.push_back(line);
        }
        return out;
    }

    TempDir m_Dir;
    LogCapture m_Log;
};
} // namespace

TEST_F(XMLAccess, CreateEmptyTwice)
{
    EXPECT_EQ(Run("test_create_empty_twice"), "");
    EXPECT_TRUE(m_Log.Texts(lsLogicError).empty());
}

TEST_F(XMLAccess, SaveACreatedDocument)
{
    EXPECT_EQ(Run("test_save_a_created_document"), "");
    EXPECT_EQ(m_Log.Count(""), 0);
}

TEST_F(XMLAccess, WalkAQuestFile) { EXPECT_EQ(Run("test_walk_a_quest_file"), ""); }
TEST_F(XMLAccess, GetOutsideTheList) { EXPECT_EQ(Run("test_get_outside_the_list"), ""); }
TEST_F(XMLAccess, MissingAttributesAndLetterCase) { EXPECT_EQ(Run("test_missing_attributes_and_letter_case"), ""); }
TEST_F(XMLAccess, TheCacheCountsPathsAndSharesDocuments)
{
    EXPECT_EQ(Run("test_the_cache_counts_paths_and_shares_documents"), "");
}
TEST_F(XMLAccess, LoadFromXML) { EXPECT_EQ(Run("test_load_from_xml"), ""); }

TEST_F(XMLAccess, MalformedTextIsRefusedWithALogicError)
{
    EXPECT_EQ(Run("test_malformed_text_is_refused"), "");
    // One line per refused text, in the order the script tries them, so a text accepted by mistake
    // shifts all later lines and fails the comparison.
    const std::vector<std::string> expected{
        "XML text: No document element found at offset 0",
        "XML text: Error parsing start element tag at offset 1",
        "XML text: Start-end tags mismatch at offset 8",
        "XML text: Error parsing element attribute at offset 5",
        "XML text: Start-end tags mismatch at offset 5",
        "XML text: No document element found at offset 21",
        "XML text: Only one top level element is allowed in an XML document",
        "XML text: No document element found at offset 0",
        "XML text: Start-end tags mismatch at offset 599999",
        "XML text: Error parsing comment at offset 4",
        "XML text: Error parsing CDATA section at offset 9",
    };
    EXPECT_EQ(Lines(lsLogicError), expected);
    // Faults in a text are logged as logic errors; the same faults in a file are system errors, as
    // the next test shows.
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());
}

TEST_F(XMLAccess, MalformedFilesAreRefusedWithASystemError)
{
    EXPECT_EQ(Run("test_malformed_files_are_refused"), "");
    std::vector<std::string> lines = Lines(lsSystemError);
    // Fatal, because fixed positions are read below.
    ASSERT_EQ(lines.size(), 11u);
    // A line's index is also the number in its file name, and the faults at 2 and 6 are the ones
    // the texts at those places gave above.
    EXPECT_EQ(lines[2], "XML file \"" + m_Dir.Path() + "bad2.xml\": Start-end tags mismatch at offset 8");
    EXPECT_EQ(lines[6], "XML file \"" + m_Dir.Path() + "bad6.xml\": Only one top level element is allowed in an XML document");
    // Every line must name its own file; for the other nine the reason after the name is not
    // compared.
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind("XML file \"" + m_Dir.Path() + "bad" + std::to_string(i) + ".xml\": ", 0), 0u)
            << lines[i];
}

TEST_F(XMLAccess, MissingFilesAreNamed)
{
    EXPECT_EQ(Run("test_missing_files"), "");
    const std::string d = m_Dir.Path();
    // The second entry is the temporary directory itself: a path that exists but is no file gets
    // the same line as a missing one.
    const std::vector<std::string> expected{
        "QuestData  can't find file : fileName = " + d + "none.xml",
        "QuestData  can't find file : fileName = " + d,
        "QuestData  can't find file : fileName = ",
        "QuestData  can't find file : fileName = " + d + "sub/none.xml",
        "QuestData  can't find file : fileName = " + d + "pipe.xml",
    };
    EXPECT_EQ(Lines(lsLogicError), expected);
}

TEST_F(XMLAccess, ListChanges)
{
    EXPECT_EQ(Run("test_list_changes"), "");
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());
}

TEST_F(XMLAccess, RefusedChangesAreLoggedWithTheThreadID)
{
    EXPECT_EQ(Run("test_refused_changes"), "");
    // The form that Lines gives the prefix, with the mark in place of the real thread ID.
    const std::string t = "Thread ID : <tid> Error : ";
    // The index is logged as a signed number, so -1 appears as such and not as a huge unsigned
    // value.
    const std::vector<std::string> expected{
        t + "A node can't become a child of itself or of its own descendants",
        t + "A node can't become a child of itself or of its own descendants",
        t + "A document can have only one top level element",
        t + "An attribute can't be a child node",
        t + "List index out of bounds (7)",
        t + "List index out of bounds (2)",
        t + "List index out of bounds (-1)",
        t + "The node to replace is not in the list",
        t + "A node can't become a child of itself or of its own descendants",
        t + "Node \"#text\" can't have child nodes",
        t + "\"bad name\" is not a valid node name",
        t + "\"1st\" is not a valid node name",
        t + "A document can have only one top level element",
    };
    EXPECT_EQ(Lines(lsSystemError), expected);
}

TEST_F(XMLAccess, SetAttributeRefusedLogsTheNodeToo)
{
    EXPECT_EQ(Run("test_set_attribute_refused"), "");
    const std::string t = "Thread ID : <tid> Error : ";
    // Each refusal leaves two lines: the reason here, and the node as text under lsError below.
    // The third is made on an attribute, so its text is a="1" and not an element.
    EXPECT_EQ(Lines(lsLogicError), (std::vector<std::string>{t + "\"bad name\" is not a valid attribute name",
                                                             t + "\"\" is not a valid attribute name",
                                                             t + "Node \"a\" can't have attributes"}));
    EXPECT_EQ(Lines(lsError), (std::vector<std::string>{"<R a=\"1\"/>", "<R a=\"1\"/>", "a=\"1\""}));
}

TEST_F(XMLAccess, Clones) { EXPECT_EQ(Run("test_clones"), ""); }
TEST_F(XMLAccess, NodesOfAnotherDocumentAreCopied) { EXPECT_EQ(Run("test_nodes_of_another_document_are_copied"), ""); }
TEST_F(XMLAccess, ValuesOutliveTheirLoadersAndLists) { EXPECT_EQ(Run("test_values_outlive_their_loaders_and_lists"), ""); }
TEST_F(XMLAccess, EmptyValues)
{
    EXPECT_EQ(Run("test_empty_values"), "");
    EXPECT_EQ(m_Log.Count(""), 0);
}
TEST_F(XMLAccess, ScriptMistakesFailTheCall) { EXPECT_EQ(Run("test_script_mistakes_fail_the_call"), ""); }

TEST_F(XMLAccess, SaveErrorsAreLogged)
{
    EXPECT_EQ(Run("test_save_errors"), "");
    std::vector<std::string> lines = Lines(lsSystemError);
    ASSERT_EQ(lines.size(), 2u);
    // The last sentence is the system's own text for a directory that doesn't exist.
    EXPECT_EQ(lines[0], "Thread ID : <tid> Error : Cannot create file \"" + m_Dir.Path() +
                            "no/such/dir/x.xml\". No such file or directory");
    // The target is a directory. Only the start of the line is compared, which leaves the reason
    // after the path open.
    EXPECT_EQ(lines[1].rfind("Thread ID : <tid> Error : Cannot write file \"" + m_Dir.Path() + "\".", 0), 0u)
        << lines[1];
}

TEST_F(XMLAccess, SaveReplacesTheFileWhole) { EXPECT_EQ(Run("test_save_replaces_the_file_whole"), ""); }

TEST_F(XMLAccess, EveryCallNamesItselfAsTheTracePoint)
{
    // Pairs of Python source and the trace point it must leave. Functions of the module have no
    // class in front of their name; methods do.
    const std::pair<const char*, const char*> calls[] = {
        {"IPY_XMLLoader.PyCoInitialize()", "PyCoInitialize"},
        {"IPY_XMLLoader.CatchXMLCount()", "CatchXMLCount"},
        {"IPY_XMLLoader.IPY_XMLLoader().GetNodeList()", "IPY_XMLLoader::GetNodeList"},
        {"IPY_XMLLoader.IPY_XMLLoader().ClearLoader()", "IPY_XMLLoader::ClearLoader"},
        {"IPY_XMLLoader.IPY_XMLNode().GetNodeName()", "IPY_XMLNode::GetNodeName"},
        {"IPY_XMLLoader.IPY_XMLNode().GetChild(0)", "IPY_XMLNode::GetChild"},
        {"n = IPY_XMLLoader.IPY_XMLNode(); n.ReplaceChildNode(n, n)", "IPY_XMLNode::ReplaceChildNode"},
        {"IPY_XMLLoader.IPY_XMLNodeList().Get(3)", "IPY_XMLNodeList::Get"},
        {"l = IPY_XMLLoader.IPY_XMLNodeList(); l.Copy(l)", "IPY_XMLNodeList::Copy"},
    };
    for (const auto& [source, name] : calls)
    {
        // Cleared before each call, so a name left by the previous one can't make the check pass.
        SetTracePoint("");
        // The calls on empty nodes and lists must not raise either; the source is streamed to show
        // which entry failed.
        ASSERT_EQ(RunPython(std::string("import IPY_XMLLoader\n") + source + "\n"), "") << source;
        EXPECT_EQ(GetTracePoint(), name) << source;
    }
}
