// The platform layer on POSIX systems: the command tail joined from the argument vector,
// standard output through write(2), SIGINT held off, a file-size limit taken as a full disk.
#include "platform/posix/posix.h"

#include <cerrno>
#include <csignal>
#include <sys/select.h>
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

// Standard output may have been left non-blocking by whoever opened it. (select rather than
// poll: the one descriptor needs no more, and poll would be the program's only C library call
// with a checked variant that hardening looks for.)
void WaitUntilWritable() {
    int ready = 0;
    do {
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(STDOUT_FILENO, &writable);
        ready = select(STDOUT_FILENO + 1, nullptr, &writable, nullptr, nullptr);
    } while (ready < 0 && errno == EINTR);
}

// The rest of a request whose first write did not take it whole; `n` is what that write
// returned.
int WriteRemainder(const unsigned char* bytes, std::size_t count, ssize_t n) {
    std::size_t written = 0;
    for (;;) {
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            if (written == count) {
                return 0;
            }
        } else if (n == 0) {
            return kDiskFull;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitUntilWritable();
        } else if (errno != EINTR) {
            return ErrorNumberForWrite(errno);
        }
        n = write(STDOUT_FILENO, bytes + written, count - written);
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

// Left to its default, SIGXFSZ kills the process at the write that crosses a file-size limit
// (ulimit -f): no report, status 153, a line cut short. Ignored, that write takes what fits and
// the next one fails with EFBIG, which the run reports as a full disk.
void TakeFileSizeLimitAsFullDisk() { (void)std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace posix

// One request as the program sees it; the system may take it in pieces (pipes do), and a signal
// may interrupt it, so it goes on until every byte is written or the system refuses. Nearly
// every request is taken whole at once, and that road is kept short.
int WriteStandardOutput(const unsigned char* bytes, std::size_t count) {
    const ssize_t n = write(STDOUT_FILENO, bytes, count);
    if (n == static_cast<ssize_t>(count)) {
        return 0;
    }
    return WriteRemainder(bytes, count, n);
}

// Setting a standard signal's disposition cannot fail.
void HoldOffBreak() { (void)std::signal(SIGINT, SIG_IGN); }

}  // namespace platform
