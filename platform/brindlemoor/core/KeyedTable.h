#pragma once
// A table of records with a unique integer key, read from its table file.
#include <map>
#include <memory>
#include <string>

#include "RecordFormats.h"

template <class Record, class Interface>
class KeyedTable : public Interface
{
public:
    const Record* Find(int id) override
    {
        auto it = m_Records.find(id);
        return it == m_Records.end() ? nullptr : it->second.get();
    }

    // The record and a share in it: it outlives a Replace for as long as the
    // share is held.
    std::shared_ptr<const Record> Hold(int id) const
    {
        auto it = m_Records.find(id);
        return it == m_Records.end() ? nullptr : it->second;
    }

    // Reads the file's text into this empty table; throws GameDataError.
    void Parse(const std::string& source, const std::string& text)
    {
        GameTextTable t = RecordFormat<Record>::Open(source, text);
        for (size_t row = 0; row < t.RowCount(); ++row)
        {
            auto rec = std::make_shared<Record>();
            RecordFormat<Record>::Read(t, row, *rec);
            int key = RecordFormat<Record>::Key(*rec);
            if (!m_Records.emplace(key, std::move(rec)).second)
                t.Fail(row, std::string(RecordFormat<Record>::kKey) + " " + std::to_string(key) + " appears twice");
        }
    }

    // Takes the records of another table; pointers to them stay valid. The
    // records this table held go, but for those that a Hold still keeps.
    void Replace(KeyedTable&& other) { m_Records = std::move(other.m_Records); }

    size_t Size() const { return m_Records.size(); }

protected:
    std::map<int, std::shared_ptr<Record>> m_Records;
};
