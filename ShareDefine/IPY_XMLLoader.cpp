/*
 * Loads, creates and saves XML documents for scripts, holding one at a time in m_Doc. The load
 * methods and the CreateEmptyXML row fill m_Doc from the shared XMLLoaderFactory, and the node and
 * save methods then work on it, doing nothing or returning an empty value while it is null. Load
 * and save errors are caught and logged here, so a script sees at most a false result.
 */
#include "IPY_XMLLoader.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include <exception>
#include <filesystem>

#include "ServerCommon.h"
#include "XMLLoaderFactory.h"
#include "foundation/LogFront.h"
#include "posix/ProgramPath.h"

namespace
{
std::string Text(const char* s)
{
    // Building a std::string from a null pointer is undefined, so null becomes "".
    return s ? s : "";
}

// Only a regular file is opened: a directory is missing, and a pipe or a
// device would block the thread that runs the scripts.
bool IsFile(const std::string& path)
{
    std::error_code ec;
    // With the error_code overload, a failed lookup reads as "not a file" instead of throwing.
    return std::filesystem::is_regular_file(MapWinPath(path), ec);
}
} // namespace

bool IPY_XMLLoader::LoadFromFile(char* file)
{
    SetTracePoint("IPY_XMLLoader::LoadFromFile");
    std::string path = Text(file);
    try
    {
        if (!IsFile(path))
        {
            GetLog()->LogicError("QuestData  can't find file : fileName = %s", path.c_str());
            return false;
        }
        m_FileName = path;
        m_Doc = XMLLoaderFactory::GetInstance()->LoadFile(path);
        return m_Doc != nullptr;
    }
    catch (const std::exception& e)
    {
        LogXMLThreadError(lsSystemError, e.what());
        return false;
    }
}

bool IPY_XMLLoader::LoadFromXML(char* name, char* xml, char* encoding)
{
    SetTracePoint("IPY_XMLLoader::LoadFromXML");
    try
    {
        m_Doc = XMLLoaderFactory::GetInstance()->LoadXML(Text(name), Text(xml), Text(encoding));
        return m_Doc != nullptr;
    }
    catch (const std::exception& e)
    {
        LogXMLThreadError(lsSystemError, e.what());
        return false;
    }
}

IPY_XMLNodeList IPY_XMLLoader::GetNodeList()
{
    SetTracePoint("IPY_XMLLoader::GetNodeList");
    if (!m_Doc || !m_Doc->Active)
        return IPY_XMLNodeList();
    // false asks for the root's child nodes; true would ask for attributes.
    return IPY_XMLNodeList(XMLNodeHandle(m_Doc, m_Doc->Root()), false);
}

IPY_XMLNode IPY_XMLLoader::CreateNode(char* name)
{
    SetTracePoint("IPY_XMLLoader::CreateNode");
    if (!m_Doc)
        return IPY_XMLNode();
    // An invalid name throws: the script's call fails.
    return IPY_XMLNode(XMLNodeHandle(m_Doc, m_Doc->NewDetachedElement(name)));
}

void IPY_XMLLoader::SaveOrLog(const std::string& file)
{
    try
    {
        // Callers have already checked that m_Doc is set.
        m_Doc->SaveFile(MapWinPath(file));
    }
    catch (const std::exception& e)
    {
        LogXMLThreadError(lsSystemError, e.what());
    }
}

void IPY_XMLLoader::SaveToFile(char* file)
{
    SetTracePoint("IPY_XMLLoader::SaveToFile");
    if (!m_Doc)
        return;
    if (!m_Doc->Active)
    {
        GetLog()->LogicError("Empty XML!(didn't use CreateEmptyXML?)");
        return;
    }
    SaveOrLog(Text(file));
}

void IPY_XMLLoader::Save()
{
    SetTracePoint("IPY_XMLLoader::Save");
    // Only LoadFromFile sets m_FileName, so Save does nothing in a loader that never opened a
    // file.
    if (!m_Doc || m_FileName.empty())
        return;
    SaveOrLog(m_FileName);
}

// The rows: result, name, parameters, then what each does with the
// loader's document.

#define IPY_VIEW IPY_XMLLoader
#undef IPY_FRAME
// The loader has no bound game object, so its rows record the call and assert nothing.
#define IPY_FRAME ipy::Named
#define IPY_BOUND named
IPY_DEFINE(IPY_XMLLOADER_ROWS)
