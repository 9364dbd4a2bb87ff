#pragma once
// The synchronous-recording and custom-setting dialogs' reads and writes on the real camera
// documents: the QV and WK (V5 family) and jd documents' own operations, each write followed by
// the parameter-changed notice to the document's frame.

#include "pelmora/setdlg/SyncRecSetDlg.h"

namespace pelmora {

class CSyncRecDocCameras : public ISyncRecCameras {
 public:
  std::string SyncSource(CDevCtlDoc* doc) override;
  std::string EstViewText(CDevCtlDoc* doc) override;
  bool IsTriggerReset(CDevCtlDoc* doc) override;
  std::string CameraTimeText(CDevCtlDoc* doc) override;
  std::string ExposureTimingText(CDevCtlDoc* doc) override;
  std::string ExposurePhaseText(CDevCtlDoc* doc) override;
  CIoParam Assignment(CDevCtlDoc* doc) override;
  std::vector<std::string> ListOf(CDevCtlDoc* doc, List list) override;
  void Set(CDevCtlDoc* doc, Write what, const std::string& text) override;
  std::string EstModeText(CDevCtlDoc* doc) override;
  std::string FrameTimeText(CDevCtlDoc* doc) override;
  std::string DisplayVideoTimeText(CDevCtlDoc* doc) override;
  std::string VokaTrig1Text(CDevCtlDoc* doc) override;
  std::string TriggerDelayText(CDevCtlDoc* doc) override;

  // The camera's display-video-time parameter of the V5 family ("TRIG" / "CRNT").
  static constexpr int kParamDisplayVideoTime = 1098;
  // The VOKA Eye's trigger setting ("<select> <TRIG1 polarity> ...") and trigger delay.
  static constexpr int kParamVokaTrigger = 1066;
  static constexpr int kParamVokaDelay = 6202;
};

}  // namespace pelmora
