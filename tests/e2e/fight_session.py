#!/usr/bin/python3
"""One fight of the sample scripts (data/sample/Script/Fight.py) through a
real map-server session and the test peer, with two players.

Ann stands beside the WolfKing, Bob near enough to see both. What each client
is sent is checked against records written out here from their layouts:

 1. Ann's client uses Cleave on the WolfKing (tagCUseSkillTag, 6/3): Ann and
    Bob are shown the skill attack (tagUseSkillAttack, 6/4) with the damage
    and the HP it left; the WolfKing's hurt list holds Ann with the damage
    (the script's log line, read back from the list); the buff Cleave gives
    (Fury) is shown to both (tagObjAddBuff, 6/5).
 2. A second Cleave kills it: both are shown its death (tagNPCDie, 6/8) and
    its drop on the ground (tagItemDrop, 7/1), Ann's by the hurt list.
 3. Bob reaches for Ann's drop: refused (tagPickupItemResult, 7/19, "not
    yours"); nobody is told a pickup and the drop stays. Ann picks it up: her
    bag's slot is shown to her (tagRolePackRefresh, 7/4), both are told the
    pickup (tagPickupItem, 7/3) and the drop is gone (tagDropItemDisappear,
    7/2).
 4. Ann's client uses CallWolf (tagRoleUseSkill, 6/2): both are shown the
    skill (tagPlayerUseSkill, 6/3) and Bob the summoned wolf
    (tagPlayerSummonNPCAppear, 4/8); Ann walks and Bob is shown the wolf
    walk after her (tagObjMove, 5/1).
 5. Ann calls her saved pet out of her pet list (tagCPetStateChange, 22/3):
    Bob is shown it (tagPetAppear, 4/53) and steps beside it. She sets it
    free (tagCSetFreePet, 22/1): her client is told (22/9) and Bob is shown it
    leave (tagNPCDisappear, 4/7).
 6. Ann logs out: her save is whole and holds the picked-up item in her bag.

It fails as map_session.py does (crash, sanitizer report, SYSTEMERROR, FATAL
or CONFIGERROR line, a script error), and on any step above.

Usage: fight_session.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from change_map_session import body_with_pet, pet_id  # noqa: E402
import session_common  # noqa: E402
from players_session import PlayersSession  # noqa: E402
from server_words import KIND_CLIENT  # noqa: E402

# The sample's WolfKing: its NPC type, where its refresh point places it,
# its HP; it drops a wolf fang (item type 2003) where it dies.
WOLF_KING, KING_AT, KING_HP, FANG = 1003, (25, 20), 4000, 2003
# Fight.py's skills and their values.
CLEAVE, FURY, CALL_WOLF = 5010, 5011, 5012
CLEAVE_DAMAGE, FURY_TIME = 2500, 30000
# The wolf CallWolf brings: its NPC type, level, HP, speed and move type.
WOLF, WOLF_LV, WOLF_HP, WOLF_SPEED, WOLF_MOVE_TYPE = 1002, 5, 300, 300, 1
# Fight.py's answer to a pickup of another player's item.
PICKUP_NOT_YOURS = 2
# The bag's pack type; the sample player's potion fills its slot 0.
PACK_ITEM, FIRST_FREE_SLOT = 2, 1
# Object types.
OBJ_PLAYER, OBJ_NPC = 1, 2
BUFF_KIND = 1            # bfBuff
PET_FIGHT = 1

ANN_AT, BOB_AT = (23, 21), (27, 22)
ANN_WALKS_TO = (23, 24)

NPC_APPEAR = (4, 6)


def heads(data):
    return (data[0], data[1]) if len(data) >= 2 else None


def skill_attack(player_id, skill, target, hurt, left):
    """tagUseSkillAttack (6/4) of a player's skill with one NPC hit: the
    script's values 0, 0, 0, attack type 1."""
    return (struct.pack("<BBIBBHIBH", 6, 4, player_id, OBJ_PLAYER, 0, skill, 0, 0, 1) +
            struct.pack("<BIBIIII", OBJ_NPC, target, 1, hurt, 0, left, 0))


def add_buff(player_id, skill, remain):
    """tagObjAddBuff (6/5) of a new buff of a player, no values, no caster."""
    return struct.pack("<BBBIBHIIIIBIB", 6, 5, OBJ_PLAYER, player_id, BUFF_KIND, skill, remain, 0, 0, 0, 0, 0, 0)


