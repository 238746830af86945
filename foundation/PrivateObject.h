#pragma once
// The shared objects of the server (shared memory, lock objects) have names
// that any local account can guess and create first. An object found under
// such a name is used only when it belongs to the server's own user and grants
// nothing to group or others; otherwise another account could write requests
// into it, plant the data the server parses or hold its lock.
#include <string>

// Whether the object open on fd belongs to this process's effective user and
// grants no permission to group or others. When it does not (or cannot be
// examined), `why` says so in a few words, e.g. "owned by user 65534" or
// "mode 0666 grants access to group or others".
bool IsPrivateObject(int fd, std::string& why);
