#include "zelov56/FcDL/WkRecInf.h"

#include <cstdio>

#include "zelov56/Util/CamDateTime.h"

namespace zelov56 {

namespace {

const char* const kNormalColumns = "Field,Frame No.,Absolute Time,Relative Time\n";
const char* const kEventColumns = "Field,Frame No.,Absolute Time,Relative Time,Event Time\n";
const char* const kBurstColumns =
    "Field,Top Frame,Top Time,Bottom Frame,Bottom Time,Burst Start Time,Burst Interval,Top Absolute Time,"
    "Burst Relative Time\n";
const char* const kMultiColumns =
    "Field,Top Frame,Top Time,Bottom Frame,Bottom Time,Trigger Time,Trigger Interval,T0 Time,Trigger Frame Time\n";

enum class Kind { kNormal, kEvent, kBurst, kMulti, kLinear };

Kind KindOf(int type) {
  if (type >= 3 && type <= 5) return Kind::kEvent;
  if (type >= 6 && type <= 8) return Kind::kBurst;
  if ((type >= 9 && type <= 12) || (type >= 14 && type <= 19)) return Kind::kMulti;
  if (type == 20) return Kind::kLinear;
  return Kind::kNormal;
}

std::string Frame(int32_t n) {
  char text[24];
  std::snprintf(text, sizeof text, "%+ld", static_cast<long>(n));
  return text;
}

std::string Diff(const CamDateTime& a, const CamDateTime& b) { return FormatNsOffset(DateTimeDiffNanos(a, b)); }

}  // namespace

std::string recinf::MakeHeader(int type) {
  text_ = "Recording Mode: ";
  switch (KindOf(type)) {
    case Kind::kEvent: text_ += "Event\n", text_ += kEventColumns; break;
    case Kind::kBurst: text_ += "Burst\n", text_ += kBurstColumns; break;
    case Kind::kMulti: text_ += "Multi-Trigger\n", text_ += kMultiColumns; break;
    case Kind::kLinear: text_ += "Linear\n", text_ += kBurstColumns; break;
    default: text_ += "Normal\n", text_ += kNormalColumns; break;
  }
  return text_;
}

std::string recinf::MakeText(int type) {
  MakeHeader(type);
  switch (KindOf(type)) {
    case Kind::kEvent: MakeEventText(); break;
    case Kind::kBurst: MakeBurstText(); break;
    case Kind::kMulti: MakeMultiTriggerText(); break;
    case Kind::kLinear: MakeLinearText(); break;
    default: MakeNormalText(); break;
  }
  return text_;
}

void recinf::At(int32_t block, int32_t frame, const uint8_t* trigger, const uint8_t* stamp) {
  info_.SetFrame(block, frame, trigger, stamp, nullptr, &blocks_, false);
  info_.Compute(false);
}

recinf::Located recinf::Top(int32_t first, int32_t block) const {
  Located l;
  l.text = ToTextFrame(first, block);
  l.frame = FromTextFrame(l.text, block);
  if (l.frame < first) {
    ++l.text;
    l.frame = FromTextFrame(l.text, block);
  }
  return l;
}

recinf::Located recinf::Bottom(int32_t last, int32_t block) const {
  Located l;
  l.text = ToTextFrame(last, block);
  l.frame = FromTextFrame(l.text, block);
  return l;
}

void recinf::MakeNormalText() {
  const auto [first, last] = GetRange(0);
  const uint8_t* A = blocks_.GetTimeStampsA(0, secondStamps);
  const uint8_t* B = blocks_.GetTimeStampsB(0, secondStamps);
  const uint8_t* T = blocks_.GetTimeStamps5(0);
  const Located top = Top(first, 0);
  At(0, top.frame, T, A);
  const CamDateTime trigger = info_.GetTriggerTime();
  const int64_t offset = info_.GetTriggerOffset();
  text_ += "Top Frame," + Frame(top.text) + "," + FormatCamDateTimeNs(info_.GetFrameTime()) + "," +
           FormatNsOffset(info_.GetRelativeTime()) + "\n";
  const Located bottom = Bottom(last, 0);
  At(0, bottom.frame, T, B);
  text_ += "Bottom Frame," + Frame(bottom.text) + "," + FormatCamDateTimeNs(info_.GetFrameTime()) + "," +
           FormatNsOffset(info_.GetRelativeTime()) + "\n";
  const std::string tail = ",+0," + FormatCamDateTimeNs(trigger) + "," + FormatNsOffset(offset);
  trigger_ = trigger;
  triggerOffset_ = offset;
  text_ += "Trigger Frame" + tail + "\n";
  if (!eventForm_) text_ += "T0 Frame" + tail + "\n";
}

void recinf::MakeEventText() {
  eventForm_ = true;
  MakeNormalText();
  eventForm_ = false;
  // The trigger line gets block 0's trigger time; the T0 line follows.
  const CWkBlockRecord* block0 = blocks_.GetBlock(0);
  text_.pop_back();
  text_ += "," + (block0 ? FormatCamDateTimeNs(block0->trigger) : std::string()) + "\n";
  text_ += "T0 Frame,+0," + FormatCamDateTimeNs(trigger_) + "," + FormatNsOffset(triggerOffset_) + "\n";

  const std::vector<CWkTmsData>& E = GetEventStamps();
  const uint8_t* T = blocks_.GetTimeStamps5(0);
  struct Event {
    int32_t k;
    const CWkBlockRecord* record;
  };
  std::vector<Event> events;
  int32_t k = 1;
  while (const CWkBlockRecord* r = blocks_.NextEventBlock(k)) {
    if (GetRange(k).first != 0) events.push_back({k, r});
    ++k;
  }
  auto stampOf = [&](int32_t k) -> const uint8_t* {
    return size_t(k) <= E.size() && E[size_t(k) - 1].valid ? E[size_t(k) - 1].area.data() : nullptr;
  };
  bool eventTimes = true;
  for (const Event& e : events) {
    const CamDateTime& d = e.record->trigger;
    if (d.year % 100 == 0 || d.month == 0 || d.day == 0) eventTimes = false;
  }
  int i = 1;
  for (const Event& e : events) {
    const Located top = Top(GetRange(e.k).first, 0);
    At(0, top.frame, T, stampOf(e.k));
    char label[24];
    std::snprintf(label, sizeof label, "Event(%d),", i++);
    text_ += label + Frame(top.text) + "," + FormatCamDateTimeNs(info_.GetFrameTime()) + "," +
             FormatNsOffset(info_.GetRelativeTime());
    if (eventTimes) text_ += "," + FormatCamDateTimeNs(e.record->trigger);
    text_ += "\n";
  }
}

void recinf::BlockLines(bool) {
  const bool reference = info_.GetReferenceIsBase();
  info_.SetReferenceIsBase(false);
  const CWkBlockRecord* block0 = blocks_.GetBlock(0);
  const CamDateTime R = block0 ? block0->trigger : CamDateTime{};
  CamDateTime Rr = R;
  RoundCamDateTime(&Rr, info_.GetRoundingDigits());
  const uint8_t* T = blocks_.GetTimeStamps5(0);
  for (int32_t i = 0; i < blocks_.GetBlockCount(); ++i) {
    if (!IsBlockIncluded(i)) continue;
    const auto [first, last] = GetRange(i);
    const bool frames = GetFrameCount(i) != 0;
    const Located top = Top(first, i);
    At(i, top.frame, T, blocks_.GetTimeStampsA(i, secondStamps));
    const CamDateTime F = info_.GetFrameTime();
    const int64_t topTime = frames ? info_.GetRelativeTime() : 0;
    const Located bottom = Bottom(last, i);
    At(i, bottom.frame, T, blocks_.GetTimeStampsB(i, secondStamps));
    const int64_t bottomTime = frames ? info_.GetRelativeTime() : 0;
    const CWkBlockRecord* r = blocks_.GetBlock(i);
    const CamDateTime B = r ? r->trigger : CamDateTime{};
    char label[24];
    std::snprintf(label, sizeof label, "Block(%d),", int(i + 1));
    text_ += label + Frame(top.text) + "," + FormatNsOffset(topTime) + "," + Frame(bottom.text) + "," +
             FormatNsOffset(bottomTime) + "," + FormatCamDateTimeNs(B) + "," + Diff(B, R) + "," +
             FormatCamDateTimeNs(F) + "," + Diff(F, Rr) + "\n";
  }
  text_ += "\n";
  info_.SetReferenceIsBase(reference);
}

void recinf::MakeBurstText() { BlockLines(false); }
void recinf::MakeLinearText() { BlockLines(true); }

void recinf::MakeMultiTriggerText() {
  const CWkBlockRecord* block0 = blocks_.GetBlock(0);
  const CamDateTime R = block0 ? block0->trigger : CamDateTime{};
  for (int32_t i = 0; i < blocks_.GetBlockCount(); ++i) {
    if (!IsBlockIncluded(i)) continue;
    const auto [first, last] = GetBlockRange(i);
    const uint8_t* T = blocks_.GetTimeStamps5(i);
    const Located top = Top(first, i);
    At(i, top.frame, T, blocks_.GetTimeStampsA(i, secondStamps));
    const CamDateTime G = info_.GetTriggerTime();
    const int64_t topTime = info_.GetRelativeTime();
    const Located bottom = Bottom(last, i);
    At(i, bottom.frame, T, blocks_.GetTimeStampsB(i, secondStamps));
    const int64_t bottomTime = info_.GetRelativeTime();
    const CWkBlockRecord* r = blocks_.GetBlock(i);
    const CamDateTime B = r ? r->trigger : CamDateTime{};
    char label[24];
    std::snprintf(label, sizeof label, "Block(%d),", int(i + 1));
    text_ += label + Frame(top.text) + "," + FormatNsOffset(topTime) + "," + Frame(bottom.text) + "," +
             FormatNsOffset(bottomTime) + "," + FormatCamDateTimeNs(B) + "," + Diff(B, R) + "," +
             FormatCamDateTimeNs(G) + "," + FormatCamDateTimeNs(G) + "\n";
  }
}

int32_t wksaveinf::ToTextFrame(int32_t frame, int32_t block) const {
  return ScaleDownInBlocks(frame, rate_, conv_, block, blocks_);
}

int32_t wksaveinf::FromTextFrame(int32_t frame, int32_t block) const {
  return ScaleUpInBlocks(frame, rate_, conv_, block, blocks_);
}

}  // namespace zelov56
