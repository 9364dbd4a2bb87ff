// The document's side of playback: the playback thread's life, play and stop, the play rate,
// and the two questions the thread asks on every tick (the next position and the next wait).
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/PlayThread.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/UiThread.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "ulvolib/Utility/MessagePump.h"

namespace pelmora {

namespace {

constexpr const char* kSender = "LuvexDoc";

}  // namespace

void CLuvexDoc::CreatePlayThread() {
  if (playThread_) return;
  InstallUiCaller();
  playThread_ = NewPlayThread();
  if (!playThread_) return;
  playThread_->SetFrame(GetViewFrame());
  ulvo::ResumeThread(playThread_->handle);
  playThread_->WaitStarted();
  std::string rate = "15";
  if (AppOptions* options = DocOptions()) rate = options->program.playRate;
  ApplyPlayRateText(rate);
  // The wait keeps the windows alive: a window activated meanwhile filled the shared bar from
  // this document's first rate (a reverse one) and took its direction. The bar shows the stored
  // rate, and playback goes its way.
  UpdatePlayDirection();
  if (CLuvexChildFrame* frame = GetViewFrame(); frame && IsActiveInFrame()) frame->SelectRateInBar(this);
}

std::unique_ptr<CLuvexPlayThread> CLuvexDoc::NewPlayThread() {
  return std::make_unique<CLuvexPlayThread>("Player", this, GetViewFrame());
}

void CLuvexDoc::DestroyPlayThread() {
  if (!playThread_) return;
  Stop();
  playThread_->RequestQuit();
  ulvo::HANDLE thread = playThread_->handle;
  ulvo::WaitPumpingMessages(1, &thread, false, ulvo::INFINITE);
  playThread_.reset();
}

int CLuvexDoc::Play() {
  OnBeforePlay();
  if (!playThread_) return 0;
  playThread_->Post(kMsgPlay, kSender);
  return 0;
}

void CLuvexDoc::Stop() {
  if (playThread_ && IsPlayActive()) {
    playThread_->PostStop(kSender);
    playThread_->WaitStopped();
  }
  OnPlayStopped();
}

void CLuvexDoc::PostStep(SeekRequest* request) {
  if (playThread_ && request) playThread_->Post(kMsgTick, kSender, request);
}

void CLuvexDoc::PostRateChange() {
  if (playThread_) playThread_->Post(kMsgRateChanged, kSender);
}

// --- flags ---

void CLuvexDoc::SetPlayRequested(bool flag) {
  playRequested.store(flag ? 1 : 0);
}

void CLuvexDoc::SetPlaying(bool flag) {
  playing.store(flag ? 1 : 0);
}

// --- the play rate ---

void CLuvexDoc::GetPlayRateParts(int16_t& numerator, int16_t& denominator) const {
  std::lock_guard lock(rateLock);
  numerator = playRate.GetNumerator();
  denominator = playRate.GetDenominator();
}

float CLuvexDoc::GetPlayPeriodMs() const {
  std::lock_guard lock(rateLock);
  return playRate.GetPeriodMs();
}

int CLuvexDoc::GetPlayRateIndex() const {
  std::lock_guard lock(rateLock);
  return playRate.GetIndex();
}

void CLuvexDoc::SetPlayRateIndex(int index) {
  {
    std::lock_guard lock(rateLock);
    playRate.SetIndex(index);
  }
  UpdatePlayDirection();
  PostRateChange();
}

void CLuvexDoc::UpdatePlayDirection() {
  int16_t n = 0, d = 1;
  GetPlayRateParts(n, d);
  playStep_.store(n > 0 ? 1 : -1);
}

void CLuvexDoc::StepRateUp() {
  {
    std::lock_guard lock(rateLock);
    playRate.Next();
  }
  UpdatePlayDirection();
  PostRateChange();
}

void CLuvexDoc::StepRateDown() {
  {
    std::lock_guard lock(rateLock);
    playRate.SetIndex(playRate.GetIndex() - 1);
  }
  UpdatePlayDirection();
  PostRateChange();
}

int CLuvexDoc::SetPlayRateText(const std::string& text) {
  {
    std::lock_guard lock(rateLock);
    playRate.SelectText(text, GetPlayRateTableType());
  }
  UpdatePlayDirection();
  PostRateChange();
  return 1;
}

void CLuvexDoc::ApplyPlayRateText(const std::string& text) {
  const double value = std::atof(text.c_str());
  if (static_cast<long>(value) != 0) {
    std::lock_guard lock(rateLock);
    playRate.SetIndex(playRate.FindNearestIndex(value));
    return;
  }
  SetPlayRateText(text);
}

void CLuvexDoc::SetPlayRateValue(double speed) {
  std::lock_guard lock(rateLock);
  playRate.SetIndex(playRate.FindNearestIndex(speed));
}

std::string CLuvexDoc::GetPlayRateText() const {
  std::lock_guard lock(rateLock);
  return GetPlayRateTableType() == 5 ? playRate.GetSlowRateText() : playRate.GetRateText();
}

int CLuvexDoc::GetPlayRateTexts(std::vector<std::string>& list) {
  std::lock_guard lock(rateLock);
  return playRate.FillTexts(list, GetPlayRateTableType());
}

void CLuvexDoc::SendRateTextsToToolBar() {
  std::vector<std::string> texts;
  GetPlayRateTexts(texts);
  PlaybackBar* bar = DocPlaybackBar();
  if (bar && rateListEnabled != 0) bar->SetComboList(texts);
}

// --- pacing ---

uint32_t CLuvexDoc::NextWait(uint32_t elapsedMs) {
  const float period = GetPlayPeriodMs();
  int32_t n = 1;
  uint32_t wait = 0;
  if (period > 0.11f) {
    const float elapsed = static_cast<float>(elapsedMs);
    n = static_cast<int32_t>(elapsed / period + 1.0f);
    wait = static_cast<uint32_t>(static_cast<int64_t>(period * static_cast<float>(n) - elapsed));
  }
  playStep_.store(playStep_.load() < 0 ? -n : n);
  UpdatePlayStateIcon();
  return wait;
}

void CLuvexDoc::UpdatePlayStateIcon() {
  int c = 0;
  if (IsPlayActive()) {
    c = std::abs(playStep_.load());
    if (c != 1) c = c < 2 ? 0 : 2;
  }
  ShowPlayStateIcon(c);
}

void CLuvexDoc::ShowPlayStateIcon(int choice) {
  CToolBarjd* bar = PlaybackToolBar();
  // The bar changes its icon only when the choice changed; asking first saves the playback
  // thread a round trip to the user interface on every tick.
  if (!bar || bar->SpeedIcon() == choice) return;
  SendToUi([bar, choice] { bar->SetSpeedIcon(choice); });
}

void CLuvexDoc::ShowPlayStatistics() {
  if (!playThread_ || !IsPlayActive()) return;
  AppOptions* options = DocOptions();
  if (!options || options->debug.checkSpeed == 0) return;
  const uint32_t tick = tickMs.load();
  const uint32_t read = readMs.load();
  if (tick == 0 || read == 0) return;
  char title[256];
  std::snprintf(title, sizeof title,
                "after PlayRate[%0.2lf]Fps\t(Now GetImage[%u]Msec \tJump+DrawImage[%u]Msec\tDrawImage[%u]Msec )",
                1000.0 / tick, read, jumpDrawMs.load(), drawMs.load());
  SetTitle(title);
  tickMs.store(0);
  readMs.store(0);
  jumpDrawMs.store(0);
  drawMs.store(0);
}

// --- the next position ---

int CLuvexDoc::ClampToDocumentRange(FramePos& pos, bool forward, const FramePos& current) const {
  if (forward) {
    const FramePos last = GetLastPos();
    if (pos > last) {
      if (current == last) return 0;
      pos = last;
    }
    return 1;
  }
  const FramePos first = GetFirstPos();
  if (pos < first) {
    if (current == first) return 0;
    pos = first;
  }
  return 1;
}

double CLuvexDoc::NextPositionByWaveTime(FramePos& pos, int step, double waveTime,
                                         bool& waveEnded) const {
  // Without a waveform link there is no wave block to follow; the frame-driven path is used.
  waveEnded = false;
  const int rate = GetFrameRate();
  const int32_t n = TimeToFrame(waveTime, rate) + step;
  const double time = FrameToTime(n, rate);
  pos.frame = TimeToFrameFloor(time);
  return time;
}

int CLuvexDoc::GetNextPlayPos(FramePos& pos, double& time) {
  const int step = playStep_.load();
  const FramePos cur = GetCurrentPos();
  pos = cur;
  bool timePath = false;
  bool waveEnded = false;
  double waveTime = 0;
  if (frameDriven.load() == 0 && GetWaveTime(waveTime)) {
    timePath = true;
    time = NextPositionByWaveTime(pos, step, waveTime, waveEnded);
  } else {
    if (blockList.kind == SBILIST::kBurst || !blockList.HasBlocks() || !blockList.FindBlock(pos.block)) {
      pos.frame += step;
    } else {
      int64_t index = 0;
      blockList.PosToIndex(pos.block, pos.frame, index);
      int16_t block = pos.block;
      int32_t frame = pos.frame;
      blockList.IndexToPos(index + step, block, frame);
      pos = FramePos{block, frame};
    }
    time = PositionTime(pos);
  }

  int result = 1;
  bool recompute = false;
  const bool clampByTime = blockList.kind == SBILIST::kSingle && GetEstMode() < 1;
  const bool clamp = clampAtEnds.load() != 0;
  const bool requested = playRequested.load() != 0;
  if (step > 0) {
    const FramePos first = GetFirstPos();
    if (clampByTime && PositionTime(first) > time) {
      time = PositionTime(first);
      pos.frame = first.frame;
      return 1;
    }
    if (clamp && (!timePath || pos > GetLastPos())) {
      result = ClampToDocumentRange(pos, true, cur);
      if (result == 1) recompute = true;
    }
    const FramePos end = GetRangeEnd();
    const FramePos last = GetLastPos();
    if (pos > end && (cur <= end || pos > last)) {
      if (requested) {
        pos = GetRangeStart();
        recompute = true;
      } else if (cur == end || cur == last) {
        result = 0;
      } else {
        pos = cur < end ? end : last;
        recompute = true;
      }
    }
  } else {
    const FramePos last = GetLastPos();
    if (clampByTime && PositionTime(last) < time) {
      time = PositionTime(last);
      pos.frame = last.frame;
      return 1;
    }
    if (clamp && (!timePath || pos < GetFirstPos())) {
      result = ClampToDocumentRange(pos, false, cur);
      if (result == 1) recompute = true;
    }
    const FramePos start = GetRangeStart();
    const FramePos first = GetFirstPos();
    if (pos < start && (cur >= start || pos < first)) {
      if (requested) {
        pos = GetRangeEnd();
        recompute = true;
      } else if (cur == start || cur == first) {
        result = 0;
      } else {
        pos = cur > start ? start : first;
        recompute = true;
      }
    }
  }
  if (timePath && !requested && !clamp && waveEnded) result = 0;
  if (recompute) time = PositionTime(pos);
  if (result == 0) OnPlayStopped();
  return result;
}

}  // namespace pelmora
