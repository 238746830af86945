#pragma once
// Where things are on disk. The server was written for Windows paths: "C:\" is
// the data root (MAPSERVER_ROOT, else the working directory) and "\" becomes "/".
// Files that sit beside the executable are found from /proc/self/exe.
#include <string>

// The executable's directory, ending in "/".
const std::string& GetProgramDir();

// The data root, ending in "/".
std::string GetDataRoot();

// A path of the original layout on this machine: "C:\ServerLog\" becomes
// "<root>/ServerLog/"; any other path only has its "\" turned into "/".
std::string MapWinPath(const std::string& winPath);

// Creates the directory and its parents (mode 0755); true when it exists afterwards.
bool MakeDirs(const std::string& dir);

// Whether a name taken from outside (a map argument, a player's name) can be
// a file name of its own in a folder: not empty, no "/" or "\\", not "." or
// "..", no zero byte.
bool IsPlainFileName(const std::string& name);

// Whether `path` lies inside `folder` (which ends in "/") as written: it
// starts with the folder and none of its steps is "..". Links are not
// followed: the folders are the server's own.
bool PathStaysInside(const std::string& folder, const std::string& path);
