// The playback tool bar's frame texts and edits: positions shown as frame numbers or times,
// the range shown as the slider's sub-range, typed frames read, checked and committed, and the
// focus rules of the three edits.

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "common/FrameTime.h"
#include "common/ui/DialogControls.h"
#include "common/datetime.h"
#include "pelmora/docview/FrameSlider.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora {
namespace {

// "%c%04ld.%03ld%03ld" of a signed number of microseconds.
std::string FormatMicros(int64_t micros) {
  const char sign = micros < 0 ? '-' : '+';
  const uint64_t m = micros < 0 ? static_cast<uint64_t>(-(micros + 1)) + 1 : static_cast<uint64_t>(micros);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%c%04" PRIu64 ".%03" PRIu64 "%03" PRIu64, sign, m / 1000000,
                (m / 1000) % 1000, m % 1000);
  return buffer;
}

const char* kZeroTime = "+0000.000000";

// Trailing blanks cut.
std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

}  // namespace

std::string CToolBarjd::FormatFrame(int32_t frame) const {
  const int rate = DocNumber();
  if (rate <= 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%+09ld", static_cast<long>(frame));
    return buffer;
  }
  if (blocks_.kind == SBILIST::kSingle) return FormatMicros(TimeOffset(rate, frame, 1).ToMicroseconds());
  for (const SBIITEM& block : blocks_.blocks) {
    if (!block.IsRangeValid() || frame < block.recStart || frame > block.recEnd) continue;
    const int64_t inBlock = TimeOffset(rate, static_cast<int32_t>(int64_t{frame} - block.recStart), 1).ToMicroseconds();
    return FormatMicros(block.offsetFromFirst.ToMicroseconds() + inBlock);
  }
  return kZeroTime;
}

bool CToolBarjd::FormatPos(const FramePos& pos, std::string& blockText, std::string& frameText) const {
  if (blocks_.kind != SBILIST::kMultiTrigger) {
    blockText = "1";
    frameText = FormatFrame(pos.frame);
    return false;
  }
  blockText = std::to_string(pos.block + 1);
  const int rate = DocNumber();
  if (rate <= 0) {
    frameText = FormatFrame(pos.frame);
  } else {
    const SBIITEM* block = blocks_.FindBlock(pos.block);
    const bool holds = block && block->IsRangeValid() && pos.frame >= block->recStart && pos.frame <= block->recEnd;
    frameText = holds ? FormatMicros(TimeOffset(rate, pos.frame, 1).ToMicroseconds()) : kZeroTime;
  }
  return true;
}

void CToolBarjd::SelectBlockText(int comboId, const std::string& text) {
  if (blocks_.kind != SBILIST::kMultiTrigger) return;
  auto* combo = qobject_cast<QComboBox*>(Control(comboId));
  if (!combo) return;
  const int index = combo->findText(Q(text), Qt::MatchExactly);
  if (index >= 0) {
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
  }
}

void CToolBarjd::SetBlockFrameTexts(int comboId, int editId, const std::string& blockText, const std::string& frameText) {
  SelectBlockText(comboId, blockText);
  SetControlText(editId, frameText);
}

void CToolBarjd::SetCurrentBlockFrame(const std::string& blockText, const std::string& frameText) {
  SetBlockFrameTexts(IDC_BLOCK_CURRENT, IDC_CURRENT_FRAME, blockText, frameText);
}

void CToolBarjd::SetStartBlockFrame(const std::string& blockText, const std::string& frameText) {
  SetBlockFrameTexts(IDC_BLOCK_START, IDC_START_FRAME, blockText, frameText);
}

void CToolBarjd::SetEndBlockFrame(const std::string& blockText, const std::string& frameText) {
  SetBlockFrameTexts(IDC_BLOCK_END, IDC_END_FRAME, blockText, frameText);
}

