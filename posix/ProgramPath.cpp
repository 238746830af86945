/*
 * Finds the program's folder and the data root, maps Windows-style paths onto that root, creates
 * folders and checks names. GetProgramDir keeps its first answer, while GetDataRoot asks the
 * environment and working directory on each call, so MapWinPath follows later changes. The two
 * checks at the end work on the text alone and do not touch the disk.
 */
#include "ProgramPath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

const std::string& GetProgramDir()
{
    static const std::string dir = [] {
        char buf[PATH_MAX];
        // readlink adds no terminating zero, so the string is built from the returned length.
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0)
            return std::string("./");
        std::string path(buf, static_cast<size_t>(n));
        size_t slash = path.rfind('/');
        return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    }();
    return dir;
}

std::string GetDataRoot()
{
    std::string root;
    if (const char* env = std::getenv("MAPSERVER_ROOT"); env && *env)
        root = env;
    else
    {
        char buf[PATH_MAX];
        root = getcwd(buf, sizeof buf) ? buf : ".";
    }
    if (root.back() != '/')
        root += '/';
    return root;
}

std::string MapWinPath(const std::string& winPath)
{
    std::string rest = winPath;
    std::string prefix;
    // "C:\logs\a.txt" becomes the root plus "logs/a.txt"; "D:\a.txt" gets no root and becomes
    // "D:/a.txt".
    if (rest.size() >= 3 && (rest[0] == 'C' || rest[0] == 'c') && rest[1] == ':' && (rest[2] == '\\' || rest[2] == '/'))
    {
        prefix = GetDataRoot();
        rest = rest.substr(3);
    }
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    return prefix + rest;
}

bool MakeDirs(const std::string& dir)
{
    if (dir.empty())
        return false;
    std::string cur;
    for (size_t i = 0; i < dir.size(); ++i)
    {
        cur += dir[i];
        // For "/a/b" this creates "/a/" and then "/a/b"; the leading slash is skipped. EEXIST also
        // covers a plain file, hence the final stat.
        if ((dir[i] == '/' && i > 0) || i + 1 == dir.size())
        {
            if (mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    struct stat st;
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsPlainFileName(const std::string& name)
{
    // The explicit length 3 keeps the zero byte in the set; without it the set would end after the
    // backslash.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool PathStaysInside(const std::string& folder, const std::string& path)
{
    if (folder.empty() || folder.back() != '/' || path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0)
        return false;
    if (path.find('\0') != std::string::npos)
        return false;
    size_t start = folder.size();
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // Compares whole steps: "a..b" passes, "a/../b" does not.
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}
