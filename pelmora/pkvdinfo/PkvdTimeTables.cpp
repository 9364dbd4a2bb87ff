// The frame and block time tables of the property text ("Recording Information") and their
// forms restricted to the frames of a conversion.
#include <optional>

#include "common/FrameTime.h"
#include "pelmora/conversion/ConvFrameList.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvdinfo/PkvdPropetyBase.h"
#include "pelmora/pkvdinfo/RecordingTexts.h"
#include "pelmora/pkvdinfo/src/InfoText.h"

namespace pelmora {

using pkvdinfo_detail::BlankSeparatedNumbers;
using pkvdinfo_detail::Printf;

namespace {

std::string FrameText(long frame) { return Printf("%+ld", frame); }

std::string OffsetText(const AbsTime& later, const AbsTime& earlier, int layout) {
  TimeOffset offset = AbsTime::Difference(later, earlier);
  offset.Format(layout);
  return offset.text;
}

// One event row of a frame table: the frame printed, the frame whose times are given and the
// event whose time is appended in event mode.
struct EventRow {
  long printed = 0;
  long timed = 0;
  std::optional<long> event;
};

}  // namespace

bool CPkvdPropetyBase::IsEstOn() { return m_client.GetESTMode() > 0; }

AbsTime CPkvdPropetyBase::ParseStamp(const std::string& text) {
  return ParseServerTime(text, m_absTimeLayout, m_document.GetTimeAccuracyFlag());
}

namespace {

// The time stamp of a frame; false when the frame carries none or its text cannot be read.
template <class Parse>
bool StampOf(PkvdInfoDocument& document, int16_t block, int32_t frame, Parse parse, AbsTime& time) {
  std::string text;
  if (!document.GetFrameTime2Str(block, frame, text)) return false;
  try {
    time = parse(text);
    return true;
  } catch (const AbsTime::Invalid_arg&) {
  } catch (const YMDhms::Invalid_arg&) {
  }
  return false;
}

}  // namespace

int CPkvdPropetyBase::FormatFrameTimes(const FramePos& pos, const AbsTime& blockStart, const AbsTime& triggerTime,
                                       PkvdInfoDocument& document, std::string& absText, std::string& relText) {
  const bool est = IsEstOn();
  const int32_t rate = m_client.GetFrameRate();
  const auto parse = [this](const std::string& t) { return ParseStamp(t); };
  AbsTime time;
  const bool stamped = StampOf(document, pos.block, pos.frame, parse, time);
  const AbsTime& reference =
      m_client.GetFrameTime() != 0 && document.GetTimeOrigin() == 1 ? triggerTime : blockStart;
  if (stamped || !est) {
    if (!stamped) time = AbsTime(blockStart, rate, document.FrameToPeriods(pos.frame), m_absTimeLayout);
    absText = time.Format(m_absTimeLayout);
    relText = OffsetText(time, reference, m_frameRelTimeLayout);
    return 1;
  }
  absText = kNoAbsTime;
  relText = kNoRelTime;
  return 0;
}

std::string CPkvdPropetyBase::FormatBlockRelativeTime(int16_t block, int32_t frame, const SBILIST& scenes,
                                                      PkvdInfoDocument& document) {
  if (IsEstOn() && !document.HasTimeStamps()) return kNoRelTime;
  FramePos pos{0, 0}, ref{0, 0};
  if (scenes.kind == SBILIST::kMultiTrigger) {
    pos = {block, frame};
    ref = {block, 0};
  } else if (scenes.kind == SBILIST::kBurst) {
    pos = document.GetFramePosOfIndex(frame);
  }
  const auto parse = [this](const std::string& t) { return ParseStamp(t); };
  AbsTime time, reference;
  if (!StampOf(document, pos.block, pos.frame, parse, time) || !StampOf(document, ref.block, ref.frame, parse, reference)) {
    const int32_t rate = m_client.GetFrameRate();
    const auto periods = [&](int32_t f) { return scenes.kind == SBILIST::kBurst ? f : document.FrameToPeriods(f); };
    time = scenes.GetFrameAbsTime(rate, pos.block, periods(pos.frame), m_absTimeLayout);
    reference = scenes.GetFrameAbsTime(rate, ref.block, periods(ref.frame), m_absTimeLayout);
  }
  if (m_client.GetFrameTime() != 0 && document.GetTimeOrigin() == 1 && scenes.kind != SBILIST::kBurst) {
    AbsTime trigger;
    if (document.GetTrigTimeList().GetItem(block, trigger)) reference = trigger;
  }
  return OffsetText(time, reference, m_relTimeLayout);
}

// --- tables of recordings without trigger blocks ---

namespace {

struct FrameTableInput {
  long top = 0;
  long bottom = 0;
  long trigger = 0;
  AbsTime blockStart;
  std::vector<EventRow> events;
  bool eventMode = false;
  bool withTimes = false;
  TriggerTimeTable triggers;
  TriggerTimeTable eventTimes;
  std::vector<long> eventFrames;
};

// What both frame tables read alike: the mode, the trigger and event lists, block 0's trigger
// frame, and whether the recording gives frame times at all.
void PrepareFrameTable(PkvdInfoDocument& document, CPkvdFcClient& client, bool est, FrameTableInput& in) {
  in.eventMode = client.GetRecMethod().find("EVENT") != std::string::npos;
  in.triggers = document.GetTrigTimeList();
  in.eventTimes = document.GetEventTimeList();
  int32_t trigger = 0;
  document.GetBlockTriggerFrame(0, trigger);
  in.trigger = trigger;
  in.eventFrames = BlankSeparatedNumbers(client.GetEventFrameList());
  std::string stamp;
  in.withTimes = document.GetFrameTime2Str(0, 0, stamp) && (!est || document.HasTimeStamps());
}

}  // namespace

static std::string BuildFrameTable(CPkvdPropetyBase& self, PkvdInfoDocument& document, const FrameTableInput& in) {
  const bool withTimes = in.withTimes, eventMode = in.eventMode;
  const TriggerTimeTable& triggers = in.triggers;
  const TriggerTimeTable& events = in.eventTimes;
  struct Row {
    std::string name, frame, abs, rel;
  };
  std::vector<Row> rows = {{"Top Frame", FrameText(in.top), "", ""},
                           {"Bottom Frame", FrameText(in.bottom), "", ""},
                           {"Trigger Frame", FrameText(in.trigger), "", ""},
                           {"T0 Frame", FrameText(0), "", ""}};
  const long fixed[] = {in.top, in.bottom, in.trigger, 0};
  AbsTime triggerTime;
  triggers.GetItem(0, triggerTime);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!withTimes) {
      rows[i].abs = CPkvdPropetyBase::kNoAbsTime;
      rows[i].rel = CPkvdPropetyBase::kNoRelTime;
      if (eventMode && i == 2) rows[i].rel += std::string(",") + CPkvdPropetyBase::kNoAbsTime;
      continue;
    }
    const int ok = self.FormatFrameTimes({0, static_cast<int32_t>(fixed[i])}, in.blockStart, triggerTime, document,
                                         rows[i].abs, rows[i].rel);
    if (eventMode && i == 2 && ok) rows[i].rel += "," + triggers.GetEventText(0);
  }
  std::string text;
  for (const Row& r : rows) text += Printf("%s,%s,%s,%s\n", r.name.c_str(), r.frame.c_str(), r.abs.c_str(), r.rel.c_str());
  int ordinal = 0;
  for (const EventRow& e : in.events) {
    if (e.printed == in.trigger) continue;
    std::string abs = CPkvdPropetyBase::kNoAbsTime, rel = CPkvdPropetyBase::kNoRelTime;
    if (withTimes) {
      const int ok = self.FormatFrameTimes({0, static_cast<int32_t>(e.timed)}, in.blockStart, triggerTime, document,
                                           abs, rel);
      if (eventMode && ok && e.event) rel += "," + events.GetEventText(static_cast<int>(*e.event));
    }
    text += Printf("%s(%d),%s,%s,%s\n", "Event", ++ordinal, FrameText(e.printed).c_str(), abs.c_str(), rel.c_str());
  }
  return text;
}

