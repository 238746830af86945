/*
 * Presents either the children or the attributes of one owner node as an indexed list that scripts
 * can read and change. The list stores no items: m_Owner and m_Attributes say what to look at, and
 * each call walks the live document, so changes made through other values show up at once. Add,
 * Insert, Delete and ReplaceNode are shells that log failures, while the OrThrow methods do the
 * work and throw on a bad request. New children pass CheckChild before the tree is touched. Nodes
 * of the same document are moved, and nodes of another are copied.
 */
#include "IPY_XMLNodeList.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include <exception>

#include "IPY_XMLNode.h"
#include "ServerCommon.h"
#include "XMLLoaderFactory.h"
#include "foundation/LogFront.h"

namespace
{
XMLError OutOfBounds(int index)
{
    return XMLError("List index out of bounds (" + std::to_string(index) + ")");
}

// Whether node is ancestor or the same as descendant.
bool Contains(pugi::xml_node node, pugi::xml_node descendant)
{
    // The climb starts at descendant itself, so a node contains itself, and ends when the
    // document's null parent is reached.
    for (pugi::xml_node n = descendant; n; n = n.parent())
        if (n == node)
            return true;
    return false;
}

int AttributeIndex(pugi::xml_node element, const char* name)
{
    int i = 0;
    // Positions count from 0 in document order, the same order AttributeAt uses; -1 means no such
    // name.
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute(), ++i)
        if (std::string(a.name()) == name)
            return i;
    return -1;
}
} // namespace

IPY_XMLNodeList& IPY_XMLNodeList::operator=(const IPY_XMLNodeList& other)
{
    SetTracePoint("operator IPY_XMLNodeList::=");
    // Both lists now look at the same owner; no nodes are copied.
    m_Owner = other.m_Owner;
    m_Attributes = other.m_Attributes;
    return *this;
}

pugi::xml_attribute IPY_XMLNodeList::AttributeAt(int index) const
{
    if (index < 0)
        return pugi::xml_attribute();
    // Attributes form a linked list, so index is counted down while walking. With a="1" b="2" and
    // index 1, a lowers it to 0 and b is returned. Past the end the result is a null attribute.
    for (pugi::xml_attribute a = m_Owner.Node().first_attribute(); a; a = a.next_attribute())
        if (index-- == 0)
            return a;
    return pugi::xml_attribute();
}

int IPY_XMLNodeList::CountNodes() const
{
    if (m_Owner.IsEmpty())
        return 0;
    // Children are counted by the document, as ChildAt and IndexOf are also its methods; mixing in
    // raw pugixml positions could disagree with them.
    if (!m_Attributes)
        return m_Owner.Doc()->CountChildren(m_Owner.Node());
    int n = 0;
    for (pugi::xml_attribute a = m_Owner.Node().first_attribute(); a; a = a.next_attribute())
        ++n;
    return n;
}

IPY_XMLNode IPY_XMLNodeList::NodeAt(int index) const
{
    if (m_Owner.IsEmpty())
        return IPY_XMLNode();
    if (m_Attributes)
    {
        pugi::xml_attribute attr = AttributeAt(index);
        if (!attr)
            return IPY_XMLNode();
        // An attribute value is the owner plus a name, not a position, so adding or removing other
        // attributes does not change what it refers to.
        return IPY_XMLNode(XMLNodeHandle(m_Owner.SharedDoc(), m_Owner.Node(), attr.name()));
    }
    pugi::xml_node child = m_Owner.Doc()->ChildAt(m_Owner.Node(), index);
    if (!child)
        return IPY_XMLNode();
    return IPY_XMLNode(XMLNodeHandle(m_Owner.SharedDoc(), child));
}

