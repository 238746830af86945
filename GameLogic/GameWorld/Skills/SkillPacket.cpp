#include "SkillPacket.h"

#include "GameObj.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "foundation/ByteCursor.h"
#include "foundation/PlayerDefine.h"

namespace
{
constexpr BYTE SkillCmd = 3;

std::string Head(BYTE subCmd, int total)
{
    std::string out(total, '\0');
    out[0] = static_cast<char>(SkillCmd);
    out[1] = static_cast<char>(subCmd);
    return out;
}
} // namespace

namespace SkillPacket
{
std::string Learn(DWORD skillID)
{
    std::string out = Head(15, 6);
    int pos = 2;
    WriteDWORD(out.data(), pos, 6, skillID);
    return out;
}

std::string Refresh(DWORD oldID, DWORD newID, int32_t remainTime, int32_t proficiency)
{
    std::string out = Head(16, 18);
    int pos = 2;
    WriteDWORD(out.data(), pos, 18, oldID);
    WriteDWORD(out.data(), pos, 18, newID);
    WriteDWORD(out.data(), pos, 18, static_cast<DWORD>(remainTime));
    WriteDWORD(out.data(), pos, 18, static_cast<DWORD>(proficiency));
    return out;
}

std::string Delete(DWORD skillID)
{
    std::string out = Head(17, 6);
    int pos = 2;
    WriteDWORD(out.data(), pos, 6, skillID);
    return out;
}

std::string Proficiency(DWORD skillID, int32_t proficiency)
{
    std::string out = Head(61, 10);
    int pos = 2;
    WriteDWORD(out.data(), pos, 10, skillID);
    WriteDWORD(out.data(), pos, 10, static_cast<DWORD>(proficiency));
    return out;
}

std::string Clear()
{
    return Head(8, 3);
}

void SendToOwner(GameObj* owner, const std::string& pack)
{
    if (!owner || owner->GetGameObjType() != gotPlayer)
        return;
    Player* player = curGameWorldManager()->GetPlayerManager()->GetPlayerByIndex(owner->GetIndex());
    if (player)
        player->PushSend(pack.data(), static_cast<int>(pack.size()), 0, 1);
}
} // namespace SkillPacket
