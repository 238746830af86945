#pragma once
// Directory listings: the script host lists its script files and folders with
// them. Entries are listed as directory + "/" + name, in name order (byte for
// byte), "." and ".." skipped. A directory that cannot be read lists nothing.
// Linked directories are not entered, so a link loop cannot make a listing endless.
#include <string>
#include <vector>

// Adds the files of `directory` that pass the filter: every file for "*.*";
// otherwise a file whose extension (from its last dot, dot included) in lower
// case occurs in the lower-cased filter, so ".py;.pyc" names two extensions and
// a name without an extension passes only "*.*". With `recursive`, the
// subdirectories are listed into the same list (directories themselves are not
// added). Returns the number of files added from `directory` itself.
int ListFiles(const std::string& directory, const std::string& filter, std::vector<std::string>& list,
              bool recursive);

// Adds each subdirectory of `directory` and, with `recursive`, its own
// subdirectories right after it. Returns the number found in `directory` itself.
int GetSubDirList(const std::string& directory, std::vector<std::string>& list, bool recursive);