void CToolBarjd::SetBlockList(int kind, const SBILIST& blocks) {
  blocks_ = blocks;
  blocks_.kind = kind;
  if (blocks.GetCount() > 0) {
    for (int id : {IDC_BLOCK_CURRENT, IDC_BLOCK_START, IDC_BLOCK_END}) {
      auto* combo = qobject_cast<QComboBox*>(Control(id));
      if (!combo) continue;
      const QSignalBlocker quiet(combo);
      const QString kept = combo->currentText();
      combo->clear();
      if (kind == SBILIST::kMultiTrigger) {
        for (const SBIITEM& item : blocks.blocks)
          if (item.IsRangeValid()) combo->addItem(QString::number(item.blockNo + 1));
      }
      int select = combo->findText(kept);
      if (id == IDC_BLOCK_START && blocks.firstRangeBlock >= 0)
        select = combo->findText(QString::number(blocks.firstRangeBlock + 1));
      if (id == IDC_BLOCK_END && blocks.lastRangeBlock >= 0)
        select = combo->findText(QString::number(blocks.lastRangeBlock + 1));
      combo->setCurrentIndex(select >= 0 ? select : (combo->count() > 0 ? 0 : -1));
      if (combo->count() <= 1) combo->setEnabled(false);
    }
  }
  eventText_.clear();
  eventKind_ = 1;
  // The block text: the count, then "/<number> <time> <start>..<end>" per block.
  if (slider_) slider_->SetBlockInfo(static_cast<int16_t>(kind), blocks.ToText());
}

void CToolBarjd::SetTriggerOffset(int32_t offset) {
  if (!slider_) return;
  slider_->PutRangeOffset(offset);
  slider_->SetTrigger(offset == INT32_MIN ? INT32_MAX : -offset);
}

void CToolBarjd::SetFrameRange(const FramePos& begin, const FramePos& end) {
  first_ = begin;
  last_ = end;
  if (!slider_) return;
  SetTriggerOffset(blocks_.kind == SBILIST::kSingle ? begin.frame : 0);
  const int32_t low = ToSliderPos(begin), high = ToSliderPos(end);
  int32_t currentLow = 0, currentHigh = -1;
  slider_->GetRange(currentLow, currentHigh);
  if (currentLow != low || currentHigh != high) slider_->SetFrameRange(low, high);
}

void CToolBarjd::ShowPos(const FramePos& pos) {
  std::string blockText, frameText;
  FormatPos(pos, blockText, frameText);
  SetCurrentBlockFrame(blockText, frameText);
  ShowSliderAt(ToSliderPos(pos));
}

void CToolBarjd::ShowSliderAt(int32_t index) {
  if (!slider_ || slider_->GetCurrentFrame() == index) return;
  // The thumb moves without an event; [SLIDER] UPDATE repaints it within the shown frame
  // rather than when the event loop comes round.
  slider_->SetCurrent(index);
  if (options_.slider.update != 0)
    slider_->Widget()->repaint();
  else
    slider_->Widget()->update();
}

void CToolBarjd::ShowPosAndNotify(const FramePos& pos) {
  ShowPos(pos);
  if (onNoteActivePos) onNoteActivePos(pos);
}

void CToolBarjd::GoToPos(const FramePos& pos) {
  std::string blockText, frameText;
  FormatPos(pos, blockText, frameText);
  SelectBlockText(IDC_BLOCK_CURRENT, blockText);
  if (slider_) slider_->PutCurrentFrame(ToSliderPos(pos));
}

void CToolBarjd::SetRangeDisplay(const FramePos& begin, const FramePos& end) {
  std::string beginBlock, beginText, endBlock, endText;
  FormatPos(begin, beginBlock, beginText);
  FormatPos(end, endBlock, endText);
  SetStartBlockFrame(beginBlock, beginText);
  SetEndBlockFrame(endBlock, endText);
  rangeStart_ = begin;
  rangeEnd_ = end;
  if (!slider_) return;
  int32_t low = 0, high = -1;
  slider_->GetRange(low, high);
  const bool empty = begin.block == end.block && begin.frame == 0 && end.frame == -1;
  const int32_t subBegin = empty ? low : ToSliderPos(begin);
  const int32_t subEnd = empty ? low : ToSliderPos(end);
  if (slider_->GetSubBegFrame() != subBegin || slider_->GetSubEndFrame() != subEnd) slider_->SetSubRange(subBegin, subEnd);
}

