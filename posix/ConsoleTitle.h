#pragma once
// The console window's title. A terminal has no window of its own: the title
// goes out as the terminal's title escape, and only when standard output is a
// terminal, so that a log redirected to a file never holds it.
#include <string>

void SetConsoleTitle(const std::string& title);
