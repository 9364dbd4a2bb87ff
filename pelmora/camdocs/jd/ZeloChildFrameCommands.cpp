// CZeloChildFrame: the JD frame's command table (handlers and enable rules that replace or join
// the camera frame base's), reverse play, the reticule and the Detail settings dialog.

#include <string>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/docview/ToolBarjd.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kZcReversePlay = 1112;
constexpr int kZcTrigger = 1044;
constexpr int kZcLoadRecSetting = 32882;
constexpr int kZcSaveRecSetting = 32883;
constexpr int kZcFrameCounter = 32919;
constexpr int kZcRelativeTime = 32920;
constexpr int kZcSegmentScan = 32947;
constexpr int kZcHideSegment = 32948;
constexpr int kZcHideSegmentAll = 32956;
constexpr int kZcDetailSettings = 1582;
constexpr int kZcIIReset = 1475;
constexpr int kZcIIProperty = 32962;
constexpr int kZcSegmentFirst = 32928;
constexpr int kZcSegmentLast = 32935;
constexpr int kZcReticule = 32978;

IZeloFrameMain* ZcMain() { return CurrentZeloFrameHosts().main; }

// The camera's play rate (1030): the numerator, a signed 16-bit value, in the high word and the
// denominator in the low word. A reverse rate has a negative numerator ("-" in its text).
int16_t ZcRateNumerator(int32_t packed) { return static_cast<int16_t>((static_cast<uint32_t>(packed) >> 16) & 0xFFFF); }

bool ZcIsReversePlayRate(CZeloDoc* doc) { return ZcRateNumerator(doc->GetParamLong(jdid::kPlayRate)) < 0; }

}  // namespace

void CZeloChildFrame::RegisterZeloCommands() {
  auto doc = [this] { return GetZeloDoc(); };
  // The "needs camera" gate: disabled, and the rule stops, while the document's camera is not
  // connected.
  auto gate = [this](CCmdUI& ui) { return EnableIfConnected(&ui); };
  auto locked = [] {
    IZeloFrameMain* main = ZcMain();
    return main && main->IsLocked();
  };
  auto autoSegmentMode = [] {
    IZeloFrameMain* main = ZcMain();
    return main ? main->AutoSegmentChangeMode() : 0;
  };

  OnCommand(kZcReversePlay, [this](int) { OnReversePlay(); });
  OnUpdateCommand(kZcReversePlay, [=, this](CCmdUI& ui) {
    if (!gate(ui)) return;
    CZeloDoc* d = doc();
    bool enable = false;
    if (d && !m_bCamBusy) {
      if (d->IsStateReady())
        enable = true;
      else if (d->IsStatePlay())
        enable = ZcIsReversePlayRate(d);
    }
    ui.Enable(enable);
  });

  OnCommand(kZcTrigger, [this](int) { OnTrigger(); });
  OnUpdateCommand(kZcTrigger, [=, this](CCmdUI& ui) {
    if (!gate(ui)) return;
    CZeloDoc* d = doc();
    bool enable = false;
    if (d && d->playing.load() == 0) {
      if (AllCamerasIn("READY"))
        enable = true;
      else if (AllCamerasIn("ARM"))
        enable = d->GetRecTriggerSelectText() != "BURST";
    }
    ui.Enable(enable);
  });

  OnUpdateCommand(kZcLoadRecSetting, [](CCmdUI& ui) { ui.Enable(true); });
  OnUpdateCommand(kZcSaveRecSetting, [=](CCmdUI& ui) {
    CZeloDoc* d = doc();
    ui.Enable(d && (d->IsIdle() || d->IsStateView()));
  });

  OnUpdateCommand(kZcFrameCounter, [=, this](CCmdUI& ui) {
    CZeloDoc* d = doc();
    if (!d) return;
    ui.Enable(!IsPlaybackRunning());
    ui.SetCheck(d->GetFrameDisplayMode() == 0 ? 1 : 0);
  });
  OnUpdateCommand(kZcRelativeTime, [=, this](CCmdUI& ui) {
    CZeloDoc* d = doc();
    if (!d) return;
    ui.Enable(d->m_nEstCode <= 0 && !IsPlaybackRunning());
    ui.SetCheck(d->GetFrameDisplayMode() != 0 ? 1 : 0);
  });

  OnUpdateCommand(kZcSegmentScan, [=, this](CCmdUI& ui) {
    if (!gate(ui)) return;
    CZeloDoc* d = doc();
    ui.Enable(d && d->IsIdle() && autoSegmentMode() == 0 && !locked() && m_nSegmentCount > 1);
  });
  OnCommand(kZcDetailSettings, [this](int) { OnDetailSettings(); });
  OnUpdateCommand(kZcHideSegment, [=](CCmdUI& ui) {
    if (!gate(ui)) return;
    IZeloFrameBar* bar = CurrentZeloFrameHosts().bar;
    ui.Enable(bar && doc() && bar->SegmentRowCount(doc()) >= 2 && autoSegmentMode() == 0);
  });
  OnUpdateCommand(kZcHideSegmentAll, [=](CCmdUI& ui) {
    if (!gate(ui)) return;
    IZeloFrameBar* bar = CurrentZeloFrameHosts().bar;
    IDevFrameBar* devBar = CurrentDevFrameHosts().bar;
    const int documents = devBar ? static_cast<int>(devBar->GetCameraDocs().size()) : 1;
    ui.Enable(autoSegmentMode() != 1 && bar && bar->SegmentRowCount(nullptr) > documents);
  });
  OnUpdateCommand(kZcIIReset, [=](CCmdUI& ui) {
    CZeloDoc* d = doc();
    ui.Enable(d && d->IsRecSettingAvailable() && (d->IsStateView() || d->IsStateReady()));
  });
  OnUpdateCommand(kZcIIProperty, [=](CCmdUI& ui) { ui.Enable(!locked()); });

  OnUpdateCommandRange(kZcSegmentFirst, kZcSegmentLast, [=, this](CCmdUI& ui) {
    CZeloDoc* d = doc();
    ui.Enable(d && d->IsIdle());
    if (d && (d->m_nOptionFlags & 1) != 0)
      ui.SetCheck((1 << (ui.GetID() - kZcSegmentFirst)) == m_nSegmentCount ? 1 : 0);
  });
  // Items from kFirstUnhandledId on ("x512", "x1024", a ninth rebuilt segment item) have no
  // handler here and stay disabled.
  OnUpdateCommandRange(kFirstUnhandledId, kFirstUnhandledId + 7, [](CCmdUI& ui) { ui.Enable(false); });

  OnCommand(kZcReticule, [this](int) { OnReticule(); });
  OnUpdateCommand(kZcReticule, [=](CCmdUI& ui) {
    if (CZeloDoc* d = doc()) ui.SetCheck(d->m_bCentreMark != 0 ? 1 : 0);
  });

  RegisterPanelCommands();
}

