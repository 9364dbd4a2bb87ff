#include "pelmora/timezero/TimeZeroSetting.h"

#include <QWidget>

#include <algorithm>
#include <climits>
#include <exception>

#include "common/BlockList.h"
#include "pelmora/docview/CmdTarget.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/WaveLink.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/timezero/FailureList.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

namespace pw = platform::window;

constexpr int kSyncDisplayType = 9;
constexpr int kJdCameraType = 6;

constexpr int kStringOutOfRange = 4038;
constexpr int kStringResetDuringSync = 869;
constexpr int kStringFailed = 884;
constexpr int kStringNoBlockOrFrame = 59395;
constexpr int kStringNoBlockOrFrameNumber = 4043;
// By kind (0 reset, 1 setting, 2 frame number).
constexpr int kStringBurst[] = {865, 864, 4040};
constexpr int kStringOldFormat[] = {874, 873, 4039};
constexpr int kStringAskBurst[] = {867, 866, 4041};
constexpr int kStringAskOldFormat[] = {876, 875, 4042};

int KindIndex(int kind) { return std::clamp(kind, 0, 2); }

bool IsBurst(const CLuvexDoc* doc) { return doc->blockList.kind == SBILIST::kBurst; }

std::string NameOf(const CLuvexDoc* doc) {
  const std::string path = doc->GetFullPath();
  return path.empty() ? doc->GetTitle() : path;
}

bool FitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Whether the block's shift can take `shift` more frames.
bool ShiftFits(const CLuvexDoc* doc, int16_t block, int64_t shift) {
  return FitsInt32(shift) && FitsInt32(int64_t{doc->GetBlockShift(block)} + shift);
}

// Shows the wait cursor for the life of the object.
class WaitCursor {
 public:
  explicit WaitCursor(CMainFrame* frame) : frame_(frame) {
    if (frame_) frame_->BeginWaitCursor();
  }
  ~WaitCursor() {
    if (frame_) frame_->EndWaitCursor();
  }

 private:
  CMainFrame* frame_;
};

}  // namespace

CTimeZeroSetting::CTimeZeroSetting(CDocManager& manager, CMainFrame* frame) : manager_(manager), frame_(frame) {}

CTimeZeroSetting::~CTimeZeroSetting() = default;

int CTimeZeroSetting::KindOfCommand(int commandId) {
  switch (commandId) {
    case kCommandSetting: return kTimeZeroSetting;
    case kCommandReset: return kTimeZeroReset;
    case kCommandFrameNumber: return kFrameNumberSetting;
    default: return -1;
  }
}

QWidget* CTimeZeroSetting::Parent() const { return frame_; }

ITimeZeroWindow* CTimeZeroSetting::Window(int kind) const {
  return kind >= 0 && kind <= 2 ? windows_[kind].get() : nullptr;
}

bool CTimeZeroSetting::IsWindowShown(int kind) const {
  ITimeZeroWindow* window = Window(kind);
  return window && window->Widget() && window->Widget()->isVisible();
}

void CTimeZeroSetting::ToggleTimeZeroWindow(int kind) {
  if (kind < 0 || kind > 2) return;
  CLuvexDoc* doc = manager_.ActiveDocument();
  const int64_t frame = doc ? doc->GetCurrentPos().frame : 0;
  bool show = true;
  if (!windows_[kind]) {
    if (!createWindow) return;
    windows_[kind] = createWindow(kind, frame_);
    if (!windows_[kind] || !windows_[kind]->Widget()) {
      windows_[kind].reset();
      return;
    }
    if (frame_) frame_->PlaceDialogTopRight(windows_[kind]->Widget(), false);
  } else {
    show = !windows_[kind]->Widget()->isVisible();
  }
  windows_[kind]->SetFrameText(frame);
  windows_[kind]->Widget()->setVisible(show);
  NotifyTimeZeroWindowsPlayRequested(doc, false);
  NotifyTimeZeroWindowsPlaying(doc, false);
}

void CTimeZeroSetting::UpdateTimeZeroCommand(int kind, CCmdUI& ui) const {
  const CLuvexDoc* doc = manager_.ActiveDocument();
  ui.Enable(doc && doc->UseBaseNameTitle() == 0 && doc->HasNoImageData() == 0 && !doc->IsPlayActive());
  ui.SetCheck(IsWindowShown(kind) ? 1 : 0);
}

void CTimeZeroSetting::NotifyTimeZeroWindowsPlayRequested(CLuvexDoc* document, bool flag) {
  for (int kind = 0; kind < 3; ++kind) {
    if (IsWindowShown(kind)) windows_[kind]->UpdateAllFilesButton(document, flag);
  }
}

void CTimeZeroSetting::NotifyDocumentListChanged() {
  for (int kind = 0; kind < 3; ++kind) {
    if (IsWindowShown(kind)) windows_[kind]->UpdateAllFilesButton(nullptr, false);
  }
}

