// The JD document's live switches (the camera's stream 1021 and the control's live display
// 1080), the short live burst that shows a recorded frame, the camera's playback position by
// recording kind and the packed play rate. Recorded frames reach the program through the live
// channel too, so showing a position means moving the camera and awaiting live images.
#include <chrono>
#include <cstdio>
#include <thread>

#include "common/camctl/ZeloCtl.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

// Holds the control bar's live-ignore flag while the live display is switched.
class LiveIgnoreScope {
 public:
  LiveIgnoreScope() {
    if (const auto& set = CurrentZeloLiveHosts().setLiveIgnore) set(true);
  }
  ~LiveIgnoreScope() {
    if (const auto& set = CurrentZeloLiveHosts().setLiveIgnore) set(false);
  }
  LiveIgnoreScope(const LiveIgnoreScope&) = delete;
  LiveIgnoreScope& operator=(const LiveIgnoreScope&) = delete;
};

uint32_t LiveWaitMs(const ZeloLiveOptions& options) {
  return options.liveOnDelayMs > 0 ? static_cast<uint32_t>(options.liveOnDelayMs) : 0;
}

}  // namespace

ZeloLiveHosts& CurrentZeloLiveHosts() {
  static ZeloLiveHosts hosts;
  return hosts;
}

ZeloLiveOptions CurrentZeloLiveOptions() {
  const ZeloLiveHosts& hosts = CurrentZeloLiveHosts();
  return hosts.options ? hosts.options() : ZeloLiveOptions{};
}

// ---- live switches ----

int CZeloDoc::SetLiveImage(bool on) {
  const ZeloLiveOptions options = CurrentZeloLiveOptions();
  if (on && !options.liveView) return 1;
  if (GetParamBool(kParamLiveStream) == on) return 1;
  if (!IsStateView() && !IsStateReady() && !IsStatePlay() && !IsStateLoop() && !IsStateArm())
    return 1;
  const int result = SetParamBool(kParamLiveStream, on);
  if (result == 1 && !on && options.liveOffDelayMs > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(options.liveOffDelayMs));
  return result;
}

bool CZeloDoc::IsPkvdLive() { return IsCameraConnected() && GetParamBool(kParamLiveDisplay); }

int CZeloDoc::SetLive(bool on, int armWait, int waitCount) {
  const ZeloLiveOptions options = CurrentZeloLiveOptions();
  if (!options.liveView) return 0;
  if (options.rCamSelEnb == 0 && (IsStateArm() || IsStateRec())) return 0;
  if (!GetParamBool(kParamLiveStream)) return 0;
  if (IsPkvdLive() == on) return 1;
  CZeloCtl* ctl = m_pZeloCtl;
  if (ctl == nullptr) return 0;
  const int16_t node = Node();
  if (!on) ResetLiveTiming();
  if (on && armWait != 0) ctl->RegisterWait(node, kParamLiveStream, 0, LiveWaitMs(options));
  int result = 0;
  {
    LiveIgnoreScope ignore;
    result = SetParamBool(kParamLiveDisplay, on);
  }
  if (armWait != 1) return result;
  if (result == 1 && on) {
    ctl->RestartWait(node, kParamLiveStream, 0, LiveWaitMs(options));
    return ctl->WaitFor(node, kParamLiveStream, 0, waitCount < 1 ? 1 : waitCount) ? 1 : 0;
  }
  // No image follows: the awaited event is completed so that it is not left armed, with the
  // controller's failure code when the switch failed.
  ctl->CompleteAwaitedEvent(node, kParamLiveStream, result == 1 ? 0 : ctl->LastRejectedStatus());
  return result;
}

int CZeloDoc::StartLiveAt(const FramePos& pos, int waitCount) {
  const ZeloLiveOptions options = CurrentZeloLiveOptions();
  if (!options.liveView || !GetParamBool(kParamLiveStream)) return 0;
  if (IsPkvdLive()) return 1;
  if (!IsPlayActive() && pos == m_previewPos) return 1;
  CZeloCtl* ctl = m_pZeloCtl;
  if (ctl == nullptr) return 0;
  const int16_t node = Node();
  m_previewPos = pos;
  ctl->RegisterWait(node, kParamLiveStream, 0, LiveWaitMs(options));
  int result = 0;
  {
    LiveIgnoreScope ignore;
    result = SetParamBool(kParamLiveDisplay, true);
  }
  if (result != 1) {
    ctl->CompleteAwaitedEvent(node, kParamLiveStream, ctl->LastRejectedStatus());
    return result;
  }
  SetCameraPos(pos);
  ctl->RestartWait(node, kParamLiveStream, 0, LiveWaitMs(options));
  return ctl->WaitFor(node, kParamLiveStream, 0, waitCount < 1 ? 1 : waitCount) ? 1 : 0;
}