bool CZeloChildFrame::IsPlaybackRunning() const {
  CZeloDoc* doc = GetZeloDoc();
  return doc && (doc->IsStatePlay() || doc->IsStateLoop() || doc->playing.load() != 0);
}

void CZeloChildFrame::OnReversePlay() {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc) return;
  bool longPress = false;
  if (CToolBarjd* bar = PlayBar()) {
    longPress = bar->IsLongPressed(kZcReversePlay);
    bar->ClearLongPress(kZcReversePlay);
  }
  IZeloFrameMain* main = ZcMain();
  if (main) main->EnableButton(kZcReversePlay, false);
  BeginWait();
  const bool requested = StartReversePlay(longPress);
  if (main) main->EnableButton(kZcReversePlay, true);
  // A request the camera took leaves the level to its next mode change.
  if (!requested) EndWait();
}

bool CZeloChildFrame::StartReversePlay(bool loop) {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc) return false;
  const int32_t packed = doc->GetParamLong(jdid::kPlayRate);
  const int16_t numerator = ZcRateNumerator(packed);
  if (numerator > 0) {
    const uint32_t reverse =
        (static_cast<uint32_t>(static_cast<uint16_t>(-numerator)) << 16) | (static_cast<uint32_t>(packed) & 0xFFFF);
    if (doc->SetParamLong(jdid::kPlayRate, static_cast<int32_t>(reverse)) != 1) return false;
  }
  return (loop ? doc->LoopPlayAndWait() : doc->PlayAndWait()) == 1;
}

void CZeloChildFrame::OnReticule() {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc) return;
  doc->m_bCentreMark = doc->m_bCentreMark ? 0 : 1;
  doc->SetRotationValue(doc->GetRotation());
}

int CZeloChildFrame::OnDetailSettings() {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc) return 0;
  DevDialogRequest request;
  request.dialog = DevDialog::DetailSettings;
  request.doc = doc;
  request.parent = this;
  int code = 0;
  try {
    code = RunDevDialog(request).code;
  } catch (const std::exception& error) {
    // The dialog failed to run: its message (at most 1024 characters) is shown and the frame
    // goes on.
    pw::messageBox(std::string(error.what()).substr(0, 1024), {}, pw::MB_OK, this);
  }
  m_pDetailDlg = nullptr;
  m_detailSink = nullptr;
  m_bDetailSegmentMode = false;
  return code;
}

}  // namespace pelmora
