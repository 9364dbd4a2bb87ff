#include "zelov56/FcDL/QvRecInf.h"

#include <cstdio>

namespace zelov56 {

namespace {

enum class QvTableKind { kNormal, kEvent, kBurst, kMulti };

QvTableKind QvTableOf(int mode) {
  if (mode >= 3 && mode <= 5) return QvTableKind::kEvent;
  if (mode >= 6 && mode <= 8) return QvTableKind::kBurst;
  if (mode >= 9 && mode <= 12) return QvTableKind::kMulti;
  return QvTableKind::kNormal;
}

std::string QvFrameNo(int32_t n) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(n));
  return text;
}

std::string QvBlockLabel(int32_t i) {
  char text[24];
  std::snprintf(text, sizeof text, "Block(%d),", static_cast<int>(i + 1));
  return text;
}

}  // namespace

std::string qvrecinf::MakeHeader(int mode) {
  text_ = "Recording Mode: ";
  switch (QvTableOf(mode)) {
    case QvTableKind::kEvent:
      text_ += "Event\nField,Frame No.,Absolute Time,Relative Time,Event Time\n";
      break;
    case QvTableKind::kBurst:
      text_ +=
          "Burst\nField,Top Frame,Top Time,Bottom Frame,Bottom Time,Burst Start Time,Burst Interval,"
          "Top Absolute Time,Burst Relative Time\n";
      break;
    case QvTableKind::kMulti:
      text_ +=
          "Multi-Trigger\nField,Top Frame,Top Time,Bottom Frame,Bottom Time,Trigger Time,Trigger Interval,T0 Time,"
          "Trigger Frame Time\n";
      break;
    default:
      text_ += "Normal\nField,Frame No.,Absolute Time,Relative Time\n";
      break;
  }
  return text_;
}

std::string qvrecinf::MakeText(int mode) {
  MakeHeader(mode);
  switch (QvTableOf(mode)) {
    case QvTableKind::kEvent: MakeEventText(); break;
    case QvTableKind::kBurst: MakeBurstText(); break;
    case QvTableKind::kMulti: MakeMultiTriggerText(); break;
    default: MakeNormalText(); break;
  }
  return text_;
}

qvrecinf::Located qvrecinf::First(int32_t frame, int32_t block) const {
  Located l;
  l.output = ToOutput(frame, block);
  l.recorded = ToRecorded(l.output, block);
  if (l.recorded < frame) {
    ++l.output;
    l.recorded = ToRecorded(l.output, block);
  }
  return l;
}

qvrecinf::Located qvrecinf::Last(int32_t frame, int32_t block) const {
  Located l;
  l.output = ToOutput(frame, block);
  l.recorded = ToRecorded(l.output, block);
  return l;
}

void qvrecinf::At(int32_t block, int32_t frame, const uint8_t* trigger, const uint8_t* stamp) {
  info_.SetFrame(block, frame, trigger, stamp, nullptr, &blocks_, 0);
  info_.Compute(false);
}

void qvrecinf::NormalLines(bool eventForm) {
  const bool kindB = selector_ != 0;
  const auto [first, last] = BlockRange(0);
  const uint8_t* trigger = blocks_.StampA3(0);
  const Located top = First(first, 0);
  At(0, top.recorded, trigger, blocks_.StampFirst(0, kindB));
  const DateTime reference = info_.BlockReference();
  const int64_t second = info_.SecondDifference();
  text_ += "Top Frame," + QvFrameNo(top.output) + "," + DateTimeText(info_.FrameTime()) + "," +
           MicrosOffsetText(info_.Difference()) + "\n";
  const Located bottom = Last(last, 0);
  At(0, bottom.recorded, trigger, blocks_.StampSecond(0, kindB));
  text_ += "Bottom Frame," + QvFrameNo(bottom.output) + "," + DateTimeText(info_.FrameTime()) + "," +
           MicrosOffsetText(info_.Difference()) + "\n";
  const std::string tail = ",0," + DateTimeText(reference) + "," + MicrosOffsetText(second);
  text_ += "Trigger Frame" + tail;
  if (eventForm) {
    const QvBlockRecord* record0 = blocks_.Record(0);
    text_ += "," + DateTimeText(record0 ? record0->time : DateTime{});
  }
  text_ += "\n";
  text_ += "T0 Frame" + tail + "\n";
}

void qvrecinf::MakeNormalText() { NormalLines(false); }

