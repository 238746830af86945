#pragma once
// What a script's node value points at: a node of a document, or one
// attribute of an element. The handle keeps the document alive and counts
// itself as a reference of the node (XMLDocument::AddRef), so the node is
// never freed under it. An attribute is found again by its name on every
// use: removing the attribute frees it, and the handle then finds nothing.
#include <memory>
#include <string>

#include "XMLDocument.h"

class XMLNodeHandle
{
public:
    XMLNodeHandle() = default;
    XMLNodeHandle(std::shared_ptr<XMLDocument> doc, pugi::xml_node node);
    XMLNodeHandle(std::shared_ptr<XMLDocument> doc, pugi::xml_node element, const char* attrName);
    XMLNodeHandle(const XMLNodeHandle& other);
    XMLNodeHandle& operator=(const XMLNodeHandle& other);
    ~XMLNodeHandle();

    bool IsEmpty() const { return !m_Node; }
    bool IsAttribute() const { return m_IsAttribute; }
    XMLDocument* Doc() const { return m_Doc.get(); }
    const std::shared_ptr<XMLDocument>& SharedDoc() const { return m_Doc; }
    // The node, or for an attribute the element that carries it.
    pugi::xml_node Node() const { return m_Node; }
    // The attribute as it stands now (empty when it is gone or this is a node).
    pugi::xml_attribute Attribute() const;
    const std::string& AttributeName() const { return m_AttrName; }
    // Whether both point at the same node or the same attribute of one element.
    bool SameAs(const XMLNodeHandle& other) const;

    void Reset();

private:
    std::shared_ptr<XMLDocument> m_Doc;
    pugi::xml_node m_Node;
    bool m_IsAttribute = false;
    std::string m_AttrName;
};
