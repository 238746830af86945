/*
 * Keeps a counted pointer to a node, or to an attribute by way of its element. Each handle with a
 * document owns one count, taken on construction and given back in Reset.
 */
#include "XMLNodeHandle.h"

#include <utility>

// Document and node are set both or neither: an empty node drops the document, and a null document
// drops the node. m_Node tests the member m_Doc, which is initialised first, because the parameter
// may have been moved from.
XMLNodeHandle::XMLNodeHandle(std::shared_ptr<XMLDocument> doc, pugi::xml_node node)
    : m_Doc(node ? std::move(doc) : nullptr), m_Node(m_Doc ? node : pugi::xml_node())
{
    if (m_Doc)
        m_Doc->AddRef(m_Node);
}

XMLNodeHandle::XMLNodeHandle(std::shared_ptr<XMLDocument> doc, pugi::xml_node element, const char* attrName)
    : XMLNodeHandle(std::move(doc), element)
{
    m_IsAttribute = true;
    m_AttrName = attrName ? attrName : "";
}

XMLNodeHandle::XMLNodeHandle(const XMLNodeHandle& other)
    : m_Doc(other.m_Doc), m_Node(other.m_Node), m_IsAttribute(other.m_IsAttribute), m_AttrName(other.m_AttrName)
{
    if (m_Doc)
        m_Doc->AddRef(m_Node);
}

XMLNodeHandle& XMLNodeHandle::operator=(const XMLNodeHandle& other)
{
    // The copy counts the new node before ours is released: other may live
    // inside what our reference keeps alive.
    XMLNodeHandle copy(other);
    std::swap(m_Doc, copy.m_Doc);
    std::swap(m_Node, copy.m_Node);
    std::swap(m_IsAttribute, copy.m_IsAttribute);
    std::swap(m_AttrName, copy.m_AttrName);
    return *this;
}

XMLNodeHandle::~XMLNodeHandle()
{
    Reset();
}

void XMLNodeHandle::Reset()
{
    // Must precede m_Doc.reset(), which may destroy the document. A second Reset finds no document
    // and releases nothing.
    if (m_Doc)
        m_Doc->Release(m_Node);
    m_Doc.reset();
    m_Node = pugi::xml_node();
    m_IsAttribute = false;
    m_AttrName.clear();
}

pugi::xml_attribute XMLNodeHandle::Attribute() const
{
    if (!m_IsAttribute || !m_Node)
        return pugi::xml_attribute();
    return m_Node.attribute(m_AttrName.c_str());
}

bool XMLNodeHandle::SameAs(const XMLNodeHandle& other) const
{
    return m_Doc == other.m_Doc && m_Node == other.m_Node && m_IsAttribute == other.m_IsAttribute &&
           m_AttrName == other.m_AttrName;
}
