/* _IPY_GameDefine: the game constants of foundation/GameDefine.h. */
%module IPY_GameDefine
%include "ipy_common.i"

%{
#include "foundation/GameDefine.h"
%}
%include "foundation/GameDefine.h"