IPY_XMLNode IPY_XMLNodeList::FindByName(const char* name) const
{
    if (m_Owner.IsEmpty())
        return IPY_XMLNode();
    std::string wanted = name ? name : "";
    if (m_Attributes)
    {
        // A handle can be made for any name, so the attribute's existence is checked first.
        if (!m_Owner.Node().attribute(wanted.c_str()))
            return IPY_XMLNode();
        return IPY_XMLNode(XMLNodeHandle(m_Owner.SharedDoc(), m_Owner.Node(), wanted.c_str()));
    }
    XMLDocument* doc = m_Owner.Doc();
    for (int i = 0, n = doc->CountChildren(m_Owner.Node()); i < n; ++i)
    {
        pugi::xml_node child = doc->ChildAt(m_Owner.Node(), i);
        // Names are compared as GetNodeName reports them, so "#text" finds the first text child.
        // The first match wins.
        if (IPY_XMLNode::NodeName(child) == wanted)
            return IPY_XMLNode(XMLNodeHandle(m_Owner.SharedDoc(), child));
    }
    return IPY_XMLNode();
}

void IPY_XMLNodeList::CheckChild(const XMLNodeHandle& node, pugi::xml_node replacing) const
{
    // Checks that node may become a child of the owner, and throws before anything has changed.
    // replacing is the child about to leave, or null for a plain add or insert.
    pugi::xml_node parent = m_Owner.Node();
    pugi::xml_node child = node.Node();
    // An attribute's Node() is its element, which the tests below would take for the child.
    if (node.IsAttribute())
        throw XMLError("An attribute can't be a child node");
    if (parent.type() != pugi::node_element && parent.type() != pugi::node_document)
        throw XMLError("Node \"" + IPY_XMLNode::NodeName(parent) + "\" can't have child nodes");
    switch (child.type())
    {
    case pugi::node_document:
        throw XMLError("The document node can't be a child node");
    case pugi::node_declaration:
    case pugi::node_doctype:
        if (parent.type() != pugi::node_document)
            throw XMLError("Node \"" + IPY_XMLNode::NodeName(child) + "\" belongs at the top level of a document");
        break;
    default:
        break;
    }
    // Moving <a> under <b> in <a><b/></a> would cut both off from the tree: the climb from b
    // reaches a, so this throws. A node from another document is copied and can't form such a
    // loop.
    if (node.Doc() == m_Owner.Doc() && Contains(child, parent))
        throw XMLError("A node can't become a child of itself or of its own descendants");
    if (parent.type() != pugi::node_document)
        return;
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
        throw XMLError("Text can't stand at the top level of a document");
    if (child.type() != pugi::node_element)
        return;
    XMLDocument* doc = m_Owner.Doc();
    for (int i = 0, n = doc->CountChildren(parent); i < n; ++i)
    {
        pugi::xml_node top = doc->ChildAt(parent, i);
        // The element being replaced does not count, so <a/> at the top can be swapped for <b/>,
        // while adding <b/> beside it throws. The child itself does not count either, so the top
        // element can be moved among its siblings.
        if (top.type() == pugi::node_element && top != replacing && top != child)
            throw XMLError("A document can have only one top level element");
    }
}

int IPY_XMLNodeList::AddOrThrow(const XMLNodeHandle& node)
{
    // Both the owner and node must be non-empty; Add and Insert check that beforehand.
    pugi::xml_node owner = m_Owner.Node();
    if (m_Attributes)
    {
        pugi::xml_attribute attr = node.Attribute();
        if (!node.IsAttribute() || !attr)
            throw XMLError("Only an attribute can be added to an attribute list");
        // One attribute per name: an attribute of that name takes the value.
        std::string name = attr.name();
        // Name and value are copied before the write, since attr may be the very attribute that is
        // overwritten.
        std::string value = attr.value();
        // With a="1" b="2", adding b="9" changes b and returns 1, while adding c="3" appends it
        // and returns 3 - 1 = 2.
        int index = AttributeIndex(owner, name.c_str());
        if (index >= 0)
        {
            owner.attribute(name.c_str()).set_value(value.c_str());
            return index;
        }
        owner.append_attribute(name.c_str()).set_value(value.c_str());
        return CountNodes() - 1;
    }
    CheckChild(node, pugi::xml_node());
    // A node of this document moves (values that point at it follow it); one
    // of another document is copied.
    pugi::xml_node added = node.Doc() == m_Owner.Doc() ? owner.append_move(node.Node()) : owner.append_copy(node.Node());
    // pugixml reports a refused move or copy by a null node, not by an exception.
    if (!added)
        throw XMLError("Node \"" + IPY_XMLNode::NodeName(node.Node()) + "\" can't be added here");
    // The position is looked up after the move, because a node taken from the same parent shifts
    // its siblings: adding a again to <r><a/><b/></r> gives b, a and returns 1.
    return m_Owner.Doc()->IndexOf(owner, added);
}

