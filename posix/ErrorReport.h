#pragma once
// The stand-in of the modal message box captioned "Error report": the caption
// and the text go to standard error; the caller then ends the process as its
// own failure path says.
#include <string>

void ShowErrorReport(const std::string& text);
