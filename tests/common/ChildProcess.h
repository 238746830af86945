#pragma once
// Runs a program as a child process with some extra environment and collects
// its exit code, standard output and standard error.
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "TempDir.h"

extern char** environ;

struct ChildResult
{
    int ExitCode = -1; // the exit status, or -1 when the child did not exit normally
    std::string Out;
    std::string Err;
};

inline ChildResult RunChild(const std::string& exe, const std::vector<std::string>& args,
                            const std::vector<std::string>& extraEnv = {})
{
    TempDir io;
    std::string outPath = io.Path() + "out";
    std::string errPath = io.Path() + "err";

    std::vector<std::string> argStore{exe};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The extra variables replace inherited ones of the same name.
    auto nameOf = [](const std::string& e) { return e.substr(0, e.find('=') + 1); };
    std::vector<std::string> envStore = extraEnv;
    bool hasAsan = false;
    for (char** e = environ; *e; ++e)
    {
        std::string name = nameOf(*e);
        bool replaced = false;
        for (const std::string& x : extraEnv)
            replaced = replaced || nameOf(x) == name;
        if (!replaced)
            envStore.emplace_back(*e);
    }
    for (const std::string& e : envStore)
        hasAsan = hasAsan || e.rfind("ASAN_OPTIONS=", 0) == 0;
    // A process that ends itself with exit() must not be turned into a leak report.
    if (!hasAsan)
        envStore.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid_t pid = fork();
    if (pid == 0)
    {
        dup2(out, 1);
        dup2(err, 2);
        execve(exe.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(out);
    close(err);
    ChildResult result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    result.Out = TempDir::Read(outPath);
    result.Err = TempDir::Read(errPath);
    return result;
}
