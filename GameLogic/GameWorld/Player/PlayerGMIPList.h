#pragma once
// The addresses from which a player may act as GM. They come with the
// player's login buffer and go back into its save body as they came; the
// server only asks whether the player's own address is among them.
#include <string>
#include <vector>

#include "tagDBGMIP.h"

class SaveSectionReader;

class PlayerGMIPList
{
public:
    // Reads the GM IP section at the reader's position (whole or not at all).
    bool Load(SaveSectionReader& reader);
    // The GM IP section: the count, then each record's 89 bytes as loaded.
    std::string GetSaveData() const;
    // Whether an address of the list equals `ip`, each trimmed of spaces and
    // control characters at both ends.
    bool IsPermitted(const std::string& ip) const;
    int GetCount() const { return static_cast<int>(m_List.size()); }
    void Add(const tagDBGMIP& record) { m_List.push_back(record); }
    void Clear() { m_List.clear(); }

private:
    std::vector<tagDBGMIP> m_List;
};
