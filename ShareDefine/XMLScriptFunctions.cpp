/*
 * Gives scripts their entry points to the document cache, each first naming itself as the trace
 * point before doing any work.
 */
#include "XMLScriptFunctions.h"

#include "ServerCommon.h"
#include "XMLLoaderFactory.h"

void PyCoInitialize()
{
    SetTracePoint("PyCoInitialize");
}

void PyCoUninitialize()
{
    SetTracePoint("PyCoUninitialize");
}

void ClearXML()
{
    SetTracePoint("ClearXML");
    XMLLoaderFactory::GetInstance()->Clear();
}

int CatchXMLCount()
{
    SetTracePoint("CatchXMLCount");
    return XMLLoaderFactory::GetInstance()->GetCount();
}