void CTimeZeroSetting::NotifyTimeZeroWindowsPlaying(CLuvexDoc* document, bool flag) {
  for (int kind = 0; kind < 3; ++kind) {
    if (IsWindowShown(kind)) windows_[kind]->UpdateForDocument(document, flag);
  }
}

bool CTimeZeroSetting::CheckFrameRange(const SBILIST& list, const FramePos& current, int64_t value,
                                       bool allBlocks) {
  int64_t first = 0;
  int64_t last = 0;
  if (allBlocks) {
    int32_t minStart = 0;
    int32_t maxEnd = 0;
    if (!list.GetFrameBounds(minStart, maxEnd)) {
      minStart = maxEnd = current.frame;
    }
    first = minStart;
    last = maxEnd;
  } else {
    const SBIITEM* block = list.FindBlock(current.block);
    if (!block && list.GetCount() > 0) block = &list.GetBlock(0);
    first = block ? block->recStart : current.frame;
    last = block ? block->recEnd : current.frame;
  }
  const int64_t move = value - current.frame;
  return first + move >= INT32_MIN && last + move <= INT32_MAX;
}

bool CTimeZeroSetting::CheckFrameRange(CLuvexDoc* document, int64_t value, bool allBlocks) const {
  return document && CheckFrameRange(document->blockList, document->GetCurrentPos(), value, allBlocks);
}

void CTimeZeroSetting::Tell(const std::string& text) const {
  pw::messageBox(text, LoadString(120), pw::MB_OK | pw::MB_ICONWARNING, Parent());
}

int CTimeZeroSetting::Ask(const std::string& text) const {
  return pw::messageBox(text, LoadString(120), pw::MB_OKCANCEL | pw::MB_ICONWARNING, Parent());
}

bool CTimeZeroSetting::ShowBurstMessage(int kind) const {
  Tell(LoadString(kStringBurst[KindIndex(kind)]));
  return false;
}

bool CTimeZeroSetting::ShowOldFormatMessage(int kind) const {
  Tell(LoadString(kStringOldFormat[KindIndex(kind)]));
  return false;
}

void CTimeZeroSetting::Reload(CLuvexDoc* doc) const {
  doc->Reload(doc);
  if (redrawGraphs) redrawGraphs(doc);
}

void CTimeZeroSetting::MoveWaveZero(CLuvexDoc& doc, int16_t block, int64_t frames) {
  const int32_t zero = doc.GetTotalOffset(block);
  IWaveLink* link = doc.GetWaveLink();
  if (doc.GetEstMode() > 0 && link) {
    const int64_t sample = std::clamp<int64_t>(int64_t{zero} + frames, INT32_MIN, INT32_MAX);
    link->SetTimeOriginSample(static_cast<int32_t>(sample));
    return;
  }
  const int rate = doc.GetFrameRate();
  const int32_t shift = static_cast<int32_t>(std::clamp<int64_t>(frames, INT32_MIN, INT32_MAX));
  doc.SetWaveTime(doc.FrameToTime(shift, rate) + doc.FrameToTime(zero, rate));
}

bool CTimeZeroSetting::ApplyTimeZero(const TimeZeroRequest& request) {
  CLuvexDoc* doc = manager_.ActiveDocument();
  if (!doc) return false;
  WaitCursor wait(frame_);
  AppFailures().Clear();
  bool applied = false;
  try {
    applied = request.scope == kScopeAllDocuments || request.scope == kScopeResetAllDocuments
                  ? ApplyAll(doc, request)
                  : ApplySingle(doc, request);
  } catch (const std::exception& e) {
    AppFailures().Add(NameOf(doc) + ": " + e.what());
  }
  AppFailures().Report(LoadString(kStringFailed), Parent());
  return applied;
}

bool CTimeZeroSetting::ApplySingle(CLuvexDoc* doc, const TimeZeroRequest& request) {
  const bool ready = doc->IsSourceReady() != 0;
  const bool burst = IsBurst(doc);
  const FramePos current = doc->GetCurrentPos();
  const int64_t shift = request.value - current.frame;
  switch (request.scope) {
    case kScopeCurrentBlock:
      if (!ready) return ShowOldFormatMessage(request.kind);
      if (burst) return ShowBurstMessage(request.kind);
      if (!CheckFrameRange(doc, request.value, false) || !ShiftFits(doc, current.block, shift)) {
        Tell(LoadString(kStringOutOfRange));
        return false;
      }
      if (doc->HasWaveLink()) MoveWaveZero(*doc, current.block, shift);
      doc->AddBlockShift(current.block, static_cast<int32_t>(shift), false);
      break;
    case kScopeAllBlocks:
      if (!CheckFrameRange(doc, request.value, true) || !ShiftFits(doc, current.block, shift)) {
        Tell(LoadString(kStringOutOfRange));
        return false;
      }
      if (!ready) return ShowOldFormatMessage(request.kind);
      if (burst) return ShowBurstMessage(request.kind);
      doc->ApplyRelativeOffsets(current.block, static_cast<int32_t>(shift));
      break;
    case kScopeResetCurrentBlock:
      if (!ready) return ShowOldFormatMessage(request.kind);
      if (burst) return ShowBurstMessage(request.kind);
      if (doc->HasWaveLink()) doc->ClearWaveTime();
      doc->SetBlockShiftFromOffset(current.block);
      break;
    case kScopeResetAllBlocks:
      if (!ready) return ShowOldFormatMessage(request.kind);
      if (burst) return ShowBurstMessage(request.kind);
      doc->SetAllBlockShiftsFromOffsets();
      break;
    default:  // refused by the window
      ShowBurstMessage(request.kind);
      return false;
  }
  if (doc->HasNoImageData() == 0) Reload(doc);
  return true;
}