std::string CPkvdPropetyBase::MakeFrameTimeTable(PkvdInfoDocument& document) {
  FrameTableInput in;
  PrepareFrameTable(document, m_client, IsEstOn(), in);
  for (long e : in.eventFrames) in.events.push_back({e, e, e});
  const SBILIST scenes = document.BuildSceneList();
  const SBIITEM& first = scenes.GetBlock(0);
  in.top = GetBlockBegin(first);
  in.bottom = GetBlockEnd(first);
  if (in.withTimes) in.blockStart = scenes.GetFrameAbsTime(m_client.GetFrameRate(), first.blockNo, 0, 2);
  return BuildFrameTable(*this, document, in);
}

std::string CPkvdPropetyBase::FormatTriggerEventLines(PkvdInfoDocument& document, const std::string& outputNumbers,
                                                      const std::string& frameNumbers,
                                                      const ConvFnoAllBlock& convFrames, const SBILIST&,
                                                      const SBILIST&) {
  FrameTableInput in;
  PrepareFrameTable(document, m_client, IsEstOn(), in);
  ConvFnoBlock block;
  if (convFrames.GetBlockByNumber(0, block) && block.frameCount > 0) {
    in.top = block.GetSourceFrame(0);
    in.bottom = block.GetSourceFrame(block.frameCount - 1);
  }
  // Entry k of the output numbers is printed, entry k of the recorded numbers gives the times
  // and entry k of the recording's event list the event time.
  const std::vector<long> printed = BlankSeparatedNumbers(outputNumbers);
  const std::vector<long> timed = BlankSeparatedNumbers(frameNumbers);
  for (size_t k = 0; k < printed.size(); ++k) {
    EventRow row{printed[k], k < timed.size() ? timed[k] : printed[k], std::nullopt};
    if (k < in.eventFrames.size()) row.event = in.eventFrames[k];
    in.events.push_back(row);
  }
  if (in.withTimes) in.blockStart = document.GetBlockList().GetFrameAbsTime(m_client.GetFrameRate(), 0, 0, 2);
  return BuildFrameTable(*this, document, in);
}

