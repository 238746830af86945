#pragma once
// The map server's settings as ApplySetting takes them from the current row
// of the settings table ("MapServerSetting.txt"): 25 keys, read in one fixed
// order, each as its kind says (an integer text, a switch, a time of day). A
// missing or empty key gives its default (the table logs a missing one); a
// text that does not convert is logged and its key stays unset, so that its
// target keeps what it has while every other key still applies.
//
// The keys of the controllers, which exist once per world copy, are read once
// per copy, as each copy's controllers take them; with no copy they stay unset.
//
// Where each value goes: the player manager (KeepPlayerCount, IdlePlayerTick),
// the map manager (KeepMapCopyCount), the client script loader
// (ScriptContinueRunOnError), every copy's NPC manager (NPCIdleProcessTick),
// and the game-logic object for the rest: its tick 0, frame and idle
// intervals and packet thresholds, the save controller (backup interval, the
// daily save's switch and time) and the per-copy controllers' ticks as the
// key table names them.
#include <optional>
#include <string>

class CConfigEx;

class MapServerSetting
{
public:
    enum Key
    {
        KeepPlayerCount,
        GameWorldProcessTick,
        DataStreamSaveInterval,
        EnableSaveToDB,
        SaveToDBTime,
        PlayerTick,            // player controller tick 0
        PlayerWalkInterval,    // player controller tick 3
        PlayerNPCSyn,          // player controller tick 1
        PlayerSyn,             // player controller tick 4
        NPCBackgroundInterval, // NPC controller tick 0
        NPCBossProcess,        // NPC controller tick 1
        NormalNPCSyn,          // NPC controller tick 2
        NPCBossSyn,            // NPC controller tick 3
        NormalNPCWalkInterval, // NPC controller tick 4
        BossWalkInterval,      // NPC controller tick 5
        RefreshTick,           // NPC controller tick 6
        MapItemProcessCount,   // map-item controller interval and tick 0
        KeepMapCopyCount,
        NoNPCPackCount,
        NoPlayerStatePackCount,
        ScriptContinueRunOnError,
        NPCIdleProcessTick,
        ProcessFPS,
        IdleDefaultProcessInterval,
        IdlePlayerTick,
        KeyCount
    };

    // How a key is read and whom it belongs to.
    enum class Kind
    {
        Int,    // GetString, then the text-to-integer conversion
        Switch, // GetBool
        Time,   // GetString, then the text-to-time conversion
    };
    enum class Owner
    {
        Server,
        PlayerControler,
        NPCControler,
        MapItemControler,
    };
    struct KeyInfo
    {
        const char* Name;
        const char* Default;
        Kind KeyKind;
        Owner KeyOwner;
    };
    static const KeyInfo& Info(Key key);

    // Reads every key of the table's current row in order; the keys of a
    // kind of controller are read together, once for each of `copyCount`
    // copies, where the first of them stands in the order.
    void Read(CConfigEx& table, int copyCount);

    // Whether the key was read and converted.
    bool Has(Key key) const { return m_Values[key].has_value(); }
    // The integer value (a switch as 0 or 1); 0 when the key is unset.
    int Get(Key key) const { return m_Values[key].value_or(0); }
    // The daily save time as a fraction of a day; 0 when unset.
    double GetSaveToDBTime() const { return m_SaveToDBTime; }

    // The rules of the values that do not go as they are.
    // The backup interval in ms: only above 10000 ms; none otherwise.
    std::optional<int> GetBackupInterval() const;
    // The frame interval in ms, 1000 / passes per second; none for 0.
    std::optional<int> GetFrameInterval() const;

private:
    void ReadKey(CConfigEx& table, Key key);

    std::optional<int> m_Values[KeyCount];
    double m_SaveToDBTime = 0;
};