void IPY_XMLNodeList::InsertOrThrow(int index, const XMLNodeHandle& node)
{
    int count = CountNodes();
    // With 3 entries, -1 and 3 append, 0 to 2 insert before that entry, and anything else throws.
    // Appending follows the rules of AddOrThrow, so an attribute whose name exists is overwritten
    // there, whereas the insert below refuses it.
    if (index == -1 || index == count)
    {
        AddOrThrow(node);
        return;
    }
    if (index < 0 || index > count)
        throw OutOfBounds(index);
    pugi::xml_node owner = m_Owner.Node();
    if (m_Attributes)
    {
        pugi::xml_attribute attr = node.Attribute();
        if (!node.IsAttribute() || !attr)
            throw XMLError("Only an attribute can be added to an attribute list");
        if (owner.attribute(attr.name()))
            throw XMLError(std::string("Attribute \"") + attr.name() + "\" exists already");
        std::string name = attr.name();
        std::string value = attr.value();
        // index lies between 0 and count - 1 here, so there is an attribute to insert before.
        owner.insert_attribute_before(name.c_str(), AttributeAt(index)).set_value(value.c_str());
        return;
    }
    // index refers to the list before the move. Inserting a at 2 in <r><a/><b/><c/></r> puts it
    // before c, giving b, a, c, with a at position 1.
    pugi::xml_node before = m_Owner.Doc()->ChildAt(owner, index);
    CheckChild(node, pugi::xml_node());
    // The node already stands there. pugixml refuses to move a node before itself, which would be
    // reported as an error below.
    if (node.Doc() == m_Owner.Doc() && node.Node() == before)
        return;
    pugi::xml_node added = node.Doc() == m_Owner.Doc() ? owner.insert_move_before(node.Node(), before)
                                                       : owner.insert_copy_before(node.Node(), before);
    if (!added)
        throw XMLError("Node \"" + IPY_XMLNode::NodeName(node.Node()) + "\" can't be inserted here");
}

void IPY_XMLNodeList::DeleteOrThrow(int index)
{
    if (m_Attributes)
    {
        pugi::xml_attribute attr = AttributeAt(index);
        // This also covers negative indexes, for which AttributeAt returns a null attribute.
        if (!attr)
            throw OutOfBounds(index);
        m_Owner.Node().remove_attribute(attr);
        return;
    }
    pugi::xml_node child = m_Owner.Doc()->ChildAt(m_Owner.Node(), index);
    if (!child)
        throw OutOfBounds(index);
    // pugixml's own remove_child would destroy the node while script values may still point at it,
    // so the document detaches it instead.
    m_Owner.Doc()->Detach(child);
}

