// CZeloV5ChildFrame: the command table (handlers and update rules by command id). Commands not
// listed here keep the camera frame base's entries.

#include <initializer_list>

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/docview/ToolBarjd.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;
using namespace v5frame;

namespace {

constexpr int kV5cStringZoomMeasuring = 328;
constexpr int kV5cStringHandMeasuring = 4024;
constexpr int kV5cStringMeasureMeasuring = 4025;
constexpr int kV5cStringFullScreenMeasuring = 4026;

}  // namespace

void CZeloV5ChildFrame::RegisterV5Commands() {
  auto doc = [this] { return GetV5Doc(); };
  auto gate = [this](CCmdUI& ui) { return EnableIfConnected(&ui); };
  auto connected = [doc] {
    CZeloV5Doc* d = doc();
    return d && d->IsCameraConnected();
  };
  auto barLocked = [] {
    IZeloV5FrameBar* bar = V5Bar();
    return bar && bar->IsLocked();
  };
  auto allIn = [](const char* state) {
    IDevFrameBar* bar = CurrentDevFrameHosts().bar;
    return bar && bar->AreCameraDocsInState(state, -1);
  };

  // Jumps: several chips jump in the multi-camera play range, one chip as the common frame.
  for (int id : {1033, 1969, 1039, 1970}) {
    m_commonJumps[id] = FindHandler(id);
    OnCommand(id, [this](int command) { OnJump(command); });
  }
  OnUpdateCommand(CToolBarjd::IDC_REVERSE_PLAY, [](CCmdUI& ui) { ui.Enable(false); });

  // Trigger.
  OnCommand(CToolBarjd::IDC_JUMP_TRIGGER, [this](int) { OnTrigger(); });
  OnUpdateCommand(CToolBarjd::IDC_JUMP_TRIGGER, [=](CCmdUI& ui) {
    if (!gate(ui)) return;
    CZeloV5Doc* d = doc();
    if (!d) return;
    if (!d->IsPlayActive() && allIn("READY")) {
      ui.Enable(true);
    } else if (allIn("ARM")) {
      const std::string method = d->GetRecMethodText();
      ui.Enable(method != "BURST" && method != "BURST(A)" && method != "BURST(L)");
    } else {
      ui.Enable(false);
    }
  });
  for (int id : {33181, 33180}) {
    OnUpdateCommand(id, [=, this](CCmdUI& ui) {
      if (!gate(ui)) return;
      CZeloV5Doc* d = doc();
      ui.Enable(d && d->IsStateReady() && !m_bCamBusy && V5Options().option.shortcutKey != 0);
    });
  }

  // Frame counter as frame numbers (32919) or relative time (32920); the main frame switches
  // it. Not while the range-zoom lock holds; the block display checks neither.
  for (int id : {32919, 32920}) {
    OnUpdateCommand(id, [=, this](CCmdUI& ui) {
      CZeloV5Doc* d = doc();
      ui.Enable(!IsRangeZoomLocked());
      ui.SetCheck(d && d->GetFrameDisplayMode() == (id == 32920 ? 1 : 0));
    });
  }

  // Recording-setting files.
  OnCommand(32900, [this](int) { LoadRecordSettings(); });
  OnCommand(32901, [this](int) { SaveRecordSettings(); });

  // Block selectors.
  for (int id : {1233, 1234, 1235}) OnCommand(id, [this](int command) { OnBlockSelect(command); });

  // Segments.
  OnUpdateCommand(32947, [=, this](CCmdUI& ui) {
    if (!gate(ui)) return;
    CZeloV5Doc* d = doc();
    IZeloV5FrameBar* bar = V5Bar();
    ui.Enable(d && d->IsIdle() && !(bar && bar->IsSegmentScanOfAllRunning()) && !barLocked() && m_nSegmentCount > 1);
  });
  OnUpdateCommand(32948, [=](CCmdUI& ui) {
    if (!gate(ui)) return;
    IZeloV5FrameBar* bar = V5Bar();
    CZeloV5Doc* d = doc();
    // The camera list shows the document's own row and at least one segment row below it.
    ui.Enable(d && bar && bar->SegmentRowCount(d) >= 1 && !bar->IsSegmentScanOfAllRunning());
  });
  OnUpdateCommand(32955, [=](CCmdUI& ui) {
    if (!gate(ui)) return;
    IZeloV5FrameBar* bar = V5Bar();
    IDevFrameBar* devBar = CurrentDevFrameHosts().bar;
    bool idle = devBar != nullptr;
    if (devBar) {
      for (CDevCtlDoc* d : devBar->GetCameraDocs()) idle = idle && d && d->IsIdle();
    }
    ui.Enable(idle && !(bar && bar->IsSegmentScanOfAllRunning()) && !barLocked());
  });
  OnUpdateCommand(32956, [=](CCmdUI& ui) {
    if (!gate(ui)) return;
    // Some camera of the bar, of whatever kind, shows segment rows: the documents have more rows
    // in the camera list than there are documents, one row each being the document's own.
    IZeloV5FrameBar* bar = V5Bar();
    IDevFrameBar* devBar = CurrentDevFrameHosts().bar;
    const std::vector<CDevCtlDoc*> docs = devBar ? devBar->GetCameraDocs() : std::vector<CDevCtlDoc*>{};
    int segmentRows = 0;
    for (CDevCtlDoc* d : docs) segmentRows += bar && d ? bar->SegmentRowCount(d) : 0;
    ui.Enable(bar && !docs.empty() && !bar->IsSegmentScanOfAllRunning() && segmentRows > 0);
  });
  OnCommandRange(32928, 32935, [this](int id) { OnSegmentCount(id); });
  OnUpdateCommandRange(32928, 32935, [this](CCmdUI& ui) { OnUpdateSegmentCount(&ui); });
  OnCommandRange(33139, 33142, [this](int id) { OnSplitDisplay(id); });

  // Quick selects and dialogs.
  for (int id : {1569, 1570, 1571}) OnCommand(id, [this](int command) { OnQuickSelectChanged(command); });
  OnCommand(1582, [this](int) { OnDetailSettings(); });
  OnCommand(1581, [this](int) { OnRecMethodBlocks(); });
  OnCommand(1799, [this](int) { OnCustomAoi(); });
  OnUpdateCommand(1799, [this](CCmdUI& ui) { OnUpdateCustomAoi(&ui); });
  OnCommandRange(1374, 1375, [this](int id) { OnCustomShutter(id); });
  OnCommandRange(1397, 1400, [this](int id) { OnCustomRateSize(id); });
  OnUpdateCommandRange(32983, 32994, [this](CCmdUI& ui) { OnUpdateAeMenu(&ui); });
  OnUpdateCommandRange(33130, 33133, [this](CCmdUI& ui) { OnUpdateImageTriggerMenu(&ui); });

  // The view's tools are refused while the custom AOI is being measured (its area dialog is
  // open, whatever area the camera uses now).
  auto refuseWhileAoi = [this, doc](int id, int stringId, const char* english) {
    CCmdTarget::Handler common = FindHandler(id);
    OnCommand(id, [this, doc, stringId, english, common](int command) {
      CZeloV5Doc* d = doc();
      if (d && d->m_bAeAreaDlgShown) {
        pw::messageBox(Text(stringId, english), {}, pw::MB_OK, this);
        return;
      }
      if (common) common(command);
    });
  };
  refuseWhileAoi(CToolBarjd::IDC_HAND, kV5cStringHandMeasuring, "A Hand Tool Cannot be used during Measurement");
  refuseWhileAoi(CToolBarjd::IDC_ZOOM_TOOL, kV5cStringZoomMeasuring, "A Zoom Tool Cannot be used during Measurement");
  refuseWhileAoi(CToolBarjd::IDC_FIT, kV5cStringFullScreenMeasuring, "A Full Screen Tool Cannot be used during Measurement");
  refuseWhileAoi(CToolBarjd::IDC_MEASURE, kV5cStringMeasureMeasuring,
                 "A Measurement Cannot be used during Measurement( Custom AOI )");

  // Display options.
  OnCommand(32978, [this](int) { OnReticule(); });
  OnUpdateCommand(32978, [=](CCmdUI& ui) {
    CZeloV5Doc* d = doc();
    ui.Enable(connected());
    ui.SetCheck(d && d->m_bShowReticle != 0);
  });
  OnCommand(33074, [this](int) { OnZoomLabelOption(); });
  OnUpdateCommand(33074, [=, this](CCmdUI& ui) {
    ui.Enable(connected() && !IsRangeZoomLocked());
    ui.SetCheck(V5Options().zelo.spiLiveZoomEnable != 0);
  });
  OnCommand(33066, [this](int) { OnLiveTimeOption(); });
  OnUpdateCommand(33066, [=](CCmdUI& ui) {
    ui.Enable(connected());
    ui.SetCheck(V5Options().zelo.liveTimeDisp != 0);
  });
  OnCommandRange(33075, 33079, [this](int id) { OnLowLightMarkColor(id); });
  OnUpdateCommandRange(33075, 33079, [=](CCmdUI& ui) {
    ui.Enable(connected());
    ui.SetCheck(ui.GetID() == 33075 + V5Options().option.lowLightDispMarkClr);
  });

  // Live image size, luminance encoding, locks, configuration.
  OnCommandRange(32888, 32890, [this](int id) { OnLiveImageSize(id); });
  OnUpdateCommandRange(32888, 32890, [this](CCmdUI& ui) { OnUpdateLiveImageSize(&ui); });
  for (int id : {33083, 33084, 33115}) {
    OnCommand(id, [this](int command) { OnLuminanceEncoding(command); });
    OnUpdateCommand(id, [this](CCmdUI& ui) { OnUpdateLuminanceEncoding(&ui); });
  }
  OnCommandRange(33002, 33004, [this](int id) { OnLockCommand(id); });
  OnUpdateCommandRange(33002, 33004, [this](CCmdUI& ui) { OnUpdateLockCommand(&ui); });
  OnCommandRange(33093, 33094, [this](int id) { OnCameraConfiguration(id); });
  OnUpdateCommandRange(33093, 33094, [this](CCmdUI& ui) { OnUpdateCameraConfiguration(&ui); });

  // Black balance.
  OnUpdateCommand(2090, [=](CCmdUI& ui) {
    CZeloV5Doc* d = doc();
    const bool enable = d && !barLocked() && d->IsStateReady();
    ui.Enable(enable);
    if (IZeloV5FrameMain* main = V5Main()) main->EnableButton(2090, enable);
  });
}

}  // namespace pelmora
