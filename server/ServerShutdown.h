#pragma once
// The ordered shutdown of a single-map server, once its stop flag is set: the
// GameServer link goes first, then the threads stop (no pass runs after
// that), then the controllers, copies and shared game data go, then the
// threads are freed and the shared-data library is let go.
class ServerShutdown
{
public:
    static void ServerStop();
};
