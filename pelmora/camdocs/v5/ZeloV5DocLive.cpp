// The live images of the camera: the sensor's (1900) and that of a recorded frame (1901), the
// waits for live images of an exact position, and the document's position change shown
// through the live image of the recorded frame.
#include <cstdlib>

#include "common/camctl/DraloCtl.h"
#include "common/camctl/LiveData.h"
#include "pelmora/camdocs/v5/LiveGeometry.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

bool IsLiveState(const std::string& mode) {
  return mode == "READY" || mode == "PLAY" || mode == "LOOP" || mode == "ARM" || mode == "REC" ||
         mode == "VIEW";
}

int16_t LiveNode(uint16_t node) { return static_cast<int16_t>(node); }

}  // namespace

int CZeloV5Doc::SetLiveImage(bool on) {
  // Nothing to show it in, or black balance running on the camera: switching on is left
  // undone, and that is no failure.
  if (on && (!Options().liveDisplay || !ShowsImage() || IsBlackBalanceBusy())) return 1;
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr) return 0;
  if (GetParamBool(v5id::kLiveSensor) == on || !IsLiveState(GetParamText(kParamMode))) return 1;
  const int result = SetParamBool(v5id::kLiveSensor, on);
  ResetLiveTiming();
  return result;
}

int CZeloV5Doc::SwitchRecordedLive(bool on) {
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  if (hosts.liveStartRunning) hosts.liveStartRunning(true);
  const int result = SetParamBool(v5id::kLiveRecorded, on);
  if (hosts.liveStartRunning) hosts.liveStartRunning(false);
  return result;
}

bool CZeloV5Doc::IsPkvdLive() {
  return IsCameraConnected() && GetParamBool(v5id::kLiveRecorded);
}

int CZeloV5Doc::SetPkvdLive(bool on, bool wait, int count) {
  const ZeloV5DocOptions options = Options();
  if (on && !options.recordedFrameLive) return 0;
  if (on && (!ShowsImage() || IsBlackBalanceBusy())) return 1;
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr) return 0;
  if (on && wait && IsSplitDisplayCamera() && !IsMultiChipSelect())
    SetChipSelection(1, {m_tableEntry.camNo});
  if (IsPkvdLive() == on && !IsSplitDisplayCamera()) {
    GetLiveInterval();
    return 1;
  }
  const int16_t node = LiveNode(m_nNode);
  if (!on) ResetLiveTiming();
  if (on && wait) ctl->RegisterWait(node, kLiveImageEventId, 0, options.liveTimeoutMs);
  const int result = SwitchRecordedLive(on);
  if (!wait) return result;
  if (result != 0 && on) {
    ctl->RestartWait(node, kLiveImageEventId, 0, options.liveTimeoutMs);
    return ctl->WaitFor(node, kLiveImageEventId, 0, count < 1 ? 1 : count) ? 1 : 0;
  }
  // A refused start brings no image: the wait noted for it ends here, or it would stay armed
  // and the next wait for live images would take it as one already running and not wait.
  if (on) ctl->EndWait(node, kLiveImageEventId, 0);
  return result;
}

int CZeloV5Doc::LiveAtPosition(const FramePos& requested, bool) {
  const ZeloV5DocOptions options = Options();
  if (!options.liveDisplay) return 0;
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr || !IsCameraConnected()) return 0;
  if (IsSplitDisplayCamera() && !IsMultiChipSelect()) SetChipSelection(1, {m_tableEntry.camNo});
  FramePos shown{0, 0};
  const bool hasShown = ReadLivePosition(m_strLiveInfo, shown);
  FramePos target = requested;
  if (blockList.kind == SBILIST::kBurst) {
    shown.block = 0;
    int16_t block = 0;
    int32_t frame = 0;
    blockList.IndexToPos(requested.frame, block, frame);
    target = {block, frame};
  }
  CLiveData live;
  live.text = m_strLiveInfo;
  // The recorded-frame live image of this head runs already (a camera of several heads streams
  // every head's pictures once one head's runs, and refuses a second start meanwhile): a refused
  // start does not keep the frame from coming.
  const bool running = hasShown && live.GetField(14) == "1";
  if (running && shown == requested) {
    // That frame is on show: the live image is only asserted again.
    SwitchRecordedLive(true);
    return 1;
  }
  // A frame that does not come leaves the document where it was.
  const FramePos before = GetCurrentPos();
  // The wait is noted before the camera is moved: a camera whose recorded-frame live image runs
  // answers the new position at once, while the position is still being sent.
  const int16_t node = LiveNode(m_nNode);
  ctl->RegisterFrameWait(node, target.block, target.frame, options.liveTimeoutMs);
  SendPlayPosition(requested);
  bool shownNow = false;
  if (SwitchRecordedLive(true) != 0 || running) {
    shownNow = ctl->WaitForFrame(node, target.block, target.frame, 1);
  } else {
    // Refused: that frame will not come, and a wait left armed for it would make the next one
    // for the same position a mere renewal.
    ctl->CancelFrameWait(node, target.block, target.frame);
  }
  if (!shownNow) CLuvexDoc::SetCurrentPos(before);
  return shownNow ? 1 : 0;
}