void CToolBarjd::RefreshEdits() {
  if (slider_) {
    const std::pair<int, int> ids[] = {{IDC_BLOCK_CURRENT, IDC_CURRENT_FRAME},
                                       {IDC_BLOCK_START, IDC_START_FRAME},
                                       {IDC_BLOCK_END, IDC_END_FRAME}};
    const int32_t indices[] = {slider_->GetCurrentFrame(), slider_->GetSubBegFrame(), slider_->GetSubEndFrame()};
    for (int i = 0; i < 3; ++i) {
      std::string blockText, frameText;
      FormatPos(FromSliderPos(indices[i]), blockText, frameText);
      SetBlockFrameTexts(ids[i].first, ids[i].second, blockText, frameText);
    }
  }
  SetTimeUnitLabels(DocNumber() > 0);
}

void CToolBarjd::SetEventFrames(const std::string& text) {
  std::string list = TrimRight(text);
  if (blocks_.GetCount() > 0) {
    int32_t low = 0, high = -1;
    if (blocks_.kind == SBILIST::kBurst) {
      bool any = false;
      for (const SBIITEM& item : blocks_.blocks) {
        if (!item.IsRangeValid()) continue;
        low = any ? std::min(low, item.recStart) : item.recStart;
        high = any ? std::max(high, item.recEnd) : item.recEnd;
        any = true;
      }
    } else {
      low = blocks_.GetBlock(0).recStart;
      high = blocks_.GetBlock(0).recEnd;
    }
    std::istringstream in(list);
    std::string rebuilt, word;
    while (in >> word) {
      errno = 0;
      char* end = nullptr;
      const long long frame = std::strtoll(word.c_str(), &end, 10);
      if (end == word.c_str() || errno == ERANGE || frame <= low || frame >= high) continue;
      int64_t index = frame;
      if (blocks_.kind != SBILIST::kBurst) blocks_.PosToIndex(blocks_.GetBlock(0).blockNo, static_cast<int32_t>(frame), index);
      rebuilt += std::to_string(index) + " ";
    }
    list = TrimRight(rebuilt);
  }
  eventText_ = list;
  eventKind_ = 1;
  if (slider_) {
    slider_->SetEventFrameList(list);
    slider_->Widget()->update();
  }
}

void CToolBarjd::SetEventFrames2(const std::string& text) {
  eventText_ = text;
  eventKind_ = 2;
  if (slider_) {
    slider_->SetEventFrameList2(text);
    slider_->Widget()->update();
  }
}

void CToolBarjd::SetEventFramesOfKind(int kind, const std::string& text) {
  eventText_ = text;
  eventKind_ = kind == 2 ? 2 : 1;
  if (!slider_) return;
  if (kind == 2) slider_->SetEventFrameList2(text);
  else slider_->SetEventFrameList(text);
  slider_->Widget()->update();
}

void CToolBarjd::SetDropFrameState(int state) {
  if (state == dropFrameState_) return;
  dropFrameState_ = state;
  SetControlIcon(IDC_SPEED_ICON, state == 1 ? 284 : state == 2 ? 285 : 202);
}

int CToolBarjd::FillPlayRates(const std::vector<std::string>& texts) {
  SetComboList(texts);
  auto* combo = qobject_cast<QComboBox*>(Control(IDC_RATE));
  return combo ? combo->count() : 0;
}

