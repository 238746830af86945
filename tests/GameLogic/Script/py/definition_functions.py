# The pet, pack and item functions of _IPY_PlayerDefine, and how their
# arguments are checked at the boundary.
import _IPY_PlayerDefine as m
import IPY_PlayerDefine


def expect_error(kind, text, func, *args):
    try:
        func(*args)
    except kind as e:
        assert text in str(e), "%s: %s" % (kind.__name__, e)
        return
    raise AssertionError("%s%r did not raise %s" % (func.__name__, args, kind.__name__))


def test_pet_ids():
    assert m.MakePetID(1000, 3) == 10004
    assert m.ExtractPetIndex(10004, 1000) == 3
    assert IPY_PlayerDefine.MakePetID(1000, 0) == 10001
    # 32-bit arithmetic that wraps, and still inverts.
    assert m.MakePetID(4294967295, 0) == -9
    assert m.ExtractPetIndex(4294967287, 4294967295) == 0
    for owner, index in ((1, 0), (7, 4), (429496729, 4), (123456789, 2)):
        pet = m.MakePetID(owner, index)
        assert m.ExtractPetIndex(pet & 0xFFFFFFFF, owner) == index, (owner, index, pet)


def test_pack_and_item_helpers():
    assert m.MakeRolePetPackIndex(0) == 22 == m.rptPetEquip1
    assert m.MakeRolePetPackIndex(4) == 26
    assert [m.GetItemUserDataType(v) for v in (-3, 4, -4, 7, 0)] == [1, 0, 0, 1, 0]
    # Bit number job, taken modulo 32, of the job mask.
    assert m.JobCanUseItem(33, 2) == 1
    assert m.JobCanUseItem(0, 2) == 0
    assert m.JobCanUseItem(31, -2147483648) == 1
    assert m.JobCanUseItem(-1, -2147483648) == 1
    assert m.JobCanUseItem(30, -2147483648) == 0


def test_argument_checks():
    expect_error(OverflowError, "in method 'MakePetID', argument 1 of type 'DWORD'", m.MakePetID, -1, 0)
    expect_error(TypeError, "in method 'MakePetID', argument 1 of type 'DWORD'", m.MakePetID, 4294967296, 0)
    expect_error(TypeError, "in method 'MakePetID', argument 1 of type 'DWORD'", m.MakePetID, -2147483649, 0)
    assert m.MakePetID(4294967295, 1) == -8
    expect_error(TypeError, "in method 'MakePetID', argument 2 of type 'int'", m.MakePetID, 1, 2147483648)
    expect_error(TypeError, "in method 'MakePetID', argument 2 of type 'int'", m.MakePetID, 1, 3.0)
    expect_error(TypeError, "in method 'MakePetID', argument 2 of type 'int'", m.MakePetID, 1, "3")
    assert m.MakePetID(1, True) == 12
    assert m.MakePetID(1, -2147483648) == -2147483648 + 11
    expect_error(TypeError, "MakePetID", m.MakePetID, 1)
    expect_error(TypeError, "MakePetID", m.MakePetID, 1, 2, 3)
