#pragma once
// Every thread the server starts goes through here. The new thread is named
// (the first 15 characters: what the system keeps) and given an alternate
// signal stack of its own before its body runs, so that the crash reporter can
// report a stack overflow on it like on any other fault.
#include <string>
#include <thread>
#include <utility>

class ServerThread
{
public:
    template <typename Body>
    static std::thread Start(std::string name, Body body)
    {
        return std::thread([name = std::move(name), body = std::move(body)]() mutable {
            Begin(name);
            body();
        });
    }

    // What Start does first on the new thread.
    static void Begin(const std::string& name);
};
