/*
 * Writes one captioned line to standard error and flushes it.
 */
#include "ErrorReport.h"

#include <cstdio>

void ShowErrorReport(const std::string& text)
{
    std::fprintf(stderr, "Error report: %s\n", text.c_str());
    std::fflush(stderr);
}
