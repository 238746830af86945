# The scripts' XML module _IPY_XMLLoader through its script-side proxy, the
# way quest scripts use it. XMLAccessTest.cpp sets TMP (a fresh directory,
# bytes ending in b"/") and empties the cache before each test.
import os

import IPY_XMLLoader as X

TMP = None

# A quest file as the scripts keep them: GBK texts, a comment, nested nodes.
QUEST_FILE = (b'<?xml version="1.0" encoding="gb2312"?>\n'
              b'<!-- quests -->\n'
              b'<Quests ver="2">\n'
              b'\t<Quest id="7" Name="\xb4\xf2\xb9\xd6">\xc8\xce\xce\xf1<Step n="1"/><Step n="2"/></Quest>\n'
              b'\t<Quest id="8"/>\n'
              b'</Quests>\n')


def write(name, data):
    path = TMP + (name.encode() if isinstance(name, str) else name)
    with open(path, "wb") as f:
        f.write(data)
    return path


def read(path):
    with open(path, "rb") as f:
        return f.read()


def load(path):
    loader = X.IPY_XMLLoader()
    assert loader.LoadFromFile(path), path
    return loader


def root_of(loader):
    # The top-level list holds the declaration and the comment too.
    return loader.GetNodeList().FindNode(b"Quests")


def test_create_empty_twice():
    first = X.IPY_XMLLoader()
    assert first.CreateEmptyXML(b"Empty", b"gb2312") is True
    assert X.CatchXMLCount() == 1
    second = X.IPY_XMLLoader()
    assert second.CreateEmptyXML(b"Empty", b"gb2312") is False
    # The second loader has no document at all.
    assert second.GetNodeList().IsEmpty()
    assert second.CreateNode(b"Root").IsEmpty()
    second.SaveToFile(TMP + b"never.xml")
    assert not os.path.exists(TMP + b"never.xml")
    # The first one still has its own.
    assert first.GetNodeList().GetCount() == 1
    assert first.GetNodeList().Get(0).GetNodeName() == b"xml"
    assert X.CatchXMLCount() == 1


def test_save_a_created_document():
    loader = X.IPY_XMLLoader()
    assert loader.CreateEmptyXML(b"Saved", b"gb2312")
    top = loader.GetNodeList()
    root = loader.CreateNode(b"Root")
    assert root.GetParentNode().IsEmpty()
    assert top.Add(root) == 1
    item = root.AddChild(b"Item")
    item.SetAttribute(b"id", b"\xb4\xed")
    item.SetText(b"a<b&c")
    root.AddChild(b"Empty")
    path = TMP + b"created.xml"
    loader.SaveToFile(path)
    assert os.stat(path).st_mode & 0o7777 == 0o600, oct(os.stat(path).st_mode)  # a new file is private
    assert read(path) == (b'<?xml version="1.0" encoding="gb2312"?>\n'
                          b'<Root>\n'
                          b'\t<Item id="\xb4\xed">a&lt;b&amp;c</Item>\n'
                          b'\t<Empty />\n'
                          b'</Root>\n'), read(path)
    # Read back, the texts are the bytes that went in.
    again = load(path)
    node = again.GetNodeList().FindNode(b"Root").FindChildNode(b"Item")
    assert node.GetAttribute(b"id") == b"\xb4\xed"
    assert node.GetText() == b"a<b&c"


