#pragma once
// A serial port on a device path, over termios. The port is opened exclusively (a lock on the
// device and the terminal's exclusive mode) for reading and writing, in raw mode: every byte
// passes unchanged, reads return what is queued. Errors are kept as errno values.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::serial {

enum class Parity { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };
// One and a half stop bits exist only with 5-bit words; the line then uses the two-stop-bit
// flag, which a UART turns into one and a half for that word size.
enum class StopBits { One = 0, OneAndHalf = 1, Two = 2 };

struct Settings {
  uint32_t baud = 9600;
  int byteSize = 8;  // 5 to 8
  Parity parity = Parity::Even;
  StopBits stopBits = StopBits::One;
  bool softwareFlowControl = false;  // XON/XOFF in both directions
};

enum class ConfigureResult {
  Ok,
  StateUnreadable,  // the line's settings cannot be read (not a terminal)
  Refused,          // a setting the line cannot take (a 4-bit word, an unknown rate) or refused
};

class SerialPort {
 public:
  SerialPort() = default;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  ~SerialPort() { Close(); }

  // Opens the device exclusively; false (EBUSY when another holder has it) on failure.
  bool Open(const std::string& path);
  // Applies the settings in raw mode (no parity check, no modem control, reads return at once).
  ConfigureResult Configure(const Settings& settings);
  // The line's rate as the kernel holds it (0 when unknown).
  uint32_t CurrentBaud() const;
  // Discards what is queued in the chosen directions.
  bool Purge(bool input, bool output);
  // Waits at most `waitMs` for input, then reads what is queued, at most `size` bytes.
  // The number of bytes read (0 when the wait ended without input), or -1 on an error.
  long Read(void* buffer, size_t size, int waitMs);
  // Writes every byte, waiting for room at most kWriteStallMs at a time; false on failure.
  bool Write(const void* data, size_t size);
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  int Handle() const { return fd_; }
  int LastError() const { return error_.load(); }
  const std::string& Path() const { return path_; }

  // Opens the device exclusively and closes it again: true when it could be opened.
  static bool Probe(const std::string& path);

  static constexpr int kWriteStallMs = 5000;

 private:
  int fd_ = -1;
  std::atomic<int> error_{0};  // a reader and a writer thread may share the port
  std::string path_;
};

}  // namespace platform::serial
