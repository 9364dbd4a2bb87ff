#pragma once
// The main dialog's sink of the V3 camera control's events (_DZeloAx3Events). The control
// raises them on its own thread: completions go straight to the command layer (which only
// stores and signals under its lock), the download sizes and error texts are stored in the
// event inbox under its lock, and everything else is posted to the dialog's window as its
// messages. While the dialog inquires every parameter after connecting, RecEnd, SaveStart,
// Saving, SaveEnd and SyncStarted are dropped.

#include <atomic>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "difalo/core/ZeloCtl.h"
#include "platform/com/dispatch.h"
#include "platform/com/object.h"
#include "platform/window/MessageTarget.h"

namespace difalo {

// What the events leave for the dialog: the size texts of the last SaveStart and Saving and
// the camera error texts (DrpError) collected since they were last shown, each with the node it
// came from (0 for the control itself).
class CDiagEventInbox {
 public:
  struct ErrorText {
    int16_t node = 0;
    std::string text;
  };
  void SetExpectedSize(const std::string& text);
  void SetTransferredSize(const std::string& text);
  std::string ExpectedSize() const;
  std::string TransferredSize() const;
  void AddErrorText(int16_t node, const std::string& text);
  std::vector<ErrorText> ErrorTexts() const;
  bool HasErrorTexts() const;
  // Whether an error came from the node (or from the control itself).
  bool HasErrorTextsOf(int16_t node) const;
  void ClearErrorTexts();

  std::atomic<bool> eventsIgnored{false};

 private:
  mutable std::mutex lock_;
  std::string expected_, transferred_;
  std::vector<ErrorText> errors_;
};

class CZeloEventSink : public platform::com::Object<CZeloEventSink, platform::com::IDispatch> {
 public:
  CZeloEventSink(CZeloCtl& ctl, CDiagEventInbox& inbox, platform::window::TargetRef dialog);

  platform::com::HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<platform::com::DISPID>) override;
  platform::com::HRESULT Invoke(platform::com::DISPID id, platform::com::DispatchFlags flags,
                                platform::com::DispParams& params, platform::com::Variant* result,
                                platform::com::ExcepInfo* excep, unsigned* argErr) override;

 protected:
  void* queryOther(const platform::com::IID& iid) override;

 private:
  CZeloCtl& ctl_;
  CDiagEventInbox& inbox_;
  platform::window::TargetRef dialog_;
};

}  // namespace difalo
