/* _IPY_BenchProbe: a one-method module built like every script module, for
   measuring the ways a script reaches an interface method. */
%module IPY_BenchProbe
%include "ipy_common.i"

%{
#include "BenchProbe.h"
%}
%include "BenchProbe.h"
