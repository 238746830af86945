#include "ConsoleTitle.h"

#include <unistd.h>

std::string ConsoleTitleSequence(const std::string& title)
{
    // A control character would end the sequence early or start another one.
    std::string clean;
    for (char c : title)
        if (static_cast<unsigned char>(c) >= ' ' && c != 0x7F)
            clean += c;
    return "\033]0;" + clean + "\007";
}

void SetConsoleTitle(const std::string& title)
{
    if (isatty(STDOUT_FILENO) == 0)
        return;
    const std::string sequence = ConsoleTitleSequence(title);
    (void)!write(STDOUT_FILENO, sequence.data(), sequence.size());
}
