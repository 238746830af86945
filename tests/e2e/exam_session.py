#!/usr/bin/python3
"""An exam round in the sample dungeon (SampleFB), in one real map-server
session, driven by the sample's exam scripts (data/sample/Script/Exam.py)
through the test peer. The sample dungeon is a single-player one: each
player has a copy, and a round, of its own.

 1. Ann and Bob come into the dungeon by a change of map (the GameServer's
    remap, with what each brought along), each into a copy of its own; once
    a client has loaded the map it is told its copy's exam begins
    (tagExamState, 19/1, kind 2, state 1) and gets the question
    (tagExamSubject, 19/2: its number, text and three options).
 2. Ann answers right and asks for the double mark (tagCExamAnswer, 19/1):
    her answer is taken (tagExamAnswerOK, 19/5) and marked right with 20
    (tagExamSubjectResult, 19/3); every player of her copy has answered, so
    she gets her copy's billboard (tagExamBillboard, 19/4: Ann with 20) and
    the exam's end (19/1, state 0).
 3. Bob answers wrong: taken, marked wrong with 0, his copy's billboard (Bob
    with 0) and the end. The scripts log each one's place on its billboard.
 4. Bob answers again: refused with its log line, and no client is sent
    anything of the exam.
 5. Both log out with save: each save comes back whole.

Every record a client gets is checked against bytes written out here.

Usage: exam_session.py --bin BUILD/bin [--run-dir DIR] [--check] [--keep]
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from change_map_session import VALUE_CHANGE_MAP_DONE, body_with_pet, remap_record  # noqa: E402
from map_session import KIND_SERVER  # noqa: E402
from players_session import PlayersSession, login_packet  # noqa: E402
from server_words import KIND_CLIENT, KIND_RELAY  # noqa: E402
import session_common  # noqa: E402

DUNGEON, DUNGEON_ID = "SampleFB", 201
ANN_ID, BOB_ID = 20301, 20302
EXAM = 0x13


def exam_state(state):
    """tagExamState (19/1) of the copy's exam (kind 2)."""
    return struct.pack("<BBBB", EXAM, 1, 2, state)


def question():
    """tagExamSubject (19/2): question 1, "2+2?", options "3", "4", "5"."""
    return (struct.pack("<BBBB", EXAM, 2, 1, 4) + b"2+2?" + bytes([3]) +
            bytes([1]) + b"3" + bytes([1]) + b"4" + bytes([1]) + b"5")


def answer_ok(subject):
    return struct.pack("<BBB", EXAM, 5, subject)


def result(right, mark):
    return struct.pack("<BBBI", EXAM, 3, right, mark)


def billboard(entries):
    """tagExamBillboard (19/4): per entry the name behind its length and the
    mark in 16 bits."""
    out = struct.pack("<BBB", EXAM, 4, len(entries))
    for name, mark in entries:
        out += bytes([len(name)]) + name + struct.pack("<H", mark)
    return out


class ExamSession(PlayersSession):
    def exam_records(self, client, since):
        return [d for d in self.client_records(client, since) if d[:1] == bytes([EXAM])]

    def expect(self, what, client, records, since, timeout=10):
        """The client's exam records from since on are exactly records."""
        got = self.wait_until(lambda: len(self.exam_records(client, since)) >= len(records), timeout)
        seen = self.exam_records(client, since)
        ok = bool(got) and seen == records
        return self.step(what, ok, "" if ok else "want %s, got %s" % ([r.hex() for r in records],
                                                                       [r.hex() for r in seen]))

    def answer(self, client, subject, answer, double):
        self.send(client, KIND_CLIENT, self.words.book.encode("tagCExamAnswer", {
            "SubjectIndex": subject, "Answer": answer, "UseDoubleMark": double}), client.slot)

    def enter_dungeon(self, clients, what):
        """The GameServer hands each player to the dungeon by a remap, as a
        change of map from the field does (a dungeon takes no plain login of a
        player it does not hold); each client then loads the map."""
        marks = {c.session: self.mark(c) for c in clients}
        for k, c in enumerate(clients):
            account = login_packet.account_record(c.record["AccID"])
            data = bytearray(remap_record(body_with_pet(c.body, c.id), account, c.id,
                                          (DUNGEON_ID, c.place[0], c.place[1], 0)))
            # The player's own session, and trucks and summons of its own.
            struct.pack_into("<II", data, 5, c.session, c.gs_index)
            truck = 35 + 4 + len(c.body) + 2 + len(account) + 1
            struct.pack_into("<I", data, truck, 7001 + k)
            for i in range(data[truck + 29]):
                struct.pack_into("<I", data, truck + 30 + 59 * i, 8001 + 10 * k + i)
            self.send(c, KIND_SERVER, bytes(data))

        def arrived():
            for c in clients:
                for kind, data in self.sent[c.session][marks[c.session]:]:
                    if kind == KIND_RELAY and len(data) == 5 and data[0] == VALUE_CHANGE_MAP_DONE:
                        c.slot = struct.unpack_from("<i", data, 1)[0]
            return all(c.slot is not None for c in clients)
        ok = self.wait_until(arrived, 30)
        if not self.step("%s: the dungeon's ChangeMapInit script enters each player" % what, bool(ok)):
            return False
        for c in clients:
            self.send(c, KIND_CLIENT, self.words.book.encode("tagCInitMapOK", {"Type": 0, "MapID": DUNGEON_ID}),
                      c.slot)
        return True

    def login(self, real):
        if not self.ready_for_players("the dungeon"):
            return
        ann = self.make(ANN_ID, b"Ann", (5, 5))
        bob = self.make(BOB_ID, b"Bob", (6, 5))
        marks = {c.session: self.mark(c) for c in (ann, bob)}
        if not self.enter_dungeon([ann, bob], "Ann and Bob"):
            return
        for c in (ann, bob):
            self.expect("%s's client is told the exam begins and gets the question" % c.name.decode(), c,
                        [exam_state(1), question()], marks[c.session])

        marks = {c.session: self.mark(c) for c in (ann, bob)}
        self.answer(ann, 1, 2, 1)
        self.expect("Ann's right answer is taken and marked with the double mark, 20; her copy's billboard and "
                    "the exam's end follow", ann,
                    [answer_ok(1), result(1, 20), billboard([(b"Ann", 20)]), exam_state(0)], marks[ann.session])
        self.answer(bob, 1, 1, 0)
        self.expect("Bob's wrong answer is taken and marked 0; his copy's billboard and the exam's end follow", bob,
                    [answer_ok(1), result(0, 0), billboard([(b"Bob", 0)]), exam_state(0)], marks[bob.session])
        for c, mark in ((ann, 20), (bob, 0)):
            line = self.wait_log("exam place 0: player %d, mark %d" % (c.id, mark), 5)
            self.step("the scripts see %s in place 0 of its copy's billboard" % c.name.decode(), line is not None)

        marks = {c.session: self.mark(c) for c in (ann, bob)}
        self.answer(bob, 1, 2, 0)
        refused = self.wait_log("exam answer of player %d refused: no such question open" % BOB_ID, 10)
        self.drain(1.0)
        self.step("Bob's second answer is refused and no client is sent anything of the exam",
                  refused is not None and not any(self.exam_records(c, marks[c.session]) for c in (ann, bob)),
                  "refused line %r" % refused)

        self.log_out([ann, bob], "Ann and Bob")

    def logout(self):
        pass


if __name__ == "__main__":
    sys.exit(session_common.main(ExamSession,
                                 "An exam round in the sample dungeon in one map-server session.", map_default=DUNGEON))
