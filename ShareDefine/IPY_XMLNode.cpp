/*
 * Reads and edits one node or one attribute of a pugixml document for scripts. The methods tell
 * three states of m_Node apart, empty, attribute and ordinary node, because an attribute value
 * also carries the element it sits on. Nodes handed out are new values on the same document, and
 * child access goes through a temporary list made by Children. Returned texts live in two buffers
 * of the value, so a later call on it can overwrite an earlier result. SetAttribute, AddChild and
 * ReplaceChildNode throw on bad requests, then catch and log within the same call.
 */
#include "IPY_XMLNode.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include <exception>

#include "ServerCommon.h"
#include "XMLLoaderFactory.h"
#include "foundation/LogFront.h"

namespace
{
const char* Text(const char* s)
{
    // pugixml and std::string expect a real string, so a null from the script counts as "".
    return s ? s : "";
}

// An attribute as XML text: name="value".
std::string AttributeXML(pugi::xml_attribute attr)
{
    std::string out = std::string(attr.name()) + "=\"";
    // Characters that would break the markup or end the quoted value are escaped: a value of x<"y"
    // under the name n gives n="x&lt;&quot;y&quot;". A single quote may stay, since double quotes
    // delimit the value.
    for (const char* p = attr.value(); *p; ++p)
    {
        switch (*p)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += *p; break;
        }
    }
    return out + "\"";
}
} // namespace

IPY_XMLNode& IPY_XMLNode::operator=(const IPY_XMLNode& other)
{
    SetTracePoint("operator IPY_XMLNode::=");
    // Only the handle is taken over. The text buffers stay as they are, so a pointer this value
    // returned earlier remains valid.
    m_Node = other.m_Node;
    return *this;
}

std::string IPY_XMLNode::NodeName(pugi::xml_node node)
{
    switch (node.type())
    {
    case pugi::node_element:
    case pugi::node_pi:
        return node.name();
    case pugi::node_declaration:
        return "xml";
    case pugi::node_pcdata:
        return "#text";
    case pugi::node_cdata:
        return "#cdata-section";
    case pugi::node_comment:
        return "#comment";
    case pugi::node_document:
        return "#document";
    case pugi::node_doctype:
    {
        std::string value = node.value();
        // A doctype's value is its whole content, and the name is the part before the first white
        // space: note SYSTEM "n.dtd" gives note. Without white space, find_first_of returns npos
        // and substr keeps the whole text.
        return value.substr(0, value.find_first_of(" \t\r\n"));
    }
    default:
        return "";
    }
}

char* IPY_XMLNode::GetNodeName()
{
    SetTracePoint("IPY_XMLNode::GetNodeName");
    if (m_Node.IsEmpty())
        m_NodeText.clear();
    else if (m_Node.IsAttribute())
        m_NodeText = m_Node.AttributeName();
    else
        m_NodeText = NodeName(m_Node.Node());
    // The pointer leads into m_NodeText, which GetText and GetXML fill too. It holds until the
    // next of these calls on this value, or until the value goes away.
    return m_NodeText.data();
}

char* IPY_XMLNode::GetText()
{
    SetTracePoint("IPY_XMLNode::GetText");
    m_NodeText.clear();
    if (m_Node.IsAttribute())
        m_NodeText = m_Node.Attribute().value();
    else if (!m_Node.IsEmpty())
    {
        pugi::xml_node node = m_Node.Node();
        switch (node.type())
        {
        case pugi::node_element:
            // child_value gives only the first text or CDATA child, not the joined text of the
            // element: <a>x<b/>y</a> gives "x".
            m_NodeText = node.child_value();
            break;
        case pugi::node_document:
            break;
        default:
            // Text, CDATA, comments, processing instructions and doctypes keep their content in
            // the node's own value.
            m_NodeText = node.value();
            break;
        }
    }
    return m_NodeText.data();
}

