#!/usr/bin/python3
"""The sample's mission (data/sample/Script/Mission.py) through a real
map-server session and the test peer, from the Guard's talk to the next login.

Ann stands near the Guard. What her client is sent is checked against
records written out here from their layouts:

 1. Ann talks to the Guard (tagCNPCTalk, 8/1): its talk window
    (tagEventTalk, 8/1) offers the mission's answer "Wolves" beside the
    Guard's own.
 2. She answers "Wolves" (tagCNPCAnswer, 8/2): her client is shown the
    mission's description (tagMissionDescription, 8/33), its kill count at 0
    (tagMissionDict, 8/32) and its state, taken (tagMissionDescState, 8/39).
 3. She walks to the wolves through the gap in the wall and cleaves two of
    them (tagCUseSkillTag, 6/3): each dies (tagNPCDie, 6/8) and each kill is
    shown as the mission's count (8/32 with 1, then 2).
 4. Answered again before any kill, the mission is shown still taken and
    nothing is paid. With two kills she walks back, talks to the Guard and
    answers "Wolves" again: she is paid 500 experience and 100 gold, each
    shown as her property refresh (tagObjPropertyRefresh, 4/24), and the
    mission's state is done (8/39).
 5. She logs out: her save holds the mission (tagRoleMission, 20 bytes) and
    its count (tagRoleMissionDict, 46 bytes), both written out here, and her
    experience and gold with the pay.
 6. She logs in from that save: her client is shown the mission done with its
    count of 2, and the Guard no longer offers it.

It fails as map_session.py does (crash, sanitizer report, SYSTEMERROR, FATAL
or CONFIGERROR line, a script error), and on any step above.

Usage: mission_session.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from fight_session import FightSession, npc_die  # noqa: E402
import session_common  # noqa: E402
from server_words import KIND_CLIENT  # noqa: E402

# The sample's Guard and wolves: NPC types; the Guard's place.
GUARD, GUARD_AT, WOLF = 1001, (10, 10), 1002
# Chat.py's talk window.
GREETING, PLACE, GUARD_ANSWERS = b"Halt! State your business.", b"Gate", (b"Trade", b"Farewell")
# Mission.py's mission: its ID, answer, what its description says, its kill
# property, its states and steps, and its pay.
MISSION, ANSWER = 1, b"Wolves"
NAME, LV, MISSION_TYPE = b"Wolf Hunt", 5, 1
DESC = b"Wolves prowl east of the gate. Kill two of them."
INFO = b"Wolves killed: count them for the Guard"
COMPLETE = b"Report to the Guard at the gate"
KILLS = b"wolves"
TAKEN, DONE = 1, 2
STEP_HUNT, STEP_DONE = 0, 1
REWARD_EXP, REWARD_GOLD = 500, 100
# Fight.py's Cleave; a wolf's HP, which one Cleave takes.
CLEAVE, WOLF_HP = 5010, 300
# Property refresh codes (CDBPlayerRefresh_) of the total experience and gold.
REFRESH_TOTAL_EXP, REFRESH_GOLD = 9, 18
OBJ_PLAYER, OBJ_NPC = 1, 2

NPC_APPEAR = (4, 6)
# Ann starts within talking reach of the Guard, in the row where the wall east
# of the gate has its gap; she hunts where every wolf is within reach.
ANN_AT, GAP, HUNT_AT = (16, 15), (25, 15), (26, 10)


def talk_window(value, name, answers):
    """tagEventTalk (8/1) of the Guard's greeting to name."""
    par = struct.pack("<IB", 0, len(name)) + name
    return (struct.pack("<BBBIH", 8, 1, 2, value, len(GREETING)) + GREETING + b"\x01" + par +
            struct.pack("<IB", GUARD, len(PLACE)) + PLACE + struct.pack("<B", len(answers)) +
            b"".join(struct.pack("<H", len(a)) + a for a in answers))


