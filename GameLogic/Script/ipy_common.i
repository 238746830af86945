/* The script boundary shared by every script module (_IPY_GameObj,
 * _IPY_PlayerDefine, ...). Each module's interface file includes this first:
 *
 *     %module IPY_<Name>
 *     %include "ipy_common.i"
 *     ... the module's own declarations ...
 *
 * and is built with ms_swig_module (cmake/SwigModule.cmake), which puts this
 * folder on SWIG's include path so that pyfragments.swg beside this file
 * replaces SWIG's integer conversions.
 *
 * What every module shares, and why:
 * - Texts are byte strings only, handed to the server without a copy and
 *   never re-encoded (the server's texts are GBK); a unicode string is a type
 *   error, None a null text.
 * - Integers keep the 32-bit ranges the scripts were written for
 *   (pyfragments.swg): TypeError outside 32 bits, OverflowError for negative
 *   or too large unsigned, BYTE and WORD values.
 * - `char [N]` record fields take at most N bytes and give back all of them
 *   but the trailing zero bytes.
 * - An overloaded function that no argument list accepts raises
 *   NotImplementedError with SWIG's text of the possible prototypes.
 * - str() of a pointer object is "_" + its address bytes in memory order as
 *   hex digits + the mangled type name ("_<hex>_p_IPY_SingleItem").
 * - Anything thrown out of a wrapped call (the interface template's assertion
 *   above all) reaches the script as RuntimeError(0); the call's effects so
 *   far stay done.
 * - None, or a proxy whose view is gone, in the place of the object itself
 *   fails the same way instead of running the method on a null or freed view.
 * - A destructor function destroys only what the script owns: a view that
 *   its game object owns is refused, and a destroyed object's proxy is
 *   emptied so it cannot be used again.
 * - Views (classes derived from ScriptView) are tracked: when a view is
 *   deleted every proxy made for it is emptied (foundation/ScriptViewTracker.h).
 * - The script-side proxy classes (generated with -fastproxy) get their
 *   methods from this module: descriptors the interpreter calls unbound, so a
 *   method call costs about what a plain Python method call costs.
 * - Every module holds the helper classes IntVector, DoubleVector, PairInt and
 *   SwigPyIterator; their iterators are positions checked against the live
 *   sequence on every use, so no iterator reads outside its sequence, even
 *   after the sequence changed size or was destroyed.
 *
 * Code that makes pointer objects by hand (custom typemaps of a module) must
 * call ipy_TrackResult for them, or views returned that way are not emptied.
 */

%begin %{
/* Python 3 byte strings are the scripts' texts. */
#define SWIG_PYTHON_STRICT_BYTE_CHAR
%}

/* The server's own fixed-width names, as error messages spell them. */
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned int DWORD;

%header %{
#include <cstring>
#include <type_traits>

#include "foundation/BaseType.h"
#include "foundation/ScriptView.h"
#include "foundation/ScriptViewTracker.h"

/* The script sees RuntimeError whose only argument is the integer 0. */
SWIGINTERN void ipy_SetCallFailed(void)
{
  PyObject *zero = PyLong_FromLong(0);
  PyErr_SetObject(PyExc_RuntimeError, zero);
  Py_XDECREF(zero);
}

/* No argument list of an overloaded function accepted the arguments. The
   argument-count error that may already be pending is replaced. */
SWIGINTERN void ipy_RaiseOverloadError(const char *message)
{
  PyErr_Clear();
  PyErr_SetString(PyExc_NotImplementedError, message);
}
#define SWIG_Python_RaiseOrModifyTypeError ipy_RaiseOverloadError

/* Bytes of a char [N] field that the script gets back: all but the trailing zeros. */
SWIGINTERN size_t ipy_TrimmedLength(const char *field, size_t n)
{
  while (n > 0 && field[n - 1] == '\0')
    --n;
  return n;
}

template <class T> inline constexpr bool ipy_IsView =
    std::is_convertible_v<std::remove_cv_t<T> *, const ScriptView *>;

/* Remembers a pointer object made for a view, so the view's deletion empties it. */
template <class T> SWIGINTERN void ipy_TrackResult(T *p, PyObject *result)
{
  if constexpr (ipy_IsView<T>) {
    if (p && result) {
      SwigPyObject *sobj = SWIG_Python_GetSwigThis(result);
      if (sobj && sobj->ptr)
        ScriptViewTracker::Track(static_cast<const ScriptView *>(p), &sobj->ptr);
    }
  } else {
    (void)p;
    (void)result;
  }
}

/* True when the script may destroy the object behind p. */
template <class T> SWIGINTERN bool ipy_ScriptMayDestroy(void *p)
{
  if constexpr (ipy_IsView<T>)
    return !static_cast<const ScriptView *>(static_cast<T *>(p))->IsGameOwned();
  else
    return true;
}
%}

