#pragma once
// The logging facade for lines about one game object: it hands finished texts
// to the process logger, so that a "%" in a name never reads as a format.
// One facade for the process, made on first use and kept.
#include <string>

class Log4Zorv
{
public:
    void Info(const std::string& text);
    void Warning(const std::string& text);
    void Error(const std::string& text);
};

Log4Zorv* GetLog4Zorv();
