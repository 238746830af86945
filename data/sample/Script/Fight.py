# The sample's fight: a skill on an NPC, its damage and the buff it gives, the
# NPC's death and drop, the pickup of the drop, a summoned wolf that follows
# its owner, and a pet called out of the pet list and set free. The server
# only shows what these rules decide.
import struct

import IPY_ClientToServer
import IPY_GameObj
import IPY_GameWorld1
import IPY_RoleItem
import IPY_SingleItem
import LogUI
import Mission

# Object types, as the server numbers them.
OBJ_PLAYER, OBJ_NPC = 1, 2
# The player's bag (its pack type) and how many of its slots a player uses.
PACK_ITEM = 2
BAG_SLOTS = 20

# Cleave strikes one NPC for a fixed damage and gives its caster Fury;
# CallWolf summons a wolf beside its caster.
SKILL_CLEAVE, SKILL_FURY, SKILL_CALL_WOLF = 5010, 5011, 5012
CLEAVE_DAMAGE = 2500
CLEAVE_REACH = 3
SUMMONED_NPC = {SKILL_CALL_WOLF: 1002}
# What an NPC type drops where it dies: the item type.
DROPS = {1003: 2003}

# How far (cells, either axis) a player reaches for an item on the ground.
PICKUP_REACH = 2
# The answers to a pickup that is refused (with the map item's ID).
PICKUP_NO_ITEM, PICKUP_NOT_YOURS, PICKUP_OUT_OF_REACH, PICKUP_PACK_FULL = 1, 2, 3, 4

# A pet's state asked for by its owner's client: out to fight.
PET_FIGHT = 1


def World():
    return IPY_GameWorld1.IPY_GameWorld()


def GetPlayer(index):
    return World().GetPlayerManager().GetPlayerByIndex(index)


def OpenBag(player):
    # Every player that enters may use the first slots of its bag.
    bag = player.GetItemManager().GetPack(PACK_ITEM)
    if bag is not None:
        bag.SetCount(min(BAG_SLOTS, bag.GetMaxCount()))


def Reach(obj, x, y):
    return max(abs(obj.GetPosX() - x), abs(obj.GetPosY() - y))


# ---------------------------------------------------------------- skills


def OnUseSkillTag(index, tick):
    # A skill aimed at one object: Cleave on an NPC.
    pack = IPY_ClientToServer.IPY_CUseSkillTag()
    player = GetPlayer(index)
    skill = pack.GetSkillID()
    if skill != SKILL_CLEAVE or pack.GetTagType() != OBJ_NPC:
        LogUI.Msg(b'player %d: skill %d on object type %d is not used so' % (player.GetID(), skill, pack.GetTagType()))
        return
    npc = World().GetNPCManager().FindNPCByID(pack.GetTagID())
    player.UpdatePos()
    if npc is None or not npc.IsAlive() or Reach(player, npc.GetPosX(), npc.GetPosY()) > CLEAVE_REACH:
        LogUI.Msg(b'player %d: no NPC %d alive within reach' % (player.GetID(), pack.GetTagID()))
        return
    hp = npc.GetHP()
    damage = min(CLEAVE_DAMAGE, hp)
    left = hp - damage
    npc.SetHP(left, 0)
    npc.GetPlayerHurtList().AddHurtValue(player.GetID(), OBJ_PLAYER, damage, 0)

    # Everyone who sees the player is shown the skill and whom it hit.
    hurts = IPY_GameObj.IPY_HurtList()
    hurts.AddHurt(OBJ_NPC, npc.GetID(), 1, damage, 0, left, 0)
    player.View_UseSkillAttack(skill, 0, 0, 0, hurts)
    buffs = player.GetBuffState()
    if buffs.FindBuffEx(SKILL_FURY) is None:
        buffs.AddBuff(SKILL_FURY, tick)

    suffered = npc.GetPlayerHurtList().FindHurtValue(player.GetID(), OBJ_PLAYER)
    LogUI.Msg(b'NPC %d hurt list: player %d did %d' % (npc.GetID(), player.GetID(), suffered.GetHurtValue()))
    if left == 0:
        Kill(npc, player)


def Kill(npc, killer):
    # The NPC falls; its drop lies where it stood and is its killer's.
    x, y = npc.GetPosX(), npc.GetPosY()
    item_type = DROPS.get(npc.GetNPCID())
    LogUI.Msg(b'NPC %d (type %d) killed by player %d' % (npc.GetID(), npc.GetNPCID(), killer.GetID()))
    npc.SetDead(killer.GetID(), OBJ_PLAYER, 0)
    Mission.OnKill(killer, npc.GetNPCID())
    if item_type is None:
        return
    item = IPY_SingleItem.IPY_ItemFactory().CreateItem(item_type)
    if item is None:
        LogUI.Msg(b'item type %d is not known: nothing dropped' % item_type)
        return
    drop = World().GetMapItemManager().AddDropItem(x, y, item, 0, b'')
    if drop is None:
        LogUI.Msg(b'item type %d could not be dropped at (%d, %d)' % (item_type, x, y))
        return
    drop.SetOwnerType(OBJ_PLAYER)
    drop.SetOwnerID(killer.GetID())
    LogUI.Msg(b'map item %d (item type %d) lies at (%d, %d)' % (drop.GetID(), item_type, x, y))


