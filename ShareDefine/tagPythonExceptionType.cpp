/*
 * Logs the failed assertion before throwing; a null subject logs as empty text.
 */
#include "tagPythonExceptionType.h"

#include "foundation/LogFront.h"

void PyAssertFail(const char* subject)
{
    GetLog()->Fatal("assert fail: (%s)", subject ? subject : "");
    throw tagPythonExceptionType{0, 0};
}
