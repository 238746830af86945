#pragma once
// A folder of its own holding a copy of proxy_probe, the logging library and
// the library variants a test chooses, each under the name the loader asks for.
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

class ProbeFolder
{
public:
    // libs: (built library path, name beside the probe).
    explicit ProbeFolder(const std::vector<std::pair<std::string, std::string>>& libs)
    {
        std::filesystem::copy_file(std::string(MS_BIN_DIR) + "/proxy_probe", Dir.Path() + "proxy_probe");
        std::filesystem::copy_file(std::string(MS_BIN_DIR) + "/Logvane.so", Dir.Path() + "Logvane.so");
        for (const auto& [from, name] : libs)
            std::filesystem::copy_file(from, Dir.Path() + name);
    }

    ChildResult Run(const std::vector<std::string>& args) const
    {
        return RunChild(Dir.Path() + "proxy_probe", args, {"MAPSERVER_ROOT=" + Dir.Path()});
    }

    // The texts the probe printed as log lines of one severity.
    static std::vector<std::string> LogTexts(const std::string& out, int severity)
    {
        std::vector<std::string> texts;
        std::istringstream lines(out);
        std::string line;
        std::string prefix = "LOG " + std::to_string(severity) + " ";
        while (std::getline(lines, line))
            if (line.rfind(prefix, 0) == 0)
                texts.push_back(line.substr(prefix.size()));
        return texts;
    }

    // The lines that are not log lines.
    static std::vector<std::string> Values(const std::string& out)
    {
        std::vector<std::string> values;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line))
            if (line.rfind("LOG ", 0) != 0)
                values.push_back(line);
        return values;
    }

    TempDir Dir;
};

inline std::string BuiltLib(const std::string& name)
{
    return std::string(MS_BIN_DIR) + "/" + name;
}

inline std::string TestLib(const std::string& variant, const std::string& name)
{
    return std::string(MS_TESTLIB_DIR) + "/" + variant + "/" + name;
}
