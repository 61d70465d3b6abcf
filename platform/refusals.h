// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The fatal error numbers of a write that the system refused, the same on every platform, and
// the DOS error codes they stand for. Windows reports its first error codes in the DOS numbering,
// so its layer reads them through the same table.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kOutOfPaper = 27;
inline constexpr int kInvalidHandle = 51;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kUnknownUnit = 68;
inline constexpr int kWriteProtected = 70;
inline constexpr int kDriveNotReady = 71;
inline constexpr int kDeviceFault = 72;
inline constexpr int kAccessDenied = 75;

// The error number for a DOS critical error (the low byte of DI in the int 24h handler).
int RefusalForCriticalError(std::uint16_t code);

// The error number for a DOS extended error (function 59h), which also numbers the critical
// errors, from 13h on.
int RefusalForExtendedError(std::uint16_t error);

}  // namespace platform
