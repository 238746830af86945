#pragma once
// The operator's console of a single-map server: the main thread polls
// standard input every 20 ms (terminal or not), collects a line and hands it
// to the console commands, until the map's stop flag is set. Lines end with
// the line feed that Enter gives here; carriage returns are dropped from the
// line, and nothing else is edited (a backspace is part of the line).
#include <functional>
#include <string>

class CErrorLogEventNotice;

class ConsoleLoop
{
public:
    static constexpr int kPollMs = 20;

    // fd: where the lines come from (standard input in the server).
    explicit ConsoleLoop(int fd);

    // Takes one character: true when it ended a line, which is then in
    // `line` and no longer in the buffer. A character 0 is dropped.
    bool Feed(char c, std::string& line);
    // What has been typed of the next line.
    const std::string& GetBuffer() const { return m_Buffer; }

    using LineFunc = std::function<void(const std::string&)>;
    // Runs until stop() answers true: each turn gives the error-log notice
    // its turn (when there is one), waits up to 20 ms for a character and
    // hands every finished line to onLine. A closed input only waits; an
    // exception thrown by onLine is logged ("kbhit exception:%s") and the
    // loop goes on.
    void Run(const std::function<bool()>& stop, const LineFunc& onLine, CErrorLogEventNotice* notice);

private:
    // One turn of Run after the notice's turn.
    void Turn(const LineFunc& onLine);

    int m_Fd;
    // A terminal echoes what is typed itself; other input is echoed here.
    bool m_Echo;
    std::string m_Buffer;
};