int CToolBarjd::SelectComboText(const std::string& text) {
  auto* combo = qobject_cast<QComboBox*>(Control(IDC_RATE));
  if (!combo) return 0;
  const int index = combo->findText(Q(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0) return 0;
  const QSignalBlocker quiet(combo);
  combo->setCurrentIndex(index);
  return 1;
}

void CToolBarjd::EnableBlockCombos(bool enable) {
  for (int id : {IDC_BLOCK_CURRENT, IDC_BLOCK_START, IDC_BLOCK_END})
    if (QWidget* w = Control(id)) w->setEnabled(enable && blocks_.kind == SBILIST::kMultiTrigger);
}

void CToolBarjd::EnableBlockCombo(int id, bool enable) {
  if (id != IDC_BLOCK_CURRENT && id != IDC_BLOCK_START && id != IDC_BLOCK_END) return;
  EnableBlockSelector(id, enable);
}

void CToolBarjd::SetEditLimit(int count) {
  editLimit_ = std::max(1, count);
  for (int id : {IDC_CURRENT_FRAME, IDC_START_FRAME, IDC_END_FRAME})
    if (auto* edit = qobject_cast<QLineEdit*>(Control(id)))
      edit->setMaxLength(std::max(editLimit_, static_cast<int>(edit->text().size())));
}

int CToolBarjd::SetItemReadOnly(int id, bool readOnly) {
  auto* edit = qobject_cast<QLineEdit*>(Control(id));
  if (!edit) return 0;
  edit->setReadOnly(readOnly);
  return 1;
}

int32_t CToolBarjd::GetSliderPos() const { return slider_ ? slider_->GetCurrentFrame() : 0; }

int CToolBarjd::IsButtonHeld(int id) const {
  if (id != IDC_STEP_BACK && id != IDC_STEP_FORWARD && id != IDC_PLAY && id != IDC_REVERSE_PLAY) return 0;
  return IsLongPressed(id) ? 1 : 0;
}

void CToolBarjd::ResetButtonHeld(int id) {
  if (id == IDC_STEP_BACK || id == IDC_STEP_FORWARD || id == IDC_PLAY || id == IDC_REVERSE_PLAY) ClearLongPress(id);
}

// --- typed frames ---

int32_t CToolBarjd::TimeToFrame(double seconds) const {
  const int rate = DocNumber();
  if (rate > 0) return SecondsToFrame(blocks_, rate, seconds);
  if (!(seconds == seconds)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(seconds), double{INT32_MIN}, double{INT32_MAX}));
}

int32_t CToolBarjd::ParseFrameText(const std::string& text) const {
  return TimeToFrame(std::strtod(text.c_str(), nullptr));
}

FramePos CToolBarjd::ParseEdit(int editId, const std::string& text) const {
  std::string blockText = "1";
  if (blocks_.kind == SBILIST::kMultiTrigger) {
    const int selector = editId == IDC_START_FRAME ? IDC_BLOCK_START
                         : editId == IDC_END_FRAME ? IDC_BLOCK_END
                                                   : IDC_BLOCK_CURRENT;
    blockText = GetControlText(selector);
  }
  const long block = std::strtol(blockText.c_str(), nullptr, 10);
  return FramePos{static_cast<int16_t>(std::clamp<long>(block - 1, INT16_MIN, INT16_MAX)), ParseFrameText(text)};
}

bool CToolBarjd::ReadTyped(const std::string& blockText, const std::string& frameText, bool asTime,
                           FramePos& pos) const {
  const long block = blockText.empty() ? 1 : std::strtol(blockText.c_str(), nullptr, 10);
  pos.block = static_cast<int16_t>(std::clamp<long>(block - 1, INT16_MIN, INT16_MAX));
  const char* begin = frameText.c_str();
  char* end = nullptr;
  if (asTime && DocNumber() > 0) {
    const double seconds = std::strtod(begin, &end);
    pos.frame = TimeToFrame(seconds);
  } else {
    errno = 0;
    const long long frame = std::strtoll(begin, &end, 10);
    if (errno == ERANGE || frame < INT32_MIN || frame > INT32_MAX) return false;
    pos.frame = static_cast<int32_t>(frame);
  }
  return end != begin && *end == '\0';
}

