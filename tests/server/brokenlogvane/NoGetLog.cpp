// A logging library that offers its release entry but not the logger itself.
extern "C" __attribute__((visibility("default"))) void Log_Free() {}
