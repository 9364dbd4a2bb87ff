#pragma once
// The UDP transport of the telegrams, for callers of this class (the request engine does not
// use it): each send goes out as one datagram from a socket of its own; a receive thread bound
// to the source port takes up to 64 datagrams at a time and hands those of the configured
// camera address to the receive handler (datagrams of any other sender are dropped).
//
// Operations return 0 or a UDP code (UdpCodes below).

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace telgar {

namespace UdpCodes {
inline constexpr int kArgument = -1;
inline constexpr int kSocket = -2;
inline constexpr int kClose = -3;
inline constexpr int kOption = -4;
inline constexpr int kSend = -5;
inline constexpr int kThread = -7;
inline constexpr int kMalformed = -8;
inline constexpr int kRefused = -9;
inline constexpr int kPort = -10;
}  // namespace UdpCodes

class CUdpCtrl {
 public:
  static constexpr int kDatagramBytes = 1432;
  static constexpr int kSlots = 64;
  static constexpr int kWaitSliceMs = 10;  // the receive thread looks at its stop flag this often

  CUdpCtrl();
  virtual ~CUdpCtrl();
  CUdpCtrl(const CUdpCtrl&) = delete;
  CUdpCtrl& operator=(const CUdpCtrl&) = delete;

  int udpSetDstIpAddr(char* text, int size);
  int udpGetDstIpAddr(char* buffer, int size);
  int udpSetDstRecvPort(int port);
  int udpGetDstRecvPort(int* port);
  int udpSetSrcRecvPort(int port);
  int udpGetSrcRecvPort(int* port);
  int udpCheckIpAddress(char* text, int size);
  int udpCheckPort(int port);
  int udpSendData(const char* data, int length);
  int udpStartRecvData();
  int udpStopRecvData();

  bool udpIsReceiving() const { return running_.load(); }
  // Datagrams the receive thread dropped because another address sent them.
  uint64_t udpDroppedDatagrams() const { return dropped_.load(); }

 protected:
  // Called on the receive thread for every datagram of the camera.
  virtual int udpOnRecvEvent(char* data, int length) { return 0; }

 private:
  void udpRecvThread(int sock);

  mutable std::mutex lock_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<uint64_t> dropped_{0};
  int srcPort_;
  int dstPort_;
  char dstAddr_[16] = {};
  std::atomic<uint32_t> dstAddress_{0};  // host byte order, for the sender check
};

}  // namespace telgar
