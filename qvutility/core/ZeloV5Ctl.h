#pragma once
// CZeloV5Ctl: the utility's only way to the cameras. A V5 camera manager with an owner window for
// the server events and blocking parameter access: every call that talks to a camera sends its
// command, then waits for the camera's CommandEnd (or a disconnection) while it keeps running
// the user interface's messages. One blocking call at a time; a second one made from a message
// handler during a wait fails at once.
//
// Wait slots: slot 0 stands for a disconnection, slot k for node k (a wait on one node has the
// two slots 0 and 1). The owner window's handlers feed them through OnCommandEnd and
// OnDisconnected. CommandEnd statuses 0, 3 and 19 count as success.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "ulvolib/Utility/Handle.h"

namespace qvutility {

using pelmora::CZeloV5Device;

class CZeloV5Ctl : public pelmora::CZeloV5Manage {
 public:
  // The longest wait of one camera command.
  static constexpr std::chrono::milliseconds kCommandTimeLimit{30000};
  // Ids the host answers as the live switch.
  static constexpr int16_t kLiveStartId = 1900, kLiveStopId = 1901;
  static constexpr int kLiveStartEnd = 5002, kLiveStopEnd = 5003;

  CZeloV5Ctl();
  ~CZeloV5Ctl() override;

  void SetOwnerWindow(platform::window::TargetRef window) { SetWindow(window); }
  void SetMaskText(const std::string& mask) { m_attMask = mask; }
  const std::string& MaskText() const { return m_attMask; }
  // Shorter limits for tests.
  void SetCommandTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }

  // The camera search (mode 0: UDP) into `out`; the finder's result.
  int SearchCameras(int mode, std::vector<CZeloV5Device>& out) { return FindDevices(mode, out); }
  int ConnectCameras(std::vector<CZeloV5Device>& records) { return ConnectDevices(records); }
  // Whether every record that ConnectCameras was given got a node with a server object to
  // connect through. A record without one never reports Connected.
  bool ServersCreated(const std::vector<CZeloV5Device>& records) const;

  virtual std::string GetString(int16_t node, int16_t id);
  // Non-zero on success. Throw ulvo::ulvoException with "GetRange(%d , %ld)\n" on failure.
  virtual int GetRange(int16_t node, int16_t id, long& begin, long& end);
  // Throw "GetLong(%d , %ld)\n" / "GetShort(...)" / "GetBoolean(...)" when the value cannot be read.
  virtual long GetLong(int16_t node, int16_t id);
  virtual short GetShort(int16_t node, int16_t id);
  virtual bool GetBoolean(int16_t node, int16_t id);
  virtual int SetLong(int16_t node, int16_t id, long value);
  virtual int SetShort(int16_t node, int16_t id, short value);
  virtual int SetString(int16_t node, int16_t id, const std::string& text);
  virtual int SetBoolean(int16_t node, int16_t id, bool value);
  // Waits for `code` on the node without sending anything; 0 whatever the wait gives.
  virtual int WaitCommandEnd(int16_t node, int code);

  // Asks the camera for the current value and waits for it; non-zero on success.
  int InquireAndWait(int16_t id, int16_t node, const std::string& text = {});

  int ConnectedCount() const;
  int DeviceCount() const;
  std::vector<CZeloV5Device> Devices() const;

  // Fed by the owner window's handlers. wParam: node in the high word, code in the low word.
  void OnCommandEnd(platform::window::WPARAM wParam, platform::window::LPARAM lParam);
  void OnDisconnected();
  // Sets slot 0 so that a wait in progress ends (Exit, a camera that went away).
  void ReleaseWait() { OnDisconnected(); }

  // Frees the text or image object that the event message `m` carries in `l` (events 6, 7, 11,
  // 12, 16, 25, 26, 29 and 28); nothing for the others.
  void FreeEventObject(platform::window::UINT m, platform::window::LPARAM l) const;

  int AwaitedCode() const { return awaited_; }
  int SlotCount() const { return static_cast<int>(events_.size()); }
  int16_t LastError() const { return lastError_; }

 private:
  bool PrepareWait(int16_t node);
  bool Wait();
  void ReleaseSlots();
  // Sends with `send` and waits for `code`; the send's result on success, else 0.
  template <class Send>
  int SendAndWait(int16_t node, int code, Send send);

  int awaited_ = 0;
  std::vector<int32_t> results_;
  std::vector<ulvo::HANDLE> events_;
  int16_t lastError_ = 0;
  std::chrono::milliseconds timeLimit_ = kCommandTimeLimit;
};

// A DE-5 camera: the code, trimmed and lower-cased, is "qv5" or "qv5f".
bool IsDe5Code(const std::string& code);
std::string TrimLower(const std::string& text);

}  // namespace qvutility
