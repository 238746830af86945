# The shared script boundary (ipy_common.i), through the test module
# _IPY_BoundaryProbe and its script-side proxy IPY_BoundaryProbe.
import gc
import struct
import weakref

import _IPY_BoundaryProbe as flat
import IPY_BoundaryProbe as probe


def expect_error(kind, text, func, *args):
    try:
        func(*args)
    except kind as e:
        if text is not None:
            assert text in str(e), "%s: %s" % (kind.__name__, e)
        return e
    raise AssertionError("%r%r did not raise %s" % (func, args, kind.__name__))


def test_integers():
    v = probe.ProbeValues()
    accepted = [
        (v.TakeInt, 2147483647), (v.TakeInt, -2147483648), (v.TakeInt, True),
        (v.TakeDWORD, 0), (v.TakeDWORD, 4294967295), (v.TakeDWORD, 2147483648),
        (v.TakeBYTE, 255), (v.TakeWORD, 65535),
    ]
    for method, value in accepted:
        assert method(value) == int(value), (method, value)
    refused = [
        (v.TakeInt, 2147483648, TypeError, "argument 2 of type 'int'"),
        (v.TakeInt, -2147483649, TypeError, "argument 2 of type 'int'"),
        (v.TakeInt, 3.0, TypeError, "argument 2 of type 'int'"),
        (v.TakeInt, b"3", TypeError, "argument 2 of type 'int'"),
        (v.TakeDWORD, -1, OverflowError, "argument 2 of type 'DWORD'"),
        (v.TakeDWORD, -2147483649, TypeError, "argument 2 of type 'DWORD'"),
        (v.TakeDWORD, 4294967296, TypeError, "argument 2 of type 'DWORD'"),
        (v.TakeBYTE, 256, OverflowError, "argument 2 of type 'BYTE'"),
        (v.TakeBYTE, -1, OverflowError, "argument 2 of type 'BYTE'"),
        (v.TakeWORD, 65536, OverflowError, "argument 2 of type 'WORD'"),
    ]
    for method, value, kind, text in refused:
        expect_error(kind, "in method 'ProbeValues_%s', %s" % (method.__name__, text), method, value)
    # Results: a DWORD of 2^31 or more is a plain (long) integer.
    assert v.HighDWORD() == 2147483648
    assert v.MaxIntDWORD() == 2147483647


def test_truth_and_doubles():
    v = probe.ProbeValues()
    for value, truth in (([], False), (None, False), (0, False), (b"", False), ("0", True), (b"0", True), ([0], True)):
        assert v.TakeBool(value) is truth, value

    class NoTruth(object):
        def __bool__(self):
            raise ValueError("no truth")
    expect_error(TypeError, "argument 2 of type 'bool'", v.TakeBool, NoTruth())
    assert v.TakeDouble(3) == 3.0 and v.TakeDouble(2.5) == 2.5
    assert v.TakeDouble(2 ** 60) == float(2 ** 60)
    expect_error(TypeError, "argument 2 of type 'double'", v.TakeDouble, 10 ** 400)
    expect_error(TypeError, "argument 2 of type 'double'", v.TakeDouble, b"1")


def test_texts():
    v = probe.ProbeValues()
    assert v.TextLength(b"abc") == 3
    assert v.TextLength(b"ab\x00cd") == 2
    assert v.TextLength(b"\xb4\xed") == 2
    assert v.TextLength(None) == -1
    expect_error(TypeError, "in method 'ProbeValues_TextLength', argument 2 of type 'char *'", v.TextLength, "abc")
    expect_error(TypeError, "argument 2 of type 'char *'", v.TextLength, bytearray(b"abc"))
    assert v.NullText() is None
    assert v.EmptyText() == b""


def test_char_array_fields():
    r = probe.ProbeRecord()
    assert r.Name == b""
    r.Name = b"x" * 24
    assert r.Name == b"x" * 24
    r.Name = b"abc"
    assert r.Name == b"abc"
    r.Name = b"a\x00b"
    assert r.Name == b"a\x00b"
    expect_error(TypeError, "in method 'ProbeRecord_Name_set', argument 2 of type 'char [24]'",
                 setattr, r, "Name", b"y" * 25)
    expect_error(TypeError, "argument 2 of type 'char [24]'", setattr, r, "Name", "abc")
    # A refused value leaves the field as it was.
    assert r.Name == b"a\x00b"


def test_overloads():
    v = probe.ProbeValues()
    # The flat function chooses the argument list; a missing argument takes
    # the declared default.
    assert flat.ProbeValues_Overloaded(v, 5) == 5
    assert flat.ProbeValues_Overloaded(v, 5, True) == -5
    e = expect_error(NotImplementedError, None, flat.ProbeValues_Overloaded, v, 5, True, 1)
    assert str(e) == ("Wrong number or type of arguments for overloaded function 'ProbeValues_Overloaded'.\n"
                      "  Possible C/C++ prototypes are:\n"
                      "    ProbeValues::Overloaded(int,bool)\n"
                      "    ProbeValues::Overloaded(int)\n"), repr(str(e))
    expect_error(NotImplementedError, "'ProbeValues_Overloaded'", flat.ProbeValues_Overloaded, v, 5.0)
    expect_error(NotImplementedError, "'ProbeValues_Overloaded'", flat.ProbeValues_Overloaded, v)


