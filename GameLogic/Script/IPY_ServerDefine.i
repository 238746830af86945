/* _IPY_ServerDefine: the message codes of foundation/ServerDefine.h. */
%module IPY_ServerDefine
%include "ipy_common.i"

%{
#include "foundation/ServerDefine.h"
%}
%include "foundation/ServerDefine.h"