int CZeloDoc::LiveBurstWaitCount() {
  const std::string code = GetDeviceTypeText();
  if (code.size() >= 4 && (code[2] == 'p' || code[2] == 'q' || code[2] == 'u') && code[3] == '5') {
    const int count = CurrentZeloLiveOptions().kelvLiveEventCount;
    return count < 1 ? 1 : count;
  }
  return 1;
}

int CZeloDoc::LiveBurst(const FramePos& pos) {
  if (SetLiveImage(true) == 0 || !IsStateReady() || IsMemoryEmpty()) return 0;
  if (!CurrentZeloLiveOptions().liveView) return SetCameraPos(pos);
  if (IsPkvdLive() && SetLive(false, 0, 1) == 0) {
    platform::window::messageBox("Sync Live Start Faild.", {}, platform::window::MB_OK);
    return 0;
  }
  if (StartLiveAt(pos, LiveBurstWaitCount()) != 1) return 0;
  return SetLive(false, 0, 1);
}

int CZeloDoc::ShowFrameAt(const FramePos& pos) {
  if (!IsCameraConnected()) return 0;
  const int result = LiveBurst(pos);
  if (const auto& refresh = CurrentZeloLiveHosts().refreshCameraEntry) refresh(*this);
  return result;
}

int CZeloDoc::SetLiveInterval(int32_t rate) { return SetParamLong(kParamLivePolling, rate); }

int32_t CZeloDoc::GetLiveInterval() {
  return IsCameraConnected() ? GetParamLong(kParamLivePolling) : 0;
}

int32_t CZeloDoc::GetLiveIntervalOption() { return CurrentZeloLiveOptions().livePollingRate; }

int CZeloDoc::ApplyLiveIntervalOption() { return SetLiveInterval(GetLiveIntervalOption()); }

std::string CZeloDoc::GetLiveSettingsText() { return GetParamText(kParamLiveSettings); }

int CZeloDoc::SetLiveDecimation(const std::string& text) {
  int divisor = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "1/%d%c", &divisor, &tail) != 1) return 0;
  if (divisor != 1 && divisor != 2 && divisor != 4) return 0;
  CLiveSettingParam live(GetLiveSettingsText());
  live.decimation = divisor;
  return SetLiveSettings(live.Format());
}

int CZeloDoc::SetLiveSettings(const std::string& text) {
  if (GetLiveSettingsText() == text) return 1;
  m_liveSetting.Parse(text);
  return SetParamText(kParamLiveSettings, text);
}

int CZeloDoc::SetLiveSettingsNoWait(const std::string& text) {
  if (GetLiveSettingsText() == text) return 1;
  m_liveSetting.Parse(text);
  if (!IsCameraConnected()) return 0;
  return m_pZeloCtl->SetString(Node(), kParamLiveSettings, text) ? 1 : 0;
}

// ---- playback position ----

FramePos CZeloDoc::GetCurrentCameraPos() {
  if (m_pZeloCtl == nullptr) return CLuvexDoc::GetCurrentPos();
  if (m_nRecordingKind == 1) return FramePos{0, GetParamLong(kParamCurrentFrame)};
  int32_t block = GetParamLong(jdid::kCurrentBlock);
  if (block < 0) block = 0;
  return FramePos{static_cast<int16_t>(block), GetParamLong(kParamCurrentFrame)};
}

FramePos CZeloDoc::GetFirstPos() const {
  if (m_pZeloCtl == nullptr) return CLuvexDoc::GetFirstPos();
  if (m_nRecordingKind == 1)
    return FramePos{0, const_cast<CZeloDoc&>(*this).GetParamLong(kParamFirstFrame)};
  if (blockList.blocks.empty()) return FramePos{0, 0};
  const SBIITEM& item = blockList.blocks.front();
  return FramePos{item.blockNo, item.recStart};
}

FramePos CZeloDoc::GetLastPos() const {
  if (m_pZeloCtl == nullptr) return CLuvexDoc::GetLastPos();
  if (m_nRecordingKind == 1)
    return FramePos{0, const_cast<CZeloDoc&>(*this).GetParamLong(kParamLastFrame)};
  if (blockList.blocks.empty()) return FramePos{0, 0};
  const SBIITEM& item = blockList.blocks.back();
  return FramePos{item.blockNo, item.recEnd};
}

bool CZeloDoc::GetSelectedBlockRange(FramePos& from, FramePos& to) {
  const int count = blockList.GetCount();
  if (count == 0) return false;
  const int first = blockList.firstRangeBlock;
  const int last = blockList.lastRangeBlock;
  if (first >= 0 && first < count) {
    const SBIITEM& item = blockList.blocks[static_cast<size_t>(first)];
    from.frame = item.dlStart;
    if (m_nRecordingKind == 2) from.block = item.blockNo;
  }
  if (last >= 0 && last < count) {
    const SBIITEM& item = blockList.blocks[static_cast<size_t>(last)];
    to.frame = item.dlEnd;
    if (m_nRecordingKind == 2) to.block = item.blockNo;
  }
  return true;
}

