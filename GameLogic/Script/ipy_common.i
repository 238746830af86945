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
  res = SWIG_ConvertPtr($input, &argp, $descriptor, 0 | %convertptr_flags);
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
