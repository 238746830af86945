#pragma once
// One XML document of the scripts, over pugixml, with what the scripts' node
// values need of a DOM that pugixml does not give:
// - Nodes that belong to no parent (made by CreateNode or CloneNode, or taken
//   out of the tree) live under a hidden holder node of the same document.
//   pugixml frees a node as soon as it is removed, so removed nodes go to the
//   holder instead, and a script value that still points at one reads a
//   valid node, never freed memory.
// - The nodes that script values point at are counted (AddRef/Release);
//   Collect frees the held-aside nodes that no value reaches any more.
// - Texts are the scripts' bytes (GBK): documents are parsed and written
//   without any conversion of their characters.
//
// Everything that goes wrong throws XMLError with a readable message. Used
// on the thread that runs scripts only.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <pugixml.hpp>

class XMLError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class XMLDocument
{
public:
    XMLDocument();
    XMLDocument(const XMLDocument&) = delete;
    XMLDocument& operator=(const XMLDocument&) = delete;

    // Parses the file at path (a path of this machine).
    void LoadFile(const std::string& path);
    // Parses the text; a document without its own declaration gets one of
    // version 1.0 with the encoding (none when empty).
    void LoadText(const std::string& text, const std::string& encoding);
    // An empty document: only a declaration of version 1.0 with the encoding.
    void CreateEmpty(const std::string& encoding);
    // Writes the document to a new file beside path and renames it over path,
    // then syncs the folder. The file keeps the permission bits of the file it
    // replaces; a new file gets 0600.
    void SaveFile(const std::string& path) const;

    // The document node.
    pugi::xml_node Root() const { return m_Doc; }
    // Whether the node is the hidden holder or lies directly under it (no
    // parent of its own, as the scripts see it).
    bool IsDetached(pugi::xml_node node) const;

    // The children the scripts see: the hidden holder is not one of them.
    int CountChildren(pugi::xml_node parent) const;
    pugi::xml_node ChildAt(pugi::xml_node parent, int index) const;
    int IndexOf(pugi::xml_node parent, pugi::xml_node child) const;

    // The node as XML text, without indentation.
    std::string XMLText(pugi::xml_node node) const;

    // A new element, or a copy of a node, that belongs to no parent.
    pugi::xml_node NewDetachedElement(const char* name);
    pugi::xml_node CloneDetached(pugi::xml_node node, bool deep);
    // A copy of an attribute that belongs to no element: it lives on a
    // detached holder element, which is returned.
    pugi::xml_node CloneDetachedAttribute(pugi::xml_attribute attr);
    // Takes the node out of its parent; it stays readable while values point at it.
    void Detach(pugi::xml_node node);

    // Script values pointing at a node.
    void AddRef(pugi::xml_node node);
    void Release(pugi::xml_node node);
    // Frees the held-aside nodes that no script value reaches.
    void Collect();
    // How many nodes are held aside (for tests).
    int DetachedCount() const;

    // The document was made completely (loaded or created).
    bool Active = false;

    // Whether the text is an XML name that a node or attribute may carry.
    static bool IsXMLName(const char* name);

private:
    void Reset();
    bool IsReferenced(pugi::xml_node top) const;

    pugi::xml_document m_Doc;
    pugi::xml_node m_Holder;
    std::unordered_map<const void*, size_t> m_Refs;
};
