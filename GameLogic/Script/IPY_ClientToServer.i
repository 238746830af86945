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
%include <std_string.i>

%{
#include <stdexcept>
#include <string>

#include "GameLogic/ClientPack/ClientPackCatalogue.h"
#include "GameLogic/ClientPack/ClientPackRecords.h"

/* The static record that a view reads. */
#define IPY_RECORD(Record) ClientPackCatalogue::Static<Record>()

/* A list entry's index, checked against the list's size: a script's index
   never reads past what the packet brought. */
SWIGINTERN size_t ipy_Index(int index, size_t size)
{
  if (index < 0 || static_cast<size_t>(index) >= size)
    throw std::out_of_range("index outside the list");
  return static_cast<size_t>(index);
}
%}

%include "ClientPackViews.i"
