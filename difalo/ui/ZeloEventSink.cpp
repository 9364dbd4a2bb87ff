#include "difalo/ui/ZeloEventSink.h"

#include "difalo/ui/DiagMessages.h"
#include "platform/com/variant.h"

namespace difalo {

namespace com = platform::com;
namespace win = platform::window;

namespace {

// The control's event interface.
constexpr com::IID kDiagZeloEventsIid = com::makeGuid("{8E65EB60-FB5D-4599-9F3C-845B0E830E17}");

enum DiagEventId : com::DISPID {
  kEvCommandEnd = 2,
  kEvConnected = 3,
  kEvDisconnected = 5,
  kEvDrpError = 7,
  kEvModeChanged = 11,
  kEvRecEnd = 14,
  kEvSaveEnd = 16,
  kEvSyncStarted = 18,
  kEvInqAllEnd = 19,
  kEvSaveStart = 20,
  kEvSaving = 21,
};

int32_t DiagArgInt(const com::DispParams& p, size_t i) {
  com::Variant v;
  if (i >= p.args.size() || com::failed(com::changeType(v, p.args[i].dereferenced(), com::VT_I4))) return 0;
  return v.i4();
}

std::string DiagArgText(const com::DispParams& p, size_t i) {
  if (i >= p.args.size()) return {};
  const com::Variant v = p.args[i].dereferenced();
  return v.baseType() == com::VT_BSTR ? v.bstr() : std::string();
}

}  // namespace

void CDiagEventInbox::SetExpectedSize(const std::string& text) {
  std::lock_guard guard(lock_);
  expected_ = text;
}
void CDiagEventInbox::SetTransferredSize(const std::string& text) {
  std::lock_guard guard(lock_);
  transferred_ = text;
}
std::string CDiagEventInbox::ExpectedSize() const {
  std::lock_guard guard(lock_);
  return expected_;
}
std::string CDiagEventInbox::TransferredSize() const {
  std::lock_guard guard(lock_);
  return transferred_;
}
void CDiagEventInbox::AddErrorText(int16_t node, const std::string& text) {
  std::lock_guard guard(lock_);
  errors_.push_back({node, text});
}
std::vector<CDiagEventInbox::ErrorText> CDiagEventInbox::ErrorTexts() const {
  std::lock_guard guard(lock_);
  return errors_;
}
bool CDiagEventInbox::HasErrorTexts() const {
  std::lock_guard guard(lock_);
  return !errors_.empty();
}
bool CDiagEventInbox::HasErrorTextsOf(int16_t node) const {
  std::lock_guard guard(lock_);
  for (const ErrorText& e : errors_)
    if (e.node == node || e.node == 0) return true;
  return false;
}
void CDiagEventInbox::ClearErrorTexts() {
  std::lock_guard guard(lock_);
  errors_.clear();
}

CZeloEventSink::CZeloEventSink(CZeloCtl& ctl, CDiagEventInbox& inbox, win::TargetRef dialog)
    : ctl_(ctl), inbox_(inbox), dialog_(std::move(dialog)) {}

com::HRESULT CZeloEventSink::GetIDsOfNames(std::span<const std::string_view>, std::span<com::DISPID>) {
  return com::E_NOTIMPL;
}

void* CZeloEventSink::queryOther(const com::IID& iid) {
  return iid == kDiagZeloEventsIid ? static_cast<com::IDispatch*>(this) : nullptr;
}

com::HRESULT CZeloEventSink::Invoke(com::DISPID id, com::DispatchFlags, com::DispParams& p, com::Variant*,
                                    com::ExcepInfo*, unsigned*) {
  const int32_t node = DiagArgInt(p, 0);
  const auto nodeParam = static_cast<win::WPARAM>(static_cast<uint16_t>(node));
  const bool ignored = inbox_.eventsIgnored.load();
  switch (id) {
    case kEvConnected:
    case kEvDisconnected: {
      const int event = id == kEvConnected ? kConnectionConnected : kConnectionDisconnected;
      dialog_.post(WM_DIAG_CONNECTION, (nodeParam << 16) | static_cast<win::WPARAM>(event),
                   static_cast<win::LPARAM>(DiagArgInt(p, 1)));
      break;
    }
    case kEvCommandEnd: {
      const int32_t status = DiagArgInt(p, 2);
      ctl_.OnCommandEnd(static_cast<int16_t>(node), DiagArgInt(p, 1), status);
      ctl_.IsStatusOk(status);
      break;
    }
    case kEvInqAllEnd:
      ctl_.OnCommandEnd(static_cast<int16_t>(node), func::kInqAllId,
                        ctl_.IsNodeActive(static_cast<int16_t>(node)) ? DiagArgInt(p, 2) : 3);
      break;
    case kEvDrpError:
      inbox_.AddErrorText(static_cast<int16_t>(node), DiagArgText(p, 3));
      break;
    case kEvModeChanged:
      dialog_.post(WM_DIAG_MODE_CHANGED, nodeParam, static_cast<win::LPARAM>(DiagArgInt(p, 1)));
      break;
    case kEvRecEnd:
      if (!ignored) dialog_.post(WM_DIAG_REC_END, nodeParam);
      break;
    case kEvSaveStart:
      if (!ignored) {
        inbox_.SetExpectedSize(DiagArgText(p, 1));
        dialog_.post(WM_DIAG_SAVE_START, nodeParam);
      }
      break;
    case kEvSaving:
      if (!ignored) {
        inbox_.SetTransferredSize(DiagArgText(p, 1));
        dialog_.post(WM_DIAG_SAVING, nodeParam);
      }
      break;
    case kEvSaveEnd:
      if (!ignored) dialog_.post(WM_DIAG_SAVE_END, nodeParam);
      break;
    case kEvSyncStarted:
      if (!ignored) dialog_.post(WM_DIAG_SYNC_STARTED, nodeParam, static_cast<win::LPARAM>(DiagArgInt(p, 1)));
      break;
    default:
      break;  // ParameterChanged, RecStart, SyncNotStabled and the rest
  }
  return com::S_OK;
}

}  // namespace difalo
