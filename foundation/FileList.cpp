/*
 * Lists files or subdirectories, optionally going down the tree. ReadEntries reads, classifies and
 * sorts one directory, and both listing functions walk its result, calling themselves for real
 * subdirectories. Each directory is closed before its children are opened, so deep trees do not
 * pile up open handles. Results are appended, so what the list already holds is kept.
 */
#include "FileList.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>

namespace
{
struct Entry
{
    std::string Path;
    std::string Name;
    bool IsDir;
    bool IsLink;
};

std::string JoinPath(const std::string& directory, const std::string& name)
{
    if (!directory.empty() && directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

// The entries of one directory, sorted by name: the order of readdir is not
// fixed on Linux, and the callers import and report in listing order.
std::vector<Entry> ReadEntries(const std::string& directory)
{
    std::vector<Entry> entries;
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (!dir)
        return entries;
    while (dirent* de = readdir(dir))
    {
        const std::string name = de->d_name;
        if (name == "." || name == "..")
            continue;
        Entry e{JoinPath(directory, name), name, false, false};
        struct stat st;
        // lstat looks at the entry itself, which is how a link is recognised; an entry that cannot
        // be examined is skipped.
        if (lstat(e.Path.c_str(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode))
        {
            e.IsLink = true;
            // Overwrites st with the link's target, so IsDir below describes what the link leads
            // to.
            if (stat(e.Path.c_str(), &st) != 0)
                continue; // a dangling link is neither file nor folder
        }
        e.IsDir = S_ISDIR(st.st_mode);
        entries.push_back(std::move(e));
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Name < b.Name; });
    return entries;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool PassesFilter(const std::string& name, const std::string& filter, const std::string& lowerFilter)
{
    if (filter == "*.*")
        return true;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    // "Main.PY" yields ".py", which is found in ".py;.pyc".
    return lowerFilter.find(Lower(name.substr(dot))) != std::string::npos;
}
} // namespace

int ListFiles(const std::string& directory, const std::string& filter, std::vector<std::string>& list,
              bool recursive)
{
    const std::string lowerFilter = Lower(filter);
    int added = 0;
    for (const Entry& e : ReadEntries(directory))
    {
        if (e.IsDir)
        {
            // The nested call's count is dropped on purpose of the return value: it covers this
            // directory alone, while the list receives the files of the whole tree.
            if (recursive && !e.IsLink)
                ListFiles(e.Path, filter, list, true);
        }
        else if (PassesFilter(e.Name, filter, lowerFilter))
        {
            list.push_back(e.Path);
            ++added;
        }
    }
    return added;
}

int GetSubDirList(const std::string& directory, std::vector<std::string>& list, bool recursive)
{
    int found = 0;
    for (const Entry& e : ReadEntries(directory))
    {
        if (!e.IsDir)
            continue;
        // Added before going down, so a parent stands ahead of its children; a linked directory is
        // listed but not entered.
        list.push_back(e.Path);
        ++found;
        if (recursive && !e.IsLink)
            GetSubDirList(e.Path, list, true);
    }
    return found;
}