def description():
    """tagMissionDescription (8/33) as Mission.py fills it: no colour level,
    one line of information, no light, cannot be deleted."""
    return (struct.pack("<BBIBIHBI", 8, 33, MISSION, MISSION_TYPE, GUARD, LV, len(NAME), 0) + NAME +
            struct.pack("<BB", TAKEN, len(DESC)) + DESC +
            struct.pack("<BB", 1, len(INFO)) + INFO +
            struct.pack("<BB", 0, len(COMPLETE)) + COMPLETE + b"\x00")


def kills(count):
    """tagMissionDict (8/32): the mission's kill count."""
    return struct.pack("<BBIB", 8, 32, MISSION, len(KILLS)) + KILLS + struct.pack("<i", count)


def state(mission_state, step):
    """tagMissionDescState (8/39)."""
    return struct.pack("<BBIBH", 8, 39, MISSION, mission_state, step)


def refresh(player_id, code, value):
    """tagObjPropertyRefresh (4/24) of a player's property, to its client."""
    return struct.pack("<BBIBHII", 4, 24, player_id, OBJ_PLAYER, code, value, 0)


def answer(text):
    """tagCNPCAnswer (8/2)."""
    return struct.pack("<BBB", 8, 2, len(text)) + text


def saved_mission(player_id, mission_state, step):
    """tagRoleMission: the mission in the save (state and mission state alike)."""
    return struct.pack("<IIIHH4x", player_id, MISSION, mission_state, mission_state, step)


def saved_kills(player_id, count):
    """tagRoleMissionDict: the kill count in the save."""
    return struct.pack("<II30si4x", player_id, MISSION, KILLS, count)


