/* _IPY_ClientToServer: the scripts' reading of the client packets. A queued
 * client packet is decoded into the one static record of its type
 * (ClientPackCatalogue) just before its script function runs; the script reads
 * it during that call through the record's view: IPY_CPlayerLogin().GetAccID().
 * GettagCPlayerLogin() hands out the static record itself, a handle the script
 * can hold but not read.
 *
 * The accessors and views are generated from the record tables of
 * GameLogic/ClientPack (tools/recgen, --views): every field has its getter,
 * named Get<field>, except those the table marks script=none. Numbers come
 * back with the field's own type; a text up to its first zero byte, or every
 * byte where the table marks it script=whole; a list's entry by its index,
 * and an index outside the list raises RuntimeError(0) instead of reading
 * past it. */
%module IPY_ClientToServer
%include "ipy_common.i"

%{
#include "GameLogic/ClientPack/ClientPackCatalogue.h"
#include "GameLogic/ClientPack/ClientPackRecords.h"

/* The static record that a view reads. */
#define IPY_RECORD(Record) ClientPackCatalogue::Static<Record>()
%}

%include "ipy_record_views.i"
%include "ClientPackViews.i"
