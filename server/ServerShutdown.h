#pragma once
// The ordered shutdown of a single-map server, once its stop flag is set: the
// GameServer link goes first, then the backup its end asked for is written,
// then the threads stop (no pass runs after that), then the controllers,
// copies and shared game data go, then the threads are freed and the
// shared-data library is let go.
class ServerShutdown
{
public:
    static void ServerStop();
    // Once the GameServer link has ended: every map of the process writes
    // the backup that the link's disconnect asked for (its online players
    // and the saves kept of the link), each between two of its passes, and
    // this returns once they are on disk.
    static void WriteStopBackups();
};