def OnUseSkill(index, tick):
    # A skill used where the player stands: CallWolf.
    pack = IPY_ClientToServer.IPY_RoleUseSkill()
    player = GetPlayer(index)
    npc_type = SUMMONED_NPC.get(pack.GetSkillID())
    if npc_type is None:
        LogUI.Msg(b'player %d: skill %d is not used so' % (player.GetID(), pack.GetSkillID()))
        return
    player.UpdatePos()
    player.View_UseSkill(pack.GetSkillID())
    summon = player.SummonNewNPC()
    if summon is None:
        LogUI.Msg(b'player %d: no summon could be made' % player.GetID())
        return
    summon.SetNPCTypeID(npc_type)
    summon.SetBornTime(tick)
    summon.Reborn(player.GetPosX() - 1, player.GetPosY())
    LogUI.Msg(b'player %d summoned NPC %d (type %d)' % (player.GetID(), summon.GetID(), npc_type))


def WalkRecord(obj):
    # How the map shows every walk (tagObjMove: group 5, type 1): the object,
    # its kind, move type and speed, where the course starts and where it ends.
    return struct.pack('<BBIBBHHHHH', 5, 1, obj.GetID(), obj.GetGameObjType(), obj.GetCurMoveType(),
                       obj.GetSpeed(), obj.GetStartPosX(), obj.GetStartPosY(), obj.GetDestPosX(),
                       obj.GetDestPosY())


def ShowWalk(npc):
    record = WalkRecord(npc)
    npc.NotifyAll(record, len(record))


def FollowOwner(player):
    # The player's summons walk after it, each to a cell behind where it goes.
    for i in range(player.GetSummonCount()):
        summon = player.GetSummonNPCAt(i)
        if summon is None:
            continue
        summon.UpdatePos()
        if summon.Move(player.GetDestPosX() - 1 - i, player.GetDestPosY()):
            ShowWalk(summon)


# ---------------------------------------------------------------- pickup


def Refuse(player, map_item_id, answer):
    player.Notify_PickupItemResult(map_item_id, answer)
    LogUI.Msg(b'player %d may not pick up map item %d: answer %d' % (player.GetID(), map_item_id, answer))


def FreeSlot(pack):
    for i in range(pack.GetCount()):
        slot = pack.GetAt(i)
        if slot is not None and slot.IsEmpty():
            return slot
    return None


def OnPickUpItem(index, tick):
    pack = IPY_ClientToServer.IPY_PickUpItem()
    player = GetPlayer(index)
    map_item_id = pack.GetMapItemID()
    drop = World().GetMapItemManager().GetItemByID(map_item_id)
    if drop is None or drop.IsEmpty():
        return Refuse(player, map_item_id, PICKUP_NO_ITEM)
    if drop.GetOwnerType() == OBJ_PLAYER and drop.GetOwnerID() not in (0, player.GetID()):
        return Refuse(player, map_item_id, PICKUP_NOT_YOURS)
    player.UpdatePos()
    if Reach(player, drop.GetPosX(), drop.GetPosY()) > PICKUP_REACH:
        return Refuse(player, map_item_id, PICKUP_OUT_OF_REACH)
    bag = player.GetItemManager().GetPack(PACK_ITEM)
    slot = FreeSlot(bag) if bag is not None else None
    if slot is None:
        return Refuse(player, map_item_id, PICKUP_PACK_FULL)
    # The item goes into the bag (its client is told the slot), then the
    # emptied map item is picked up before everyone's eyes.
    item = drop.GetItem()
    slot.AssignItem(item)
    drop.SetDropItem(None)
    player.PickupItem(drop)
    LogUI.Msg(b'player %d picked up map item %d into slot %d' % (player.GetID(), map_item_id, slot.GetItemPlaceIndex()))


# ---------------------------------------------------------------- pets


def OnPetStateChange(index, tick):
    # The owner calls a pet of its pet list out beside it.
    pack = IPY_ClientToServer.IPY_CPetStateChange()
    player = GetPlayer(index)
    pet = player.GetPetMgr().PetList_Find(pack.GetPetID())
    if pet is None or pack.GetState() != PET_FIGHT or pet.GetIsSummon():
        LogUI.Msg(b'player %d: pet %d stays (state %d)' % (player.GetID(), pack.GetPetID(), pack.GetState()))
        return
    player.UpdatePos()
    pet.Summon(player.GetPosX() + 1, player.GetPosY())
    pet.Sync_PetAppear()
    LogUI.Msg(b'player %d called out pet %d' % (player.GetID(), pack.GetPetID()))


def OnSetFreePet(index, tick):
    # The owner lets a pet go for good: it leaves the map and the pet list.
    pack = IPY_ClientToServer.IPY_CSetFreePet()
    player = GetPlayer(index)
    pets = player.GetPetMgr()
    if pets.PetList_Find(pack.GetPetID()) is None:
        LogUI.Msg(b'player %d has no pet %d to set free' % (player.GetID(), pack.GetPetID()))
        return
    pets.PetList_SetFree(pack.GetPetID())
    LogUI.Msg(b'player %d set pet %d free' % (player.GetID(), pack.GetPetID()))
