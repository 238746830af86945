/*
 * Turns exception codes and stack frames into log text. Both stack functions hand raw frame
 * addresses to FrameLines, which has them symbolised and lets Demangled rewrite each line; one
 * takes the frames from the recorded crash, the other captures the running stack. LogCrashReport
 * joins a header line and the recorded stack into one Fatal call.
 */
#include "CallStackText.h"

#include <cinttypes>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <stdexcept>
#include <vector>

#include "LogFront.h"
#include "TextHelpers.h"

namespace
{
struct CodeName
{
    DWORD Code;
    const char* Name;
};

const CodeName kCodeNames[] = {
    {0x80000001, "GUARD_PAGE_VIOLATION"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLOAT_DENORMAL_OPERAND"},
    {0xC000008E, "FLOAT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLOAT_INEXACT_RESULT"},
    {0xC0000090, "FLOAT_INVALID_OPERATION"},
    {0xC0000091, "FLOAT_OVERFLOW"},
    {0xC0000092, "FLOAT_STACK_CHECK"},
    {0xC0000093, "FLOAT_UNDERFLOW"},
    {0xC0000094, "INTEGER_DIVIDE_BY_ZERO"},
    {0xC0000095, "INTEGER_OVERFLOW"},
    {0xC0000096, "PRIVILEGED_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
    {kExceptionCodeCpp, "CPP_EXCEPTION"},
    {kExceptionCodeAbort, "ABORT"},
};

// "module(mangled+0x1f) [0x...]" with the name demangled where it is a C++ one.
std::string Demangled(const char* line)
{
    std::string text = line;
    const size_t open = text.find('(');
    // The search starts at the parenthesis so that a plus sign in the module path is not taken for
    // the offset. For "srv(_Z3foov+0x1f)" open is 3 and plus is 11, the name between them is
    // "_Z3foov", and the result is "srv(foo()+0x1f)".
    const size_t plus = text.find('+', open == std::string::npos ? 0 : open);
    // A frame without a symbol name, such as "srv(+0x1f)", has nothing to demangle and stays as it
    // is.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
        return text;
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    // The demangler allocates its result with malloc, so the owner must release it with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                std::free);
    if (status != 0 || !name)
        return text;
    return text.substr(0, open + 1) + name.get() + text.substr(plus);
}

std::string FrameLines(void* const* frames, int count)
{
    if (count <= 0)
        return std::string();
    // backtrace_symbols returns one malloc block holding both the pointers and their strings: free
    // the block once and never the single strings.
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    // Both callers catch this and return its message as their text.
    if (!symbols)
        throw std::runtime_error("backtrace_symbols failed");
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        text += Demangled(symbols.get()[i]);
        text += "\r\n";
    }
    return text;
}
} // namespace

std::string ExceptionCodeName(DWORD code)
{
    for (const CodeName& c : kCodeNames)
        if (c.Code == code)
            return c.Name;
    return "UNKNOWN_EXCEPTION";
}

std::string GetLastExceptionCallStackAsText()
{
    try
    {
        CrashInfo crash;
        std::string frames;
        if (CrashReporter::GetLastCrash(crash))
            frames = FrameLines(crash.Frames, crash.FrameCount);
        return FormatStr("Exception Call Stack:\r\n%s", frames.c_str());
    }
    catch (const std::exception& e)
    {
        return FormatStr("GetLastExceptionCallStackAsText Exception:%s!", e.what());
    }
}

// Inlining would remove this function's own frame and shift every level by one, hence the
// attribute.
__attribute__((noinline)) std::string GetCallStackByLevelsAsText(int firstLevel, int lastLevel)
{
    try
    {
        std::string frames;
        if (firstLevel < 0)
            firstLevel = 0;
        if (lastLevel >= firstLevel)
        {
            // Frame 0 is this function; level 0 is frame 1.
            const int want = lastLevel + 2;
            // The cap bounds the buffer; levels beyond it are left out of the text.
            std::vector<void*> stack(static_cast<size_t>(want > 512 ? 512 : want));
            const int got = backtrace(stack.data(), static_cast<int>(stack.size()));
            const int from = firstLevel + 1;
            // Levels 0 to 2 want 4 frames and print frames 1 to 3. On a shallower stack the end is
            // cut to the last captured frame, and if even the first level lies beyond it, only the
            // heading remains.
            const int to = lastLevel + 1 < got - 1 ? lastLevel + 1 : got - 1;
            if (from <= to)
                frames = FrameLines(stack.data() + from, to - from + 1);
        }
        return FormatStr("Recent Call Stack:\r\n%s", frames.c_str());
    }
    catch (const std::exception& e)
    {
        return FormatStr("GetCallStackByLevelsAsText Exception:%s!", e.what());
    }
}

void LogCrashReport(const CrashInfo& info)
{
    // The stack part is read back from the crash reporter's record, not from the frames in info.
    const std::string text = FormatStr("Crash: %s (0x%08X), signal %d, address 0x%" PRIxPTR "\r\n",
                                       ExceptionCodeName(info.Code).c_str(), info.Code, info.Signal, info.Address) +
                             GetLastExceptionCallStackAsText();
    // The text goes in as an argument, so a percent sign in it is not read as a format.
    GetLog()->Fatal("%s", text.c_str());
}
