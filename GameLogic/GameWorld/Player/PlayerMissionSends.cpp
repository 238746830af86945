// The player's exam question and mission descriptions, to its own client.
#include "Player.h"

#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "PlayerConnection.h"

void Player::Sync_PlayerSubject()
{
    m_Exam.SetSendSubjectTick(curGameWorldManager()->GetTick());
    const std::string bytes = m_Exam.GetSubjectPack();
    PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdClient);
}

void Player::Sync_PlayerMission(const std::string& pack)
{
    PushSend(pack.data(), static_cast<int>(pack.size()), 0, psdClient);
}
