#include "tagPetAppear.h"

#include "foundation/ByteCursor.h"

void tagPetAppear::Write(std::string& out) const
{
    BYTE buf[Length];
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, PetID);
    WriteDWORD(buf, pos, Length, NPCID);
    WriteDWORD(buf, pos, Length, PlayerID);
    WriteDWORD(buf, pos, Length, PosX);
    WriteDWORD(buf, pos, Length, PosY);
    WriteBYTE(buf, pos, Length, DailyTrainCnt);
    out.append(reinterpret_cast<const char*>(buf), Length);
}
