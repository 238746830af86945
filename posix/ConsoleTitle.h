#pragma once
// The console window's title: here the terminal's title, set with its escape
// sequence, and only when standard output is a terminal (a log file or pipe
// must not receive the sequence).
#include <string>

void SetConsoleTitle(const std::string& title);
// The sequence that sets a terminal's title.
std::string ConsoleTitleSequence(const std::string& title);
