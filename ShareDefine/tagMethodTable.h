#pragma once
// The methods of one built-in module that the script host creates. The
// interpreter keeps pointing into the entries, the texts and the module
// definition for as long as it lives, so the host keeps every table alive.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <deque>
#include <string>
#include <vector>

struct tagMethodTable
{
    // Names and doc texts of the entries; a deque never moves what it holds.
    std::deque<std::string> Texts;
    std::vector<PyMethodDef> Methods;
    std::string ModuleName;
    PyModuleDef Def{};
};
