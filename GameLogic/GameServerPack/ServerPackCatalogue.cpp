#include "ServerPackCatalogue.h"

#include "ServerPackRecords.h"
#include "ServerPackTable.h"
#include "ShareDefine/ServerPythonPacketParse.h"

void ServerPackCatalogue::RegisterReaders()
{
    for (int slot = 0; slot < ServerPackTable::PackCount; ++slot)
    {
        const tagPackRow& row = ServerPackTable::Row(slot);
        ServerPythonPacketParse::RegisterReader(row.Group, row.Type, row.Event, row.ReadStatic, &row.Layout());
    }
}

// The lists' entries have static records too, which the scripts' list getters
// copy an entry into; no packet fills them.
template tagGMTechInfo& ServerPackCatalogue::Static<tagGMTechInfo>();
template tagMPlayerFrendInfo& ServerPackCatalogue::Static<tagMPlayerFrendInfo>();
template tagMFamilyWarFB& ServerPackCatalogue::Static<tagMFamilyWarFB>();

void ServerPackCatalogue::ClearRecords()
{
#define MS_SERVER_PACK(group, type, Name) Static<tag##Name>() = tag##Name{};
#include "ServerPackList.h"
    Static<tagGMTechInfo>() = tagGMTechInfo{};
    Static<tagMPlayerFrendInfo>() = tagMPlayerFrendInfo{};
    Static<tagMFamilyWarFB>() = tagMFamilyWarFB{};
}
