#include "ClientPackCatalogue.h"

#include "ClientPackTable.h"
#include "ShareDefine/PythonPacketParse.h"

void ClientPackCatalogue::RegisterReaders()
{
    for (int slot = 0; slot < ClientPackTable::PackCount; ++slot)
    {
        const tagClientPackRow& row = ClientPackTable::Row(slot);
        PythonPacketParse::RegisterReader(row.Group, row.Type, row.Event, row.ReadStatic, &row.Layout());
    }
}

// The stall's sale entry has its static record too, though no packet fills it.
template tagCBeginShopItem& ClientPackCatalogue::Static<tagCBeginShopItem>();
