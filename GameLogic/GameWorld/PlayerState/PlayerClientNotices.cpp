/*
 * Sends one player's client the notices made from the rows file, another player's area line,
 * ready-made bytes or a refresh of one pack.
 */
#include "PlayerClientNotices.h"

#include "FixedText.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "PlayerClientNoticeRecords.h"
#include "PlayerManager.h"
#include "PlayerNoticeRow.h"
#include "RolePack.h"
#include "tagNPCShout.h"

#define PLAYER_NOTICE(...) PLAYER_NOTICE_DEFINE(PlayerClientNotices, __VA_ARGS__)
#include "PlayerClientNotices.rows"
#undef PLAYER_NOTICE

void PlayerClientNotices::Sync_ChatArea(DWORD talkerID, const std::string& text, DWORD value,
                                        const std::string& extra)
{
    // The talker is looked up because the record needs a name and the caller gives only an ID;
    // m_Player is the listener, not the speaker.
    Player* talker = curGameWorldManager()->GetPlayerManager()->FindPlayerByID(talkerID);
    if (!talker)
        return;
    tagTalkArea r;
    r.Name = talker->GetName();
    r.TalkerID = talkerID;
    r.Text = text;
    r.Value = value;
    r.Extra = extra;
    PlayerSends::ToClient(m_Player, r.GetBuffer());
}

void PlayerClientNotices::SendFakePack(const std::string& bytes)
{
    PlayerSends::ToClient(m_Player, bytes);
}

void PlayerClientNotices::Sync_PackItem(int32_t packType)
{
    if (RolePack* pack = m_Player.GetItemManager()->GetPack(packType))
        pack->Sync_Refresh();
}
