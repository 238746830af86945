# The console of the link-cut test. "fill <player ID> <lines> <bytes>": the
# player says that many world lines of that many bytes, one after another in
# this pass, each a packet for the GameServer; then the number of packets the
# link holds unsent is logged ("fill: the link holds N packets"). With 0
# lines it only counts.
import IPY_GameWorld1
import LogUI


def OnCMD(tick):
    world = IPY_GameWorld1.IPY_GameWorld()
    words = world.GetCurrentCMD().split()
    if len(words) != 4 or words[0] != b'fill':
        return
    player_id, lines, size = (int(w) for w in words[1:])
    player = world.GetPlayerManager().FindPlayerByID(player_id)
    if player is None:
        LogUI.Msg(b'fill: no player %d' % player_id)
        return
    line = b'w' * size
    for _ in range(lines):
        player.ChatGong(line, 0, b'')
    LogUI.Msg(b'fill: the link holds %d packets' % world.GetSendPacketQueueCnt())
