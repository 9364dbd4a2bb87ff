#include "pelmora/cambar/ZeloBusyDlg.h"

#include <sstream>
#include <vector>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

CZeloBusyDlg::CZeloBusyDlg(const std::string& text, CZeloBar& bar, QWidget* parent)
    : CBusyDlgBase(parent), bar_(bar), message_(text) {
  SetText(text);
}

int CZeloBusyDlg::Run(int kind) {
  kind_ = kind;
  result_ = 0;
  // The dialog's own end code reads 0 as "closed by the desktop" (cancelled, 2): the
  // operation's result is returned as it is, and 0 when the operation never ran.
  DoModal();
  return result_;
}

int CZeloBusyDlg::RunMove(CDevCtlDoc* doc, const FramePos& pos, bool second) {
  doc_ = doc;
  pos_ = pos;
  return Run(second ? 2 : 1);
}

int CZeloBusyDlg::RunPlaybackRange(CDevCtlDoc* doc, const FramePos& begin, const FramePos& end) {
  doc_ = doc;
  begin_ = begin;
  end_ = end;
  return Run(4);
}

int CZeloBusyDlg::RunChangeSegment(CDevCtlDoc* doc, int segment) {
  doc_ = doc;
  value_ = segment;
  return Run(6);
}

int CZeloBusyDlg::RunCallBack(BusyCallBack* callback) {
  callback_ = callback;
  return Run(7);
}

int CZeloBusyDlg::RunReconnect(CDevCtlDoc* doc) {
  doc_ = doc;
  return Run(8);
}

int CZeloBusyDlg::RunSavableCheck(CDevCtlDoc* doc) {
  doc_ = doc;
  return Run(9);
}

bool CZeloBusyDlg::IsSavable(const std::string& savableFrames, int64_t required) {
  if (savableFrames.empty() || savableFrames == "---") return false;
  std::istringstream in(savableFrames);
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  int64_t n = 0;
  if (fields.size() == 2) {
    try {
      n = std::stoll(fields[1]);
    } catch (const std::exception&) {
      n = 0;
    }
  }
  return n >= required;
}

int CZeloBusyDlg::RunOperation() {
  auto* ops = dynamic_cast<IBarCameraDoc*>(doc_);
  switch (kind_) {
    case 1: return ops ? ops->MoveToPosition(pos_) : 0;
    case 2: return ops ? ops->MoveToPosition2(pos_) : 0;
    case 4: return ops ? ops->SetPlaybackRange(begin_, end_) : 0;
    case 6: return bar_.ChangeSegmentRetry(doc_, value_);
    case 7: return callback_ ? callback_->CallBack() : 0;
    case 8: return ops ? ops->Reconnect() : 0;
    case 9: return ops && IsSavable(ops->GetSavableFramesText(), ops->GetRequiredFrameCount()) ? 1 : 0;
    default: return 0;
  }
}

void CZeloBusyDlg::OnStartOperation() {
  SetText(message_);
  IZeloBarFrame* frame = bar_.Hosts().frame;
  if (frame) frame->BeginWaitCursor();
  result_ = RunOperation();
  if (frame) frame->EndWaitCursor();
  EndDialog(result_ != 0 ? result_ : 2);
}

int CZeloBar::ChangeSegmentRetry(CDevCtlDoc* doc, int segment) {
  const ZeloBarOptions options = Opt();
  auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
  for (int attempt = 0; attempt < options.chgSegRetry; ++attempt) {
    if (ops && ops->ChangeSegment(segment)) return 1;
    PumpFor(static_cast<uint32_t>(std::max(0, options.chgSegDelayMs)));
  }
  return 0;
}

}  // namespace pelmora