def npc_die(npc_id, killer):
    """tagNPCDie (6/8): the script's values are the killer and its type."""
    return struct.pack("<BBIIBI", 6, 8, npc_id, killer, OBJ_PLAYER, 0)


def item_drop(map_item, item_type, at, owner, remain, drop_tick):
    """tagItemDrop (7/1) of a drop that comes into a player's sight (not
    falling there: flag 0), a player's, dropped by no object, no user data;
    the protection left and the drop time are the server clock's."""
    return struct.pack("<BBBHIHHBIIIIH", 7, 1, 0, map_item, item_type, at[0], at[1], OBJ_PLAYER, owner, remain, 0,
                       drop_tick, 0)


def pickup_refused(map_item, answer):
    return struct.pack("<BBIB", 7, 19, map_item, answer)


def picked_up(player_id, map_item):
    return struct.pack("<BBII", 7, 3, player_id, map_item)


def drop_gone(map_item):
    return struct.pack("<BBHH", 7, 2, 1, map_item)


def pack_slot(place_type, index, item_type, count, guid):
    """tagRolePackRefresh (7/4) of a slot with a new item: not locked, bound
    or of a suite, no gear score, time or user data."""
    return (struct.pack("<BBBBIBHBIIBI", 7, 4, place_type, index, item_type, 0, count, 0, 0, 0, 0, 0) +
            guid.ljust(40, b"\0"))


def use_skill(player_id, skill):
    return struct.pack("<BBIH", 6, 3, player_id, skill)


def summon_appear(owner, owner_name, summon_id, npc_type, at, hp, speed, lv, country=0):
    return (struct.pack("<BBIBIIHHIIIIHHB", 4, 8, owner, country, summon_id, npc_type, at[0], at[1], hp, 0, hp, 0,
                        speed, lv, len(owner_name)) + owner_name)


def obj_move(obj_id, obj_type, move_type, speed, start, dest):
    return struct.pack("<BBIBBHHHHH", 5, 1, obj_id, obj_type, move_type, speed, start[0], start[1], dest[0], dest[1])


def pet_appear(pet, npc_type, owner, at, daily_train=0):
    return struct.pack("<BBIIIIIB", 4, 53, pet, npc_type, owner, at[0], at[1], daily_train)


def pet_set_free(pet):
    return struct.pack("<BBIB", 22, 9, pet, 1)


def npcs_gone(ids):
    """tagNPCDisappear (4/7): NPCs gone from sight."""
    return struct.pack("<BBH%dI" % len(ids), 4, 7, len(ids), *ids)


