#pragma once
// Applies a serial port's settings through the kernel's own terminal record (termios2), which
// takes any line rate (the arbitrary-speed form) in the same call as the other settings. Kept
// apart: its kernel header cannot share a file with <termios.h>.

#include <cstdint>

#include "platform/serial/SerialPort.h"

namespace platform::serial::detail {

// Raw mode with the given settings; `error` gets errno on failure.
ConfigureResult ApplyLine(int fd, const Settings& settings, int& error);
// The line's output rate; 0 when it cannot be read.
uint32_t ReadSpeed(int fd);

}  // namespace platform::serial::detail
