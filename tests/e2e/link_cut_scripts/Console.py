# The console of the link-cut tests. "fill <player ID> <lines> <bytes>": the
# player says that many world lines of that many bytes, one after another in
# this pass, each a packet for the GameServer; then the number of packets the
# link holds unsent is logged ("fill: the link holds N packets"). With 0
# lines it only counts. "pack <player ID>": the player's gold and the item
# types in his pack, in slot order, are logged ("pack: player N has G gold
# and items T T ..."), so that a test sees what a script moved while the
# GameServer reads nothing. "gold <player ID> <gold>": the player's gold is
# set to that, and his index in the map's pool logged ("gold: player N has G
# gold at index I"), so that a test can address a player whose login answer
# the GameServer has not read.
import IPY_GameWorld1
import IPY_PlayerDefine as D
import IPY_RoleItem  # noqa: F401  (the proxies of the packs and slots)
import LogUI


def OnCMD(tick):
    world = IPY_GameWorld1.IPY_GameWorld()
    words = world.GetCurrentCMD().split()
    if len(words) == 2 and words[0] == b'pack':
        Pack(world, int(words[1]))
    if len(words) == 3 and words[0] == b'gold':
        Gold(world, int(words[1]), int(words[2]))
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


def Pack(world, player_id):
    player = world.GetPlayerManager().FindPlayerByID(player_id)
    if player is None:
        LogUI.Msg(b'pack: no player %d' % player_id)
        return
    pack = player.GetItemManager().GetPack(D.rptItem)
    items = [pack.GetAt(i).GetItemTypeID() for i in range(pack.GetCount()) if not pack.GetAt(i).IsEmpty()]
    LogUI.Msg(b'pack: player %d has %d gold and items %s' % (player_id, player.GetGold(),
                                                              b' '.join(b'%d' % t for t in items)))


def Gold(world, player_id, gold):
    player = world.GetPlayerManager().FindPlayerByID(player_id)
    if player is None:
        LogUI.Msg(b'gold: no player %d' % player_id)
        return
    player.SetGold(gold)
    LogUI.Msg(b'gold: player %d has %d gold at index %d' % (player_id, player.GetGold(), player.GetIndex()))