def test_walk_a_quest_file():
    loader = load(write("quests.xml", QUEST_FILE))
    top = loader.GetNodeList()
    assert [top.Get(i).GetNodeName() for i in range(top.GetCount())] == [b"xml", b"#comment", b"Quests"]
    assert top.Get(1).GetText() == b" quests "
    root = root_of(loader)
    assert root.GetAttribute(b"ver") == b"2"
    assert root.GetChildCount() == 2
    quest = root.GetChild(0)
    assert quest.GetNodeName() == b"Quest"
    assert quest.GetAttribute(b"Name") == b"\xb4\xf2\xb9\xd6"
    assert quest.GetText() == b"\xc8\xce\xce\xf1"
    assert quest.GetChildCount() == 3  # the text and two steps
    assert quest.ChildNodes().Get(0).GetNodeName() == b"#text"
    assert quest.FindChildNode(b"Step").GetAttribute(b"n") == b"1"
    assert quest.GetChild(2).GetXML() == b'<Step n="2"/>'
    assert quest.GetXML() == b'<Quest id="7" Name="\xb4\xf2\xb9\xd6">\xc8\xce\xce\xf1<Step n="1"/><Step n="2"/></Quest>'
    assert quest.GetParentNode().GetNodeName() == b"Quests"
    assert root.GetParentNode().GetNodeName() == b"#document"
    assert root.GetParentNode().GetParentNode().IsEmpty()
    assert root.GetParentNode().GetChildCount() == 3
    attrs = quest.GetAttributeNode()
    assert attrs.GetCount() == 2
    assert [(attrs.Get(i).GetNodeName(), attrs.Get(i).GetText()) for i in range(2)] == \
        [(b"id", b"7"), (b"Name", b"\xb4\xf2\xb9\xd6")]
    assert attrs.FindNode(b"id").GetXML() == b'id="7"'
    assert attrs.FindNode(b"ID").IsEmpty()
    assert root.FindChildNode(b"quest").IsEmpty(), "names match exactly"


def test_get_outside_the_list():
    root = root_of(load(write("quests.xml", QUEST_FILE)))
    children = root.ChildNodes()
    count = children.GetCount()
    assert count == 2
    for index in (-1, count, count + 5, -2147483648, 2147483647):
        assert children.Get(index).IsEmpty(), index
        assert root.GetChild(index).IsEmpty(), index
    assert not children.Get(count - 1).IsEmpty()
    attrs = root.GetAttributeNode()
    assert attrs.Get(-1).IsEmpty() and attrs.Get(1).IsEmpty() and not attrs.Get(0).IsEmpty()


def test_missing_attributes_and_letter_case():
    quest = root_of(load(write("quests.xml", QUEST_FILE))).GetChild(0)
    assert quest.GetAttribute(b"missing") == b""
    assert quest.GetAttribute(b"ID") == b""
    held = quest.GetAttributeNode().FindNode(b"id")
    quest.DelAttribute(b"ID")
    quest.DelAttribute(b"missing")
    assert quest.GetAttribute(b"id") == b"7", "another letter case removes nothing"
    quest.DelAttribute(b"id")
    assert quest.GetAttribute(b"id") == b""
    assert quest.GetAttributeNode().GetCount() == 1
    # A value that pointed at the removed attribute finds nothing, safely.
    assert held.GetText() == b"" and held.GetXML() == b""
    held.SetText(b"x")
    assert quest.GetAttribute(b"id") == b""
    quest.SetAttribute(b"id", b"9")
    assert held.GetText() == b"9", "found again by its name"


def test_the_cache_counts_paths_and_shares_documents():
    a = write("a.xml", b"<A/>")
    b = write("b.xml", b"<B/>")
    assert X.CatchXMLCount() == 0
    first = load(a)
    assert X.CatchXMLCount() == 1
    second = load(a)
    assert X.CatchXMLCount() == 1
    # One document: a change through one loader is seen through the other.
    first.GetNodeList().FindNode(b"A").SetAttribute(b"k", b"v")
    assert second.GetNodeList().FindNode(b"A").GetAttribute(b"k") == b"v"
    load(b)
    assert X.CatchXMLCount() == 2
    # The key is the path as given: another spelling is another document.
    load(TMP + b"./a.xml")
    assert X.CatchXMLCount() == 3
    node = first.GetNodeList().FindNode(b"A")
    X.ClearXML()
    assert X.CatchXMLCount() == 0
    # What the scripts still hold stays usable.
    assert node.GetAttribute(b"k") == b"v"
    assert second.GetNodeList().FindNode(b"A").GetAttribute(b"k") == b"v"
    # The file is parsed anew: the unsaved change is not in it.
    assert load(a).GetNodeList().FindNode(b"A").GetAttribute(b"k") == b""
    assert X.CatchXMLCount() == 1