void IPY_XMLNode::SetText(char* text)
{
    SetTracePoint("IPY_XMLNode::SetText");
    if (m_Node.IsAttribute())
    {
        // The handle may no longer resolve to an attribute, for example after its removal; the
        // text is then dropped.
        if (pugi::xml_attribute attr = m_Node.Attribute())
            attr.set_value(Text(text));
        return;
    }
    if (m_Node.IsEmpty())
        return;
    pugi::xml_node node = m_Node.Node();
    switch (node.type())
    {
    case pugi::node_element:
        // Overwrites the first text child or adds one if there is none, and leaves child elements
        // alone: <a>x<b/></a> set to "z" becomes <a>z<b/></a>.
        node.text().set(Text(text));
        break;
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
        node.set_value(Text(text));
        break;
    // Documents, declarations and doctypes ignore the new text.
    default:
        break;
    }
}

char* IPY_XMLNode::GetXML()
{
    SetTracePoint("IPY_XMLNode::GetXML");
    m_NodeText.clear();
    if (m_Node.IsAttribute())
    {
        if (pugi::xml_attribute attr = m_Node.Attribute())
            m_NodeText = AttributeXML(attr);
    }
    else if (!m_Node.IsEmpty())
        m_NodeText = m_Node.Doc()->XMLText(m_Node.Node());
    return m_NodeText.data();
}

char* IPY_XMLNode::GetAttribute(char* name)
{
    SetTracePoint("IPY_XMLNode::GetAttribute");
    // A buffer apart from m_NodeText lets a caller hold an attribute's value and the node's name
    // or text at once.
    m_AttrText.clear();
    if (!m_Node.IsEmpty() && !m_Node.IsAttribute())
        m_AttrText = m_Node.Node().attribute(Text(name)).value();
    return m_AttrText.data();
}

void IPY_XMLNode::SetAttribute(char* name, char* value)
{
    SetTracePoint("IPY_XMLNode::SetAttribute");
    if (m_Node.IsEmpty())
        return;
    try
    {
        pugi::xml_node node = m_Node.Node();
        // This test has to come first: Node() of an attribute value is the owning element, which
        // would pass the element test below.
        if (m_Node.IsAttribute())
            throw XMLError("Node \"" + m_Node.AttributeName() + "\" can't have attributes");
        if (node.type() != pugi::node_element)
            throw XMLError("Node \"" + NodeName(node) + "\" can't have attributes");
        // name is passed on unwrapped after this check, so a null must not get past it; only the
        // message guards it with Text.
        if (!XMLDocument::IsXMLName(name))
            throw XMLError(std::string("\"") + Text(name) + "\" is not a valid attribute name");
        // An existing attribute is reused, so setting a name twice changes its value and adds no
        // duplicate.
        pugi::xml_attribute attr = node.attribute(name);
        if (!attr)
            attr = node.append_attribute(name);
        attr.set_value(Text(value));
    }
    catch (const std::exception& e)
    {
        LogXMLThreadError(lsLogicError, e.what());
        // After the reason, the XML of the refused node is logged to help find the script's data.
        GetLog()->Error("%s", m_Node.IsAttribute() ? AttributeXML(m_Node.Attribute()).c_str()
                                                   : m_Node.Doc()->XMLText(m_Node.Node()).c_str());
    }
}

void IPY_XMLNode::DelAttribute(char* name)
{
    SetTracePoint("IPY_XMLNode::DelAttribute");
    if (m_Node.IsEmpty() || m_Node.IsAttribute())
        return;
    m_Node.Node().remove_attribute(Text(name));
}

IPY_XMLNodeList IPY_XMLNode::GetAttributeNode()
{
    SetTracePoint("IPY_XMLNode::GetAttributeNode");
    // Only elements offer their attributes here; an XML declaration gives an empty list even
    // though pugixml stores attributes on it.
    if (m_Node.IsEmpty() || m_Node.IsAttribute() || m_Node.Node().type() != pugi::node_element)
        return IPY_XMLNodeList();
    return IPY_XMLNodeList(m_Node, true);
}

IPY_XMLNodeList IPY_XMLNode::Children() const
{
    // The child rows and ReplaceChildNode rely on this test: an attribute value must not expose
    // the children of its owning element.
    if (m_Node.IsEmpty() || m_Node.IsAttribute())
        return IPY_XMLNodeList();
    return IPY_XMLNodeList(m_Node, false);
}

