#pragma once
// The requests a player's save changes with: each moves items, gold or mail
// out of or into the save at the moment it is sent, so that a save made
// after such a request and kept while the request itself was lost with the
// link would lose or duplicate what moved. They are
// - the player's mail with gold or attachments to the GameServer (the gold
//   and items left the sender's save when it was sent);
// - a mail change to the database server that clears a mail's gold or items
//   (they went into the save of the player who took them);
// - the recharge order finished, to the database server (its gold went into
//   the save, and an order not finished there is pushed again).
// A request whose effect on the save comes only with its answer (a coin
// change, a recharge query, the compensations asked for) is not among them:
// lost, it is never answered and the save stays as it was.
#include "foundation/BaseType.h"

class SaveRequests
{
public:
    // A request found among the packets sent for a player that moves items,
    // gold or mail out of or into his save: the packet's destination (its
    // kind), its data and their length. `playerID` gets the player the record
    // names, or 0 when the record names none (then the player who wrote the
    // packet is the one: MMORPGPacket::GetWriterID). Any other packet: false.
    //
    // The game-process library calls it as a filter on its own threads for
    // every packet it could not send, so it reads nothing but its arguments,
    // turns other packets away on their destination and first bytes, and
    // never reads past `length`: a record cut short or garbled is no request.
    // `playerID` is written only for a request, and may be null.
    static bool ReadSentRequest(BYTE destination, const char* data, int length, DWORD* playerID);
};
