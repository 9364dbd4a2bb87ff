#include "pelmora/app/wiring/LoopDownloadTimes.h"

#include "pelmora/cambar/RegisterMainFrameCameraHooks.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/camdocs/jd/ZeloDocDownloadHosts.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/conversion/FcParam.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora {

namespace {

CZeloBar* LdtBar() {
  CMainFrame* main = DocMainFrame();
  return main ? dynamic_cast<CZeloBar*>(main->ZeloBar()) : nullptr;
}

// The loop's range of the camera: its entry of the start-up connection list, else the cycle's
// common window.
void LdtSyncTimes(CDevCtlDoc& doc, double& start, double& end) {
  if (CZeloBar* bar = LdtBar()) bar->GetLoopDownloadTimes(doc, start, end);
}

bool LdtAllRange() {
  const AppOptions* options = DocOptions();
  return options != nullptr && options->zelo.allRange != 0;
}

}  // namespace

void RegisterLoopDownloadTimes() {
  ZeloDownloadHosts& jd = CurrentZeloDownloadHosts();
  jd.isOneShotControl = [] { return IsOneShotControlRunning(); };
  jd.computeSyncTimes = [](CZeloDoc& doc, double& start, double& end) { LdtSyncTimes(doc, start, end); };

  ZeloV5DocHosts& qv = CurrentZeloV5DocHosts();
  qv.syncDownloadTimes = [](CZeloV5Doc& doc, double& start, double& end) { LdtSyncTimes(doc, start, end); };

  // While the bar's automatic sequence runs, the VOKA Eye's save of a scene takes the
  // sequence's times: the whole recording (the record's times of it) in one-shot control, which
  // converts every recording whole, and with ALLRANGE; else the camera's range of the start-up
  // connection list or the cycle's common window.
  CurrentV4DocHosts().sequenceTimes = [](CV4Doc& doc, const FCParam& record, double& start, double& end) {
    CZeloBar* bar = LdtBar();
    if (bar == nullptr || !bar->IsAutoSequence()) return;
    if (IsOneShotControlRunning() || LdtAllRange()) {
      start = record.firstTime;
      end = record.lastTime;
    } else {
      bar->GetLoopDownloadTimes(doc, start, end);
    }
  };
}

}  // namespace pelmora
