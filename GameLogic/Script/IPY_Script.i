/* _IPY_Script: the scripts' hold on the script host (IPY_Script): reloads,
 * call tracing and the settings table. The object is never read, so None
 * serves in its place as well as any IPY_Script; the destructor function
 * still destroys only an object the script owns. */
%module IPY_Script
%include "ipy_common.i"
%include <std_string.i>

%{
#include "GameLogic/Script/IPY_Script.h"
%}

%typemap(in, noblock=1) IPY_Script *self (void *argp = 0, int res = 0) {
  res = SWIG_ConvertPtr($input, &argp, $descriptor, 0 | %convertptr_flags);
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "$type", $symname, $argnum);
  }
  if ($disown) {
    /* The destructor function: None destroys nothing, and only what the
       script owns is destroyed. */
    if (!argp) {
      ipy_SetCallFailed();
      SWIG_fail;
    }
    res = SWIG_ConvertPtr($input, &argp, $descriptor, SWIG_POINTER_RELEASE | %convertptr_flags);
    if (!SWIG_IsOK(res)) {
      ipy_SetCallFailed();
      SWIG_fail;
    }
  }
  if (!argp) {
    /* None: any instance serves, and a call through a null one would not. */
    static IPY_Script anyScript;
    argp = &anyScript;
  }
  $1 = %reinterpret_cast(argp, $ltype);
}

%include "GameLogic/Script/IPY_Script.h"