def test_load_from_xml():
    loader = X.IPY_XMLLoader()
    assert loader.LoadFromXML(b"Text", b"<R><C/></R>", b"gb2312")
    top = loader.GetNodeList()
    assert top.GetCount() == 2
    assert top.Get(0).GetXML() == b'<?xml version="1.0" encoding="gb2312"?>'
    # The name is cached: the text of a later call is not read.
    other = X.IPY_XMLLoader()
    assert other.LoadFromXML(b"Text", b"<Other/>", b"")
    assert other.GetNodeList().FindNode(b"R").GetChildCount() == 1
    own = X.IPY_XMLLoader()
    assert own.LoadFromXML(b"Own", b'<?xml version="1.0" encoding="utf-8"?><R/>', b"gb2312")
    assert own.GetNodeList().Get(0).GetXML() == b'<?xml version="1.0" encoding="utf-8"?>'
    assert X.CatchXMLCount() == 2
    # Saving: a loader without a file name saves nothing on Save.
    loader.Save()
    assert os.listdir(TMP) == []


MALFORMED = [
    b"",
    b"<a",
    b"<a><b></a>",
    b"<a b=1/>",
    b"<a></b>",
    b"<?xml version=\"1.0\"?>",
    b"<a/><b/>",
    b"\x00\x01\x02",
    b"<a>" * 200000,
    b"<!-- x",
    b"<![CDATA[ open",
]


def test_malformed_text_is_refused():
    for i, text in enumerate(MALFORMED):
        loader = X.IPY_XMLLoader()
        assert loader.LoadFromXML(b"Bad%d" % i, text, b"gb2312") is False, text[:20]
        assert loader.GetNodeList().IsEmpty()
        assert loader.CreateNode(b"x").IsEmpty()
    assert X.CatchXMLCount() == 0, "nothing is cached for a text that does not parse"


def test_malformed_files_are_refused():
    for i, text in enumerate(MALFORMED):
        path = write("bad%d.xml" % i, text)
        loader = X.IPY_XMLLoader()
        assert loader.LoadFromFile(path) is False, text[:20]
        assert loader.GetNodeList().IsEmpty()
        loader.Save()
        assert read(path) == text, "a failed load leaves the file alone"
    assert X.CatchXMLCount() == 0
    # Once repaired, the same path loads: the failure was not cached.
    path = write("bad0.xml", b"<Fixed/>")
    assert load(path).GetNodeList().FindNode(b"Fixed").GetNodeName() == b"Fixed"


def test_missing_files():
    loader = X.IPY_XMLLoader()
    for path in (TMP + b"none.xml", TMP, b"", TMP + b"sub/none.xml"):
        assert loader.LoadFromFile(path) is False, path
    os.mkfifo(TMP + b"pipe.xml")
    assert loader.LoadFromFile(TMP + b"pipe.xml") is False, "a pipe would block the script thread"
    assert X.CatchXMLCount() == 0


def test_list_changes():
    loader = load(write("quests.xml", QUEST_FILE))
    root = root_of(loader)
    children = root.ChildNodes()
    new = loader.CreateNode(b"Quest")
    new.SetAttribute(b"id", b"9")
    assert children.Add(new) == 2
    # The value follows its node into the tree.
    assert new.GetParentNode().GetNodeName() == b"Quests"
    new.SetAttribute(b"id", b"10")
    assert children.Get(2).GetAttribute(b"id") == b"10"
    first = loader.CreateNode(b"First")
    children.Insert(0, first)
    children.Insert(-1, loader.CreateNode(b"Last"))
    children.Insert(children.GetCount(), loader.CreateNode(b"End"))
    names = [children.Get(i).GetNodeName() for i in range(children.GetCount())]
    assert names == [b"First", b"Quest", b"Quest", b"Quest", b"Last", b"End"], names
    children.Delete(0)
    assert children.GetCount() == 5
    assert first.GetParentNode().IsEmpty()
    assert first.GetNodeName() == b"First", "a removed node stays readable"
    # Replacing: the old node leaves, the new one takes its place.
    repl = loader.CreateNode(b"Repl")
    assert children.ReplaceNode(children.Get(3), repl) is True
    assert [children.Get(i).GetNodeName() for i in range(children.GetCount())] == \
        [b"Quest", b"Quest", b"Quest", b"Repl", b"End"]
    assert root.ReplaceChildNode(repl, first) is True
    assert children.Get(3).GetNodeName() == b"First"
    # A node moves within its list.
    assert children.Add(children.Get(0)) == 4
    assert children.Get(4).GetAttribute(b"id") == b"7"
    # Empty values change nothing.
    assert children.ReplaceNode(X.IPY_XMLNode(), first) is False
    assert children.ReplaceNode(first, X.IPY_XMLNode()) is False
    assert children.Add(X.IPY_XMLNode()) == -1
    children.Insert(0, X.IPY_XMLNode())
    assert children.GetCount() == 5
    loader.Save()
    assert read(TMP + b"quests.xml") == (
        b'<?xml version="1.0" encoding="gb2312"?>\n'
        b'<!-- quests -->\n'
        b'<Quests ver="2">\n'
        b'\t<Quest id="8" />\n'
        b'\t<Quest id="10" />\n'
        b'\t<First />\n'
        b'\t<End />\n'
        b'\t<Quest id="7" Name="\xb4\xf2\xb9\xd6">\xc8\xce\xce\xf1<Step n="1" />\n'
        b'\t\t<Step n="2" />\n'
        b'\t</Quest>\n'
        b'</Quests>\n'), read(TMP + b"quests.xml")


