#include "ProbeModule.h"

#include <Python.h>

extern "C" PyObject* PyInit__IPY_BoundaryProbe();

bool AppendProbeModuleToInittab()
{
    return PyImport_AppendInittab("_IPY_BoundaryProbe", PyInit__IPY_BoundaryProbe) == 0;
}
