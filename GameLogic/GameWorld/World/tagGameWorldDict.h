#pragma once
// One entry of the text-keyed value stores that scripts keep on world copies,
// world objects and dungeon states: a missing key reads as 0, a set inserts or
// overwrites.
#include <cstdint>
#include <string>

#include "foundation/AIndexListPro.h"

struct tagGameWorldDict
{
    std::string Key;
    int32_t Value = 0;
};

// A store of such entries by key, owning them.
using GameWorldDictStore = AIndexListPro<std::string, tagGameWorldDict>;

// The value under key; 0 when the key is missing.
inline int32_t GetGameWorldDictValue(GameWorldDictStore& store, const std::string& key)
{
    const tagGameWorldDict* entry = store.Find(key);
    return entry ? entry->Value : 0;
}

// Stores the value under key, adding the entry when it is missing.
inline void SetGameWorldDictValue(GameWorldDictStore& store, const std::string& key, int32_t value)
{
    tagGameWorldDict* entry = store.Find(key);
    if (!entry)
    {
        entry = new tagGameWorldDict();
        store.Add(key, entry);
    }
    entry->Key = key;
    entry->Value = value;
}
