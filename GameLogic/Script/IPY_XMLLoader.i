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

/* A node that another module hands out (the player's quest nodes of
   _IPY_GameObj) is made here, as this module's own object: this module alone
   makes and frees node objects, so a node's release never runs this
   module's destructor on another module's pointer object. */
%wrapper %{
extern "C" PyObject *ipy_NewXMLNodeObject(const IPY_XMLNode &node)
{
  if (!SWIGTYPE_p_IPY_XMLNode->clientdata) {
    /* The proxy class registers itself as its module is imported. */
    PyObject *proxy = PyImport_ImportModule("IPY_XMLLoader");
    if (!proxy)
      return NULL;
    Py_DECREF(proxy);
  }
  return SWIG_NewPointerObj(new IPY_XMLNode(node), SWIGTYPE_p_IPY_XMLNode, SWIG_POINTER_OWN);
}
%}

%include "ShareDefine/IPY_XMLNodeList.h"
%include "ShareDefine/IPY_XMLNode.h"
%include "ShareDefine/IPY_XMLLoader.h"
%include "ShareDefine/XMLScriptFunctions.h"
