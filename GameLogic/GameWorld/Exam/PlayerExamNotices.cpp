/*
 * Sends exam notices to one player; the question itself comes from the player's own exam state.
 */
#include "PlayerExamNotices.h"

#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "PlayerNoticeRow.h"
#include "tagExamAnswerOK.h"
#include "tagExamState.h"
#include "tagExamSubjectResult.h"

// The header declares its methods from these same rows, so declarations and definitions stay
// matched.
#define PLAYER_NOTICE(...) PLAYER_NOTICE_DEFINE(PlayerExamNotices, __VA_ARGS__)
#include "PlayerExamNotices.rows"
#undef PLAYER_NOTICE

void PlayerExamNotices::Sync_PlayerSubject()
{
    PlayerExam* exam = m_Player.GetPlayerExam();
    // The tick stays on the server; the pack holds the question alone.
    exam->SetSendSubjectTick(curGameWorldManager()->GetTick());
    PlayerSends::ToClient(m_Player, exam->GetSubjectPack());
}
