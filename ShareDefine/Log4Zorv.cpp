#include "Log4Zorv.h"

#include "foundation/LogFront.h"

void Log4Zorv::Info(const std::string& text)
{
    GetLog()->Info("%s", text.c_str());
}

void Log4Zorv::Warning(const std::string& text)
{
    GetLog()->Warning("%s", text.c_str());
}

void Log4Zorv::Error(const std::string& text)
{
    GetLog()->Error("%s", text.c_str());
}

Log4Zorv* GetLog4Zorv()
{
    static Log4Zorv facade;
    return &facade;
}
