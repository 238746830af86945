#include "ConsoleTitle.h"

#include <cstdio>
#include <unistd.h>

void SetConsoleTitle(const std::string& title)
{
    if (!isatty(STDOUT_FILENO))
        return;
    std::fputs("\033]0;", stdout);
    std::fwrite(title.data(), 1, title.size(), stdout);
    std::fputs("\007", stdout);
    std::fflush(stdout);
}
