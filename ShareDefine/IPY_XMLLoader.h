#pragma once
// The scripts' XML loader: opens a document of the cache (XMLLoaderFactory)
// by file, from a text, or new and empty, and saves it. Copies share the
// document. Texts and paths are the scripts' bytes; a path is the script's
// to choose. Every method first names itself as the trace point.
#include <memory>
#include <string>

#include "IPY_XMLNode.h"

class IPY_XMLLoader
{
public:
    IPY_XMLLoader() = default;

    // The cached document of the file, parsed on first use; false when the
    // file is missing or does not parse (both logged).
    bool LoadFromFile(char* file);
    // The cached document of that name, or one made from the text.
    bool LoadFromXML(char* name, char* xml, char* encoding);
    // A new empty document cached under name; false (and no document) when
    // the name is cached already.
    bool CreateEmptyXML(char* name, char* encoding);
    // The document's top-level nodes; an empty list without an active document.
    IPY_XMLNodeList GetNodeList();
    // A new element of the document that belongs to no parent yet.
    IPY_XMLNode CreateNode(char* name);
    void SaveToFile(char* file);
    // Saves to the file the document was loaded from.
    void Save();
    void ClearLoader();

#ifndef SWIG
    const std::shared_ptr<XMLDocument>& Document() const { return m_Doc; }

private:
    void SaveOrLog(const std::string& file);

    std::shared_ptr<XMLDocument> m_Doc;
    std::string m_FileName;
#endif
};
