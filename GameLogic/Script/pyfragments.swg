/* Integer and truth conversions of the script boundary.
 *
 * SWIG looks for a file of this name on its include path before it defines
 * its own conversion fragments, and the first definition of a fragment wins:
 * these replace SWIG's for every argument, record field, constant and helper
 * container (IntVector, PairInt) of every script module.
 *
 * The game scripts were written for an interpreter whose plain integers held
 * 32 bits, with anything wider being a separate "long" kind. A script value
 * outside -2^31 .. 2^31-1 was such a long, and a long that does not fit is a
 * type error, while a plain integer that does not fit an unsigned or narrow
 * parameter is an overflow error:
 *   int, long, enums:  -2^31 .. 2^31-1; anything else a type error
 *   unsigned (DWORD):  0 .. 2^32-1; -2^31 .. -1 an overflow error, any other
 *                      value outside the range a type error
 *   BYTE, WORD:        as unsigned, then above 255 / 65535 an overflow error
 *   bool:              the truth value of any object
 * Floats are never integers, not even 3.0. `long` is 64 bits on this
 * platform; here it keeps the 32-bit range the scripts were written for.
 *
 * A `char [N]` record field takes a byte string of at most N bytes: the bytes,
 * a terminating zero when there is room, zeros up to N. A string of exactly N
 * bytes fills the field without a terminator.
 */

%fragment("ipy_Int32Value", "header") {
/* The value of a script integer as 64 bits; false when obj is no integer or
   does not fit in 64 bits. bool is an integer (True is 1). */
SWIGINTERN bool ipy_Int32Value(PyObject *obj, long long *out)
{
  if (!PyLong_Check(obj))
    return false;
  int overflow = 0;
  long long v = PyLong_AsLongLongAndOverflow(obj, &overflow);
  if (overflow || (v == -1 && PyErr_Occurred())) {
    PyErr_Clear();
    return false;
  }
  *out = v;
  return true;
}
}

%fragment(SWIG_AsVal_frag(long), "header", fragment="ipy_Int32Value") {
SWIGINTERN int
SWIG_AsVal_dec(long)(PyObject *obj, long *val)
{
  long long v;
  if (!ipy_Int32Value(obj, &v) || v < -2147483648LL || v > 2147483647LL)
    return SWIG_TypeError;
  if (val) *val = (long)v;
  return SWIG_OK;
}
}

%fragment(SWIG_AsVal_frag(int), "header", fragment=SWIG_AsVal_frag(long)) {
SWIGINTERN int
SWIG_AsVal_dec(int)(PyObject *obj, int *val)
{
  long v;
  int res = SWIG_AsVal_dec(long)(obj, val ? &v : 0);
  if (SWIG_IsOK(res) && val) *val = (int)v;
  return res;
}
}

%fragment(SWIG_AsVal_frag(unsigned long), "header", fragment="ipy_Int32Value") {
SWIGINTERN int
SWIG_AsVal_dec(unsigned long)(PyObject *obj, unsigned long *val)
{
  long long v;
  if (!ipy_Int32Value(obj, &v) || v < -2147483648LL || v > 4294967295LL)
    return SWIG_TypeError;
  if (v < 0)
    return SWIG_OverflowError;
  if (val) *val = (unsigned long)v;
  return SWIG_OK;
}
}

%fragment(SWIG_AsVal_frag(unsigned int), "header", fragment=SWIG_AsVal_frag(unsigned long)) {
SWIGINTERN int
SWIG_AsVal_dec(unsigned int)(PyObject *obj, unsigned int *val)
{
  unsigned long v;
  int res = SWIG_AsVal_dec(unsigned long)(obj, val ? &v : 0);
  if (SWIG_IsOK(res) && val) *val = (unsigned int)v;
  return res;
}
}

%fragment(SWIG_AsVal_frag(bool), "header") {
SWIGINTERN int
SWIG_AsVal_dec(bool)(PyObject *obj, bool *val)
{
  int r = PyObject_IsTrue(obj);
  if (r == -1) {
    PyErr_Clear();
    return SWIG_TypeError;
  }
  if (val) *val = r ? true : false;
  return SWIG_OK;
}
}

%fragment("SWIG_AsCharArray", "header", fragment="SWIG_AsCharPtrAndSize") {
SWIGINTERN int
SWIG_AsCharArray(PyObject *obj, char *val, size_t size)
{
  char *cptr = 0;
  size_t csize = 0;
  int alloc = SWIG_OLDOBJ;
  int res = SWIG_AsCharPtrAndSize(obj, &cptr, &csize, &alloc);
  if (!SWIG_IsOK(res) || !cptr)
    return SWIG_TypeError;
  /* csize counts a terminating zero after the string's bytes. */
  size_t len = csize ? csize - 1 : 0;
  if (len > size) {
    res = SWIG_TypeError;
  } else if (val) {
    if (len)
      memcpy(val, cptr, len);
    if (len < size)
      memset(val + len, 0, size - len);
  }
  if (alloc == SWIG_NEWOBJ)
    delete[] cptr;
  return SWIG_IsOK(res) ? SWIG_OK : res;
}
}
