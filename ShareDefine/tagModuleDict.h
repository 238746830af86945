#pragma once
// One script module that the script host has imported (or tried to import).
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <string>

struct tagModuleDict
{
    // The script file's full path in lower case; also its key in the module cache.
    std::string Name;
    // The imported module (a reference the cache holds); null while no import has succeeded.
    PyObject* Module = nullptr;
    // The module's dictionary, borrowed from Module; refreshed after every reload.
    PyObject* Dict = nullptr;
};
