#include "pelmora/setdlg/ParameterSetNotify.h"

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"

namespace pelmora {

namespace {
constexpr int kNotifyDocTypeJd = 6;
}  // namespace

bool SendParamChanged(CDevCtlDoc* doc, int paramId) {
  if (!doc) return false;
  auto* frame = dynamic_cast<CDevCtrlChildFrame*>(doc->GetViewFrame());
  if (!frame) return false;
  platform::window::WPARAM wParam = 0;
  platform::window::LPARAM lParam = 0;
  PackFrameMessage(FrameMessageArgs{doc->m_nNode, paramId}, wParam, lParam);
  frame->OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, wParam, lParam);
  return true;
}

int64_t MicrosToPerSecond(int64_t v) { return v == 0 ? 0 : 1000000 / v; }

void AfterSegmentChange(CDevCtlDoc* doc) {
  if (!doc) return;
  if (doc->GetDocType() == kNotifyDocTypeJd) {
    if (!doc->IsMemoryEmpty()) doc->SetCameraPos(doc->GetCurrentPos());
    return;
  }
  // The other generations refresh their frame and re-apply the position themselves.
  doc->RefreshPlayPosition();
}

std::string SettingTextTrim(const std::string& text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  const size_t end = text.find_last_not_of(' ');
  return text.substr(begin, end - begin + 1);
}

}  // namespace pelmora
