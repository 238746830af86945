#pragma once
// The start of one hosted map on the main thread, before any other thread of
// the server runs: its initialisation (MapInit), its shared block with the
// map manager and its connection to the GameServer (ServerStart).
#include <string>

class CErrorLogEventNotice;
class CGameLogic;
class GameWorldManager;

class MapStartUp
{
public:
    static constexpr const char* kGameDataLib = "Brindlemoor.so";
    // The original's folders; MapWinPath places them under the data root.
    static constexpr const char* kLogDir = "C:\\ServerLog\\";
    static constexpr const char* kBackupDir = "C:\\ServerRealTimeBackup\\MapServer\\";
    static constexpr const char* kSettingFile = "MapServerSetting.txt";
    // Between two attempts to reach the GameServer; there is no limit on attempts.
    static constexpr int kConnectRetryMs = 3000;

    // Initialises the current map manager's map from its map argument. A
    // failure that leaves the map unable to run ends the process with exit
    // code -1 after its log line: the shared-data library missing, the backup
    // folder not made, the settings table unreadable or without the map's
    // row, the event shell switched on but not started. A map argument that
    // the map list lacks leaves the map's IDs at 0 for ServerStart to refuse.
    static void MapInit(const std::string& mapArg, const std::string& versionText, const std::string& mapListText,
                        const std::string& scriptRoot, const std::string& scriptIni,
                        const std::string& serverScriptIni);

    // The current map's shared block: false when it is not mapped; else its
    // server state becomes 1 and its stop request 0.
    static bool PrepareShareView();

    // Connects the current map to the GameServer (every 3000 ms until it
    // answers) and makes its copies; false (with the report) for a map that
    // was not found at its initialisation.
    static bool ServerStart();

    // The logic object of a map manager made after CGameLogic::InstallFactory.
    static CGameLogic* LogicOf(GameWorldManager* manager);

    // A message box of the original: its text on standard error and in the log.
    static void ShowMessage(const std::string& text);
    // The error-log notice of the process: its settings are loaded by the
    // first MapInit, the console gives it its turn.
    static CErrorLogEventNotice* ErrorLogEventNotice();
    // The log folder, the backup folder of the real-time backup.
    static std::string LogDir();
    static std::string BackupDir();
};
