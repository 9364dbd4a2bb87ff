#include "pelmora/cambar/ZeloBusyDlg.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

namespace {
constexpr int kParamBlockSelect = 3044;
constexpr int kParamBlockRange = 3037;
}  // namespace

CZeloBusyDlg::CZeloBusyDlg(const std::string& text, CZeloBar& bar, QWidget* parent)
    : CBusyDlgBase(parent), bar_(bar), message_(text) {
  SetMessageText(text);
}

int CZeloBusyDlg::Run(int kind) {
  kind_ = kind;
  result_ = 0;
  bar_.SetBusyWindow(this);
  // The dialog's own end code reads 0 as "closed by the desktop" (cancelled, 2): the
  // operation's result is returned as it is, and 0 when the operation never ran.
  DoModal();
  bar_.SetBusyWindow(nullptr);
  return result_;
}

int CZeloBusyDlg::RunMove(CDevCtlDoc* doc, const FramePos& pos, bool second) {
  doc_ = doc;
  pos_ = pos;
  return Run(second ? 2 : 1);
}

int CZeloBusyDlg::RunSetSaveRange(CDevCtlDoc* doc, const FramePos& begin, const FramePos& end) {
  doc_ = doc;
  begin_ = begin;
  end_ = end;
  return Run(3);
}

int CZeloBusyDlg::RunBlockRanges(CDevCtlDoc* doc, const SBILIST& blocks, int rate, double startTime,
                                 double endTime) {
  doc_ = doc;
  blocks_ = blocks;
  rate_ = rate;
  startTime_ = startTime;
  endTime_ = endTime;
  return Run(5);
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

int CZeloBusyDlg::RunJob(const std::function<int()>& job) {
  class Job : public BusyCallBack {
   public:
    explicit Job(const std::function<int()>& run) : run_(run) {}
    int CallBack() override { return run_(); }

   private:
    const std::function<int()>& run_;
  } callback(job);
  return RunCallBack(&callback);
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
    case 3: {
      const int type = doc_ ? doc_->GetDocType() : -1;
      if (ops == nullptr || (type != 6 && type != 1 && type != 5)) return 0;
      if (!ops->EditDownloadRange(0)) return 0;
      const int result = ops->SetDownloadRange(begin_, end_, bar_.Hosts().options && bar_.Hosts().options().pkvdDownloadRange != 0);
      if (!result) ops->EditDownloadRange(1);
      return result;
    }
    case 4: return doc_ ? doc_->SetPlayRange(begin_, end_) : 0;
    case 5: {
      if (doc_ == nullptr) return 0;
      const int count = blocks_.kind == SBILIST::kSingle ? std::min(1, blocks_.GetCount()) : blocks_.GetCount();
      bool any = false;
      for (int i = 0; i < count; ++i) {
        int32_t first = 0, last = -1;
        if (!TimesToFrameRange(blocks_, rate_, i, startTime_, endTime_, first, last)) continue;
        any = true;
        if (doc_->SetParamLong(kParamBlockSelect, blocks_.GetBlock(i).blockNo))
          doc_->SetParamRange(kParamBlockRange, first, last);
      }
      return any ? 1 : 0;
    }
    case 6: return bar_.ChangeSegmentRetry(doc_, value_);
    case 7: return callback_ ? callback_->CallBack() : 0;
    case 8: return ops ? ops->Reconnect() : 0;
    case 9: return ops && IsSavable(ops->GetSavableFramesText(), ops->GetRequiredFrameCount()) ? 1 : 0;
    default: return 0;
  }
}

void CZeloBusyDlg::OnStartOperation() {
  SetMessageText(message_);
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
