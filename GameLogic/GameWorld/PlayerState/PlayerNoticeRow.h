#pragma once
// The rows of a player's notice tables. A table (PlayerClientNotices.rows,
// PlayerNotices.rows, PlayerStateAccess.rows) holds one notice a row:
//
//     PLAYER_NOTICE(Name, (parameters), Route, tagRecord, FIELD(Field, value) ...)
//
// The notice makes the record empty, gives each listed field its value, cut
// to the field's type, and sends the record's bytes on its route (PlayerSends):
// `Client`, the player's own client; `SightAndSelf`, every player that sees
// the player, then the player; `GameServer`. A value may name the parameters
// and the player (`m_Player`).
//
// The class that owns a table declares its rows inside its body:
//
//     #define PLAYER_NOTICE(name, params, ...) void name params;
//     #include "Owner.rows"
//     #undef PLAYER_NOTICE
//
// and its source, after this header, defines them:
//
//     #define PLAYER_NOTICE(...) PLAYER_NOTICE_DEFINE(Owner, __VA_ARGS__)
//     #include "Owner.rows"
//     #undef PLAYER_NOTICE
//
// A notice that does more than fill and send (a lookup, a condition) is
// written by hand beside its table.
#include "PlayerSends.h"

#define PLAYER_NOTICE_DEFINE(owner, name, params, route, Record, ...) \
    void owner::name params                                         \
    {                                                               \
        Record r;                                                   \
        __VA_ARGS__                                                 \
        PlayerSends::To##route(m_Player, PlayerSends::Bytes(r));    \
    }

#define FIELD(field, value) r.field = static_cast<decltype(r.field)>(value);