void qvrecinf::MakeEventText() {
  NormalLines(true);
  const std::vector<CQvTmsData>& stamps = EventStamps();
  const uint8_t* trigger = blocks_.StampA3(0);
  int number = 1;
  for (int32_t k = 0;; ++k) {
    const QvBlockRecord* r = blocks_.NextEventBlock(k);
    if (r == nullptr) break;
    const int32_t start = BlockRange(k).first;
    if (start == 0) continue;
    const size_t entry = static_cast<size_t>(k) - 1;
    const uint8_t* stamp = entry < stamps.size() && stamps[entry].present ? stamps[entry].record.data() : nullptr;
    const Located l = First(start, 0);
    At(0, l.recorded, trigger, stamp);
    char label[24];
    std::snprintf(label, sizeof label, "Event(%d),", number++);
    text_ += label + QvFrameNo(l.output) + "," + DateTimeText(info_.FrameTime()) + "," +
             MicrosOffsetText(info_.Difference()) + "," + DateTimeText(r->time) + "\n";
  }
}

void qvrecinf::MakeBurstText() {
  const bool kindB = selector_ != 0;
  const bool useSecond = info_.UseSecondReference();
  info_.SetUseSecondReference(false);
  const QvBlockRecord* record0 = blocks_.Record(0);
  const DateTime first0 = record0 ? record0->time : DateTime{};
  // Every block's times count from the first block's trigger (its stamp when the recording has
  // one), as the other tables do.
  const uint8_t* trigger = blocks_.StampA3(0);
  for (int32_t i = 0; i < blocks_.BlockCount(); ++i) {
    if (!IsBlockIncluded(i)) continue;
    const auto [first, last] = BlockRange(i);
    const Located top = First(first, i);
    At(i, top.recorded, trigger, blocks_.StampFirst(i, kindB));
    const DateTime topTime = info_.FrameTime();
    const int64_t topRelative = info_.Difference();
    const Located bottom = Last(last, i);
    At(i, bottom.recorded, trigger, blocks_.StampSecond(i, kindB));
    const QvBlockRecord* r = blocks_.Record(i);
    const DateTime start = r ? r->time : DateTime{};
    text_ += QvBlockLabel(i) + QvFrameNo(top.output) + "," + MicrosOffsetText(topRelative) + "," +
             QvFrameNo(bottom.output) + "," + MicrosOffsetText(info_.Difference()) + "," + DateTimeText(start) + "," +
             MicrosOffsetText(MicrosecondsBetween(start, first0)) + "," + DateTimeText(topTime) + "," +
             MicrosOffsetText(MicrosecondsBetween(topTime, first0)) + "\n";
  }
  text_ += "\n";
  info_.SetUseSecondReference(useSecond);
}

void qvrecinf::MakeMultiTriggerText() {
  const bool kindB = selector_ != 0;
  const QvBlockRecord* record0 = blocks_.Record(0);
  const DateTime first0 = record0 ? record0->time : DateTime{};
  for (int32_t i = 0; i < blocks_.BlockCount(); ++i) {
    if (!IsBlockIncluded(i)) continue;
    const auto [first, last] = BlockRange(i);
    const uint8_t* trigger = blocks_.StampA3(i);
    const Located top = First(first, i);
    At(i, top.recorded, trigger, blocks_.StampFirst(i, kindB));
    const DateTime reference = info_.BlockReference();
    const int64_t topRelative = info_.Difference();
    const Located bottom = Last(last, i);
    At(i, bottom.recorded, trigger, blocks_.StampSecond(i, kindB));
    const QvBlockRecord* r = blocks_.Record(i);
    const DateTime start = r ? r->time : DateTime{};
    text_ += QvBlockLabel(i) + QvFrameNo(top.output) + ", " + MicrosOffsetText(topRelative) + ", " +
             QvFrameNo(bottom.output) + ", " + MicrosOffsetText(info_.Difference()) + ", " + DateTimeText(start) + ", " +
             MicrosOffsetText(MicrosecondsBetween(start, first0)) + ", " + DateTimeText(reference) + "," +
             DateTimeText(reference) + "\n";
  }
}

int32_t qvsaveinf::ToOutput(int32_t frame, int32_t block) const {
  return ScaleDownInBlocks(frame, rate_, conv_, block, blocks_);
}

int32_t qvsaveinf::ToRecorded(int32_t frame, int32_t block) const {
  return ScaleUpInBlocks(frame, rate_, conv_, block, blocks_);
}

}  // namespace zelov56
