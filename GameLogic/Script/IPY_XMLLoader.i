/* _IPY_XMLLoader: the scripts' XML documents (ShareDefine/IPY_XMLLoader.h):
 * IPY_XMLLoader, IPY_XMLNode, IPY_XMLNodeList and the functions
 * PyCoInitialize, PyCoUninitialize, ClearXML and CatchXMLCount. The classes
 * are values the script owns; copies share the document. */
%module IPY_XMLLoader
%include "ipy_common.i"

%{
#include "ShareDefine/IPY_XMLLoader.h"
#include "ShareDefine/XMLScriptFunctions.h"
%}

/* Results are copy-constructed, not assigned: assignment names itself as the
   trace point and would hide the name of the call that made the result. */
%feature("valuewrapper") IPY_XMLNode;
%feature("valuewrapper") IPY_XMLNodeList;

/* Scripts share a value with Copy; SWIG cannot wrap assignment. */
%ignore IPY_XMLNode::operator=;
%ignore IPY_XMLNodeList::operator=;

%include "ShareDefine/IPY_XMLNodeList.h"
%include "ShareDefine/IPY_XMLNode.h"
%include "ShareDefine/IPY_XMLLoader.h"
%include "ShareDefine/XMLScriptFunctions.h"
