// The platform layer on POSIX systems: the command tail from the argument vector, standard
// output through write(2), SIGINT held off.
#include "platform/posix/posix.h"

#include <cerrno>
#include <csignal>
#include <new>
#include <poll.h>
#include <unistd.h>

#include "platform/platform.h"

namespace platform {
namespace {

// Refused writes, named by the fatal error numbers the program uses on every system.
constexpr int kInvalidHandle = 51;
constexpr int kDeviceIoError = 57;
constexpr int kDiskFull = 61;
constexpr int kUnknownUnit = 68;
constexpr int kWriteProtected = 70;
constexpr int kAccessDenied = 75;

unsigned char* tail = nullptr;
std::size_t tailLength = 0;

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

void TakeArguments(int argc, char** argv) {
    std::size_t length = 0;
    for (int i = 1; i < argc; ++i) {
        for (const char* c = argv[i]; *c != '\0'; ++c) {
            ++length;
        }
        length += i > 1 ? 1 : 0;
    }
    delete[] tail;
    tail = new (std::nothrow) unsigned char[length > 0 ? length : 1];
    tailLength = length;
    if (tail == nullptr) {
        return;
    }
    tailLength = 0;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            tail[tailLength++] = ' ';
        }
        for (const char* c = argv[i]; *c != '\0'; ++c) {
            tail[tailLength++] = static_cast<unsigned char>(*c);
        }
    }
}

}  // namespace posix

Bytes CommandTail() { return Bytes{tail, tailLength}; }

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