FramePos CToolBarjd::CommitCurrentText(const std::string& blockText, const std::string& frameText, bool asTime) {
  const FramePos current = slider_ ? FromSliderPos(slider_->GetCurrentFrame()) : FramePos{};
  FramePos typed;
  if (frameText.empty() || !ReadTyped(blockText, frameText, asTime, typed)) {
    ShowPos(current);
    return current;
  }
  if (typed == current) ShowPos(typed);
  else GoToPos(typed);
  return typed;
}

void CToolBarjd::NotifyRangeEnd(bool start, int32_t index) {
  if (asyncSliderEvents_) {
    QMetaObject::invokeMethod(this, [this, start, index] { OnSubRangeMoved(start, index); }, Qt::QueuedConnection);
  } else {
    OnSubRangeMoved(start, index);
  }
}

void CToolBarjd::OnSubRangeMoved(bool start, int32_t index) {
  const FramePos pos = FromSliderPos(index);
  std::string blockText, frameText;
  FormatPos(pos, blockText, frameText);
  if (start) SetStartBlockFrame(blockText, frameText);
  else SetEndBlockFrame(blockText, frameText);
  (start ? rangeStart_ : rangeEnd_) = pos;
  const auto& notify = start ? onSetActiveRangeStart : onSetActiveRangeEnd;
  if (notify) notify(pos);
}

void CToolBarjd::SetRangeEdge(bool start, const FramePos& pos, bool always) {
  if (!slider_) return;
  const int32_t oldStart = slider_->GetSubBegFrame(), oldEnd = slider_->GetSubEndFrame();
  const int32_t old = start ? oldStart : oldEnd;
  int32_t low = 0, high = -1;
  slider_->GetRange(low, high);
  const int32_t n = ToSliderPos(pos);
  int32_t value = old;
  if (!(low == 0 && high == -1) && low > high) {
    // An illegal range: the old value stays and is reported again.
  } else {
    const auto clamp = [low, high](int32_t v) { return v < low ? low : (v > high ? high : v); };
    const int32_t d = clamp(n);
    const int32_t other = clamp(start ? oldEnd : oldStart);
    const bool accepted = d == n && (start ? d <= other : d >= other);
    if (!accepted) {
      NotifyRangeEnd(start, old);
      if (editsActive_) {
        const int id = start ? IDC_START_FRAME : IDC_END_FRAME;
        QMetaObject::invokeMethod(
            this, [this, id] { OnEditFocusIn(id); }, Qt::QueuedConnection);
      }
      return;
    }
    value = n;
  }
  // The bar's copy of the range follows at once; the report to the main frame may be posted.
  (start ? rangeStart_ : rangeEnd_) = FromSliderPos(value);
  if (old != n || always) {
    if (start) slider_->SetSubRange(value, oldEnd);
    else slider_->SetSubRange(oldStart, value);
    NotifyRangeEnd(start, value);
  }
}

void CToolBarjd::SetRangeStart(const FramePos& pos) { SetRangeEdge(true, pos); }
void CToolBarjd::SetRangeEnd(const FramePos& pos) { SetRangeEdge(false, pos); }

void CToolBarjd::RestoreRangeEdits(const FramePos& start, const FramePos& end) {
  SetRangeEdge(true, start, true);
  SetRangeEdge(false, end, true);
}

int32_t CToolBarjd::CommitStartText(const std::string& blockText, const std::string& frameText, bool asTime) {
  const FramePos start = slider_ ? FromSliderPos(slider_->GetSubBegFrame()) : rangeStart_;
  const FramePos end = slider_ ? FromSliderPos(slider_->GetSubEndFrame()) : rangeEnd_;
  FramePos typed;
  if (!frameText.empty() && ReadTyped(blockText, frameText, asTime, typed)) {
    SetRangeStart(typed);
    SetRangeEnd(end);
    return typed.frame;
  }
  RestoreRangeEdits(start, end);
  return start.frame;
}