%header %{
#include <structmember.h>

/* The pointer object behind the object itself. A proxy of the wrapped class
   keeps it as its attribute "this" (SWIG sets it as an attribute on this
   interpreter, so the instance keeps its attribute values inline and the
   interpreter's method lookups on it stay specialised: nothing here may
   make its dictionary): read it in one generic attribute lookup, and leave
   everything else (None, a pointer object itself, a derived class, a pointer
   object of another module, a disowning call) to SWIG's general conversion.
   Every module has a pointer object type of its own, all named
   "SwigPyObject": a type table shared by the modules hands one module's
   destructor function the pointer objects of the others while they are
   being released, and an attribute lookup on such an object would raise an
   error that holds it, then release it again without end. */
SWIGINTERN int ipy_ConvertSelf(PyObject *obj, void **ptr, swig_type_info *ty, int flags)
{
  PyTypeObject *type = Py_TYPE(obj);
  if (flags == 0 && obj != Py_None && type->tp_getattro == PyObject_GenericGetAttr && !SwigPyObject_Check(obj)) {
    PyObject *sobj = PyObject_GenericGetAttr(obj, SWIG_This());
    if (sobj) {
      const bool exact = Py_TYPE(sobj) == SwigPyObject_type() && reinterpret_cast<SwigPyObject *>(sobj)->ty == ty;
      if (exact)
        *ptr = reinterpret_cast<SwigPyObject *>(sobj)->ptr;
      Py_DECREF(sobj);
      if (exact)
        return SWIG_OK;
    } else {
      PyErr_Clear();
    }
  }
  return SWIG_ConvertPtr(obj, ptr, ty, flags);
}

/* The methods of the script-side proxy classes (IPY_<Name>.py, generated
   with -fastproxy, which binds each method through the module's
   SWIG_PyInstanceMethod_New). SWIG binds them as instance methods, which
   make a bound method and an argument tuple on every call; here a method is
   a descriptor that the interpreter calls unbound, like its own methods,
   and that hands the flat function its arguments directly. Looked up on an
   object it still gives a bound method, on the class itself the method. */
struct ipy_ProxyMethod {
  PyObject_HEAD
  PyObject *func;  /* the module's flat function */
  PyObject *name;  /* the name in its class, once known */
  vectorcallfunc vectorcall;
};

/* The argument tuples of proxy method calls of up to this many arguments are
   kept from one call to the next (the flat functions take one), as long as
   nothing else kept a reference to them; a call made while the kept one is
   in use (a method calling back into the script) makes its own. A kept
   tuple holds None in every place, so that the collector or a script that
   finds it (gc.get_objects) sees an ordinary tuple.
   Shared by all modules of the process, like the method type below, and
   forgotten with the interpreter (ipy_ForgetAllViews). */
inline constexpr Py_ssize_t ipy_KeptArgsMax = 8;
inline PyObject *ipy_KeptArgs[ipy_KeptArgsMax + 1];

SWIGINTERN PyObject *ipy_ProxyMethodCall(PyObject *callable, PyObject *const *args, size_t nargsf, PyObject *kwnames)
{
  PyObject *func = reinterpret_cast<ipy_ProxyMethod *>(callable)->func;
  if (PyCFunction_GET_FLAGS(func) != METH_VARARGS || (kwnames && PyTuple_GET_SIZE(kwnames)))
    return PyObject_Vectorcall(func, args, nargsf, kwnames);
  const Py_ssize_t n = PyVectorcall_NARGS(nargsf);
  PyObject *tuple = NULL;
  if (n <= ipy_KeptArgsMax) {
    tuple = ipy_KeptArgs[n];
    ipy_KeptArgs[n] = NULL;
  }
  if (!tuple && !(tuple = PyTuple_New(n)))
    return NULL;
  for (Py_ssize_t i = 0; i < n; ++i) {
    PyObject *kept = PyTuple_GET_ITEM(tuple, i);
    Py_INCREF(args[i]);
    PyTuple_SET_ITEM(tuple, i, args[i]);
    Py_XDECREF(kept);
  }
  PyObject *result = NULL;
  if (!Py_EnterRecursiveCall(" while calling a Python object")) {
    result = PyCFunction_GET_FUNCTION(func)(PyCFunction_GET_SELF(func), tuple);
    Py_LeaveRecursiveCall();
  }
  if (n <= ipy_KeptArgsMax && Py_REFCNT(tuple) == 1 && !ipy_KeptArgs[n]) {
    for (Py_ssize_t i = 0; i < n; ++i) {
      PyObject *item = PyTuple_GET_ITEM(tuple, i);
      Py_INCREF(Py_None);
      PyTuple_SET_ITEM(tuple, i, Py_None);
      Py_DECREF(item);
    }
    /* Releasing an argument may have run a call that kept its own. */
    if (!ipy_KeptArgs[n]) {
      ipy_KeptArgs[n] = tuple;
      return result;
    }
  }
  Py_DECREF(tuple);
  return result;
}

SWIGINTERN void ipy_ProxyMethodDealloc(PyObject *self)
{
  PyTypeObject *type = Py_TYPE(self);
  Py_XDECREF(reinterpret_cast<ipy_ProxyMethod *>(self)->func);
  Py_XDECREF(reinterpret_cast<ipy_ProxyMethod *>(self)->name);
  type->tp_free(self);
  Py_DECREF(type);
}

SWIGINTERN PyObject *ipy_ProxyMethodGet(PyObject *self, PyObject *obj, PyObject *)
{
  if (!obj) {
    Py_INCREF(self);
    return self;
  }
  return PyMethod_New(self, obj);
}

/* The class tells the method its name when the class is made. */
SWIGINTERN PyObject *ipy_ProxyMethodSetName(PyObject *self, PyObject *args)
{
  PyObject *owner = NULL;
  PyObject *name = NULL;
  if (!PyArg_ParseTuple(args, "OU", &owner, &name))
    return NULL;
  Py_INCREF(name);
  Py_XSETREF(reinterpret_cast<ipy_ProxyMethod *>(self)->name, name);
  Py_RETURN_NONE;
}

/* __name__ is the name in the class (the flat function's before the class
   is made), __doc__ the flat function's. */
SWIGINTERN PyObject *ipy_ProxyMethodName(PyObject *self, void *)
{
  ipy_ProxyMethod *method = reinterpret_cast<ipy_ProxyMethod *>(self);
  if (method->name) {
    Py_INCREF(method->name);
    return method->name;
  }
  return PyObject_GetAttrString(method->func, "__name__");
}

SWIGINTERN PyObject *ipy_ProxyMethodDoc(PyObject *self, void *)
{
  return PyObject_GetAttrString(reinterpret_cast<ipy_ProxyMethod *>(self)->func, "__doc__");
}

SWIGINTERN PyObject *ipy_ProxyMethodRepr(PyObject *self)
{
  PyObject *name = ipy_ProxyMethodName(self, NULL);
  if (!name)
    return NULL;
  PyObject *text = PyUnicode_FromFormat("<proxy method %S>", name);
  Py_DECREF(name);
  return text;
}

inline PyTypeObject *ipy_ProxyMethodType = NULL;

SWIGINTERN PyObject *ipy_NewProxyMethod(PyObject *, PyObject *func)
{
  if (!PyCFunction_Check(func) || (PyCFunction_GET_FLAGS(func) & (METH_CLASS | METH_STATIC)))
    return PyInstanceMethod_New(func);
  ipy_ProxyMethod *method = PyObject_New(ipy_ProxyMethod, ipy_ProxyMethodType);
  if (!method)
    return NULL;
  Py_INCREF(func);
  method->func = func;
  method->name = NULL;
  method->vectorcall = ipy_ProxyMethodCall;
  return reinterpret_cast<PyObject *>(method);
}

/* Makes the method type once and puts its maker in the module's dictionary
   in the place of SWIG's. */
SWIGINTERN int ipy_InstallProxyMethods(PyObject *moduleDict)
{
  static PyMethodDef maker = {"SWIG_PyInstanceMethod_New", ipy_NewProxyMethod, METH_O, NULL};
  if (!ipy_ProxyMethodType) {
    static PyMethodDef methods[] = {{"__set_name__", ipy_ProxyMethodSetName, METH_VARARGS, NULL}, {NULL, NULL, 0, NULL}};
    static PyGetSetDef getset[] = {{"__name__", ipy_ProxyMethodName, NULL, NULL, NULL},
                                   {"__qualname__", ipy_ProxyMethodName, NULL, NULL, NULL},
                                   {"__doc__", ipy_ProxyMethodDoc, NULL, NULL, NULL},
                                   {NULL, NULL, NULL, NULL, NULL}};
    static PyMemberDef members[] = {
        {"__vectorcalloffset__", T_PYSSIZET, offsetof(ipy_ProxyMethod, vectorcall), READONLY, NULL},
        {NULL, 0, 0, 0, NULL}};
    static PyType_Slot slots[] = {{Py_tp_dealloc, reinterpret_cast<void *>(ipy_ProxyMethodDealloc)},
                                  {Py_tp_descr_get, reinterpret_cast<void *>(ipy_ProxyMethodGet)},
                                  {Py_tp_call, reinterpret_cast<void *>(PyVectorcall_Call)},
                                  {Py_tp_repr, reinterpret_cast<void *>(ipy_ProxyMethodRepr)},
                                  {Py_tp_methods, methods},
                                  {Py_tp_getset, getset},
                                  {Py_tp_members, members},
                                  {0, NULL}};
    static PyType_Spec spec = {"IPY_ProxyMethod", sizeof(ipy_ProxyMethod), 0,
                               Py_TPFLAGS_DEFAULT | Py_TPFLAGS_METHOD_DESCRIPTOR | Py_TPFLAGS_HAVE_VECTORCALL |
                                   Py_TPFLAGS_IMMUTABLETYPE | Py_TPFLAGS_DISALLOW_INSTANTIATION,
                               slots};
    ipy_ProxyMethodType = reinterpret_cast<PyTypeObject *>(PyType_FromSpec(&spec));
    if (!ipy_ProxyMethodType)
      return -1;
  }
  PyObject *func = PyCFunction_New(&maker, NULL);
  if (!func)
    return -1;
  const int rc = PyDict_SetItemString(moduleDict, maker.ml_name, func);
  Py_DECREF(func);
  return rc;
}
%}

