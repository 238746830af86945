#pragma once
// The frame of a view whose methods hand out game-data records (a skill's
// record, an item type's effects): the rows' macros (IPY_ViewRows.h) with the
// records' types. The records are imported, not wrapped again: the shared-data
// module owns their proxies, and every module shares its type table.
//
// Read by the C++ compiler and by SWIG (a view's header takes it in with
// %include for SWIG).
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
%import "foundation/GameDataRecords.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#include "foundation/GameDataRecords.h"
#endif
#include "foundation/ScriptView.h"