def test_refused_changes():
    # Each of these is refused by the document and logged; the test program
    # counts the lines.
    loader = load(write("quests.xml", QUEST_FILE))
    root = root_of(loader)
    quest = root.GetChild(0)
    top = loader.GetNodeList()
    assert quest.ChildNodes().Add(root) == -1                    # into its own descendant
    assert quest.ChildNodes().Add(quest) == -1                   # into itself
    assert top.Add(loader.CreateNode(b"Second")) == -1           # a second top-level element
    assert root.ChildNodes().Add(quest.GetAttributeNode().Get(0)) == -1  # an attribute as a child
    root.ChildNodes().Insert(7, loader.CreateNode(b"Far"))       # past the end
    root.ChildNodes().Delete(2)                                  # past the end
    root.ChildNodes().Delete(-1)
    assert root.ChildNodes().ReplaceNode(quest.GetChild(1), loader.CreateNode(b"N")) is False  # not a child
    assert root.ReplaceChildNode(quest, root) is False           # the parent into itself
    assert quest.GetChild(0).AddChild(b"Sub").IsEmpty()          # a text node has no children
    assert quest.AddChild(b"bad name").IsEmpty()
    assert quest.AddChild(b"1st").IsEmpty()
    assert root.GetParentNode().AddChild(b"Another").IsEmpty()  # a second top-level element
    assert root.GetChildCount() == 2 and quest.GetChildCount() == 3
    assert [top.Get(i).GetNodeName() for i in range(top.GetCount())] == [b"xml", b"#comment", b"Quests"]


def test_set_attribute_refused():
    loader = X.IPY_XMLLoader()
    assert loader.LoadFromXML(b"Attr", b"<R a=\"1\"/>", b"")
    node = loader.GetNodeList().FindNode(b"R")
    node.SetAttribute(b"bad name", b"x")
    node.SetAttribute(b"", b"x")
    node.GetAttributeNode().Get(0).SetAttribute(b"b", b"2")
    assert node.GetXML() == b'<R a="1"/>'
    node.SetAttribute(b"a", b'q"<')
    assert node.GetXML() == b'<R a="q&quot;&lt;"/>'


def test_clones():
    loader = load(write("quests.xml", QUEST_FILE))
    quest = root_of(loader).GetChild(0)
    deep = quest.CloneNode(True)
    shallow = quest.CloneNode(False)
    assert deep.GetParentNode().IsEmpty() and shallow.GetParentNode().IsEmpty()
    assert deep.GetChildCount() == 3 and shallow.GetChildCount() == 0
    assert shallow.GetXML() == b'<Quest id="7" Name="\xb4\xf2\xb9\xd6"/>'
    deep.SetAttribute(b"id", b"70")
    assert quest.GetAttribute(b"id") == b"7", "a clone is a copy"
    assert root_of(loader).ChildNodes().Add(deep) == 2
    attr = quest.GetAttributeNode().Get(0).CloneNode(True)
    assert attr.GetNodeName() == b"id" and attr.GetText() == b"7" and attr.GetParentNode().IsEmpty()
    other = root_of(loader).GetChild(1)
    assert other.GetAttributeNode().Add(attr) == 0, "the element's own id takes the value"
    assert other.GetAttribute(b"id") == b"7"


