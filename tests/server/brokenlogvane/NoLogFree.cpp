// A logging library that offers the logger entry but no release entry.
extern "C" __attribute__((visibility("default"))) void* GetLog()
{
    return nullptr;
}
