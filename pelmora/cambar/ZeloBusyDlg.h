#pragma once
// CZeloBusyDlg: the modal message window in which the bar runs a long camera operation on the
// user-interface thread, so that camera events keep arriving meanwhile. The operation starts
// once the window is shown; its result (non-zero: success) ends the dialog.

#include <cstdint>
#include <functional>
#include <string>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "common/ui/MsgDlg.h"

namespace pelmora {

class BusyCallBack;
class CDevCtlDoc;
class CZeloBar;

class CZeloBusyDlg : public CBusyDlgBase {
  Q_OBJECT
 public:
  CZeloBusyDlg(const std::string& text, CZeloBar& bar, QWidget* parent = nullptr);

  // Each stores its arguments and runs the dialog modally; the operation's result.
  int RunMove(CDevCtlDoc* doc, const FramePos& pos, bool second);      // kinds 1 and 2
  int RunSetSaveRange(CDevCtlDoc* doc, const FramePos& begin, const FramePos& end);  // kind 3
  int RunPlaybackRange(CDevCtlDoc* doc, const FramePos& begin, const FramePos& end);  // kind 4
  // Kind 5: the two times (seconds) as each block's frame range, at the rate.
  int RunBlockRanges(CDevCtlDoc* doc, const SBILIST& blocks, int rate, double startTime, double endTime);
  int RunChangeSegment(CDevCtlDoc* doc, int segment);                 // kind 6
  int RunCallBack(BusyCallBack* callback);                            // kind 7
  int RunJob(const std::function<int()>& job);                        // kind 7 with a function
  int RunReconnect(CDevCtlDoc* doc);                                  // kind 8
  int RunSavableCheck(CDevCtlDoc* doc);                               // kind 9

  // The operation of the stored kind, without the window (the dialog's OK runs it).
  int RunOperation();
  int Kind() const { return kind_; }
  // Kind 9's test of a savable-frames text against the frames required.
  static bool IsSavable(const std::string& savableFrames, int64_t required);

  void OnStartOperation() override;

 private:
  int Run(int kind);

  CZeloBar& bar_;
  std::string message_;
  int kind_ = 0;
  CDevCtlDoc* doc_ = nullptr;
  FramePos pos_{0, 0};
  FramePos begin_{0, 0};
  FramePos end_{0, 0};
  int value_ = 0;
  int result_ = 0;
  BusyCallBack* callback_ = nullptr;
  SBILIST blocks_;
  int rate_ = 0;
  double startTime_ = 0.0, endTime_ = 0.0;
};

}  // namespace pelmora
