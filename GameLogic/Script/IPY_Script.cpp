#include "IPY_Script.h"

#include <cstring>

#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/ServerCommon.h"

namespace
{
// The trace list as the script gets it: every line followed by a line break,
// up to the first zero byte a line may hold, as a text result ends there.
std::string TraceTextForScript()
{
    std::string text = CPythonScriptEx::GetInstance()->GetTraceText();
    text.resize(std::strlen(text.c_str()));
    return text;
}
} // namespace

void IPY_Script::RefreshScript()
{
    ReloadAllScripts();
}

void IPY_Script::StartTrace()
{
    CPythonScriptEx::GetInstance()->BeginTrace();
}

std::string IPY_Script::EndTrace()
{
    CPythonScriptEx::GetInstance()->EndTrace();
    return TraceTextForScript();
}

std::string IPY_Script::OutputTrace()
{
    return TraceTextForScript();
}

void IPY_Script::ApplySetting()
{
    curGameWorldManager()->ApplySetting();
}
