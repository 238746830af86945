#pragma once
// The server-wide controller of the error events of the script engines and
// the logger. It has no timed work of its own: its constructor binds the
// script loaders' pack-error, script-error and player-check hooks, the script
// host's error-line hook and the logger's error event to its handlers, which
// turn them into log lines, kicks, a new server state (4 after a script
// error, 5 after the logger's error event) sent to the GameServer, and the
// last script error in the block shared with the map manager.
//
// The loaders and the script host call on the game-logic thread; the logger
// calls on whichever thread wrote the error. What a handler changes in the
// server state and the shared block is done on the game-logic thread: an
// event from another thread waits for the next pass (OnProcess), in order.
// Before the first pass (start-up, one thread) it is done at once.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "IGameControler.h"
#include "foundation/BaseType.h"

class MapServerLoginControler;
struct tagScriptAsk;

class LoginControler : public IGameControler
{
public:
    // `registration` sends the server state to the GameServer; it outlives
    // this controller (both belong to the same manager).
    explicit LoginControler(MapServerLoginControler* registration);
    // Unbinds the hooks that still lead here.
    ~LoginControler() override;
    LoginControler(const LoginControler&) = delete;
    LoginControler& operator=(const LoginControler&) = delete;

    // Runs the events that came from other threads since the last pass.
    void OnProcess(DWORD now) override;

    // A queued client packet did not decode for its script: the player at
    // the index is kicked with disPlayerPackError.
    void OnPlayerPackError(int32_t playerIndex, const BYTE* data, int32_t length);
    // A script run failed; the ask's object is a player index.
    void OnPyError(const tagScriptAsk& ask, const std::string& text);
    // Whether a queued packet's script may still run for the player at the
    // index: not for an empty or logged-off player; yes when no player is there.
    bool IsPlayerAskValid(int32_t playerIndex);
    // An error line of the script host.
    void OnScriptError(const std::string& text);
    // The logger's error event.
    void OnLogError(const std::string& text);

private:
    // One change of the server state with what goes into the shared block.
    struct tagErrorEvent
    {
        int32_t State;
        std::string Text;
        // Written into the block with the text unless empty.
        std::string TimeText;
        // Whether the text goes into the block at all.
        bool Publish;
    };

    // The packet error with the packet's bytes already written as text.
    void OnPlayerPackError(int32_t playerIndex, const std::string& hex);
    // Applies the event now on the game-logic thread (or before it runs),
    // else keeps it for the next pass.
    void Raise(tagErrorEvent event);
    void Apply(const tagErrorEvent& event);
    static void LogErrorTrampoline(void* obj, const char* text);

    MapServerLoginControler* m_Registration;
    // The thread of the game-logic pass, once a pass has run.
    std::atomic<std::thread::id> m_LogicThread{};
    std::mutex m_PendingLock;
    std::vector<tagErrorEvent> m_Pending;
};
