#pragma once
// The scripts' list of XML nodes: the child nodes of a node, or the
// attributes of an element. Copies share the list. An empty list answers 0,
// an empty node, -1 or false and ignores changes. Every method first names
// itself as the trace point; a change that the document refuses (a node
// moved into itself, a second top-level element, an index out of range, ...)
// is logged as "Thread ID : %d Error : %s" at SystemError.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#include "XMLNodeHandle.h"
#endif

class IPY_XMLNode;

// The value's methods (ShareDefine/IPY_ViewRows.h): each names itself,
// then acts on the value's own list.
#define IPY_XMLNODELIST_ROWS(ROW, AS, OWN)                                       \
    ROW(int, GetCount, (), return CountNodes())                                  \
    /* The node at index; an empty node for a negative index or one at or */     \
    /* past the count. */                                                        \
    ROW(IPY_XMLNode, Get, (int index), return NodeAt(index))                     \
    /* The first node with that name, or an empty node. */                       \
    ROW(IPY_XMLNode, FindNode, (char* name), return FindByName(name))            \
    /* Appends the node (moved when it is of the same document, copied when */   \
    /* of another) and returns its index; -1 for an empty list or node, or a */  \
    /* failure. */                                                               \
    OWN(int, Add, (IPY_XMLNode & node))                                          \
    /* Inserts the node before the one at index (-1 or the count append). */     \
    OWN(void, Insert, (int index, IPY_XMLNode & node))                           \
    OWN(void, Delete, (int index))                                               \
    /* Puts the new node in the old one's place; false when either is empty */   \
    /* or the document refuses. */                                               \
    OWN(bool, ReplaceNode, (IPY_XMLNode & oldNode, IPY_XMLNode & newNode))       \
    /* The value becomes empty; the document is not changed. */                  \
    ROW(void, Clear, (), m_Owner.Reset(); m_Attributes = false)                  \
    ROW(bool, IsEmpty, (), return m_Owner.IsEmpty())                             \
    ROW(void, Copy, (IPY_XMLNodeList & other), m_Owner = other.m_Owner; m_Attributes = other.m_Attributes)

class IPY_XMLNodeList
{
public:
    IPY_XMLNodeList() = default;
    IPY_XMLNodeList(const IPY_XMLNodeList& other) = default;
    // Shares the other value's list ("operator IPY_XMLNodeList::=").
    IPY_XMLNodeList& operator=(const IPY_XMLNodeList& other);
    ~IPY_XMLNodeList() = default;

    IPY_DECLARE(IPY_XMLNODELIST_ROWS)

#ifndef SWIG
    // The child nodes of owner, or the attributes of the element owner.
    IPY_XMLNodeList(const XMLNodeHandle& owner, bool attributes) : m_Owner(owner), m_Attributes(attributes) {}

    // The operations without their trace point, for the node's own methods.
    int CountNodes() const;
    IPY_XMLNode NodeAt(int index) const;
    IPY_XMLNode FindByName(const char* name) const;
    // Throws XMLError when the document refuses.
    bool ReplaceOrThrow(const IPY_XMLNode& oldNode, const IPY_XMLNode& newNode);

private:
    int AddOrThrow(const XMLNodeHandle& node);
    void InsertOrThrow(int index, const XMLNodeHandle& node);
    void DeleteOrThrow(int index);
    pugi::xml_attribute AttributeAt(int index) const;
    // Refuses what may not become a child of the owner; `replacing` is the
    // child about to leave.
    void CheckChild(const XMLNodeHandle& node, pugi::xml_node replacing) const;

    XMLNodeHandle m_Owner;
    bool m_Attributes = false;
#endif
};
