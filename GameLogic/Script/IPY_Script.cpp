#include "IPY_Script.h"
#include "ShareDefine/IPY_ViewFrame.h"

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

#define IPY_VIEW IPY_Script
#undef IPY_FRAME
#define IPY_FRAME ipy::Unnamed
#define IPY_BOUND host
IPY_DEFINE(IPY_SCRIPT_ROWS)
