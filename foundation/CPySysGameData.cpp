/*
 * Opens an optional library in the constructor and forwards three calls through entries looked up
 * by name. Each call tests its own pointer, so a library or entry that is absent turns it into a
 * no-op.
 */
#include "CPySysGameData.h"

#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>

#include "LogFront.h"

namespace
{
bool IsRegularFile(const std::string& path)
{
    struct stat st;
    // Whatever exists and is not a folder passes; stat follows links, so a link to a file does
    // too.
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

template <typename Func>
Func Bind(void* module, const char* name)
{
    void* entry = dlsym(module, name);
    // Logs and still returns null, so the remaining entries get bound.
    if (!entry)
        GetLog()->Fatal("Get %s fucntion address fail!", name);
    return reinterpret_cast<Func>(entry);
}
} // namespace

CPySysGameData::CPySysGameData(const std::string& path)
{
    if (!IsRegularFile(path))
    {
        GetLog()->Info("%s not exist. Pysysdb will be not open.", path.c_str());
        return;
    }
    m_Module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_Module)
    {
        GetLog()->Fatal("Load DLL %s fail!", path.c_str());
        ReleaseLog();
        std::exit(-1);
    }
    m_Init = Bind<InitFunc>(m_Module, "PyData_Init");
    m_AddFromPack = Bind<AddFromPackFunc>(m_Module, "PyData_AddFromPack");
    m_Release = Bind<ReleaseFunc>(m_Module, "PyData_Release");
}

CPySysGameData::~CPySysGameData()
{
    Release();
}

void CPySysGameData::Init()
{
    if (m_Init)
        m_Init();
}

void CPySysGameData::AddFromPack(const char* data, int len)
{
    if (m_AddFromPack)
        m_AddFromPack(data, len);
}

void CPySysGameData::Release()
{
    if (m_Release)
        m_Release();
}
