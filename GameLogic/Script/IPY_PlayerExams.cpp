// The player view: the player's exam state and the exam's packets to its
// client (PlayerExamNotices).
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/Exam/PlayerExam.h"
#include "GameLogic/GameWorld/Exam/PlayerExamNotices.h"
#include "IPY_PlayerExam.h"

#define EXAM PlayerExamNotices(p)

IPY_DEFINE(IPY_PLAYER_EXAMS_ROWS)