def test_failures_become_runtime_error_zero():
    v = probe.ProbeValues()
    e = expect_error(RuntimeError, None, v.Fail)
    assert e.args == (0,), e.args
    e = expect_error(RuntimeError, None, v.CountThenFail)
    assert e.args == (0,)
    # What the call did before it failed stays done.
    assert v.Calls == 1
    # A wrong argument count is the interpreter's own TypeError.
    expect_error(TypeError, "ProbeValues_TakeInt", flat.ProbeValues_TakeInt, v)


def test_none_as_self():
    for call in (lambda: flat.ProbeValues_TakeInt(None, 1), lambda: flat.ProbeRecord_Name_get(None),
                 lambda: flat.ProbeDerived_Kind(None), lambda: flat.delete_ProbeValues(None)):
        e = expect_error(RuntimeError, None, call)
        assert e.args == (0,)


def test_pointer_objects():
    v = probe.ProbeValues()
    address = int(v.this)
    expected = "_" + struct.pack("<Q", address).hex() + "_p_ProbeValues"
    assert str(v.this) == expected, (str(v.this), expected)
    w = probe.ProbeValues()
    assert v.this != w.this and v.this == v.this
    # A derived view is accepted where its base is declared, never the reverse.
    d = probe.ProbeDerived()
    b = probe.ProbeBase()
    assert probe.TakeBase(d) == 2 and probe.TakeBase(b) == 1 and probe.TakeBase(None) == 0
    expect_error(TypeError, "in method 'TakeDerived', argument 1 of type 'ProbeDerived *'", probe.TakeDerived, b)
    expect_error(TypeError, "argument 1 of type 'ProbeBase *'", probe.TakeBase, v)


def test_views_owned_by_a_game_object():
    probe.DropGameView()
    # Views that earlier tests left in garbage cycles go first, or a
    # collection below would take them out of the count.
    gc.collect()
    live = probe.LiveProbeViews()
    first = probe.GetGameView()
    second = probe.GetGameView()
    assert first is not second and first.this == second.this
    assert probe.LiveProbeViews() == live + 1
    # A script cannot destroy a view its game object owns, by the destructor
    # function or by claiming the proxy's ownership.
    expect_error(RuntimeError, None, flat.delete_ProbeDerived, first)
    assert first.Kind() == 2
    first.this.acquire()
    del first
    gc.collect()
    assert probe.LiveProbeViews() == live + 1
    assert second.Kind() == 2
    # The game object goes: every proxy of its view is refused, also after a
    # new view has taken its place.
    probe.DropGameView()
    assert probe.LiveProbeViews() == live
    replacement = probe.GetGameView()
    for call in (second.Kind, lambda: probe.TakeBase(second), lambda: flat.delete_ProbeDerived(second)):
        e = expect_error(RuntimeError, None, call)
        assert e.args == (0,)
    assert replacement.Kind() == 2
    probe.DropGameView()


def test_views_owned_by_the_script():
    gc.collect()  # as above: garbage of earlier tests leaves the count first
    live = probe.LiveProbeViews()
    tracked = probe.TrackedProxies()
    view = probe.ProbeDerived()
    assert probe.LiveProbeViews() == live + 1
    del view
    gc.collect()
    assert probe.LiveProbeViews() == live
    assert probe.TrackedProxies() == tracked
    # Destroyed through the destructor function: the proxy is emptied and
    # its release does not destroy the view a second time.
    view = probe.ProbeDerived()
    flat.delete_ProbeDerived(view)
    assert probe.LiveProbeViews() == live
    e = expect_error(RuntimeError, None, view.Kind)
    assert e.args == (0,)
    del view
    gc.collect()
    assert probe.LiveProbeViews() == live
    assert probe.TrackedProxies() == tracked


