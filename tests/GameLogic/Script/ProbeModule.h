#pragma once
// The test module _IPY_BoundaryProbe, linked into the test program.
bool AppendProbeModuleToInittab();