bool CTimeZeroSetting::ApplyAll(CLuvexDoc* doc, const TimeZeroRequest& request) {
  const int kind = KindIndex(request.kind);
  const bool sync = doc->GetDocType() == kSyncDisplayType;
  if (request.scope == kScopeResetAllDocuments && sync) {
    Tell(LoadString(kStringResetDuringSync));
    return false;
  }
  if (request.confirmBurst) {
    if (Ask(LoadString(kStringBurst[kind]) + LoadString(kStringAskBurst[kind])) != pw::IDOK) return false;
  } else if (request.confirmOldFormat) {
    if (Ask(LoadString(kStringOldFormat[kind]) + LoadString(kStringAskOldFormat[kind])) != pw::IDOK) return false;
  }

  std::vector<CLuvexDoc*> candidates;
  if (sync) {
    if (syncMembers) candidates = syncMembers(doc);
  } else if (listDocuments) {
    candidates = listDocuments();
  } else {
    for (CLuvexDoc* d : manager_.AllDocuments()) {
      if (d->GetDocType() != kSyncDisplayType) candidates.push_back(d);
    }
  }
  std::vector<CLuvexDoc*> eligible;
  for (CLuvexDoc* d : candidates) {
    if (d && d->GetDocType() != kJdCameraType && d->HasNoImageData() == 0 && !IsBurst(d) && d->IsSourceReady() != 0) {
      eligible.push_back(d);
    }
  }

  // Where each document's new zero lies: the frame of its block that shows the active
  // document's current time.
  struct Target {
    CLuvexDoc* doc;
    int16_t block;
    int32_t frame;
  };
  std::vector<Target> targets;
  const FramePos current = doc->GetCurrentPos();
  if (kind != kTimeZeroReset) {
    const double zeroMs = doc->FrameToTime(current.frame, doc->GetFrameRate());
    std::string failed;
    bool outOfRange = false;
    for (CLuvexDoc* d : eligible) {
      const SBILIST& list = d->blockList;
      const int rate = d->GetFrameRate();
      bool ok = current.block >= 0 && list.GetCount() >= current.block + 1;
      const SBIITEM& item = ok ? list.GetBlock(current.block) : list.GetBlock(-1);
      const int32_t frame = d->TimeToFrame(zeroMs, rate);
      if (ok && kind == kTimeZeroSetting) {
        ok = zeroMs >= d->FrameToTime(item.recStart, rate) && zeroMs <= d->FrameToTime(item.recEnd, rate);
      } else if (ok) {
        ok = frame >= item.recStart && frame <= item.recEnd;
        if (ok && (!CheckFrameRange(list, FramePos{item.blockNo, frame}, request.value, false) ||
                   !ShiftFits(d, item.blockNo, request.value - frame))) {
          ok = false;
          outOfRange = true;
        }
      }
      if (!ok) {
        failed += NameOf(d) + "\n";
        continue;
      }
      targets.push_back({d, item.blockNo, frame});
    }
    if (!failed.empty()) {
      failed.pop_back();
      const int text = kind == kTimeZeroSetting ? kStringNoBlockOrFrame : kStringNoBlockOrFrameNumber;
      Tell(FormatText(LoadString(text).c_str(), failed.c_str()));
      if (outOfRange) Tell(LoadString(kStringOutOfRange));
      return false;
    }
  }

  if (kind == kTimeZeroReset) {
    for (CLuvexDoc* d : eligible) {
      try {
        if (d->HasWaveLink()) d->ClearWaveTime();
        d->SetAllBlockShiftsFromOffsets();
        Reload(d);
      } catch (const std::exception& e) {
        AppFailures().Add(NameOf(d) + ": " + e.what());
      }
    }
  } else {
    for (const Target& t : targets) {
      try {
        const int64_t shift = request.value - t.frame;
        if (t.doc->HasWaveLink()) MoveWaveZero(*t.doc, t.block, shift);
        t.doc->ApplyRelativeOffsets(t.block, static_cast<int32_t>(shift));
        Reload(t.doc);
      } catch (const std::exception& e) {
        AppFailures().Add(NameOf(t.doc) + ": " + e.what());
      }
    }
  }
  if (sync && syncTakesValue) syncTakesValue(doc, request.value);
  return !eligible.empty();
}

}  // namespace pelmora
