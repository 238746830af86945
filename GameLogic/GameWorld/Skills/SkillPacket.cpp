/*
 * Turns skill events into byte strings and sends them to the owning player. Each builder fills a
 * packet record and serialises it through Bytes; SendToOwner passes the finished bytes on. The
 * builders work only from their arguments.
 */
#include "SkillPacket.h"

#include "GameObj.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "tagSkillClear.h"
#include "tagSkillDelete.h"
#include "tagSkillLearn.h"
#include "tagSkillProficiency.h"
#include "tagSkillRefresh.h"
#include "foundation/PlayerDefine.h"

namespace
{
template <class R>
std::string Bytes(const R& record)
{
    std::string out;
    record.Write(out);
    return out;
}
} // namespace

namespace SkillPacket
{
std::string Learn(DWORD skillID)
{
    tagSkillLearn record;
    record.SkillID = skillID;
    return Bytes(record);
}

// GameSkill passes an oldID of 0 for a first binding or a plain resend of the current state, and
// the former ID when a bound skill changes its record.
std::string Refresh(DWORD oldID, DWORD newID, int32_t remainTime, int32_t proficiency)
{
    tagSkillRefresh record;
    record.OldSkillID = oldID;
    record.NewSkillID = newID;
    record.RemainTime = remainTime;
    record.Proficiency = proficiency;
    return Bytes(record);
}

std::string Delete(DWORD skillID)
{
    tagSkillDelete record;
    record.SkillID = skillID;
    return Bytes(record);
}

std::string Proficiency(DWORD skillID, int32_t proficiency)
{
    tagSkillProficiency record;
    record.SkillID = skillID;
    record.Proficiency = proficiency;
    return Bytes(record);
}

std::string Clear()
{
    return Bytes(tagSkillClear());
}

// A null owner, an owner that is no player and a player the manager does not find are passed over
// silently, so callers need no check of their own.
void SendToOwner(GameObj* owner, const std::string& pack)
{
    if (!owner || owner->GetGameObjType() != gotPlayer)
        return;
    Player* player = curGameWorldManager()->GetPlayerManager()->GetPlayerByIndex(owner->GetIndex());
    if (player)
        player->PushSend(pack.data(), static_cast<int>(pack.size()), 0, 1);
}
} // namespace SkillPacket