bool IPY_XMLNodeList::ReplaceOrThrow(const IPY_XMLNode& oldValue, const IPY_XMLNode& newValue)
{
    const XMLNodeHandle& oldNode = oldValue.Handle();
    const XMLNodeHandle& newNode = newValue.Handle();
    // Empty values are a quiet false; a node that doesn't belong or doesn't fit throws.
    if (m_Owner.IsEmpty() || oldNode.IsEmpty() || newNode.IsEmpty())
        return false;
    pugi::xml_node owner = m_Owner.Node();
    if (m_Attributes)
    {
        pugi::xml_attribute oldAttr = oldNode.Attribute();
        pugi::xml_attribute newAttr = newNode.Attribute();
        // Being in this list means being an attribute of this very element in this document, and
        // still existing.
        if (!oldNode.IsAttribute() || oldNode.Doc() != m_Owner.Doc() || oldNode.Node() != owner || !oldAttr)
            throw XMLError("The attribute to replace is not in the list");
        if (!newNode.IsAttribute() || !newAttr)
            throw XMLError("Only an attribute can be added to an attribute list");
        std::string name = newAttr.name();
        std::string value = newAttr.value();
        // With equal names only the value changes, so the attribute keeps its place.
        if (name == oldAttr.name())
        {
            oldAttr.set_value(value.c_str());
            return true;
        }
        if (owner.attribute(name.c_str()))
            throw XMLError("Attribute \"" + name + "\" exists already");
        // The old attribute marks the position, so it is removed last: replacing a by c in a, b
        // goes through c, a, b to c, b.
        owner.insert_attribute_before(name.c_str(), oldAttr).set_value(value.c_str());
        owner.remove_attribute(oldAttr);
        return true;
    }
    // A detached node still has a pugixml parent, so comparing parents is not enough and the
    // document is asked as well.
    if (oldNode.IsAttribute() || oldNode.Doc() != m_Owner.Doc() || oldNode.Node().parent() != owner ||
        m_Owner.Doc()->IsDetached(oldNode.Node()))
        throw XMLError("The node to replace is not in the list");
    // Replacing a node by itself must stop here, before the code below tries to move it before
    // itself and detach it.
    if (newNode.SameAs(oldNode))
        return true;
    // Passing the old node lets one top-level element take the place of another.
    CheckChild(newNode, oldNode.Node());
    // The new node goes in before the old one leaves, so a refused insert leaves the old one in
    // place. It may also be a descendant of the old node: replacing a by b in <r><a><b/></a></r>
    // moves b out first and gives <r><b/></r>.
    pugi::xml_node added = newNode.Doc() == m_Owner.Doc() ? owner.insert_move_before(newNode.Node(), oldNode.Node())
                                                          : owner.insert_copy_before(newNode.Node(), oldNode.Node());
    if (!added)
        throw XMLError("Node \"" + IPY_XMLNode::NodeName(newNode.Node()) + "\" can't be inserted here");
    m_Owner.Doc()->Detach(oldNode.Node());
    return true;
}

int IPY_XMLNodeList::Add(IPY_XMLNode& node)
{
    SetTracePoint("IPY_XMLNodeList::Add");
    // -1 also stands for a failed add, but only that case is logged.
    if (m_Owner.IsEmpty() || node.Handle().IsEmpty())
        return -1;
    try
    {
        return AddOrThrow(node.Handle());
    }
    catch (const std::exception& e)
    {
        LogXMLThreadError(lsSystemError, e.what());
        return -1;
    }
}

void IPY_XMLNodeList::Insert(int index, IPY_XMLNode& node)
{
    SetTracePoint("IPY_XMLNodeList::Insert");
    if (m_Owner.IsEmpty() || node.Handle().IsEmpty())
        return;
    try
    {
        InsertOrThrow(index, node.Handle());
    }
    catch (const std::exception& e)
    {
        LogXMLThreadError(lsSystemError, e.what());
    }
}

void IPY_XMLNodeList::Delete(int index)
{
    SetTracePoint("IPY_XMLNodeList::Delete");
    if (m_Owner.IsEmpty())
        return;
    try
    {
        // An index outside the list ends up in the log; the script gets no result to test.
        DeleteOrThrow(index);
    }
    catch (const std::exception& e)
    {
        LogXMLThreadError(lsSystemError, e.what());
    }
}

bool IPY_XMLNodeList::ReplaceNode(IPY_XMLNode& oldNode, IPY_XMLNode& newNode)
{
    SetTracePoint("IPY_XMLNodeList::ReplaceNode");
    try
    {
        // Empty values need no test here, as ReplaceOrThrow answers them with false.
        return ReplaceOrThrow(oldNode, newNode);
    }
    catch (const std::exception& e)
    {
        LogXMLThreadError(lsSystemError, e.what());
        return false;
    }
}

// The rows: result, name, parameters, then what each does with the list.

#define IPY_VIEW IPY_XMLNodeList
#undef IPY_FRAME
// The list is a value without a game object, so its rows only name the call before running.
#define IPY_FRAME ipy::Named
#define IPY_BOUND named
IPY_DEFINE(IPY_XMLNODELIST_ROWS)