// --- tables of recordings with trigger blocks ---

std::string CPkvdPropetyBase::BlockFrameAbsTime(int16_t block, int32_t frame, const SBIITEM& record,
                                                const SBILIST& scenes, bool est, AbsTime* out) {
  AbsTime time;
  const auto parse = [this](const std::string& t) { return ParseStamp(t); };
  if (!StampOf(m_document, block, frame, parse, time)) {
    if (est) return kNoAbsTime;
    if (scenes.kind == SBILIST::kBurst)
      time = record.t0Time;
    else
      time = scenes.GetFrameAbsTime(m_client.GetFrameRate(), block, m_document.FrameToPeriods(frame), m_absTimeLayout);
  }
  if (out) *out = time;
  return time.Format(m_absTimeLayout);
}


// What both block tables read once: the trigger times, the scene list parsed from the block
// text, and the first block's trigger time.
struct CPkvdPropetyBase::BlockTableInput {
  TriggerTimeTable triggers;
  SBILIST scenes;
  AbsTime first;
  bool est = false;
  int32_t rate = 0;
};

CPkvdPropetyBase::BlockTableInput CPkvdPropetyBase::PrepareBlockTable(PkvdInfoDocument& document,
                                                                      const std::string& blockInfo) {
  BlockTableInput in;
  in.triggers = document.GetTrigTimeList();
  in.scenes.Parse(document.GetBlockList().kind, blockInfo, document.GetTimeAccuracyFlag());
  in.est = IsEstOn();
  in.rate = m_client.GetFrameRate();
  std::string text;
  GetFirstTriggerTime(in.rate, in.scenes, in.triggers, in.first, text);
  return in;
}

void CPkvdPropetyBase::FillBlockTimes(const BlockTableInput& in, const SBIITEM& record, bool kind1,
                                      int32_t seventhFrame, int32_t eighthFrame, BlockRowCells& r) {
  const int16_t b = record.blockNo;
  AbsTime trigger;
  GetTriggerTime(in.rate, in.scenes, in.triggers, record, b, trigger, r.triggerTime);
  r.interval = OffsetText(trigger, in.first, m_relTimeLayout);
  if (kind1) {
    // The trigger frame's time and its offset from the first block's trigger.
    AbsTime frameTime, zero;
    std::string zeroText;
    r.seventh = BlockFrameAbsTime(b, seventhFrame, record, in.scenes, in.est, &frameTime);
    GetTriggerTime(in.rate, in.scenes, in.triggers, record, 0, zero, zeroText);
    r.eighth = r.seventh == kNoAbsTime ? std::string(kNoRelTime) : OffsetText(frameTime, zero, m_relTimeLayout);
  } else {
    r.seventh = BlockFrameAbsTime(b, seventhFrame, record, in.scenes, in.est, nullptr);
    r.eighth = BlockFrameAbsTime(b, eighthFrame, record, in.scenes, in.est, nullptr);
  }
}

