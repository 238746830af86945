#pragma once
// Runs tests/e2e/gameserver_peer.py as a child process: the GameServer that
// end-to-end tests talk to. Commands go to its standard input, its event lines
// come back from its standard output (see the script for both). Every wait is
// bounded; the destructor ends the peer.
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

class GameServerPeer
{
public:
    using Fields = std::map<std::string, std::string>;

    GameServerPeer() = default;
    ~GameServerPeer();
    GameServerPeer(const GameServerPeer&) = delete;
    GameServerPeer& operator=(const GameServerPeer&) = delete;

    // Starts the peer on a free port of 127.0.0.1; false when it does not come up.
    bool Start();
    int Port() const { return m_Port; }

    // Sends one command line.
    void Command(const std::string& line);
    // Waits for the next event line (after those already taken) whose first word
    // is `event`; other lines are kept for later. Empty fields when none came.
    Fields WaitEvent(const std::string& event, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Takes every line read so far whose first word is `event`, unseen: what
    // came before is of no more interest.
    void Discard(const std::string& event);
    // Sends a command and waits for its "ok" or "error" line; true on ok.
    bool Run(const std::string& line, std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // Ends the peer: closes its input, then kills it if it does not end soon.
    void Stop();

    // Every line the peer printed so far, for failure messages.
    std::string Transcript() const;

    static Fields ParseFields(const std::string& line);

private:
    bool ReadLine(std::string& line, std::chrono::steady_clock::time_point deadline);
    // The first line not yet taken that matches, waiting up to `timeout`.
    std::string WaitLine(const std::function<bool(const std::string&)>& match, std::chrono::milliseconds timeout);

    pid_t m_Pid = -1;
    int m_In = -1;
    int m_Out = -1;
    int m_Port = 0;
    std::string m_Buffer;
    std::vector<std::string> m_Lines;   // every line read
    std::vector<bool> m_Taken;          // lines already matched by a wait
};
