#pragma once
// A table that the game server can send again while the map runs (items,
// store items, shop items). Its transfer form is the table file's text behind a
// 32-bit little-endian byte count (data/FORMATS.md).
#include <functional>
#include <memory>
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
    // Told of every table text that Load or Commit has put in force.
    using ReloadHandler = std::function<void(const char* file, const std::string& text)>;

    void SetReloadHandler(ReloadHandler handler) { m_Handler = std::move(handler); }

    DWORD Load(const BYTE* data, DWORD size) override;
    DWORD Stage(const BYTE* data, DWORD size) override;
    void Commit() override;
    void Discard() override;

private:
    ReloadHandler m_Handler;
    // The records read by Stage and their text, until Commit or Discard.
    std::unique_ptr<ReloadableTable> m_Staged;
    std::string m_StagedText;
};

template <class Table, class Record>
DWORD ReloadableTable<Table, Record>::Load(const BYTE* data, DWORD size)
{
    const DWORD used = Stage(data, size);
    Commit();
    return used;
}

template <class Table, class Record>
DWORD ReloadableTable<Table, Record>::Stage(const BYTE* data, DWORD size)
{
    Discard();
    const char* file = RecordFormat<Record>::kFile;
    try
    {
        auto [text, used] = ReadTableTransfer(data, size, file);
        auto fresh = std::make_unique<ReloadableTable>();
        fresh->Parse(std::string("reloaded ") + file, text);
        m_Staged = std::move(fresh);
        m_StagedText = std::move(text);
        return used;
    }
    catch (const GameDataError& e)
    {
        GetLog()->ConfigError("%s", e.what());
        return 0;
    }
}

template <class Table, class Record>
void ReloadableTable<Table, Record>::Commit()
{
    if (!m_Staged)
        return;
    Table::Replace(std::move(*m_Staged));
    m_Staged.reset();
    const std::string text = std::move(m_StagedText);
    m_StagedText.clear();
    if (m_Handler)
        m_Handler(RecordFormat<Record>::kFile, text);
}

template <class Table, class Record>
void ReloadableTable<Table, Record>::Discard()
{
    m_Staged.reset();
    m_StagedText.clear();
}
