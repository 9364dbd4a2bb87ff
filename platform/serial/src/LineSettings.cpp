#include "platform/serial/src/LineSettings.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace platform::serial::detail {

namespace {

tcflag_t SizeFlag(int byteSize) {
  switch (byteSize) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default: return 0;
  }
}

}  // namespace

ConfigureResult ApplyLine(int fd, const Settings& settings, int& error) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) {
    error = errno;
    return ConfigureResult::StateUnreadable;
  }
  const tcflag_t size = SizeFlag(settings.byteSize);
  if (size == 0 || settings.baud == 0) {
    error = EINVAL;
    return ConfigureResult::Refused;
  }
  // Raw: every byte passes unchanged, no echo, no line editing, no parity check.
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY |
                 INPCK | IUCLC | IMAXBEL);
  if (settings.softwareFlowControl) t.c_iflag |= IXON | IXOFF;
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL | CBAUD |
                 (CBAUD << IBSHIFT));
  t.c_cflag |= size | CLOCAL | CREAD | BOTHER | (BOTHER << IBSHIFT);
  switch (settings.parity) {
    case Parity::None: break;
    case Parity::Odd: t.c_cflag |= PARENB | PARODD; break;
    case Parity::Even: t.c_cflag |= PARENB; break;
    case Parity::Mark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case Parity::Space: t.c_cflag |= PARENB | CMSPAR; break;
  }
  if (settings.stopBits != StopBits::One) t.c_cflag |= CSTOPB;
  t.c_ispeed = settings.baud;
  t.c_ospeed = settings.baud;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (ioctl(fd, TCSETS2, &t) != 0) {
    error = errno;
    return ConfigureResult::Refused;
  }
  return ConfigureResult::Ok;
}

uint32_t ReadSpeed(int fd) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return 0;
  return t.c_ospeed;
}

}  // namespace platform::serial::detail