def test_proxy_methods():
    v = probe.ProbeValues()
    d = probe.ProbeDerived()

    class Mine(probe.ProbeValues):
        pass

    mine = Mine()
    # A script may keep attributes of its own on a proxy.
    noted = probe.ProbeValues()
    noted.note = 1
    noted.__dict__["extra"] = 2
    bound = v.TakeInt
    ways = [
        (lambda: v.TakeInt(5), 5),
        (lambda: bound(6), 6),
        (lambda: probe.ProbeValues.TakeInt(v, 7), 7),
        (lambda: getattr(v, "TakeInt")(8), 8),
        (lambda: mine.TakeInt(9), 9),
        (lambda: noted.TakeInt(10), 10),
        (lambda: d.Kind(), 2),
        (lambda: probe.ProbeBase.Kind(d), 2),
        (lambda: v.Overloaded(3, True), -3),
    ]
    for call, expected in ways:
        assert call() == expected, (call(), expected)
    assert v.TakeInt.__name__ == "TakeInt" and probe.ProbeValues.TakeInt.__name__ == "TakeInt"
    # What a method refuses as the object itself, through the class.
    e = expect_error(RuntimeError, None, probe.ProbeValues.TakeInt, None, 1)
    assert e.args == (0,)
    expect_error(TypeError, "in method 'ProbeValues_TakeInt', argument 1 of type 'ProbeValues *'",
                 probe.ProbeValues.TakeInt, d, 1)
    expect_error(TypeError, "ProbeValues_TakeInt", v.TakeInt)
    expect_error(TypeError, None, lambda: v.TakeInt(v=1))

    # A method that calls back into the script while its own call is under
    # way (here through the truth value of its argument).
    class Reenter(object):
        def __bool__(self):
            return v.TakeInt(7) == 7 and v.TakeDouble(1.5) == 1.5 and v.TakeBool(False) is False

    assert v.TakeBool(Reenter()) is True
    assert v.TakeInt(11) == 11 and v.TakeBool(True) is True
    # A call keeps no reference to its arguments once it has returned.
    class Truth(object):
        def __bool__(self):
            return True

    arg = Truth()
    ref = weakref.ref(arg)
    assert v.TakeBool(arg) is True
    del arg
    assert ref() is None
    # Every tuple the collector knows of reads whole after those calls.
    assert all(repr(o) for o in gc.get_objects() if type(o) is tuple)


def test_int_vector():
    v = probe.IntVector([1, 2, 3])
    assert list(v) == [1, 2, 3] and len(v) == 3 and v[-1] == 3
    # The constructor is overloaded: no argument list takes a sequence with an item outside 32 bits.
    expect_error(NotImplementedError, "'new_IntVector'", probe.IntVector, [1, 2147483648])
    expect_error(TypeError, None, v.append, 2147483648)
    expect_error(IndexError, "index out of range", v.__getitem__, 3)
    assert list(v[0:2]) == [1, 2]
    assert v.pop() == 3
    empty = probe.IntVector()
    expect_error(IndexError, "pop from empty container", empty.pop)
    expect_error(IndexError, None, empty.pop_back)
    expect_error(IndexError, None, empty.front)
    expect_error(IndexError, None, empty.back)
    assert v.front() == 1 and v.back() == 2
    p = probe.PairInt(3, 4)
    assert (p.first, p.second) == (3, 4)
    assert probe.DoubleVector([0.5, 2])[1] == 2.0


def test_sequence_iterators_stay_inside():
    v = probe.IntVector([10, 20])
    end = v.end()
    expect_error(StopIteration, None, end.value)
    expect_error(StopIteration, None, end.next)
    it = v.begin()
    assert it.next() == 10 and it.next() == 20
    expect_error(StopIteration, None, it.next)
    r = v.rbegin()
    assert r.value() == 20
    expect_error(StopIteration, None, v.rend().value)
    expect_error(StopIteration, None, v.begin().decr)
    # An iterator made before the vector grew reads the live elements.
    it = v.begin()
    for i in range(1000):
        v.push_back(i)
    assert it.value() == 10
    it.advance(1001)
    assert it.value() == 999
    # After the vector shrank the iterator's place is past the end.
    v.clear()
    expect_error(StopIteration, None, it.value)
    # Positions for erase and insert must lie inside this vector.
    v.assign(3, 7)
    other = probe.IntVector([1])
    expect_error(IndexError, None, v.erase, v.end())
    expect_error(ValueError, None, v.erase, other.begin())
    expect_error(ValueError, None, v.erase, v.rbegin())
    v.insert(v.end(), 8)
    assert list(v) == [7, 7, 7, 8]
    v.erase(v.begin())
    assert list(v) == [7, 7, 8]
    # A vector destroyed through its destructor function ends its iterators.
    it = v.begin()
    flat.delete_IntVector(v)
    expect_error(StopIteration, None, it.value)
    expect_error(RuntimeError, None, v.size)
    # The iterator holds its vector's proxy: iterating a temporary is safe.
    it = probe.IntVector([5, 6]).begin()
    gc.collect()
    assert it.value() == 5
    assert it.distance(it.copy()) == 0
    expect_error(RuntimeError, "bad iterator type", it.distance, probe.DoubleVector([1.0]).begin())


def test_another_modules_destructor_releases_a_pointer_object_once():
    # The proxy module imported last registers its iterator class last, and
    # its destructor function then serves the iterators of every module: one
    # of the probe's iterators is released through it, once.
    import importlib
    import IPY_Script
    importlib.reload(IPY_Script)
    it = probe.IntVector([1, 2]).begin()
    assert it.value() == 1
    del it
    gc.collect()
    it = probe.IntVector([3]).begin()
    assert it.value() == 3
