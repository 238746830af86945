#pragma once
// The operator's console of a single-map server: the main thread polls
// standard input every 20 ms (terminal or not), collects a line and hands it
// to the console commands, until the map's stop flag is set. Lines end with
// the line feed that Enter gives here; carriage returns are dropped from the
// line, and nothing else is edited (a backspace is part of the line).
//
// The input is read in blocks, and a line holds at most kMaxLineLength
// bytes: a longer one is refused with an Error line, and what comes of it up
// to its line feed is dropped as it arrives, so that an input without line
// feeds never takes more memory than one line.
#include <cstddef>
#include <functional>
#include <string>

class CErrorLogEventNotice;

class ConsoleLoop
{
public:
    static constexpr int kPollMs = 20;
    // The longest line taken, in bytes (carriage returns and zeros not
    // counted); the console's commands are a few words.
    static constexpr size_t kMaxLineLength = 4096;
    // The most bytes one read takes from the input.
    static constexpr size_t kReadBlock = 4096;

    // fd: where the lines come from (standard input in the server).
    explicit ConsoleLoop(int fd);

    // Takes one character: true when it ended a line, which is then in
    // `line` and no longer in the buffer. A character 0 is dropped, and so
    // are carriage returns. The line feed that ends a refused line ends it
    // without a line.
    bool Feed(char c, std::string& line);
    // What has been typed of the next line.
    const std::string& GetBuffer() const { return m_Buffer; }

    using LineFunc = std::function<void(const std::string&)>;
    // Runs until stop() answers true: each turn gives the error-log notice
    // its turn (when there is one), then hands on the next finished line of
    // what was read, or else waits up to 20 ms for input and reads a block.
    // A closed input only waits; an exception thrown by onLine is logged
    // ("kbhit exception:%s") and the loop goes on with the next line.
    void Run(const std::function<bool()>& stop, const LineFunc& onLine, CErrorLogEventNotice* notice);

private:
    // One turn of Run after the notice's turn.
    void Turn(const LineFunc& onLine);

    int m_Fd;
    // A terminal echoes what is typed itself; other input is echoed here.
    bool m_Echo;
    std::string m_Buffer;
    // The line being typed is longer than kMaxLineLength: dropped up to its
    // line feed.
    bool m_Refusing = false;
    // The block read last, and how much of it has been fed.
    std::string m_Read;
    size_t m_ReadPos = 0;
};
