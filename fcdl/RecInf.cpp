#include "fcdl/RecInf.h"

#include <cstdio>

#include "fcdl/FrameScaling.h"
#include "fcdl/InfoTexts.h"

namespace fcdl {

namespace {

constexpr int kEventEntries = 16;  // block-list entries 1..15 can carry an event

std::string BlockField(int block) {
  char text[24];
  std::snprintf(text, sizeof text, "Block(%d),", block + 1);
  return text;
}

}  // namespace

std::string recinf::MakeList(int mode) {
  text_.clear();
  switch (mode) {
    case 1: EventList(); break;
    case 2: BurstList(); break;
    case 3:
    case 4: MultiTriggerList(); break;
    default: NormalList(); break;
  }
  return text_;
}

void recinf::NormalHeading() {
  text_ = std::string(ModeLineNormal) + "Field,Frame No.,Absolute Time,Relative Time\n";
}
void recinf::EventHeading() {
  text_ = std::string(ModeLineEvent) + "Field,Frame No.,Absolute Time,Relative Time,Event Time\n";
}
void recinf::BurstHeading() {
  text_ = std::string(ModeLineBurst) +
          "Field,Top Frame,Top Time,Bottom Frame,Bottom Time,Burst Start Time,Burst Interval,"
          "Top Absolute Time,Burst Relative Time\n";
}
void recinf::MultiTriggerHeading() {
  text_ = std::string(ModeLineMultiTrigger) +
          "Field,Top Frame,Top Time,Bottom Frame,Bottom Time,Trigger Time,Trigger Interval,T0 "
          "Time,Trigger Frame Time\n";
}

recinf::Located recinf::LocateFirst(int32_t first, int block) const {
  Located l;
  l.output = ToOutputFrame(first, block);
  l.recorded = ToRecordedFrame(l.output, block);
  if (l.recorded < first) {
    ++l.output;
    l.recorded = ToRecordedFrame(l.output, block);
  }
  return l;
}

recinf::Located recinf::LocateLast(int32_t last, int block) const {
  Located l;
  l.output = ToOutputFrame(last, block);
  l.recorded = ToRecordedFrame(l.output, block);
  return l;
}

void recinf::At(int block, int64_t frame) {
  info_.SetPosition(block, static_cast<int32_t>(frame));
  info_.Update(false);
}

std::string recinf::FrameRow(const char* field, int64_t output) {
  return field + FrameNoText(output) + "," + DateTimeText(info_.GetFrameTime()) + "," +
         OffsetText5(info_.GetElapsed());
}

void recinf::TopAndBottomRows() {
  int32_t first = 0, last = -1;
  BlockRange(0, first, last);
  const Located top = LocateFirst(first, 0);
  At(0, top.recorded);
  text_ += FrameRow("Top Frame,", top.output) + "\n";
  const Located bottom = LocateLast(last, 0);
  At(0, bottom.recorded);
  text_ += FrameRow("Bottom Frame,", bottom.output) + "\n";
}

void recinf::NormalList() {
  NormalHeading();
  TopAndBottomRows();
  At(0, 0);
  text_ += FrameRow("Trigger Frame,", 0) + "\n";
  text_ += FrameRow("T0 Frame,", 0) + "\n";
}

void recinf::EventList() {
  EventHeading();
  TopAndBottomRows();
  At(0, 0);
  text_ += FrameRow("Trigger Frame,", 0) + "," + DateTimeText(blocks_.TriggerDateTime(0)) + "\n";
  text_ += FrameRow("T0 Frame,", 0) + "\n";
  for (int n = 1; n < kEventEntries; ++n) {
    const BlockEntry* e = blocks_.Entry(n);
    if (e == nullptr || !e->IsValid()) continue;
    const Located ev = LocateFirst(e->firstRecorded, 0);
    At(0, ev.recorded);
    char field[24];
    std::snprintf(field, sizeof field, "Event(%d),", n);
    std::string row = field + FrameNoText(ev.output) + "," + DateTimeText(info_.GetFrameTime()) + ",";
    At(n, ev.recorded);
    row += OffsetText5(info_.GetElapsed()) + "," + DateTimeText(blocks_.TriggerDateTime(n)) + "\n";
    text_ += row;
  }
}

std::string recinf::BurstRow(int block, int64_t top, int64_t topTime, int64_t bottom, int64_t bottomTime,
                             const TimeRecord& B, const TimeRecord& A, const TimeRecord& T) const {
  return BlockField(block) + FrameNoText(top) + "," + OffsetText4(topTime) + "," + FrameNoText(bottom) + "," +
         OffsetText4(bottomTime) + "," + DateTimeText(B) + "," + OffsetText4(DateTimeDiffMicros(B, T)) + "," +
         DateTimeText(A) + "," + OffsetText4(DateTimeDiffMicros(A, T)) + "\n";
}

std::string recinf::MultiTriggerRow(int block, int64_t top, int64_t topTime, int64_t bottom, int64_t bottomTime,
                                    const TimeRecord& B, const TimeRecord& T, const TimeRecord& Z,
                                    const TimeRecord& R) const {
  return BlockField(block) + FrameNoText(top) + "," + OffsetText4(topTime) + "," + FrameNoText(bottom) + "," +
         OffsetText4(bottomTime) + "," + DateTimeText(B) + "," + OffsetText4(DateTimeDiffMicros(B, T)) + "," +
         DateTimeText(Z) + "," + DateTimeText(R) + "\n";
}

void recinf::BurstList() {
  BurstHeading();
  const TimeRecord T = ToTimeRecord(blocks_.TriggerDateTime(0));
  for (int i = 0; i < blocks_.BlockCount(); ++i) {
    if (!IsBlockListed(i)) continue;
    int32_t first = 0, last = -1;
    BlockRange(i, first, last);
    const Located top = LocateFirst(first, i);
    const Located bottom = LocateLast(last, i);
    At(i, top.recorded);
    const TimeRecord A = info_.GetFrameTime();
    int64_t topTime = 0, bottomTime = 0;
    if (BlockFrames(i) != 0) {
      topTime = info_.GetElapsed();
      At(i, bottom.recorded);
      bottomTime = info_.GetElapsed();
    }
    const TimeRecord B = ToTimeRecord(blocks_.TriggerDateTime(i));
    text_ += BurstRow(i, top.output, topTime, bottom.output, bottomTime, B, A, T);
  }
  text_ += "\n";
}

void recinf::MultiTriggerList() {
  MultiTriggerHeading();
  if (blocks_.BlockCount() <= 0) return;
  At(0, 0);
  const TimeRecord T = ToTimeRecord(blocks_.TriggerDateTime(0));
  for (int i = 0; i < blocks_.BlockCount(); ++i) {
    if (!IsBlockListed(i)) continue;
    int32_t first = 0, last = -1;
    BlockRangeJd(i, first, last);
    const Located top = LocateFirst(first, i);
    const Located bottom = LocateLast(last, i);
    At(i, top.recorded);
    const int64_t topTime = info_.GetElapsed();
    At(i, bottom.recorded);
    const int64_t bottomTime = info_.GetElapsed();
    const TimeRecord B = ToTimeRecord(blocks_.TriggerDateTime(i));
    At(i, 0);
    const TimeRecord Z = info_.GetFrameTime();
    const TimeRecord R = info_.GetReferenceTime();
    text_ += MultiTriggerRow(i, top.output, topTime, bottom.output, bottomTime, B, T, Z, R);
  }
}

void jdrecinf::BlockRange(int block, int32_t& first, int32_t& last) const {
  blocks_.RecordedRange(block, first, last);
}
int64_t jdrecinf::BlockFrames(int block) const { return blocks_.Recorded(block); }

void jdsaveinf::BlockRange(int block, int32_t& first, int32_t& last) const {
  blocks_.TransferRange(block, first, last);
}
int64_t jdsaveinf::BlockFrames(int block) const { return blocks_.Transferred(block); }
int64_t jdsaveinf::ToOutputFrame(int64_t frame, int block) const {
  return BlockRecordToOutputFrame(frame, rate_, passRate_, block, blocks_);
}
int64_t jdsaveinf::ToRecordedFrame(int64_t output, int block) const {
  return BlockOutputToRecordFrame(output, rate_, passRate_, block, blocks_);
}
bool jdsaveinf::IsBlockListed(int block) const { return blocks_.Transferred(block) != 0; }

}  // namespace fcdl
