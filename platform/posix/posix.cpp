// The platform layer on POSIX systems: the command tail joined from the argument vector,
// standard output through write(2), SIGINT held off.
#include "platform/posix/posix.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/refusals.h"

namespace platform {
namespace {

int ErrorNumberForWrite(int error) {
    switch (error) {
        case EBADF: return kInvalidHandle;
        case EACCES:
        case EPERM: return kAccessDenied;
        case EROFS: return kWriteProtected;
        case ENXIO:
        case ENODEV: return kUnknownUnit;
        case EIO: return kDeviceIoError;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return kDiskFull;
        default: return kAccessDenied;
    }
}

void WaitUntilWritable() {
    pollfd descriptor{STDOUT_FILENO, POLLOUT, 0};
    while (poll(&descriptor, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

namespace posix {

std::size_t JoinArguments(int argc, char** argv, unsigned char* tail, std::size_t capacity) {
    std::size_t length = 0;
    for (int i = 1; i < argc && length < capacity; ++i) {
        if (i > 1 && length > 0) {
            tail[length++] = ' ';
        }
        for (const char* c = argv[i]; *c != '\0' && length < capacity; ++c) {
            if (length > 0 || *c != ' ') {
                tail[length++] = static_cast<unsigned char>(*c);
            }
        }
    }
    return length;
}

}  // namespace posix

// One request as the program sees it; the system may take it in pieces (pipes do), and a signal
// may interrupt it, so it goes on until every byte is written or the system refuses.
int WriteStandardOutput(const unsigned char* bytes, std::size_t count) {
    std::size_t written = 0;
    while (written < count) {
        const ssize_t n = write(STDOUT_FILENO, bytes + written, count - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n == 0) {
            return kDiskFull;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitUntilWritable();
        } else {
            return ErrorNumberForWrite(errno);
        }
    }
    return 0;
}

// Setting a standard signal's disposition cannot fail.
void HoldOffBreak() { (void)std::signal(SIGINT, SIG_IGN); }

}  // namespace platform
