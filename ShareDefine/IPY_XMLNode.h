#pragma once
// The scripts' XML node: a value that points at a node (or at one attribute)
// of a document. Copies share the node; nothing is deep-copied. An empty
// node answers every query with "", 0 or an empty node and ignores every
// change. Texts are the scripts' bytes. Every method first names itself as
// the trace point.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include <string>

// The scripts' classes write their methods as the other script views do:
// the row macros only, nothing to link.
#include "ShareDefine/IPY_ViewRows.h"
#include "XMLNodeHandle.h"
#endif

class IPY_XMLNodeList;

// The value's methods (ShareDefine/IPY_ViewRows.h): each names itself,
// then acts on the value's own node.
#define IPY_XMLNODE_ROWS(ROW, AS, OWN)                                           \
    OWN(char*, GetNodeName, ())                                                  \
    OWN(char*, GetText, ())                                                      \
    OWN(void, SetText, (char* text))                                             \
    OWN(char*, GetXML, ())                                                       \
    /* The attribute's value; "" when the node has no such attribute. */         \
    OWN(char*, GetAttribute, (char* name))                                       \
    OWN(void, SetAttribute, (char* name, char* value))                           \
    /* Removes the first attribute whose name equals name exactly. */            \
    OWN(void, DelAttribute, (char* name))                                        \
    OWN(IPY_XMLNodeList, GetAttributeNode, ())                                   \
    ROW(IPY_XMLNodeList, ChildNodes, (), return Children())                      \
    ROW(int, GetChildCount, (), return Children().CountNodes())                  \
    ROW(IPY_XMLNode, GetChild, (int index), return Children().NodeAt(index))     \
    ROW(IPY_XMLNode, FindChildNode, (char* name), return Children().FindByName(name)) \
    OWN(bool, ReplaceChildNode, (IPY_XMLNode & oldNode, IPY_XMLNode & newNode))  \
    /* Appends a new child element; an empty node when that fails. */            \
    OWN(IPY_XMLNode, AddChild, (char* name))                                     \
    /* A copy that belongs to no parent, with its descendants when deep. */      \
    OWN(IPY_XMLNode, CloneNode, (bool deep))                                     \
    OWN(IPY_XMLNode, GetParentNode, ())                                          \
    /* The value becomes empty; the document is not changed. */                  \
    ROW(void, Clear, (), m_Node.Reset())                                         \
    ROW(bool, IsEmpty, (), return m_Node.IsEmpty())                              \
    ROW(void, Copy, (IPY_XMLNode & other), m_Node = other.m_Node)

class IPY_XMLNode
{
public:
    IPY_XMLNode() = default;
    IPY_XMLNode(const IPY_XMLNode& other) = default;
    // Shares the other value's node ("operator IPY_XMLNode::=").
    IPY_XMLNode& operator=(const IPY_XMLNode& other);
    ~IPY_XMLNode() = default;

    IPY_DECLARE(IPY_XMLNODE_ROWS)

#ifndef SWIG
    explicit IPY_XMLNode(const XMLNodeHandle& node) : m_Node(node) {}
    const XMLNodeHandle& Handle() const { return m_Node; }

private:
    // The child nodes; an empty list for an empty node or an attribute.
    IPY_XMLNodeList Children() const;
    // The node's name as a DOM names it ("#text", "#comment", ...).
    static std::string NodeName(pugi::xml_node node);
    friend class IPY_XMLNodeList;

    XMLNodeHandle m_Node;
    // Keep the last returned texts alive for a caller that holds the pointer.
    std::string m_NodeText;
    std::string m_AttrText;
#endif
};

#include "IPY_XMLNodeList.h"
