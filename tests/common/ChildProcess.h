#pragma once
// Runs a program as a child process with some extra environment and collects
// its exit code, standard output and standard error; or starts one that the
// test ends itself.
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

// The argument and environment vectors of a child: the program and its
// arguments; the process's environment with the extra variables in place of
// inherited ones of the same name.
struct ChildArgv
{
    ChildArgv(const std::string& exe, const std::vector<std::string>& args, const std::vector<std::string>& extraEnv)
    {
        argStore.push_back(exe);
        argStore.insert(argStore.end(), args.begin(), args.end());
        for (std::string& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        auto nameOf = [](const std::string& e) { return e.substr(0, e.find('=') + 1); };
        envStore = extraEnv;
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
        for (std::string& e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);
    }

    std::vector<std::string> argStore;
    std::vector<std::string> envStore;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

// Starts a program as a child process that runs on its own (its standard
// output and error go to the given files); the caller ends it (kill) and
// reaps it (waitpid). -1 when it could not be started.
inline pid_t StartChild(const std::string& exe, const std::vector<std::string>& args, const std::string& outPath,
                        const std::string& errPath, const std::vector<std::string>& extraEnv = {})
{
    ChildArgv a(exe, args, extraEnv);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid_t pid = fork();
    if (pid == 0)
    {
        dup2(out, 1);
        dup2(err, 2);
        execve(exe.c_str(), a.argv.data(), a.envp.data());
        _exit(127);
    }
    close(out);
    close(err);
    return pid;
}

inline ChildResult RunChild(const std::string& exe, const std::vector<std::string>& args,
                            const std::vector<std::string>& extraEnv = {})
{
    TempDir io;
    std::string outPath = io.Path() + "out";
    std::string errPath = io.Path() + "err";
    pid_t pid = StartChild(exe, args, outPath, errPath, extraEnv);
    ChildResult result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    result.Out = TempDir::Read(outPath);
    result.Err = TempDir::Read(errPath);
    return result;
}

