#pragma once
// The LIVE thread of a camera node: the live picture. On a live start it has SIO open the live
// connection, opens the live stream with the camera and asks for one image per polling period;
// each image becomes a 24-bit device-independent bitmap, turned by the camera head's rotation,
// in a live information block for the API thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ulvolib/image/TiffFile.h"
#include "ulvolib/image/YcConverter.h"
#include "zelov56/IMC/BdpParam.h"
#include "ulvolib/Utility/RingBuffer.h"
#include "zelov56/Threads/VeyTTThread.h"
#include "zelov56/Threads/ZeloThManage.h"

namespace zelov56 {

class CLive;

class CLiveState : public CVeyTTStateBase {
 public:
  enum Kind { Connect, Open, Live, Close, Disconnect, Error, Term };
  CLiveState(Kind kind, const char* name, CZeloThreadManager* manager);
  void OnEnter(void* data) override;
  void OnEvent(int32_t event, void* data) override;

  Kind kind;

 private:
  CLive& Thread() const;
  void Guard(const std::function<void(CLive&)>& body);
};

// Each state of the live channel as the class that names it (the kind tells them apart).
class CLiveStateConnect : public CLiveState {
 public:
  using CLiveState::CLiveState;
};
class CLiveStateOpen : public CLiveState {
 public:
  using CLiveState::CLiveState;
};
class CLiveStateLive : public CLiveState {
 public:
  using CLiveState::CLiveState;
};
class CLiveStateClose : public CLiveState {
 public:
  using CLiveState::CLiveState;
};
class CLiveStateDisconnect : public CLiveState {
 public:
  using CLiveState::CLiveState;
};
class CLiveStateError : public CLiveState {
 public:
  using CLiveState::CLiveState;
};
class CLiveStateTerm : public CLiveState {
 public:
  using CLiveState::CLiveState;
};

class CLiveHandler : public CVeyTTHandler {
 public:
  explicit CLiveHandler(CZeloThreadManager* manager);
  int32_t EventOf(const CMsgObject& message) override;

  // The wait of the loop: infinite until the camera accepts an OPEN, then the polling period.
  uint32_t waitTime = ulvo::INFINITE;
  CLiveStateConnect connect;
  CLiveStateOpen open;
  CLiveStateLive live;
  CLiveStateClose close;
  CLiveStateDisconnect disconnect;
  CLiveStateError error;
  CLiveStateTerm term;

 protected:
  std::string EventLine(const CMsgObject& message, int32_t event) const override;
  // A tick comes one period after the last wake-up, less the time its handling took.
  uint32_t WaitTime() override;
  bool BeforeWake(uint32_t result) override;
  void OnTimeout() override;

 private:
  uint32_t lastWake_ = 0;
};

class CLive : public CVeyTTThread {
 public:
  static constexpr uint32_t kBufferCount = 2;
  static constexpr uint32_t kBufferBytes = 14811136;  // the WK cameras' (the server's liveReplyBytes)
  static constexpr uint32_t kDefaultPeriod = 300;

  explicit CLive(CZeloThreadManager* manager);
  ~CLive() override;
  void ConnectChannels() override;

  void ConnectLive();
  void SendOpen();
  void OnOpenReply(ZeloBdpParam& reply);
  // A DREQ; the Live entry's first one keeps the record's status and time stamp.
  void SendDataRequest(bool entry);
  void OnDataReply(ZeloBdpParam& reply);
  void SendClose();
  void OnCloseReply(ZeloBdpParam& reply);
  void EndLive(const CMsgObject& message);
  void ReportStartFailed(const CMsgObject& message);
  void SetParam(const CMsgObject& message);
  bool SetHeadRotation(int head, int angle);
  int HeadRotation(int head);
  void FreeBuffers();
  // The SIO thread passes a live request on (false) or a live reply back (true).
  void StampToken(bool received);

  void PostSelf(int32_t event, int32_t status = 0) { Post("LIVE", event, IntData(status)); }
  void ReleaseRecord(const ZeloBdpParam* record);

  CLiveHandler handlerObject;
  CZeloThreadManager* node;

  uint32_t period = kDefaultPeriod;
  uint32_t registryPeriod = kDefaultPeriod;
  int16_t liveMode = 0;
  // The QV cameras' tone curve settings and the palette of their kind-2 pictures (empty: none).
  int gammaIndex = 3;
  int32_t blackLevel = 16;
  std::vector<platform::gdi::RGBQUAD> tonePalette;

 private:
  std::mutex poolLock_;
  ulvo::CRingBuffer<ZeloBdpParam> pool_;
  ulvo::YcConverter converter_{0};
  ulvo::TiffFile tiff_;
  std::map<int, int> rotations_;
  std::mutex timingLock_;
  std::deque<CYcpLog> timings_;
};

}  // namespace zelov56
