/*
 * Hands out shared XML documents from one cache keyed by name, making a document only when its
 * name is not there yet. Files, texts and empty documents share the same keys, so a name taken by
 * one kind is found by the others. Each maker looks the name up, builds the document, marks it
 * Active and passes it to Cache.
 */
#include "XMLLoaderFactory.h"

#include <exception>
#include <unistd.h>

#include "foundation/LogFront.h"
#include "posix/ProgramPath.h"

XMLLoaderFactory* XMLLoaderFactory::GetInstance()
{
    static XMLLoaderFactory* factory = new XMLLoaderFactory;
    return factory;
}

// Callers have already found the name missing; no check is made here.
std::shared_ptr<XMLDocument> XMLLoaderFactory::Cache(const std::string& name, std::shared_ptr<XMLDocument> doc)
{
    auto* data = new tagXMLLoaderData{doc, name};
    m_Documents.Add(name, data);
    return doc;
}

std::shared_ptr<XMLDocument> XMLLoaderFactory::LoadFile(const std::string& path)
{
    // A hit returns before the disk is touched, so a file changed since is not read again until
    // Clear. Two spellings of one path are two keys and give two documents.
    if (tagXMLLoaderData* data = m_Documents.Find(path))
        return data->Document;
    auto doc = std::make_shared<XMLDocument>();
    try
    {
        // The key stays the path as the script gave it; the file is found
        // with the machine's own separators.
        doc->LoadFile(MapWinPath(path));
        // Set last, so a load that throws never yields an active document.
        doc->Active = true;
    }
    catch (const std::exception& e)
    {
        GetLog()->SystemError("%s", e.what());
        return nullptr;
    }
    return Cache(path, doc);
}

std::shared_ptr<XMLDocument> XMLLoaderFactory::LoadXML(const std::string& name, const std::string& xml,
                                                       const std::string& encoding)
{
    // On a hit the given text and encoding are ignored.
    if (tagXMLLoaderData* data = m_Documents.Find(name))
        return data->Document;
    auto doc = std::make_shared<XMLDocument>();
    try
    {
        doc->LoadText(xml, encoding);
        doc->Active = true;
    }
    catch (const std::exception& e)
    {
        GetLog()->LogicError("%s", e.what());
        return nullptr;
    }
    return Cache(name, doc);
}

std::shared_ptr<XMLDocument> XMLLoaderFactory::CreateEmpty(const std::string& name, const std::string& encoding)
{
    if (m_Documents.Find(name))
        return nullptr;
    auto doc = std::make_shared<XMLDocument>();
    try
    {
        doc->CreateEmpty(encoding);
        doc->Active = true;
    }
    catch (const std::exception& e)
    {
        // What was built is cached all the same, not active: saving it
        // reports the empty document.
        GetLog()->LogicError("%s", e.what());
    }
    return Cache(name, doc);
}

void XMLLoaderFactory::Clear()
{
    m_Documents.Clear();
}

int XMLLoaderFactory::GetCount() const
{
    return m_Documents.GetCount();
}

void LogXMLThreadError(int32_t severity, const char* message)
{
    // A null message is logged as an empty text, since "%s" must not be given null. Any severity
    // but lsLogicError goes out as a system error.
    const char* text = message ? message : "";
    int id = static_cast<int>(gettid());
    if (severity == lsLogicError)
        GetLog()->LogicError("Thread ID : %d Error : %s", id, text);
    else
        GetLog()->SystemError("Thread ID : %d Error : %s", id, text);
}