class MissionSession(FightSession):
    def fight(self):
        ann = self.make(20011, b"Ann", ANN_AT)
        if not self.log_in([ann], "Ann near the Guard"):
            return
        npcs = self.wait_until(lambda: self.npcs_in_sight(ann, 0, GUARD, 1) and self.npcs_in_sight(ann, 0, WOLF, 2),
                               15)
        guard = self.npcs_in_sight(ann, 0, GUARD, 1)
        wolves = self.npcs_in_sight(ann, 0, WOLF, 2)
        if not self.step("Ann's client is shown the Guard and two wolves", npcs and guard and len(wolves) == 2,
                         "Guard %s, wolves %s" % (guard, wolves)):
            return
        guard = guard[0]

        if not self.take(ann, guard):
            return
        self.walk_to(ann, [GAP, HUNT_AT])
        for n, wolf in enumerate(wolves, 1):
            self.hunt(ann, wolf, n)
        self.walk_to(ann, [GAP, ANN_AT])
        self.hand_in(ann, guard)
        save = self.leave(ann)
        if save is not None:
            self.again(ann, guard, save)

    def npcs_in_sight(self, client, since, npc_type, count):
        """The object IDs of the first count NPCs of that type that client was
        shown (tagNPCAppear, 34 bytes: object ID at 2, NPC type at 6)."""
        found = []
        for d in self.records(client, NPC_APPEAR, since):
            if len(d) == 34 and struct.unpack_from("<I", d, 6)[0] == npc_type:
                obj = struct.unpack_from("<I", d, 2)[0]
                if obj not in found:
                    found.append(obj)
        return found[:count] if len(found) >= count else []

    def walk_to(self, client, places):
        for place in places:
            self.say("Client: %s walks to %s" % (client.name.decode(), place))
            self.walk_and_stop([(client, place)])

    def talk(self, ann, guard, answers):
        since = self.marks([ann])
        self.say("Client: Ann talks to the Guard")
        self.send_client(ann, "tagCNPCTalk", {"NPCID": guard, "PosX": ann.place[0], "PosY": ann.place[1]})
        self.check_got("the Guard's talk window offers %s" % b", ".join(answers).decode(), [ann],
                       talk_window(guard, b"Ann", answers), since)
        return since

    def say_answer(self, ann, text):
        since = self.marks([ann])
        self.say("Client: Ann answers %s" % text.decode())
        self.send(ann, KIND_CLIENT, answer(text), ann.slot)
        return since

    def take(self, ann, guard):
        self.talk(ann, guard, GUARD_ANSWERS + (ANSWER,))
        since = self.say_answer(ann, ANSWER)
        self.check_got("the mission's description reaches the client", [ann], description(), since)
        self.check_got("its kill count starts at 0", [ann], kills(0), since)
        self.check_got("its state: taken", [ann], state(TAKEN, STEP_HUNT), since)
        order = [d for d in self.client_records(ann, since[ann.session]) if d[:2] in (b"\x08\x21", b"\x08\x20",
                                                                                        b"\x08\x27")]
        if not self.step("description, count and state, in that order", order == [description(), kills(0),
                                                                                       state(TAKEN, STEP_HUNT)],
                         "got %s" % [d.hex() for d in order]):
            return False
        # Handed in with no kill: the state is shown again, nothing is paid.
        since = self.say_answer(ann, ANSWER)
        self.check_got("handed in with no kill: the state is still taken", [ann], state(TAKEN, STEP_HUNT), since)
        return self.step("and nothing is paid", not self.records(ann, (4, 24), since[ann.session]))

    def hunt(self, ann, wolf, n):
        since = self.marks([ann])
        self.say("Client: Ann uses Cleave on wolf %d (%d of 2)" % (wolf, n))
        self.send_client(ann, "tagCUseSkillTag", {"SkillID": CLEAVE, "TagType": OBJ_NPC, "TagID": wolf,
                                                  "PosX": HUNT_AT[0], "PosY": HUNT_AT[1]})
        self.check_got("the wolf dies", [ann], npc_die(wolf, ann.id), since)
        self.check_got("the kill is counted in the mission and shown (%d)" % n, [ann], kills(n), since)

    def hand_in(self, ann, guard):
        self.talk(ann, guard, GUARD_ANSWERS + (ANSWER,))
        since = self.say_answer(ann, ANSWER)
        exp = ann.record["TotalExp"] + REWARD_EXP
        gold = ann.record["Gold"] + REWARD_GOLD
        self.check_got("Ann is paid %d experience" % REWARD_EXP, [ann], refresh(ann.id, REFRESH_TOTAL_EXP, exp), since)
        self.check_got("and %d gold" % REWARD_GOLD, [ann], refresh(ann.id, REFRESH_GOLD, gold), since)
        self.check_got("the mission's state: done", [ann], state(DONE, STEP_DONE), since)

    def leave(self, ann):
        mark = self.mark(ann)
        if not self.log_out([ann], "Ann leaves"):
            return None
        save = self.logout_save_of(ann, mark)
        body = save["body"] if save else b""
        self.step("Ann's save holds the mission, done", saved_mission(ann.id, DONE, STEP_DONE) in body)
        self.step("and its kill count of 2", saved_kills(ann.id, 2) in body)
        record = self.words.book.decode("tagDBPlayer", body)[0] if body else {}
        self.step("and her experience and gold with the pay",
                  record.get("TotalExp") == ann.record["TotalExp"] + REWARD_EXP and
                  record.get("Gold") == ann.record["Gold"] + REWARD_GOLD,
                  "TotalExp %s, Gold %s" % (record.get("TotalExp"), record.get("Gold")))
        return body or None

    def again(self, ann, guard, body):
        back = self.make(ann.id, b"Ann", ann.place)
        back.body = body
        if not self.log_in([back], "Ann again, from her save"):
            return
        self.check_got("her client is shown the mission done", [back], state(DONE, STEP_DONE), {back.session: 0})
        self.check_got("with its kill count of 2", [back], kills(2), {back.session: 0})
        appear = self.wait_until(lambda: self.npcs_in_sight(back, 0, GUARD, 1), 15)
        if self.step("her client is shown the Guard", bool(appear)):
            self.talk(back, appear[0], GUARD_ANSWERS)
        self.log_out([back], "Ann leaves again")


if __name__ == "__main__":
    sys.exit(session_common.main(MissionSession, "The sample's mission from the Guard's talk to the next login."))
