/*
 * Tests the open descriptor rather than a name, so the answer concerns the object actually opened;
 * the first failed test sets the reason.
 */
#include "PrivateObject.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "TextHelpers.h"

bool IsPrivateObject(int fd, std::string& why)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
    {
        why = FormatStr("cannot be examined: %s", std::strerror(errno));
        return false;
    }
    if (st.st_uid != geteuid())
    {
        why = FormatStr("owned by user %u", static_cast<unsigned>(st.st_uid));
        return false;
    }
    // Any one bit refuses: 0640 & 077 is 040, while 0600 gives 0.
    if ((st.st_mode & 077) != 0)
    {
        why = FormatStr("mode %04o grants access to group or others", static_cast<unsigned>(st.st_mode & 07777));
        return false;
    }
    // Drops text left from an earlier call.
    why.clear();
    return true;
}
