#pragma once
// The free functions of the scripts' XML module.

// The DOM needs no per-thread initialisation here: both only name themselves
// as the trace point, so scripts written to call them run unchanged.
void PyCoInitialize();
void PyCoUninitialize();
// Empties the document cache; documents still pointed at stay alive.
void ClearXML();
// The number of cached documents.
int CatchXMLCount();
