/*
 * Keeps a second index by type and level over the records the base table owns, and fills and
 * replaces both together.
 */
#include "SkillTable.h"

const IPY_ZorvSkill* SkillTable::FindByType(int skillTypeID, int level)
{
    auto it = m_ByType.find({skillTypeID, level});
    return it == m_ByType.end() ? nullptr : it->second;
}

void SkillTable::Parse(const std::string& source, const std::string& text)
{
    GameTextTable t = RecordFormat<IPY_ZorvSkill>::Open(source, text);
    for (size_t row = 0; row < t.RowCount(); ++row)
    {
        auto rec = std::make_unique<IPY_ZorvSkill>();
        RecordFormat<IPY_ZorvSkill>::Read(t, row, *rec);
        const IPY_ZorvSkill* skill = rec.get();
        // Copied now, since rec may be empty after the move into m_Records.
        const int id = skill->SkillID;
        const int type = skill->SkillTypeID;
        const int level = skill->SkillLV;
        if (!m_ByType.emplace(std::make_pair(type, level), skill).second)
            t.Fail(row, "SkillTypeID " + std::to_string(type) + " level " + std::to_string(level) + " appears twice");
        if (!m_Records.emplace(id, std::move(rec)).second)
        {
            // The refused record is about to be destroyed, so its entry added above would be left
            // pointing at freed memory.
            m_ByType.erase({type, level});
            t.Fail(row, "SkillID " + std::to_string(id) + " appears twice");
        }
    }
}

void SkillTable::Replace(SkillTable&& other)
{
    // The base call takes only the KeyedTable part of other, so its m_ByType is still intact for
    // the next line.
    KeyedTable::Replace(std::move(other));
    m_ByType = std::move(other.m_ByType);
}
