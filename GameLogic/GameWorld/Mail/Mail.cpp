/*
 * Packs a mail under player ID 0 and hands the bytes to the world manager.
 */
#include "Mail.h"

#include "GameWorldUniverse.h"
#include "tagGSendMail.h"

void Mail::GameServer_SendMail(const PlayerMail& mail)
{
    const std::string pack = MakeSendMailPack(mail, 0);
    curGameWorldManager()->SendServerPacket(pack.data(), static_cast<int32_t>(pack.size()));
}
