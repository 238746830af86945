/*
 * Checks the C++ wrappers over Python objects: what they accept, what they throw and how many
 * references they hold. Each test evaluates a Python expression, hands the result to a wrapper,
 * drops its own reference where it no longer needs it and then reads through the wrapper. The
 * fixture keeps the interpreter lock from before the test body until after it, so wrappers that
 * are locals of a body also release their objects under the lock.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ShareDefine/CPyDictObj.h"
#include "ShareDefine/CPythonScriptEx.h"

namespace
{
// The wrappers over objects made by Python source, with the lock held for
// the whole test.
class PyWrappers : public ::testing::Test
{
protected:
    // Runs before the first fixture object is built, because m_Hold takes the lock during
    // construction and needs a started interpreter by then.
    static void SetUpTestSuite() { CPythonScriptEx::Touch(); }

    // The value of a Python expression (new reference).
    PyObject* Eval(const char* source)
    {
        // Each call gets fresh globals, so no name passes from one expression to the next. The
        // builtins supply names such as type, bytes and dict; PyEval_GetBuiltins lends its
        // reference, so only globals is released.
        PyObject* globals = PyDict_New();
        PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
        PyObject* result = PyRun_String(source, Py_eval_input, globals, globals);
        Py_DECREF(globals);
        // PyErr_Print also clears the pending error, so a bad expression gives null without
        // disturbing later Python calls.
        if (!result)
            PyErr_Print();
        return result;
    }

    // The message of what f throws; "" when it throws nothing.
    template <class F> static std::string Thrown(F f)
    {
        // Only std::runtime_error is caught. An exception of another type leaves this function and
        // fails the test.
        try
        {
            f();
        }
        catch (const std::runtime_error& e)
        {
            return e.what();
        }
        return "";
    }

    CPythonScript::GILHold m_Hold;
};
} // namespace

TEST_F(PyWrappers, AsStringGivesTheBytesOfByteStringsOnly)
{
    struct Case
    {
        const char* Source;
        const char* Bytes;  // expected bytes, or null when it throws
        const char* Thrown; // expected message when it throws
    };
    // The message names the object's own Python type, so None appears as NoneType. An instance of
    // a bytes subclass is accepted like bytes itself.
    const Case cases[] = {
        {"b'abc'", "abc", nullptr},
        {"b''", "", nullptr},
        {"type('B', (bytes,), {})(b'sub')", "sub", nullptr},
        {"7", nullptr, "CPyObj::AsString() exception [can not conver a int to a String Type]"},
        {"'text'", nullptr, "CPyObj::AsString() exception [can not conver a str to a String Type]"},
        {"None", nullptr, "CPyObj::AsString() exception [can not conver a NoneType to a String Type]"},
    };
    for (const Case& c : cases)
    {
        PyObject* obj = Eval(c.Source);
        ASSERT_NE(obj, nullptr) << c.Source;
        CPyObj wrapped(obj);
        // The wrapper has its own reference by now. Released any earlier, the object could be gone
        // before it was wrapped.
        Py_DECREF(obj);
        if (c.Bytes)
            EXPECT_EQ(wrapped.AsString(), c.Bytes) << c.Source;
        else
            EXPECT_EQ(Thrown([&] { wrapped.AsString(); }), c.Thrown) << c.Source;
    }
    // Bytes after a zero byte belong to the text, and GBK bytes stay as they are.
    PyObject* obj = Eval("b'a\\x00\\xb4\\xed'");
    CPyObj wrapped(obj);
    Py_DECREF(obj);
    // The length 4 is given because a string built from the bare literal would stop at the zero
    // byte and hold just "a".
    EXPECT_EQ(wrapped.AsString(), std::string("a\0\xb4\xed", 4));
    EXPECT_EQ(Thrown([] { CPyObj().AsString(); }),
              "CPyObj::AsString() exception [can not conver a <null> to a String Type]");
}

TEST_F(PyWrappers, DictionaryLookupsByByteKeys)
{
    PyObject* dict = Eval("{b'Count': 3, b'Name': b'x', 'Text': 1}");
    CPyDictObj d;
    d.SetObject(dict);
    Py_DECREF(dict);
    EXPECT_TRUE(d.Contains("Count"));
    EXPECT_FALSE(d.Contains("count")) << "keys match byte for byte";
    EXPECT_FALSE(d.Contains("Text")) << "the scripts' texts are byte strings; a str key is another key";
    EXPECT_EQ(d["Name"].AsString(), "x");
    EXPECT_EQ(Thrown([&] { d["Missing"]; }), "CPyDictObj::operator[] exception [can't find \"Missing\" In Dict(dict)]");
    EXPECT_EQ(Thrown([&] { d["Text"]; }), "CPyDictObj::operator[] exception [can't find \"Text\" In Dict(dict)]");
    EXPECT_EQ(PyErr_Occurred(), nullptr) << "a failed lookup leaves no error pending";
}

TEST_F(PyWrappers, SetObjectTakesDictionariesOnly)
{
    CPyDictObj d;
    // The object the wrapper starts with. Comparing this pointer after each refused value shows
    // that the refusal left it in place, and the key count of 0 shows that it stayed empty.
    PyObject* own = d.GetObject();
    for (const char* source : {"[b'a', b'b']", "7", "b'Count'"})
    {
        PyObject* obj = Eval(source);
        d.SetObject(obj);
        Py_DECREF(obj);
        EXPECT_EQ(d.GetObject(), own) << source;
        EXPECT_EQ(d.Keys().Count(), 0) << source;
    }
    d.SetObject(nullptr);
    EXPECT_EQ(d.GetObject(), own);

    PyObject* sub = Eval("type('D', (dict,), {})({b'k': 1})");
    Py_ssize_t before = Py_REFCNT(sub);
    d.SetObject(sub);
    EXPECT_EQ(d.GetObject(), sub);
    // An accepted object gains exactly one reference, which lets the test drop its own while d
    // goes on using the dictionary.
    EXPECT_EQ(Py_REFCNT(sub), before + 1);
    EXPECT_TRUE(d.Contains("k"));
    Py_DECREF(sub);
}

TEST_F(PyWrappers, ListIndexesOutsideTheListThrow)
{
    PyObject* list = Eval("[b'a', b'b']");
    CPyListObj l(list);
    Py_DECREF(list);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l[1].AsString(), "b");
    EXPECT_EQ(Thrown([&] { l[2]; }), "CPyListObj::operator[] exception [out of range 2 In Dict(list)]");
    // A negative index does not count from the end as it does in Python: -1 throws here instead of
    // giving b'b'.
    EXPECT_EQ(Thrown([&] { l[-1]; }), "CPyListObj::operator[] exception [out of range -1 In Dict(list)]");

    // A list wrapper around something else: no count, no items, no pending error.
    PyObject* number = Eval("7");
    // The braces matter: with parentheses this line would declare a function taking a CPyObj
    // parameter called number.
    CPyListObj notList{CPyObj(number)};
    Py_DECREF(number);
    // With a count of -1, a loop running while i < Count() does no rounds, so walking a wrapper
    // around a non-list is harmless.
    EXPECT_EQ(notList.Count(), -1);
    EXPECT_EQ(Thrown([&] { notList[0]; }), "CPyListObj::operator[] exception [out of range 0 In Dict(int)]");
    EXPECT_EQ(Thrown([] { CPyListObj(nullptr)[0]; }), "CPyListObj::operator[] exception [out of range 0 In Dict(<null>)]");
    EXPECT_EQ(PyErr_Occurred(), nullptr);
}

TEST_F(PyWrappers, EveryWrapperHoldsAndReleasesOneReference)
{
    PyObject* list = Eval("[1, 2]");
    const Py_ssize_t base = Py_REFCNT(list);
    {
        CPyListObj first(list);
        EXPECT_EQ(Py_REFCNT(list), base + 1);
        {
            CPyListObj second(first);
            EXPECT_EQ(Py_REFCNT(list), base + 2);
            CPyObj item = second[0];
            CPyObj copy = item;
            copy = item;
            // Assigning a wrapper to itself must not release the object before taking it again.
            // Neither item nor copy refers to the list, so its count stays at base + 2 for the two
            // list wrappers.
            copy = copy;
            EXPECT_EQ(Py_REFCNT(list), base + 2);
        }
        EXPECT_EQ(Py_REFCNT(list), base + 1);
    }
    EXPECT_EQ(Py_REFCNT(list), base);

    PyObject* dict = Eval("{b'k': [b'v']}");
    const Py_ssize_t dictBase = Py_REFCNT(dict);
    PyObject* key = PyBytes_FromString("k");
    PyObject* value = PyDict_GetItem(dict, key); // borrowed
    Py_DECREF(key);
    ASSERT_NE(value, nullptr);
    // The dictionary's reference keeps the borrowed value alive, so it is already part of this
    // base count; v below adds one more.
    const Py_ssize_t valueBase = Py_REFCNT(value);
    {
        CPyDictObj d;
        d.SetObject(dict);
        EXPECT_EQ(Py_REFCNT(dict), dictBase + 1);
        CPyObj v = d["k"];
        EXPECT_EQ(Py_REFCNT(value), valueBase + 1);
    }
    EXPECT_EQ(Py_REFCNT(dict), dictBase);
    EXPECT_EQ(Py_REFCNT(value), valueBase);
    Py_DECREF(dict);
    Py_DECREF(list);
}

TEST_F(PyWrappers, ADictionaryOfListsIsWalkedKeyByKey)
{
    // What the item code does with the user data a script returns.
    PyObject* result = Eval("{b'1': [b'10', b'11'], b'2': [], b'3': [b'\\xb4\\xed']}");
    CPyDictObj d;
    d.SetObject(result);
    Py_DECREF(result);
    std::map<std::string, std::vector<std::string>> read;
    CPyListObj keys = d.Keys();
    for (int32_t i = 0; i < keys.Count(); ++i)
    {
        std::string key = keys[i].AsString();
        CPyListObj values(d[key.c_str()]);
        for (int32_t j = 0; j < values.Count(); ++j)
            read[key].push_back(values[j].AsString());
        // emplace does nothing when the key is already there, so it only adds keys whose list was
        // empty. Key "2" gets its empty vector here, while "1" keeps "10" and "11" from the inner
        // loop.
        read.emplace(key, std::vector<std::string>{});
    }
    const std::map<std::string, std::vector<std::string>> expected{
        {"1", {"10", "11"}}, {"2", {}}, {"3", {"\xb4\xed"}}};
    EXPECT_EQ(read, expected);
}
