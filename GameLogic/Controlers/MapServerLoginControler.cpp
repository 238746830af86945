#include "MapServerLoginControler.h"

MapServerLoginControler::MapServerLoginControler()
{
    m_TickManager.SetTick(0, 5000);
    m_TickManager.SetTick(1, 90000);
}
