/* _IPY_PlayerDefine: the constants and the pet and item functions of
 * foundation/PlayerDefine.h, and the scripts' own error text cvar.gErrorStr. */
%module IPY_PlayerDefine
%include "ipy_common.i"

%{
#include <string>

#include "foundation/PlayerDefine.h"

/* The server's own text type. */
typedef std::string String;

/* A text the scripts set and read among themselves; the server never reads it. */
String gErrorStr;
%}

%include "foundation/PlayerDefine.h"

/* gErrorStr holds a byte string; anything else is refused with
   "in variable 'gErrorStr' of type 'String'". */
%typemap(varin, fragment="SWIG_AsCharPtrAndSize") String gErrorStr {
  char *buf = 0;
  size_t size = 0;
  int alloc = SWIG_OLDOBJ;
  int res = SWIG_AsCharPtrAndSize($input, &buf, &size, &alloc);
  if (!SWIG_IsOK(res) || !buf) {
    %variable_fail(SWIG_TypeError, "$type", "$name");
  }
  $1.assign(buf, size ? size - 1 : 0);
  if (alloc == SWIG_NEWOBJ)
    delete[] buf;
}
%typemap(varout, fragment="SWIG_FromCharPtrAndSize") String gErrorStr {
  %set_varoutput(SWIG_FromCharPtrAndSize($1.data(), $1.size()));
}
String gErrorStr;