/* Anything thrown out of a wrapped call becomes RuntimeError(0). Handlers that
   a wrapped function declares itself (the helper containers' IndexError and
   StopIteration) run inside this one and keep their own errors. */
%exception {
  try {
    $action
  } catch (...) {
    ipy_SetCallFailed();
    SWIG_fail;
  }
}

/* The object itself (argument 1 of a method, field accessor or destructor). */
%typemap(in, noblock=1) SWIGTYPE *self (void *argp = 0, int res = 0) {
  res = ipy_ConvertSelf($input, &argp, $descriptor, 0 | %convertptr_flags);
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "$type", $symname, $argnum);
  }
  if (!argp) {
    /* None, or a proxy whose object is gone. */
    ipy_SetCallFailed();
    SWIG_fail;
  }
  if ($disown) {
    /* A destructor function: only what the script owns is destroyed, and the
       pointer object is emptied so that the proxy cannot reach it again. */
    if (!ipy_ScriptMayDestroy< $*1_ltype >(argp)) {
      ipy_SetCallFailed();
      SWIG_fail;
    }
    res = SWIG_ConvertPtr($input, &argp, $descriptor, SWIG_POINTER_RELEASE | %convertptr_flags);
    if (!SWIG_IsOK(res)) {
      ipy_SetCallFailed();
      SWIG_fail;
    }
  }
  $1 = %reinterpret_cast(argp, $ltype);
}

