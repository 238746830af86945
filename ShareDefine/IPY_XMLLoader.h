#pragma once
// The scripts' XML loader: opens a document of the cache (XMLLoaderFactory)
// by file, from a text, or new and empty, and saves it. Copies share the
// document. Texts and paths are the scripts' bytes; a path is the script's
// to choose. Every method first names itself as the trace point.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include <memory>
#include <string>

#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "IPY_XMLNode.h"

// The loader's methods (ShareDefine/IPY_ViewRows.h): each names itself,
// then acts on the loader's own document.
#define IPY_XMLLOADER_ROWS(ROW, AS, OWN)                                          \
    /* The cached document of the file, parsed on first use; false when the */   \
    /* file is missing or does not parse (both logged). */                        \
    OWN(bool, LoadFromFile, (char* file))                                         \
    /* The cached document of that name, or one made from the text. */           \
    OWN(bool, LoadFromXML, (char* name, char* xml, char* encoding))               \
    /* A new empty document cached under name; false (and no document) when */   \
    /* the name is cached already. */                                             \
    ROW(bool, CreateEmptyXML, (char* name, char* encoding),                       \
        m_Doc = XMLLoaderFactory::GetInstance()->CreateEmpty(Text(name), Text(encoding)); return m_Doc != nullptr) \
    /* The document's top-level nodes; an empty list without an active */        \
    /* document. */                                                               \
    OWN(IPY_XMLNodeList, GetNodeList, ())                                         \
    /* A new element of the document that belongs to no parent yet. */            \
    OWN(IPY_XMLNode, CreateNode, (char* name))                                    \
    OWN(void, SaveToFile, (char* file))                                           \
    /* Saves to the file the document was loaded from. */                         \
    OWN(void, Save, ())                                                           \
    ROW(void, ClearLoader, (), )

class IPY_XMLLoader
{
public:
    IPY_XMLLoader() = default;

    IPY_DECLARE(IPY_XMLLOADER_ROWS)

#ifndef SWIG
    const std::shared_ptr<XMLDocument>& Document() const { return m_Doc; }

private:
    void SaveOrLog(const std::string& file);

    std::shared_ptr<XMLDocument> m_Doc;
    std::string m_FileName;
#endif
};
