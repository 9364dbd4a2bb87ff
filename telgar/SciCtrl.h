#pragma once
// The serial transport of the telegrams: a port numbered 1 to 16 (its device from the registry
// store, see TelgarSettings.h) with its line settings, and a receive thread that hands what
// arrives, up to 1600 bytes at a time, to the receive handler.
//
// Operations return 0 or a serial code (SciCodes below).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/serial/SerialPort.h"

namespace telgar {

namespace SciCodes {
inline constexpr int kArgument = -1;
inline constexpr int kPortNumber = -2;
inline constexpr int kBaudRate = -3;
inline constexpr int kByteSize = -4;
inline constexpr int kParity = -5;
inline constexpr int kStopBits = -6;
inline constexpr int kPortOpen = -8;
inline constexpr int kNotOpen = -9;  // cannot be opened, or not open
inline constexpr int kQueues = -10;
inline constexpr int kPurge = -11;
inline constexpr int kTimeouts = -12;
inline constexpr int kStateUnreadable = -13;
inline constexpr int kStateRefused = -14;
inline constexpr int kSendLength = -15;
inline constexpr int kWrite = -16;
inline constexpr int kThread = -17;
inline constexpr int kLowest = -17;
}  // namespace SciCodes

class CSciCtrl {
 public:
  static constexpr int kChunkBytes = 1600;   // largest read and largest send
  static constexpr int kReadWaitMs = 10;     // a read waits this long before the stop flag is seen
  static constexpr int kMaxPort = 16;

  // Rates by their setting numbers 0 to 14.
  static constexpr int kBaudRates[15] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                         19200, 38400, 56000, 57600, 115200, 128000, 256000};

  CSciCtrl();
  virtual ~CSciCtrl();
  CSciCtrl(const CSciCtrl&) = delete;
  CSciCtrl& operator=(const CSciCtrl&) = delete;

  // Probes ports 1 to count: ports[n-1] = n when port n can be opened (the open port of this
  // transport counts without being opened again), else -1.
  int sciGetEnablePort(int* ports, int count, int* found);
  int sciSetComPort(int port);
  int sciGetComPort(int* port);
  int sciSetBaudRate(int number);
  int sciGetBaudRate(int* number);
  int sciSetParity(int number);
  int sciGetParity(int* number);
  int sciSetByteSize(int number);  // 0 to 4: 4 to 8 data bits
  int sciGetByteSize(int* number);
  int sciSetStopBits(int number);  // 0 one, 1 one and a half, 2 two
  int sciGetStopBits(int* number);
  int sciOpenPort();
  int sciClosePort();
  int sciSendData(const char* data, int length);
  // Drops what the port has received and not yet handed on.
  int sciPurgeInput();

  bool sciIsOpen() const;
  void sciSetFlowControl(bool on) { flowControl_ = on; }

 protected:
  // Called on the receive thread for every chunk read from the port.
  virtual int sciOnRecvEvent(char* data, int length) { return 0; }

 private:
  void sciRecvThread();
  int sciStartRecvThread();
  void StopThread();

  mutable std::mutex lock_;
  std::condition_variable stop_;
  platform::serial::SerialPort port_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  int comPort_ = 1;
  int baudRate_ = 9600;
  uint8_t byteSize_ = 8;
  uint8_t parity_ = 2;    // even
  uint8_t stopBits_ = 0;  // one
  bool flowControl_ = false;
};

}  // namespace telgar