int CZeloDoc::SetCurrentPos(const FramePos& pos) {
  if (m_pZeloCtl == nullptr) return CLuvexDoc::SetCurrentPos(pos);
  if (!(m_requestedPos == pos)) m_bPositionChanged = 1;
  m_requestedPos = pos;
  if (!IsCameraConnected()) return 0;
  if (m_nRecordingKind == 1) {
    if (GetParamLong(kParamCurrentFrame) == pos.frame) return 1;
    return SetParamLong(kParamCurrentFrame, pos.frame);
  }
  if (GetCurrentBlock() != pos.block) {
    const int selected = SelectBlock(pos.block);
    if (selected != 1) return selected;
  }
  if (GetParamLong(kParamCurrentFrame) != pos.frame) {
    bool sent = false;
    try {
      sent = m_pZeloCtl->SetCurrentFrame(Node(), pos.frame);
    } catch (const std::exception& e) {
      ShowReadError(e.what());
    }
    if (!sent) return 0;
    CLuvexDoc::SetCurrentPos(pos);
  }
  SetCurrentPosAndSync(pos, true);
  return 1;
}

int CZeloDoc::SetCameraPos(const FramePos& pos) {
  if (!IsCameraConnected()) return 0;
  if (m_nRecordingKind != 1 && GetCurrentBlock() != pos.block) {
    const int selected = SelectBlock(pos.block);
    if (selected != 1) return selected;
  }
  const int result = SetParamLong(kParamCurrentFrame, pos.frame);
  if (result == 1) CLuvexDoc::SetCurrentPos(pos);
  return result;
}

int CZeloDoc::SetCurrentPosFrom(const FramePos& pos) {
  if (!(m_requestedPos == pos)) m_bPositionChanged = 1;
  m_requestedPos = pos;
  return SetCameraPos(pos);
}

void CZeloDoc::SetCurrentPosAndSync(const FramePos& pos, bool quiet) {
  if (!quiet || !(CLuvexDoc::GetCurrentPos() == pos)) CLuvexDoc::SetCurrentPos(pos);
}

int CZeloDoc::RefreshPosition() {
  if (IsMemoryEmpty()) return 0;
  return SetCameraPos(GetCurrentCameraPos());
}

int CZeloDoc::ShowPositionInBar(const FramePos& pos) {
  if (m_bSliderLink == 0) return 0;
  FramePos shown = pos;
  if (m_nRecordingKind == 1) shown.block = 0;
  CLuvexDoc::SetCurrentPos(shown);
  return 1;
}

void CZeloDoc::OnBeforePlay() {
  if (!IsPlayActive() && m_pZeloCtl != nullptr) m_previewPos = GetCurrentCameraPos();
  CDevCtlDoc::OnBeforePlay();
}

void CZeloDoc::OnPlayStopped() {
  CDevCtlDoc::OnPlayStopped();
  if (!IsPlayActive()) SetLive(true, 0, 1);
}

// ---- live coordinates ----

bool CZeloDoc::AddPixelPoint(int x, int y) {
  const int n = LiveDivisor();
  return CReticleCustomDoc::AddPoint(static_cast<double>(x) * n, static_cast<double>(y) * n, 0);
}

void CZeloDoc::GetPointImageSize(int* w, int* h) const {
  int width = 0, height = 0;
  if (!GetImageSize(&width, &height)) return;
  if (w) *w = width * LiveDivisor();
  if (h) *h = height * LiveDivisor();
}

void CZeloDoc::ApplyPendingReticle() {
  if (m_bPositionChanged == 0) return;
  RefreshPointList();
  m_bPositionChanged = 0;
}

// ---- play rate ----

int CZeloDoc::SetPlayRateText(const std::string& text) {
  // "n/d"; a bare "n" (the base's reset sends one) is n/1.
  int numerator = 0, denominator = 1;
  if (std::sscanf(text.c_str(), "%d/%d", &numerator, &denominator) < 1) return 0;
  if (numerator < 1 || numerator > 0xFFFF || denominator < 1 || denominator > 0xFFFF) return 0;
  const auto packed = static_cast<int32_t>((static_cast<uint32_t>(numerator) << 16) |
                                           static_cast<uint32_t>(denominator));
  int result = 1;
  if (GetParamLong(jdid::kPlayRate) != packed) result = SetParamLong(jdid::kPlayRate, packed);
  m_nPlayRate = numerator / denominator;
  SetPlayRateValue(static_cast<double>(numerator) / denominator);
  return result;
}

int CZeloDoc::SelectPlayRateText(const std::string& text) {
  CPlayRate list(GetPlayRateTableType());
  const std::string rate = list.SelectText(text, GetPlayRateTableType()) ? list.GetFractionText() : text;
  return SetPlayRateText(rate);
}

}  // namespace pelmora
