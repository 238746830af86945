/* _IPY_SingleItem: the item view IPY_SingleItem and the item factory's
 * facade IPY_ItemFactory. The factory holds nothing of its own, so None
 * serves in its place as well as any IPY_ItemFactory; its destructor
 * function still destroys only an object the script owns. The item type's
 * effects are the shared-data library's type, only known here. */
%module IPY_SingleItem
%include "ipy_common.i"

%{
#include "GameLogic/Script/IPY_ItemFactory.h"
#include "GameLogic/Script/IPY_SingleItem.h"
%}

%typemap(in, noblock=1) IPY_ItemFactory *self (void *argp = 0, int res = 0) {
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
    /* None: any instance serves. */
    static IPY_ItemFactory anyFactory;
    argp = &anyFactory;
  }
  $1 = %reinterpret_cast(argp, $ltype);
}

/* The views' common base (foundation/ScriptView.h) is the boundary's own
   business, not the scripts'. */
%warnfilter(401) IPY_SingleItem;

/* The maker is installed by the module registration, not by scripts. */
%ignore InstallMaker;
%ignore ViewOf;

%include "GameLogic/Script/IPY_SingleItem.h"
%include "GameLogic/Script/IPY_ItemFactory.h"
