# The notice parameter list of _IPY_GameWorld1 as the scripts build it. What a
# notice carries of it is checked in NotifyCodeListTest.cpp.
import IPY_GameWorld1 as W


def test_the_scripts_list():
    params = W.IPY_NotifyCodeList()
    params.AddInt(7)
    params.AddInt(-2147483648)
    params.AddStr(b"\xc4\xe3")
    params.AddStr(None)
    params.Clear()
    params.Clear()
    # Texts are byte strings; integers keep to 32 bits.
    for method, arg, kind in ((params.AddStr, "text", TypeError), (params.AddInt, 2147483648, TypeError),
                              (params.AddInt, 1.0, TypeError)):
        try:
            method(arg)
        except kind:
            pass
        else:
            raise AssertionError("%r took %r" % (method, arg))
    # Only the notice and talk packets' parameter vectors can be assigned.
    try:
        params.AssignData([1, 2])
    except NotImplementedError as e:
        text = str(e)
    else:
        raise AssertionError("AssignData took a list")
    assert text == ("Wrong number or type of arguments for overloaded function 'IPY_NotifyCodeList_AssignData'.\n"
                    "  Possible C/C++ prototypes are:\n"
                    "    IPY_NotifyCodeList::AssignData(vector< tagNotifyStr > &)\n"
                    "    IPY_NotifyCodeList::AssignData(vector< tagMsgParStr > &)\n"), text
