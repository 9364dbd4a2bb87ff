#pragma once
// The event sink on the VOKA Eye controller ("voka_ctrl.Vokaif", events _IVokaifEvents). The
// controller fires its events on its own worker thread (LiveStart's and LiveStop's CommandEnd on
// the calling thread); each one becomes a window message posted to the owner (the multi-camera
// control bar) with the bound camera's node in the high 16 bits of wParam. No event posts a text:
// texts go only into the trace. The bound document's state texts change only when the owner,
// on its own thread, handles the ModeChanged message and calls ApplyModeChange. A live image is
// copied while the controller's event runs (its block is the controller's, rewritten at the next
// image) and LiveRedraw is posted with 1; the owner takes the newest image with TakeLiveImage.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>

#include "common/camctl/LiveData.h"
#include "platform/com/com.h"
#include "platform/com/object.h"
#include "platform/window/MessageTarget.h"

namespace pelmora {

inline constexpr platform::com::IID DIID_IVokaifEvents =
    platform::com::makeGuid("{8633B99A-5D21-4884-8C7D-987C9279DECC}");

// The owner's messages: WM_APP+0x600 (Connected) to WM_APP+0x60C (FrameChanged).
namespace voka_msg {
inline constexpr platform::window::UINT kConnected = platform::window::WM_APP + 0x600;
inline constexpr platform::window::UINT kDisconnected = platform::window::WM_APP + 0x601;
inline constexpr platform::window::UINT kModeChanged = platform::window::WM_APP + 0x602;
inline constexpr platform::window::UINT kLiveRedraw = platform::window::WM_APP + 0x603;
inline constexpr platform::window::UINT kRecEnded = platform::window::WM_APP + 0x604;
inline constexpr platform::window::UINT kRecStarted = platform::window::WM_APP + 0x605;
inline constexpr platform::window::UINT kSaveStarted = platform::window::WM_APP + 0x606;
inline constexpr platform::window::UINT kSaving = platform::window::WM_APP + 0x607;
inline constexpr platform::window::UINT kSaveEnd = platform::window::WM_APP + 0x608;
inline constexpr platform::window::UINT kParameterChanged = platform::window::WM_APP + 0x609;
inline constexpr platform::window::UINT kDrpError = platform::window::WM_APP + 0x60A;
inline constexpr platform::window::UINT kCommandEnd = platform::window::WM_APP + 0x60B;
inline constexpr platform::window::UINT kFrameChanged = platform::window::WM_APP + 0x60C;
}  // namespace voka_msg

// A live image as the controller hands it over with LiveRedraw (width and height at bytes 24
// and 26, the pixels from byte 96).
inline constexpr size_t kVokaLiveImageBytes = 892160;

// CommandEnd's lParam: the id in the low 32 bits, the whole status in the high 32 bits.
platform::window::LPARAM PackVokaCommandEnd(int32_t id, int32_t status);
int32_t VokaCommandEndId(platform::window::LPARAM lParam);
int32_t VokaCommandEndStatus(platform::window::LPARAM lParam);

// The VOKA Eye document's state texts, as the sink updates them on ModeChanged.
class IVokaStateTexts {
 public:
  virtual std::string GetStateText() const = 0;
  virtual void SetStateText(const std::string& text) = 0;
  virtual void SetPreviousStateText(const std::string& text) = 0;

 protected:
  ~IVokaStateTexts() = default;
};

class CVokaEvents : public platform::com::Object<CVokaEvents, platform::com::IDispatch> {
 public:
  explicit CVokaEvents(platform::window::TargetRef owner) : m_owner(std::move(owner)) {}

  platform::com::HRESULT GetIDsOfNames(std::span<const std::string_view> names,
                                       std::span<platform::com::DISPID> ids) override;
  platform::com::HRESULT Invoke(platform::com::DISPID id, platform::com::DispatchFlags flags,
                                platform::com::DispParams& params, platform::com::Variant* result,
                                platform::com::ExcepInfo* excep, unsigned* argErr) override;

  // Advises on the server's event connection point (unadvising first); false on failure.
  bool Advise(platform::com::IDispatch* server);
  void Unadvise();

  // Binding of the VOKA Eye document (user-interface thread).
  void SetNode(int16_t node) { m_node = node; }
  int16_t Node() const { return m_node.load(); }
  void SetDocument(IVokaStateTexts* document) { m_document = document; }
  IVokaStateTexts* Document() const { return m_document; }
  // The owner's ModeChanged handler: the oldest mode text not yet applied becomes the bound
  // document's state text, its present one the previous state text. False when none waits.
  bool ApplyModeChange();
  // The owner's LiveRedraw handler: the newest live image not yet taken, copied into `into`
  // (which must hold kVokaLiveImageBytes); false when none waits or it does not fit.
  bool TakeLiveImage(std::span<uint8_t> into);

 protected:
  void* queryOther(const platform::com::IID& iid) override;

 private:
  void Post(platform::window::UINT message, platform::window::LPARAM lParam);

  platform::com::ComPtr<platform::com::IDispatch> m_server;
  uint32_t m_cookie = 0;
  platform::window::TargetRef m_owner;
  std::atomic<int16_t> m_node{0};
  IVokaStateTexts* m_document = nullptr;  // user-interface thread only
  std::mutex m_modesLock;
  std::deque<std::string> m_modes;
  CLiveDataBuff m_live{"voka", 0, kVokaLiveImageBytes};
};

// What the VOKA Eye child frame does when a parameter of its camera changed.
enum class VokaParamAction { None, RefreshControls, RebuildBlockList, ReloadSaveRange };
struct VokaParamChange {
  VokaParamAction action = VokaParamAction::None;
  int controls[2] = {0, 0};  // the frame's controls to refresh
};
// The child frame's table; an id it does not hold gives no action.
VokaParamChange VokaParameterChange(int id);
// The playback range text the document rebuilds its block list from.
inline constexpr const char* kVokaPlayRangeFormat = " %ld...%ld";

}  // namespace pelmora