/* Another object argument: None is the null object, a proxy whose object is
   gone is refused. */
%typemap(in, noblock=1) SWIGTYPE * (void *argp = 0, int res = 0) {
  res = SWIG_ConvertPtr($input, &argp, $descriptor, $disown | %convertptr_flags);
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "$type", $symname, $argnum);
  }
  if (!argp && $input != Py_None) {
    ipy_SetCallFailed();
    SWIG_fail;
  }
  $1 = %reinterpret_cast(argp, $ltype);
}

/* Object results: a new proxy per call; those of views are tracked. */
%typemap(out, noblock=1) SWIGTYPE * {
  %set_output(SWIG_NewPointerObj(%as_voidptr($1), $descriptor, $owner | %newpointer_flags));
  ipy_TrackResult($1, $result);
}

/* char [N] fields give back all their bytes but the trailing zeros. */
%typemap(out, noblock=1, fragment="SWIG_FromCharPtrAndSize") char [ANY], const char [ANY] {
  %set_output(SWIG_FromCharPtrAndSize($1, ipy_TrimmedLength($1, $1_dim0)));
}
%typemap(varout, noblock=1, fragment="SWIG_FromCharPtrAndSize") char [ANY], const char [ANY] {
  %set_varoutput(SWIG_FromCharPtrAndSize($1, ipy_TrimmedLength($1, $1_dim0)));
}

