#include "telgar/SciCtrl.h"

#include <chrono>
#include <system_error>

#include "telgar/TelgarSettings.h"

namespace telgar {

namespace serial = platform::serial;

CSciCtrl::CSciCtrl() = default;

CSciCtrl::~CSciCtrl() { sciClosePort(); }

bool CSciCtrl::sciIsOpen() const {
  std::lock_guard guard(lock_);
  return port_.IsOpen();
}

int CSciCtrl::sciGetEnablePort(int* ports, int count, int* found) {
  if (!ports || !found || count < 1) return SciCodes::kArgument;
  std::lock_guard guard(lock_);
  int available = 0;
  for (int n = 1; n <= count; ++n) {
    const bool usable = (port_.IsOpen() && n == comPort_) || serial::SerialPort::Probe(SerialPortPath(n));
    ports[n - 1] = usable ? n : -1;
    if (usable) ++available;
  }
  *found = available;
  return 0;
}

int CSciCtrl::sciSetComPort(int port) {
  if (port < 1 || port > kMaxPort) return SciCodes::kPortNumber;
  std::lock_guard guard(lock_);
  if (port_.IsOpen()) return SciCodes::kPortOpen;
  comPort_ = port;
  return 0;
}

int CSciCtrl::sciGetComPort(int* port) {
  if (!port) return SciCodes::kArgument;
  std::lock_guard guard(lock_);
  if (comPort_ < 1 || comPort_ > kMaxPort) return SciCodes::kPortNumber;
  *port = comPort_;
  return 0;
}

int CSciCtrl::sciSetBaudRate(int number) {
  std::lock_guard guard(lock_);
  if (port_.IsOpen()) return SciCodes::kPortOpen;
  if (number < 0 || number > 14) return SciCodes::kBaudRate;
  baudRate_ = kBaudRates[number];
  return 0;
}

int CSciCtrl::sciGetBaudRate(int* number) {
  if (!number) return SciCodes::kArgument;
  std::lock_guard guard(lock_);
  for (int i = 0; i < 15; ++i) {
    if (kBaudRates[i] == baudRate_) {
      *number = i;
      return 0;
    }
  }
  return SciCodes::kBaudRate;
}

int CSciCtrl::sciSetParity(int number) {
  std::lock_guard guard(lock_);
  if (port_.IsOpen()) return SciCodes::kPortOpen;
  if (number < 0 || number > 4) return SciCodes::kParity;
  parity_ = static_cast<uint8_t>(number);
  return 0;
}

int CSciCtrl::sciGetParity(int* number) {
  if (!number) return SciCodes::kArgument;
  std::lock_guard guard(lock_);
  if (parity_ > 4) return SciCodes::kParity;
  *number = parity_;
  return 0;
}

int CSciCtrl::sciSetByteSize(int number) {
  std::lock_guard guard(lock_);
  if (port_.IsOpen()) return SciCodes::kPortOpen;
  if (number < 0 || number > 4) return SciCodes::kByteSize;
  byteSize_ = static_cast<uint8_t>(number + 4);
  return 0;
}

int CSciCtrl::sciGetByteSize(int* number) {
  if (!number) return SciCodes::kArgument;
  std::lock_guard guard(lock_);
  if (byteSize_ < 4 || byteSize_ > 8) return SciCodes::kByteSize;
  *number = byteSize_ - 4;
  return 0;
}

int CSciCtrl::sciSetStopBits(int number) {
  std::lock_guard guard(lock_);
  if (port_.IsOpen()) return SciCodes::kPortOpen;
  if (number < 0 || number > 2) return SciCodes::kStopBits;
  stopBits_ = static_cast<uint8_t>(number);
  return 0;
}

int CSciCtrl::sciGetStopBits(int* number) {
  if (!number) return SciCodes::kArgument;
  std::lock_guard guard(lock_);
  if (stopBits_ > 2) return SciCodes::kStopBits;
  *number = stopBits_;
  return 0;
}

int CSciCtrl::sciOpenPort() {
  std::lock_guard guard(lock_);
  if (port_.IsOpen()) return 0;
  if (!port_.Open(SerialPortPath(comPort_))) return SciCodes::kNotOpen;
  // Every failure after the open closes the port again, so that a later open starts over.
  int result = 0;
  serial::Settings s;
  s.baud = static_cast<uint32_t>(baudRate_);
  s.byteSize = byteSize_;
  s.parity = static_cast<serial::Parity>(parity_);
  s.stopBits = static_cast<serial::StopBits>(stopBits_);
  s.softwareFlowControl = flowControl_;
  if (!port_.Purge(true, true)) {
    result = SciCodes::kPurge;
  } else {
    switch (port_.Configure(s)) {
      case serial::ConfigureResult::Ok: break;
      case serial::ConfigureResult::StateUnreadable: result = SciCodes::kStateUnreadable; break;
      case serial::ConfigureResult::Refused: result = SciCodes::kStateRefused; break;
    }
  }
  if (result == 0) result = sciStartRecvThread();
  if (result != 0) port_.Close();
  return result;
}

int CSciCtrl::sciStartRecvThread() {
  running_ = true;
  try {
    thread_ = std::thread(&CSciCtrl::sciRecvThread, this);
  } catch (const std::system_error&) {
    running_ = false;
    return SciCodes::kThread;
  }
  return 0;
}

void CSciCtrl::StopThread() {
  running_ = false;
  stop_.notify_all();
  if (thread_.joinable()) thread_.join();
}

int CSciCtrl::sciClosePort() {
  StopThread();
  std::lock_guard guard(lock_);
  if (port_.IsOpen()) {
    port_.Purge(true, true);
    port_.Close();
  }
  return 0;
}

int CSciCtrl::sciSendData(const char* data, int length) {
  if (!data) return SciCodes::kArgument;
  if (length <= 0 || length > kChunkBytes) return SciCodes::kSendLength;
  std::lock_guard guard(lock_);
  if (!port_.IsOpen()) return SciCodes::kNotOpen;
  return port_.Write(data, static_cast<size_t>(length)) ? 0 : SciCodes::kWrite;
}

int CSciCtrl::sciPurgeInput() {
  std::lock_guard guard(lock_);
  if (!port_.IsOpen()) return SciCodes::kNotOpen;
  return port_.Purge(true, false) ? 0 : SciCodes::kPurge;
}

void CSciCtrl::sciRecvThread() {
  char buffer[kChunkBytes];
  while (running_.load()) {
    // The port stays open while this thread runs (closing stops the thread first).
    const long n = port_.Read(buffer, sizeof buffer, kReadWaitMs);
    if (n > 0) {
      sciOnRecvEvent(buffer, static_cast<int>(n));
    } else if (n < 0) {
      // A line that hung up reports at once: wait a slice before looking again.
      std::unique_lock guard(lock_);
      stop_.wait_for(guard, std::chrono::milliseconds(kReadWaitMs), [this] { return !running_.load(); });
    }
  }
}

}  // namespace telgar