class FightSession(PlayersSession):
    def login(self, real):
        if not self.ready_for_players():
            return
        self.fight()

    # ------------------------------------------------------------ what the clients get

    def records(self, client, head, since=0):
        return [d for d in self.client_records(client, since) if heads(d) == head]

    def first(self, client, head, since, match, timeout=5):
        """The first record with that head sent to client from since on that
        match accepts (waiting); None when none comes."""
        return self.wait_until(lambda: next((d for d in self.records(client, head, since) if match(d)), None),
                               timeout)

    def got(self, client, want, since, timeout=5):
        """Whether client is sent the record want from since on (waiting)."""
        return bool(self.wait_until(lambda: want in self.client_records(client, since), timeout))

    def check_got(self, name, clients, want, since, timeout=5):
        for c in clients:
            ok = self.got(c, want, since[c.session], timeout)
            same_head = [d.hex() for d in self.records(c, heads(want), since[c.session])]
            self.step("%s (%s's client)" % (name, c.name.decode()), ok,
                      "" if ok else "want %s, got %s" % (want.hex(), same_head or "none of its kind"))

    def marks(self, clients):
        return {c.session: self.mark(c) for c in clients}

    def log_since(self, text, start):
        self.pump_log()
        return [line for line in self.log_seen[start:] if text in line]

    def wait_log_since(self, text, start, timeout=5):
        return self.wait_until(lambda: self.log_since(text, start), timeout)

    def send_client(self, client, record, values):
        self.send(client, KIND_CLIENT, self.words.book.encode(record, values), client.slot)

    # ------------------------------------------------------------ the fight

    def fight(self):
        ann = self.make(20001, b"Ann", ANN_AT)
        ann.body = body_with_pet(ann.body, ann.id)
        bob = self.make(20002, b"Bob", BOB_AT)
        both = [ann, bob]
        if not self.log_in(both, "Ann and Bob beside the WolfKing"):
            return

        appear = self.first(ann, NPC_APPEAR, 0, lambda d: len(d) == 34 and struct.unpack_from("<I", d, 6)[0] ==
                            WOLF_KING, 15)
        if not self.step("Ann's client is shown the WolfKing", appear is not None):
            return
        king = struct.unpack_from("<I", appear, 2)[0]
        want = struct.pack("<BBIIIIIIHHHH", 4, 6, king, WOLF_KING, KING_HP, 0, KING_HP, 0, 12, KING_AT[0], KING_AT[1],
                           250)
        self.step("its appearance: full HP, level 12, where its refresh point is", appear == want,
                  "got %s, want %s" % (appear.hex(), want.hex()))

        if not self.cleave(ann, bob, king):
            return
        map_item = self.pickup(ann, bob)
        self.summon(ann, bob)
        self.pet(ann, bob)
        self.leave(ann, bob, map_item)

    def cleave(self, ann, bob, king):
        both = [ann, bob]
        hits = [(CLEAVE_DAMAGE, KING_HP - CLEAVE_DAMAGE), (KING_HP - CLEAVE_DAMAGE, 0)]
        done = 0
        for n, (hurt, left) in enumerate(hits, 1):
            since = self.marks(both)
            log_at = len(self.log_seen)
            self.say("Client: Ann uses Cleave on the WolfKing (%d of 2)" % n)
            self.send_client(ann, "tagCUseSkillTag", {"SkillID": CLEAVE, "TagType": OBJ_NPC, "TagID": king,
                                                      "PosX": KING_AT[0], "PosY": KING_AT[1]})
            self.check_got("the skill attack is shown with the damage and the HP left", both,
                           skill_attack(ann.id, CLEAVE, king, hurt, left), since)
            done += hurt
            line = self.wait_log_since("NPC %d hurt list: player %d did " % (king, ann.id), log_at)
            said = line[-1].split("\t")[-1] if line else ""
            self.step("the WolfKing's hurt list holds Ann with the damage done (%d)" % done,
                      said.endswith("did %d" % done), said or "no line")
            if n == 1:
                self.check_got("Fury, the buff Cleave gives, is shown on Ann", both,
                               add_buff(ann.id, FURY, FURY_TIME), since)
        self.check_got("the WolfKing dies before their eyes", both, npc_die(king, ann.id), since)

        drop = self.first(ann, (7, 1), since[ann.session], lambda d: len(d) == 32 and
                          struct.unpack_from("<I", d, 5)[0] == FANG)
        if not self.step("its drop lies on the ground (Ann's client)", drop is not None):
            return False
        self.map_item = struct.unpack_from("<H", drop, 3)[0]
        remain, drop_tick = struct.unpack_from("<I", drop, 18)[0], struct.unpack_from("<I", drop, 26)[0]
        want = item_drop(self.map_item, FANG, KING_AT, ann.id, remain, drop_tick)
        self.step("the drop record: Ann's wolf fang where the WolfKing stood", drop == want,
                  "got %s, want %s" % (drop.hex(), want.hex()))
        shown = self.wait_until(lambda: [d for d in self.records(bob, (7, 1), since[bob.session]) if len(d) == 32], 5)
        # The protection left is counted as each record is made.
        remain = struct.unpack_from("<I", shown[0], 18)[0] if shown else 0
        want = item_drop(self.map_item, FANG, KING_AT, ann.id, remain, drop_tick)
        self.step("the drop is shown to Bob too", shown[:1] == [want],
                  "got %s, want %s" % ([d.hex() for d in shown or []], want.hex()))
        return True

    def pickup(self, ann, bob):
        both = [ann, bob]
        item = self.map_item
        since = self.marks(both)
        log_at = len(self.log_seen)
        self.say("Client: Bob reaches for Ann's drop")
        self.send_client(bob, "tagPickUpItem", {"MapItemID": item})
        self.check_got("Bob's pickup of Ann's item is refused", [bob], pickup_refused(item, PICKUP_NOT_YOURS), since)
        self.wait_log_since("may not pick up map item %d" % item, log_at)
        self.step("no pickup is told and the drop stays",
                  not any(self.records(c, (7, 3), since[c.session]) or self.records(c, (7, 2), since[c.session])
                          for c in both))

        since = self.marks(both)
        self.say("Client: Ann picks her drop up")
        self.send_client(ann, "tagPickUpItem", {"MapItemID": item})
        self.check_got("both are told Ann picked it up", both, picked_up(ann.id, item), since)
        self.check_got("the drop is gone from the ground", both, drop_gone(item), since)
        slots = [d for d in self.records(ann, (7, 4), since[ann.session]) if len(d) >= 65]
        guid = slots[-1][25:65].rstrip(b"\0") if slots else b""
        want = pack_slot(PACK_ITEM, FIRST_FREE_SLOT, FANG, 1, guid)
        self.step("Ann's client is shown the fang in her bag's first free slot", slots[-1:] == [want] and guid,
                  "got %s, want %s" % ([d.hex() for d in slots], want.hex()))
        self.fang_guid = guid
        return item

    def summon(self, ann, bob):
        both = [ann, bob]
        since = self.marks(both)
        self.say("Client: Ann uses CallWolf")
        self.send_client(ann, "tagRoleUseSkill", {"SkillID": CALL_WOLF, "PosX": ann.place[0], "PosY": ann.place[1]})
        self.check_got("the skill in use is shown", both, use_skill(ann.id, CALL_WOLF), since)

        got = self.first(bob, (4, 8), since[bob.session], lambda d: len(d) >= 40 and
                         struct.unpack_from("<I", d, 2)[0] == ann.id)
        if not self.step("Bob is shown Ann's summoned wolf", got is not None):
            return
        wolf = struct.unpack_from("<I", got, 7)[0]
        at = (ann.place[0] - 1, ann.place[1])
        want = summon_appear(ann.id, b"Ann", wolf, WOLF, at, WOLF_HP, WOLF_SPEED, WOLF_LV)
        self.step("the wolf's appearance: Ann's, beside her, full HP", got == want,
                  "got %s, want %s" % (got.hex(), want.hex()))

        since = self.marks(both)
        start = ann.place
        self.say("Client: Ann walks to %s" % (ANN_WALKS_TO,))
        self.walk(ann, ANN_WALKS_TO)
        behind = (ANN_WALKS_TO[0] - 1, ANN_WALKS_TO[1])
        self.check_got("Bob is shown the wolf follow Ann", [bob],
                       obj_move(wolf, OBJ_NPC, WOLF_MOVE_TYPE, WOLF_SPEED, at, behind), since)
        self.drain(max(abs(ANN_WALKS_TO[0] - start[0]), abs(ANN_WALKS_TO[1] - start[1])) * 0.25 + 1.0)
        self.stop_walk(ann, ANN_WALKS_TO)

    def pet(self, ann, bob):
        since = self.marks([ann, bob])
        pet = pet_id(ann.id)
        self.say("Client: Ann calls her pet %d out of her pet list" % pet)
        self.send_client(ann, "tagCPetStateChange", {"PetID": pet, "State": PET_FIGHT})
        at = (ann.place[0] + 1, ann.place[1])
        self.check_got("Bob is shown Ann's pet beside her", [bob], pet_appear(pet, WOLF, ann.id, at), since)
        self.step("Ann's own client is not sent her pet's appearance", not self.records(ann, (4, 53),
                                                                                          since[ann.session]))

        # Bob steps beside the pet: his sight, refreshed as he walks, holds it.
        self.walk_and_stop([(bob, (at[0] + 2, at[1]))])
        since = self.marks([ann, bob])
        self.say("Client: Ann sets her pet %d free" % pet)
        self.send_client(ann, "tagCSetFreePet", {"PetID": pet})
        self.check_got("Ann's client is told the pet is set free", [ann], pet_set_free(pet), since)
        self.check_got("Bob is shown the pet leave", [bob], npcs_gone([pet]), since)

    def leave(self, ann, bob, map_item):
        mark = self.mark(ann)
        if not self.log_out([ann], "Ann leaves"):
            return
        save = self.logout_save_of(ann, mark)
        items = self.saved_records(save["body"]) if save else None
        fang = [i for i in items or [] if i["ItemTypeID"] == FANG]
        self.step("Ann's save holds the fang in her bag",
                  len(fang) == 1 and fang[0]["PlayerID"] == ann.id and fang[0]["Count"] == 1 and
                  fang[0]["ItemPlaceType"] == PACK_ITEM and fang[0]["ItemPlaceIndex"] == FIRST_FREE_SLOT and
                  fang[0]["GUID"].rstrip(b"\0") == self.fang_guid,
                  "saved items: %s" % ([(i["ItemTypeID"], i["ItemPlaceType"], i["ItemPlaceIndex"], i["Count"])
                                        for i in items] if items is not None else "unreadable"))
        self.log_out([bob], "Bob leaves")


if __name__ == "__main__":
    sys.exit(session_common.main(FightSession, "One fight of the sample scripts with two players."))