%init %{
  ipy_PreparePointerType(SwigPyObject_type());
  /* The name "this" as the interpreter keeps attribute names (interned), so
     that looking it up on a proxy finds it by identity. */
  PyUnicode_InternInPlace(&Swig_This_global);
  if (ipy_InstallProxyMethods(d) < 0)
    return NULL;
%}

%header %{
/* The pointer object type of this module: str() in the server's form, and the
   release of a pointer object forgets its tracked view. Each module has its
   own copy of the type, so each module prepares its own. */
static destructor ipy_PointerDealloc = 0;

SWIGINTERN void ipy_ReleasePointer(PyObject *v)
{
  ScriptViewTracker::Forget(&reinterpret_cast<SwigPyObject *>(v)->ptr);
  ipy_PointerDealloc(v);
}

SWIGINTERN PyObject *ipy_PointerStr(PyObject *v)
{
  SwigPyObject *sobj = reinterpret_cast<SwigPyObject *>(v);
  char buf[2 + 2 * sizeof(void *) + 256];
  const char *name = sobj->ty ? sobj->ty->name : "";
  if (!SWIG_PackVoidPtr(buf, sobj->ptr, name, sizeof buf))
    return PyUnicode_FromString("");
  return PyUnicode_FromString(buf);
}

/* One clean-up for all modules of the process (the interpreter keeps few
   exit functions): after the interpreter has freed its objects, no tracked
   slot may be written. */
inline bool ipy_ExitCleanupRegistered = false;

SWIGINTERN void ipy_ForgetAllViews(void)
{
  ScriptViewTracker::Reset();
  ipy_ExitCleanupRegistered = false;
  /* The proxy methods' type and kept argument tuples went with the
     interpreter; the next one makes its own. */
  ipy_ProxyMethodType = NULL;
  for (PyObject *&kept : ipy_KeptArgs)
    kept = NULL;
}

SWIGINTERN void ipy_PreparePointerType(PyTypeObject *type)
{
  static bool prepared = false;
  if (type && !prepared) {
    prepared = true;
    ipy_PointerDealloc = type->tp_dealloc;
    type->tp_dealloc = ipy_ReleasePointer;
    type->tp_str = ipy_PointerStr;
    PyType_Modified(type);
  }
  if (!ipy_ExitCleanupRegistered) {
    ipy_ExitCleanupRegistered = true;
    Py_AtExit(ipy_ForgetAllViews);
  }
}
%}

/* The helper classes of every module. Their iterators refuse to measure or
   compare against an iterator of another kind with RuntimeError carrying the
   reason ("bad iterator type"); SWIG would raise a pointer object instead. */
%typemap(throws, noblock=1) std::invalid_argument {
  SWIG_Python_SetErrorMsg(PyExc_RuntimeError, $1.what());
  SWIG_fail;
}
%include <std_vector.i>
%include <std_pair.i>
%include "ipy_sequence.i"

IPY_SAFE_SEQUENCE(IntVector, int)
IPY_SAFE_SEQUENCE(DoubleVector, double)
%template(PairInt) std::pair<int, int>;
