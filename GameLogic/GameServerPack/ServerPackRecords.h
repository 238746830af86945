#pragma once
// Every GameServer packet record, one generated header per table.
#include "GameServerEventPacks.h"
#include "GameServerFamilyPacks.h"
#include "GameServerFriendPacks.h"
#include "GameServerGeneralPacks.h"
#include "GameServerMailFBPacks.h"
#include "GameServerMergePacks.h"
#include "GameServerTeamTruckPacks.h"
