#include "pelmora/convdlg/FormatConvOwner.h"

#include "pelmora/convdlg/FormatConvDlg.h"

namespace pelmora {

CFormatConvOwner::CFormatConvOwner(ContFCParams& jobs, JobConverter convert)
    : jobs_(jobs), convert_(std::move(convert)),
      target_([this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
        return OnConvRequest(m, w, l);
      }) {}

void CFormatConvOwner::NotifyJobList(int code, int64_t value) {
  jobs_.notify.send(kWmConvNotification, static_cast<platform::window::WPARAM>(code),
                    static_cast<platform::window::LPARAM>(value));
}

platform::window::LRESULT CFormatConvOwner::OnConvRequest(platform::window::UINT message,
                                                          platform::window::WPARAM wParam,
                                                          platform::window::LPARAM lParam) {
  if (message != kWmConvRequest) return 0;
  switch (static_cast<int>(wParam)) {
    case kRequestRunBegins: OnConvRunStart(); break;
    case kRequestConvertJob: ConvertJob(static_cast<int>(lParam)); break;
    case kRequestAbortNow: SetAbortNow(); break;
    case kRequestRunEnded: OnConvRunEnd(); break;
    default: break;
  }
  return 0;
}

void CFormatConvOwner::OnConvRunStart() {
  abortNow_ = false;
  jobs_.notify.post(kWmConvAnswer, 1, 0);
}

void CFormatConvOwner::ConvertJob(int index) {
  if (index < 0 || index >= jobs_.GetCount() || !jobs_.JobAt(index).sourceDocument || !convert_) {
    NotifyJobList(15, 0);
    return;
  }
  try {
    convert_(jobs_.JobAt(index));
  } catch (...) {
    // The failure is the job's: the run goes on with the next one.
    NotifyJobList(15, 0);
  }
}

void CFormatConvOwner::OnConvRunEnd() {
  abortNow_ = false;
  if (onRunEnded) onRunEnded();
}

}  // namespace pelmora
