#pragma once
// The process-wide cache of the scripts' XML documents, by name: a file is
// parsed once however many loaders open it, and every loader of one name
// shares one document. A cached document lives until ClearXML; the loaders,
// nodes and lists that point into it keep it alive after that.
//
// Used from the thread that runs scripts only; takes no lock.
#include <memory>
#include <string>

#include "foundation/AIndexListPro.h"
#include "tagXMLLoaderData.h"

class XMLLoaderFactory
{
public:
    // The cache, made on the first call and never destroyed.
    static XMLLoaderFactory* GetInstance();

    // The document cached under path, else the file at path parsed and
    // cached. A file that cannot be read or parsed is logged at SystemError
    // and gives null; nothing is cached then.
    std::shared_ptr<XMLDocument> LoadFile(const std::string& path);
    // The document cached under name, else one made from the text and
    // cached. A text that does not parse is logged at LogicError and gives
    // null; nothing is cached then.
    std::shared_ptr<XMLDocument> LoadXML(const std::string& name, const std::string& xml, const std::string& encoding);
    // A new empty document cached under name; null when the name is cached.
    std::shared_ptr<XMLDocument> CreateEmpty(const std::string& name, const std::string& encoding);

    // Releases every cached document.
    void Clear();
    int GetCount() const;

private:
    XMLLoaderFactory() = default;

    std::shared_ptr<XMLDocument> Cache(const std::string& name, std::shared_ptr<XMLDocument> doc);

    AIndexListPro<std::string, tagXMLLoaderData> m_Documents{true};
};

// "Thread ID : <id> Error : <message>" at the severity: how the scripts' XML
// operations report a failure they caught.
void LogXMLThreadError(int32_t severity, const char* message);
