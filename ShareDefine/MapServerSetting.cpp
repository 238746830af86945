/*
 * Turns the current row of the settings table into optional integers, plus one time of day. Read
 * walks kKeys in order and passes the keys to ReadKey, which converts the text by the key's kind
 * and stores the value or leaves it unset. The two interval getters derive milliseconds from the
 * stored values, so they give nothing until Read has run.
 */
#include "MapServerSetting.h"

#include "foundation/CConfigEx.h"
#include "foundation/DateTime.h"
#include "foundation/LogFront.h"

namespace
{
using Kind = MapServerSetting::Kind;
using Owner = MapServerSetting::Owner;

// The keys in the order they are applied, with their defaults.
const MapServerSetting::KeyInfo kKeys[MapServerSetting::KeyCount] = {
    {"edtKeepPlayerCount", "5", Kind::Int, Owner::Server},
    {"edtGameWorldProcessTick", "1000", Kind::Int, Owner::Server},
    {"edtDataStreamSaveInterval", "60", Kind::Int, Owner::Server},
    {"chkEnableSaveToDB", "0", Kind::Switch, Owner::Server},
    {"SaveToDBTime", "1:00:00", Kind::Time, Owner::Server},
    {"edtPlayerTick", "250", Kind::Int, Owner::PlayerControler},
    {"labPlayerWalkInterval", "200", Kind::Int, Owner::PlayerControler},
    {"labPlayerNPCSyn", "3000", Kind::Int, Owner::PlayerControler},
    {"labPlayerSyn", "500", Kind::Int, Owner::PlayerControler},
    {"edtNPCBackgroundInterval", "500", Kind::Int, Owner::NPCControler},
    {"labNPCBossProcess", "1000", Kind::Int, Owner::NPCControler},
    {"labNormalNPCSyn", "1000", Kind::Int, Owner::NPCControler},
    {"labNPCBossSyn", "500", Kind::Int, Owner::NPCControler},
    {"labNormalNPCWalkInterval", "300", Kind::Int, Owner::NPCControler},
    {"labBossWalkInterval", "100", Kind::Int, Owner::NPCControler},
    {"edtRefreshTick", "3000", Kind::Int, Owner::NPCControler},
    {"labMapItemProcessCount", "60000", Kind::Int, Owner::MapItemControler},
    {"edtKeepMapCopyCount", "1", Kind::Int, Owner::Server},
    {"edtNoNPCPackCount", "500000", Kind::Int, Owner::Server},
    {"edtNoPlayerStatePackCount", "1000000", Kind::Int, Owner::Server},
    {"cbScriptContinueRunOnError", "0", Kind::Int, Owner::Server},
    {"labNPCIdleProcessTick", "3000", Kind::Int, Owner::Server},
    {"labProcessFPS", "30", Kind::Int, Owner::Server},
    {"labIdleDefaultProcessInterval", "1000", Kind::Int, Owner::Server},
    {"edtIdlePlayerTick", "5000", Kind::Int, Owner::Server},
};
} // namespace

const MapServerSetting::KeyInfo& MapServerSetting::Info(Key key)
{
    // The enum value is the row's index, so a key added to the enum needs its row at the same
    // place in kKeys.
    return kKeys[key];
}

void MapServerSetting::Read(CConfigEx& table, int copyCount)
{
    for (int k = 0; k < KeyCount; ++k)
    {
        const Owner owner = kKeys[k].KeyOwner;
        if (owner == Owner::Server)
        {
            ReadKey(table, Key(k));
            continue;
        }
        // The first key of a kind of controller reads the kind's keys for
        // every copy; the others were read with it.
        if (k > 0 && kKeys[k - 1].KeyOwner == owner)
            continue;
        // Finds the end of the run of rows with this owner. PlayerTick stands at 5 and PlayerSyn
        // at 8, so two copies read 5 to 8 and then 5 to 8 again. The rows of one controller kind
        // must stay adjacent, or each separate run would be read as a kind of its own.
        int last = k;
        while (last + 1 < KeyCount && kKeys[last + 1].KeyOwner == owner)
            ++last;
        for (int copy = 0; copy < copyCount; ++copy)
            for (int c = k; c <= last; ++c)
                ReadKey(table, Key(c));
    }
}

void MapServerSetting::ReadKey(CConfigEx& table, Key key)
{
    const KeyInfo& info = kKeys[key];
    switch (info.KeyKind)
    {
    case Kind::Switch:
        m_Values[key] = table.GetBool(info.Name, false) ? 1 : 0;
        return;
    case Kind::Time: {
        double time = 0;
        if (!TextToTime(table.GetString(info.Name, info.Default), time))
        {
            GetLog()->WriteError("保存到DB的时间格式不正确！请重新设置！示例 1:00:00");
            m_Values[key].reset();
            return;
        }
        m_SaveToDBTime = time;
        // The 1 only marks the key as read, for Has; the time is a fraction that an int cannot
        // hold and comes from GetSaveToDBTime.
        m_Values[key] = 1;
        return;
    }
    case Kind::Int: {
        int value = 0;
        std::string error;
        if (!ConfigTextToInt(table.GetString(info.Name, info.Default), value, error))
        {
            GetLog()->ConfigError("config error:%s", error.c_str());
            // Drops the value of an earlier Read too, so that Has answers false and a stale number
            // is not applied.
            m_Values[key].reset();
            return;
        }
        m_Values[key] = value;
        return;
    }
    }
}

std::optional<int> MapServerSetting::GetBackupInterval() const
{
    if (!Has(DataStreamSaveInterval))
        return std::nullopt;
    // Widened before the multiplication, since 3000000 seconds make 3000000000 ms, more than an
    // int holds; such a value gives none. The default 60 gives 60000, while 10 gives exactly 10000
    // and is still refused.
    const long long ms = static_cast<long long>(Get(DataStreamSaveInterval)) * 1000;
    if (ms <= 10000 || ms > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(ms);
}

std::optional<int> MapServerSetting::GetFrameInterval() const
{
    // Zero is kept out because it would divide by zero below. The division drops the remainder: 30
    // passes per second give 33 ms.
    if (!Has(ProcessFPS) || Get(ProcessFPS) == 0)
        return std::nullopt;
    return 1000 / Get(ProcessFPS);
}
