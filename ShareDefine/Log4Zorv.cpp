#include "Log4Zorv.h"

#include "foundation/LogFront.h"

void Log4Zorv::Info(const std::string& text)
{
    GetLog()->Info("%s", text.c_str());
}

// Object warnings are written at the error level, beside the object errors:
// the logger's warning level is kept for ignored misuse (a skill learnt
// twice), which these lines are not.
void Log4Zorv::Warning(const std::string& text)
{
    GetLog()->Error("%s", text.c_str());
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
