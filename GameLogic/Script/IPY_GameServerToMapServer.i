/* _IPY_GameServerToMapServer: the server scripts' reading of the GameServer's
 * packets. A queued GameServer packet is read into the one static record of
 * its kind (ServerPackCatalogue) just before its server script runs; the
 * script reads it during that call through the record's view:
 * IPY_MTeamRefresh().GetTeamID(). GettagMTeamRefresh() hands out the static
 * record itself, a handle the script can hold but not read.
 *
 * The accessors and views are generated from the record tables of
 * GameLogic/GameServerPack (tools/recgen, --views): every field has its
 * getter, named Get<field> unless the table names it (view=). Numbers come
 * back with the field's own type, or signed where the table says script=int;
 * a text up to its first zero byte, or every byte its length field said where
 * the table marks it script=whole; a list's entry by its index. The three
 * lists of entries hand out the one static view of their entry record
 * (script=shared): a later call overwrites what an earlier one returned. An
 * index outside the entries the record holds raises RuntimeError(0) instead
 * of reading past them. */
%module IPY_GameServerToMapServer
%include "ipy_common.i"

%{
#include "GameLogic/GameServerPack/ServerPackCatalogue.h"
#include "GameLogic/GameServerPack/ServerPackRecords.h"

/* The static record that a view reads. */
#define IPY_RECORD(Record) ServerPackCatalogue::Static<Record>()
%}

%include "ipy_record_views.i"
%include "GameServerPackViews.i"
