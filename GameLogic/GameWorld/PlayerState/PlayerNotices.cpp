/*
 * Defines the PlayerNotices senders by expanding each table row into one function.
 */
#include "PlayerNotices.h"

#include "Player.h"
#include "PlayerNoticeRecords.h"
#include "PlayerNoticeRow.h"
#include "tagNotifyCode.h"

#define PLAYER_NOTICE(...) PLAYER_NOTICE_DEFINE(PlayerNotices, __VA_ARGS__)
#include "PlayerNotices.rows"
#undef PLAYER_NOTICE
