// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// Which fatal error number a DOS error code names; pure functions, so that the host tests hold
// every row against the table of refused writes.
#include "platform/refusals.h"

namespace platform {

int RefusalForCriticalError(std::uint16_t code) {
    switch (code) {
        case 0x00: return kWriteProtected;
        case 0x01: return kUnknownUnit;
        case 0x02: return kDriveNotReady;
        case 0x03:  // unknown command
        case 0x05: return kInvalidHandle;  // bad request structure length
        case 0x04:  // data error
        case 0x06:  // seek error
        case 0x07:  // unknown media
        case 0x08:  // sector not found
        case 0x0A:  // write fault
        case 0x0B: return kDeviceFault;  // read fault
        case 0x09: return kOutOfPaper;
        default: return kDeviceIoError;  // 0Ch, general failure, and anything newer
    }
}

int RefusalForExtendedError(std::uint16_t error) {
    constexpr std::uint16_t kFirstCriticalAsExtended = 0x13;
    constexpr std::uint16_t kLastCriticalAsExtended = 0x1F;
    switch (error) {
        case 0x05: return kAccessDenied;
        case 0x06: return kInvalidHandle;
        case 0x20:  // sharing violation
        case 0x21: return kWriteProtected;  // lock violation
        default: break;
    }
    if (error >= kFirstCriticalAsExtended && error <= kLastCriticalAsExtended) {
        return RefusalForCriticalError(static_cast<std::uint16_t>(error - kFirstCriticalAsExtended));
    }
    return kAccessDenied;
}

}  // namespace platform
