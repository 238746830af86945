#pragma once
// The scripts' XML node: a value that points at a node (or at one attribute)
// of a document. Copies share the node; nothing is deep-copied. An empty
// node answers every query with "", 0 or an empty node and ignores every
// change. Texts are the scripts' bytes. Every method first names itself as
// the trace point.
#include <string>

#ifndef SWIG
#include "XMLNodeHandle.h"
#endif

class IPY_XMLNodeList;

class IPY_XMLNode
{
public:
    IPY_XMLNode() = default;
    IPY_XMLNode(const IPY_XMLNode& other) = default;
    // Shares the other value's node ("operator IPY_XMLNode::=").
    IPY_XMLNode& operator=(const IPY_XMLNode& other);
    ~IPY_XMLNode() = default;

    char* GetNodeName();
    char* GetText();
    void SetText(char* text);
    char* GetXML();
    // The attribute's value; "" when the node has no such attribute.
    char* GetAttribute(char* name);
    void SetAttribute(char* name, char* value);
    // Removes the first attribute whose name equals name exactly.
    void DelAttribute(char* name);
    IPY_XMLNodeList GetAttributeNode();
    IPY_XMLNodeList ChildNodes();
    int GetChildCount();
    IPY_XMLNode GetChild(int index);
    IPY_XMLNode FindChildNode(char* name);
    bool ReplaceChildNode(IPY_XMLNode& oldNode, IPY_XMLNode& newNode);
    // Appends a new child element; an empty node when that fails.
    IPY_XMLNode AddChild(char* name);
    // A copy that belongs to no parent, with its descendants when deep.
    IPY_XMLNode CloneNode(bool deep);
    IPY_XMLNode GetParentNode();
    // The value becomes empty; the document is not changed.
    void Clear();
    bool IsEmpty();
    void Copy(IPY_XMLNode& other);

#ifndef SWIG
    explicit IPY_XMLNode(const XMLNodeHandle& node) : m_Node(node) {}
    const XMLNodeHandle& Handle() const { return m_Node; }

private:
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