def test_nodes_of_another_document_are_copied():
    one = load(write("one.xml", b"<One><Item k=\"1\"/></One>"))
    two = load(write("two.xml", b"<Two/>"))
    item = one.GetNodeList().FindNode(b"One").GetChild(0)
    target = two.GetNodeList().FindNode(b"Two")
    assert target.ChildNodes().Add(item) == 0
    item.SetAttribute(b"k", b"2")
    assert target.GetChild(0).GetAttribute(b"k") == b"1"
    assert one.GetNodeList().FindNode(b"One").GetChildCount() == 1


def test_values_outlive_their_loaders_and_lists():
    loader = load(write("quests.xml", QUEST_FILE))
    children = root_of(loader).ChildNodes()
    quest = children.Get(0)
    step = quest.GetChild(1)
    children.Delete(0)
    del loader, children
    X.ClearXML()
    # The document lives on in the values.
    assert quest.GetAttribute(b"id") == b"7"
    assert step.GetParentNode().GetNodeName() == b"Quest"
    copy = X.IPY_XMLNode()
    copy.Copy(step)
    step.Clear()
    assert step.IsEmpty() and not copy.IsEmpty()
    assert copy.GetAttribute(b"n") == b"1"
    lst = X.IPY_XMLNodeList()
    lst.Copy(quest.ChildNodes())
    assert lst.GetCount() == 3
    lst.Clear()
    assert lst.IsEmpty() and quest.GetChildCount() == 3


def test_empty_values():
    node = X.IPY_XMLNode()
    assert node.IsEmpty()
    for text in (node.GetNodeName(), node.GetText(), node.GetXML(), node.GetAttribute(b"a")):
        assert text == b""
    assert node.GetChildCount() == 0
    for n in (node.GetChild(0), node.FindChildNode(b"a"), node.AddChild(b"a"), node.CloneNode(True),
              node.GetParentNode()):
        assert n.IsEmpty()
    node.SetText(b"x")
    node.SetAttribute(b"a", b"b")
    node.DelAttribute(b"a")
    assert node.ChildNodes().IsEmpty() and node.GetAttributeNode().IsEmpty()
    assert node.ReplaceChildNode(node, node) is False
    lst = X.IPY_XMLNodeList()
    assert lst.IsEmpty() and lst.GetCount() == 0
    assert lst.Get(0).IsEmpty() and lst.FindNode(b"a").IsEmpty()
    assert lst.Add(node) == -1
    lst.Insert(0, node)
    lst.Delete(0)
    assert lst.ReplaceNode(node, node) is False
    loader = X.IPY_XMLLoader()
    assert loader.GetNodeList().IsEmpty() and loader.CreateNode(b"a").IsEmpty()
    loader.Save()
    loader.SaveToFile(TMP + b"x.xml")
    loader.ClearLoader()
    assert not os.path.exists(TMP + b"x.xml")
    X.PyCoInitialize()
    X.PyCoUninitialize()


def test_script_mistakes_fail_the_call():
    loader = X.IPY_XMLLoader()
    assert loader.CreateEmptyXML(b"Mistakes", b"")
    for bad in ("text", 1, None):
        try:
            loader.CreateNode(bad)
        except (TypeError, RuntimeError):
            continue
        raise AssertionError("CreateNode(%r) did not fail" % (bad,))
    try:
        X.IPY_XMLNodeList().Add(None)
    except (TypeError, ValueError):
        pass
    else:
        raise AssertionError("Add(None) did not fail")
    # A name no element may carry, and the document node itself, fail the call.
    for call in (lambda: loader.CreateNode(b"a b"),
                 lambda: loader.GetNodeList().Get(0).GetParentNode().CloneNode(True)):
        try:
            call()
        except RuntimeError as e:
            assert e.args == (0,)
            continue
        raise AssertionError("no failure")


def test_save_errors():
    loader = X.IPY_XMLLoader()
    assert loader.CreateEmptyXML(b"Unsaved", b"")
    loader.SaveToFile(TMP + b"no/such/dir/x.xml")
    loader.SaveToFile(TMP)
    assert os.listdir(TMP) == []


def test_save_replaces_the_file_whole():
    path = write("q.xml", b"<Q a=\"1\"/>")
    loader = load(path)
    loader.GetNodeList().FindNode(b"Q").SetAttribute(b"a", b"2")
    loader.Save()
    assert read(path) == b'<Q a="2" />\n'
    assert os.listdir(TMP) == [b"q.xml"], "no temporary file is left beside it"