namespace {

void FillPlaceholders(CPkvdPropetyBase::BlockRowCells& r) {
  r.topTime = r.bottomTime = r.interval = CPkvdPropetyBase::kNoRelTime;
  r.triggerTime = r.seventh = r.eighth = CPkvdPropetyBase::kNoAbsTime;
}

std::string FormatBlockRow(int ordinal, const CPkvdPropetyBase::BlockRowCells& r) {
  return Printf("Block(%d),%s,%s,%s,%s,%s,%s,%s,%s\n", ordinal, r.top.c_str(), r.topTime.c_str(), r.bottom.c_str(),
                r.bottomTime.c_str(), r.triggerTime.c_str(), r.interval.c_str(), r.seventh.c_str(), r.eighth.c_str());
}

}  // namespace

std::string CPkvdPropetyBase::MakeTriggerTimeTable(PkvdInfoDocument& document) {
  const BlockTableInput in = PrepareBlockTable(document, MakeBlockInfoText().text);
  const bool kind1 = in.scenes.kind == SBILIST::kBurst;
  std::string table;
  int ordinal = 0;
  for (const SBIITEM& record : document.GetBlockList().blocks) {
    const int16_t b = record.blockNo;
    BlockRowCells r;
    r.top = FrameText(kind1 ? GetTopFrameOfKind1(record) : GetTopFrame(record));
    r.bottom = FrameText(kind1 ? GetBottomFrameOfKind1(record) : GetBottomFrame(record));
    if (!in.est || document.HasTimeStamps()) {
      r.topTime = FormatBlockRelativeTime(b, record.recStart, in.scenes, document);
      r.bottomTime = FormatBlockRelativeTime(b, record.recEnd, in.scenes, document);
      int32_t triggerFrame = 0;
      document.GetBlockTriggerFrame(b, triggerFrame);
      // Columns: T0 time and trigger-frame time, or (burst) the trigger-frame time and its offset.
      FillBlockTimes(in, record, kind1, kind1 ? triggerFrame : record.triggerFrame, triggerFrame, r);
    } else {
      FillPlaceholders(r);
    }
    table += FormatBlockRow(++ordinal, r);
  }
  return table;
}

std::string CPkvdPropetyBase::FormatBlockLines(PkvdInfoDocument& document, const std::string&,
                                               const ConvFnoAllBlock& convFrames, const SBILIST& dialogBlocks,
                                               const SBILIST&, const SBILIST&) {
  const std::string blockInfo = MakeBlockInfoText().text;
  const BlockTableInput in = PrepareBlockTable(document, blockInfo);
  const bool kind1 = dialogBlocks.kind == SBILIST::kBurst;
  SBILIST burstScenes;
  if (kind1) burstScenes.Parse(SBILIST::kBurst, blockInfo, document.GetTimeAccuracyFlag());
  std::string table;
  int ordinal = 0;
  for (const SBIITEM& record : dialogBlocks.blocks) {
    const int16_t b = record.blockNo;
    BlockRowCells r;
    r.top = FrameText(kind1 ? GetClippedSaveBegin(record) : GetTopSaveFrame(record));
    r.bottom = FrameText(kind1 ? GetClippedSaveEnd(record) : GetBottomSaveFrame(record));
    if (in.est && !document.HasTimeStamps()) {
      FillPlaceholders(r);
      table += FormatBlockRow(++ordinal, r);
      continue;
    }
    ConvFnoBlock converted;
    const bool hasFrames = convFrames.GetBlockByNumber(b, converted) && converted.frameCount > 0;
    if (hasFrames) {
      r.topTime = FormatBlockRelativeTime(b, converted.GetSourceFrame(0), in.scenes, document);
      r.bottomTime = FormatBlockRelativeTime(b, converted.GetSourceFrame(converted.frameCount - 1), in.scenes, document);
    } else {
      TimeOffset zero;
      zero.Format(1);
      r.topTime = r.bottomTime = zero.text;
    }
    int32_t triggerFrame = 0;
    document.GetBlockTriggerFrame(b, triggerFrame);
    // The times are taken at the trigger frame: in a burst list moved by where the conversion
    // starts in the block; otherwise at the trigger frame and at the block's frame 0.
    int32_t frame = triggerFrame;
    if (const SBIITEM* scene = burstScenes.FindBlock(b); kind1 && hasFrames && scene)
      frame += converted.GetSourceFrame(0) - scene->recStart;
    FillBlockTimes(in, record, kind1, frame, 0, r);
    table += FormatBlockRow(++ordinal, r);
  }
  return table;
}

}  // namespace pelmora
