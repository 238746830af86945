#pragma once
// A table that the game server can send again while the map runs (items,
// store items, shop items). Its transfer form is the table file's text behind a
// 32-bit little-endian byte count (data/FORMATS.md).
#include <functional>
#include <string>
#include <utility>

#include "GameTextTable.h"
#include "RecordFormats.h"
#include "foundation/LogFront.h"
#include "foundation/BaseType.h"

// Reads the transfer form at data (size bytes at most): the text and the bytes it
// used. Throws GameDataError naming the file when the form is cut short.
std::pair<std::string, DWORD> ReadTableTransfer(const BYTE* data, DWORD size, const char* file);
// The transfer form of a table text.
std::string MakeTableTransfer(const std::string& text);

template <class Table, class Record>
class ReloadableTable : public Table
{
public:
    // Told of every table text that Load has put in force.
    using ReloadHandler = std::function<void(const char* file, const std::string& text)>;

    void SetReloadHandler(ReloadHandler handler) { m_Handler = std::move(handler); }

    DWORD Load(const BYTE* data, DWORD size) override;

private:
    ReloadHandler m_Handler;
};

template <class Table, class Record>
DWORD ReloadableTable<Table, Record>::Load(const BYTE* data, DWORD size)
{
    const char* file = RecordFormat<Record>::kFile;
    try
    {
        auto [text, used] = ReadTableTransfer(data, size, file);
        ReloadableTable fresh;
        fresh.Parse(std::string("reloaded ") + file, text);
        Table::Replace(std::move(fresh));
        if (m_Handler)
            m_Handler(file, text);
        return used;
    }
    catch (const GameDataError& e)
    {
        GetLog()->ConfigError("%s", e.what());
        return 0;
    }
}
