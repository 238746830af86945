#pragma once
// A fresh directory under /tmp for one test, removed with everything in it.
#include <cstdlib>
#include <fstream>
#include <string>

class TempDir
{
public:
    TempDir()
    {
        char tmpl[] = "/tmp/brindlemoor_XXXXXX";
        if (mkdtemp(tmpl))
            m_Path = tmpl;
    }
    ~TempDir()
    {
        if (!m_Path.empty())
            std::system(("rm -rf '" + m_Path + "'").c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_Path; }
    // Writes a file (binary) and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::string path = m_Path + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::string m_Path;
};