int32_t CToolBarjd::CommitEndText(const std::string& blockText, const std::string& frameText, bool asTime) {
  const FramePos start = slider_ ? FromSliderPos(slider_->GetSubBegFrame()) : rangeStart_;
  const FramePos end = slider_ ? FromSliderPos(slider_->GetSubEndFrame()) : rangeEnd_;
  FramePos typed;
  if (!frameText.empty() && ReadTyped(blockText, frameText, asTime, typed)) {
    SetRangeStart(start);
    SetRangeEnd(typed);
    return typed.frame;
  }
  RestoreRangeEdits(start, end);
  return end.frame;
}

// --- focus rules ---

void CToolBarjd::OnEditFocusIn(int editId) {
  if (auto* edit = qobject_cast<QLineEdit*>(Control(editId))) edit->selectAll();
}

void CToolBarjd::OnEditFocusOut(int editId) {
  if (!editsActive_) return;
  if (editId == IDC_CURRENT_FRAME) {
    const FramePos pos = CommitCurrentText(GetControlText(IDC_BLOCK_CURRENT), GetControlText(IDC_CURRENT_FRAME), true);
    if (onNoteActivePos) onNoteActivePos(pos);
    return;
  }
  const bool start = editId == IDC_START_FRAME;
  if (!start && editId != IDC_END_FRAME) return;
  const std::string blockText = GetControlText(start ? IDC_BLOCK_START : IDC_BLOCK_END);
  const std::string frameText = GetControlText(editId);
  if (onBeginWaitCursor) onBeginWaitCursor();
  committing_ = true;
  asyncSliderEvents_ = false;
  if (start) CommitStartText(blockText, frameText, true);
  else CommitEndText(blockText, frameText, true);
  asyncSliderEvents_ = true;
  committing_ = false;
  if (onEndWaitCursor) onEndWaitCursor();
  if (pendingFrameMessage_ != 0) {
    const int message = pendingFrameMessage_;
    pendingFrameMessage_ = 0;
    if (onPostFrameMessage) {
      QMetaObject::invokeMethod(
          this, [this, message] { if (onPostFrameMessage) onPostFrameMessage(message); }, Qt::QueuedConnection);
    }
  }
}

bool CToolBarjd::eventFilter(QObject* watched, QEvent* event) {
  if (editsActive_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    for (int id : {IDC_CURRENT_FRAME, IDC_START_FRAME, IDC_END_FRAME}) {
      if (watched != Control(id)) continue;
      if (event->type() == QEvent::FocusIn) {
        QMetaObject::invokeMethod(this, [this, id] { OnEditFocusIn(id); }, Qt::QueuedConnection);
      } else {
        OnEditFocusOut(id);
      }
    }
  }
  return PlaybackBar::eventFilter(watched, event);
}

namespace {
FramePos ChosenBlockPos(const CToolBarjd& bar, int selector, CLuvexDoc& document, const FramePos& from) {
  const int block = std::atoi(bar.GetControlText(selector).c_str()) - 1;
  return FramePos{static_cast<int16_t>(block), document.GetBlockList().ClampToBlock(block, from.frame)};
}
}  // namespace

void CToolBarjd::ApplyCurrentBlock(CLuvexDoc& document) {
  MoveTo(ChosenBlockPos(*this, IDC_BLOCK_CURRENT, document, document.GetCurrentPos()));
}

void CToolBarjd::ApplyStartBlock(CLuvexDoc& document) {
  SetRangeStart(ChosenBlockPos(*this, IDC_BLOCK_START, document, document.GetRangeStart()));
  document.SetRangeStart(RangeStart());
}

void CToolBarjd::ApplyEndBlock(CLuvexDoc& document) {
  SetRangeEnd(ChosenBlockPos(*this, IDC_BLOCK_END, document, document.GetRangeEnd()));
  document.SetRangeEnd(RangeEnd());
}

}  // namespace pelmora