void CZeloV5Doc::OnLiveInformation(const std::string& text) {
  m_strLiveInfo = text;
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr) return;
  const int16_t node = LiveNode(m_nNode);
  ctl->Signal(node, kLiveImageEventId, 0);
  CLiveData live;
  live.text = text;
  FramePos pos{0, 0};
  if (live.GetField(14) == "1" && ReadLivePosition(text, pos))
    ctl->SignalFrame(node, pos.block, pos.frame);
}

int CZeloV5Doc::SetLiveInterval(int32_t interval) {
  if (interval == GetLiveInterval()) return 1;
  return SetParamLong(v5id::kLiveInterval, interval);
}

int32_t CZeloV5Doc::GetLiveInterval() {
  return IsCameraConnected() ? GetParamLong(v5id::kLiveInterval) : 0;
}

int CZeloV5Doc::ShowPositionLive(const FramePos& pos, bool flag) {
  if (GetParamText(kParamMode) != "READY" || IsMemoryEmpty()) return 0;
  if (!Options().liveDisplay) return SendPlayPosition(pos);
  if (IsPkvdLive() && SetPkvdLive(false, false, 1) == 0) {
    platform::window::messageBox("Sync Live Start Faild.", {}, platform::window::MB_OK);
    return 0;
  }
  const int result = LiveAtPosition(pos, true);
  if (!flag) {
    // Switched off again either way; a frame that never came stays a failure.
    const int off = SetPkvdLive(false, false, 1);
    return result != 0 ? off : 0;
  }
  return result;
}

int CZeloV5Doc::SetCurrentPos(const FramePos& pos) {
  // Without a camera the document shows its positions itself.
  if (!IsCameraConnected()) return CLuvexDoc::SetCurrentPos(pos);
  m_posRequested = pos;
  if (m_bPositionChanging) return 0;
  m_bPositionChanging = true;
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  if (hosts.playToolBar) hosts.playToolBar(false);
  // While the document's own view shows no image the recorded frame's live image goes off again.
  const int result = ShowPositionLive(pos, IsViewDisplayOn());
  const bool superseded = !(m_posRequested == pos);
  if (superseded && hosts.postMainWindow)
    hosts.postMainWindow(kMsgPositionRequest,
                         static_cast<platform::window::WPARAM>(m_posRequested.block),
                         static_cast<platform::window::LPARAM>(m_posRequested.frame));
  if (hosts.playToolBar) hosts.playToolBar(true);
  m_bPositionChanging = false;
  if (!superseded) ShowPositionInBar(result != 0 ? pos : GetLivePosition());
  return result;
}

int CZeloV5Doc::ShowPositionLiveOnce(const FramePos& pos) {
  if (!IsCameraConnected() || m_bShowingOnce) return 0;
  m_bShowingOnce = true;
  const int result = ShowPositionLive(pos, false);
  m_bShowingOnce = false;
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  if (hosts.refreshCameraEntry) hosts.refreshCameraEntry(*this);
  return result;
}

int CZeloV5Doc::ShowPositionInBar(const FramePos& pos) {
  if (!ShowsImage() || m_bShowingOnce) return 0;
  FramePos shown = pos;
  if (blockList.kind == SBILIST::kBurst) shown.block = 0;
  CLuvexDoc::SetCurrentPos(shown);
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  if (hosts.showSliderPosition) hosts.showSliderPosition(shown);
  if (hosts.refreshActiveCameraEntry) hosts.refreshActiveCameraEntry();
  return 1;
}

FramePos CZeloV5Doc::GetLivePosition() {
  FramePos pos{0, 0};
  if (Options().liveDisplay && ReadLivePosition(m_strLiveInfo, pos)) return pos;
  return GetCurrentCameraPos();
}

bool CZeloV5Doc::CanShowLive() { return ShowsImage() && IsCameraConnected(); }

bool CZeloV5Doc::WaitLiveFrames(uint32_t timeoutMs, int count) {
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr) return false;
  const int16_t node = LiveNode(m_nNode);
  m_bIdle = 0;
  for (int i = 0; i < count; ++i) {
    if (ctl->RegisterWait(node, kLiveImageEventId, 0, timeoutMs)) {
      if (!ctl->WaitFor(node, kLiveImageEventId, 0, 1)) {
        m_bIdle = 1;
        return false;
      }
      DispatchMessages();
    }
  }
  m_bIdle = 1;
  return true;
}

bool CZeloV5Doc::WaitLiveScale(uint32_t timeoutMs) {
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr) return false;
  const int16_t node = LiveNode(m_nNode);
  const uint32_t start = TickCount();
  // A wait of the node that runs already is only re-armed by this: leave it to its owner.
  if (!ctl->RegisterWait(node, kLiveImageEventId, 0, kLiveScaleFrameMs)) return false;
  do {
    if (ctl->WaitFor(node, kLiveImageEventId, 0, 1) && IsLiveScaleCurrent()) return true;
    DispatchMessages();
    ctl->RegisterWait(node, kLiveImageEventId, 0, kLiveScaleFrameMs);
  } while (TickCount() - start < timeoutMs);
  return false;
}

}  // namespace pelmora