bool IPY_XMLNode::ReplaceChildNode(IPY_XMLNode& oldNode, IPY_XMLNode& newNode)
{
    SetTracePoint("IPY_XMLNode::ReplaceChildNode");
    try
    {
        // An empty list replaces nothing.
        return Children().ReplaceOrThrow(oldNode, newNode);
    }
    catch (const std::exception& e)
    {
        // The script gets false both for an empty node, which is not logged, and for a refused
        // replacement, which is.
        LogXMLThreadError(lsSystemError, e.what());
        return false;
    }
}

IPY_XMLNode IPY_XMLNode::AddChild(char* name)
{
    SetTracePoint("IPY_XMLNode::AddChild");
    if (m_Node.IsEmpty())
        return IPY_XMLNode();
    try
    {
        pugi::xml_node node = m_Node.Node();
        if (m_Node.IsAttribute() || (node.type() != pugi::node_element && node.type() != pugi::node_document))
            throw XMLError("Node \"" + NodeName(node) + "\" can't have child nodes");
        if (!XMLDocument::IsXMLName(name))
            throw XMLError(std::string("\"") + Text(name) + "\" is not a valid node name");
        XMLDocument* doc = m_Node.Doc();
        if (node.type() == pugi::node_document)
        {
            // Comments and the like may stand beside the top element, so the scan looks for an
            // element only: with <!--c--><a/> it passes index 0 and throws at index 1.
            for (int i = 0, n = doc->CountChildren(node); i < n; ++i)
                if (doc->ChildAt(node, i).type() == pugi::node_element)
                    throw XMLError("A document can have only one top level element");
        }
        pugi::xml_node child = node.append_child(pugi::node_element);
        if (!child)
            throw XMLError("Node \"" + NodeName(node) + "\" can't have child nodes");
        // append_child makes a nameless element, so the name, checked above, is set afterwards.
        child.set_name(name);
        return IPY_XMLNode(XMLNodeHandle(m_Node.SharedDoc(), child));
    }
    catch (const std::exception& e)
    {
        LogXMLThreadError(lsSystemError, e.what());
        return IPY_XMLNode();
    }
}

IPY_XMLNode IPY_XMLNode::CloneNode(bool deep)
{
    SetTracePoint("IPY_XMLNode::CloneNode");
    if (m_Node.IsEmpty())
        return IPY_XMLNode();
    XMLDocument* doc = m_Node.Doc();
    if (m_Node.IsAttribute())
    {
        pugi::xml_attribute attr = m_Node.Attribute();
        if (!attr)
            return IPY_XMLNode();
        // The copy is addressed like other attribute values, by a node and the attribute's name.
        // deep has no meaning for an attribute.
        return IPY_XMLNode(XMLNodeHandle(m_Node.SharedDoc(), doc->CloneDetachedAttribute(attr), attr.name()));
    }
    return IPY_XMLNode(XMLNodeHandle(m_Node.SharedDoc(), doc->CloneDetached(m_Node.Node(), deep)));
}

IPY_XMLNode IPY_XMLNode::GetParentNode()
{
    SetTracePoint("IPY_XMLNode::GetParentNode");
    // In pugixml each node except the document has some parent, so whether a node is detached must
    // be asked of the document before parent() is trusted.
    if (m_Node.IsEmpty() || m_Node.IsAttribute() || m_Node.Doc()->IsDetached(m_Node.Node()))
        return IPY_XMLNode();
    pugi::xml_node parent = m_Node.Node().parent();
    // The document node itself has no parent.
    if (!parent)
        return IPY_XMLNode();
    return IPY_XMLNode(XMLNodeHandle(m_Node.SharedDoc(), parent));
}

// The rows: result, name, parameters, then what each does with the node.

#define IPY_VIEW IPY_XMLNode
#undef IPY_FRAME
// A node value has no bound game object: its rows name the call and then use the members directly.
#define IPY_FRAME ipy::Named
#define IPY_BOUND named
IPY_DEFINE(IPY_XMLNODE_ROWS)
