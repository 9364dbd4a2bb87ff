#pragma once
// The camera controller of the VOKA Eye over one VOKA Eye controller object
// ("voka_ctrl.Vokaif", interface IVokaif by dispatch id). A controller drives one camera; node
// numbers only address the owner's messages. Its events reach the owner through CVokaEvents;
// the owner hands every CommandEnd to Complete (VokaCommandEndId/Status of the message's
// lParam), which ends a running wait. A CommandEnd counts as success only with status 0.
//
// When the controller object cannot be created the failure is shown once and every operation
// answers false.

#include <cstdint>
#include <string>

#include "common/camctl/CamCtlBase.h"
#include "common/camctl/VokaEvents.h"
#include "platform/com/dispatch_driver.h"

namespace pelmora {

inline constexpr const char* kVokaifProgId = "voka_ctrl.Vokaif";
// Sent synchronously to the owner with a failed wait's text (wParam: the node, lParam: the
// address of the std::string, valid during the call).
inline constexpr platform::window::UINT kVokaWaitErrorMessage = platform::window::WM_APP + 0x1A;

namespace vokaif_dispid {
enum : platform::com::DISPID {
  Connect = 1,
  Disconnect = 2,
  View = 3,
  Arm = 4,
  Rec = 5,
  LPlay = 6,
  Stop = 7,
  Save = 8,
  Get = 9,
  Set = 10,
  LiveStart = 11,
  LiveStop = 12,
  IpAddress = 14,
  IsConnected = 15,
};
}  // namespace vokaif_dispid

class CVokaifManage : public CCamCtlBase {
 public:
  explicit CVokaifManage(Owner owner);
  ~CVokaifManage() override;

  bool SetParameter(int16_t node, int id, const std::string& value) override;
  bool GetParameter(int16_t node, int id, std::string& out) override;
  bool View(int16_t node) override;
  bool Arm(int16_t node) override;
  bool Rec(int16_t node) override;
  bool LoopPlay(int16_t node) override;
  bool Stop(int16_t node) override;
  bool Save(int16_t node, const std::string& fileName) override;
  bool LiveStart(int16_t node) override;
  bool LiveStop(int16_t node) override;
  int BuildNodeTable(int16_t node) override;
  bool PrepareCommand(int16_t node, int code, const std::string& value, bool& followUp) override;
  bool WaitComplete(int16_t node, bool followUp) override;
  bool IsStatusOk(int32_t status) override;
  bool ReportWaitError(int16_t node, const std::string& text) override;
  bool ChecksStatuses() override { return true; }
  bool IsConnected(int16_t node) override;
  bool IsAnyConnected(int16_t node) override { return IsConnected(node); }

  // A CommandEnd (the owner's handler, with the whole 32-bit status of the message): a status
  // whose low 16 bits are 0 but that is not 0 fails as well, which the shared wait, reading
  // only the low 16 bits, would otherwise take for success. While the stop of a save (5006) is
  // waited for, the answer of a Stop that found no save (1502) ends that wait as failed.
  void Complete(int16_t node, int code, int32_t status) override;

  bool Connect(const std::string& device, const std::string& macAddress);
  bool Disconnect();
  bool SetIpAddress(const std::string& address);

  bool HasServer() const { return m_driver.isAttached(); }
  CVokaEvents* Events() const { return m_sink.get(); }

 private:
  // One call by dispatch id; false without a server or when the call raised (reported in a
  // message box with `report`).
  bool Call(platform::com::DISPID id, std::vector<platform::com::Variant> args, bool report,
            platform::com::Variant* result = nullptr);

  platform::com::DispatchDriver m_driver;
  platform::com::ComPtr<CVokaEvents> m_sink;
  Owner m_sinkOwner;
  int32_t m_reserved = 0;
};

}  // namespace pelmora
