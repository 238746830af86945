#pragma once
// A table of records that each belong to one data map (refresh points, effect
// areas); Count and At answer the records of the current data map in file order.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RecordFormats.h"

template <class Record, class Interface, class Result>
class MapFilteredTable : public Interface
{
public:
    int Count() override { return static_cast<int>(m_Current.size()); }

    Result At(int index) override
    {
        return index >= 0 && index < Count() ? m_Current[static_cast<size_t>(index)] : nullptr;
    }

    // Reads the file's text into this empty table; throws GameDataError. Keys
    // are unique over all maps.
    void Parse(const std::string& source, const std::string& text)
    {
        GameTextTable t = RecordFormat<Record>::Open(source, text);
        std::set<int> keys;
        for (size_t row = 0; row < t.RowCount(); ++row)
        {
            auto rec = std::make_unique<Record>();
            RecordFormat<Record>::Read(t, row, *rec);
            int key = RecordFormat<Record>::Key(*rec);
            if (!keys.insert(key).second)
                t.Fail(row, std::string(RecordFormat<Record>::kKey) + " " + std::to_string(key) + " appears twice");
            m_Records.push_back(std::move(rec));
        }
        Select();
    }

    void Replace(MapFilteredTable&& other)
    {
        m_Records = std::move(other.m_Records);
        Select();
    }

    void SetCurMap(int dataMapID)
    {
        m_CurMapID = dataMapID;
        Select();
    }

    size_t Size() const { return m_Records.size(); }

private:
    void Select()
    {
        m_Current.clear();
        for (auto& rec : m_Records)
            if (rec->MapID == m_CurMapID)
                m_Current.push_back(rec.get());
    }

    std::vector<std::unique_ptr<Record>> m_Records;
    std::vector<Record*> m_Current;
    int m_CurMapID = 0;
};
