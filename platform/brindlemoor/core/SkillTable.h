#pragma once
// The skill levels, found by skill ID or by skill type and level.
#include <map>
#include <string>
#include <utility>

#include "KeyedTable.h"
#include "foundation/GameDataTables.h"

class SkillTable : public KeyedTable<IPY_ZorvSkill, ISkillTable>
{
public:
    const IPY_ZorvSkill* FindByType(int skillTypeID, int level) override;
    // Throws GameDataError; a type and level given twice is refused too.
    void Parse(const std::string& source, const std::string& text);
    void Replace(SkillTable&& other);

private:
    std::map<std::pair<int, int>, const IPY_ZorvSkill*> m_ByType;
};
