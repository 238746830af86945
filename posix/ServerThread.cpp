/*
 * Prepares the calling thread; a name over 15 characters would be refused whole.
 */
#include "ServerThread.h"

#include <pthread.h>

#include "CrashReporter.h"

void ServerThread::Begin(const std::string& name)
{
    CrashReporter::InstallThreadStack();
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}
