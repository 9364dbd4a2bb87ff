#include "common/TimeInfoExport.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "common/FrameTime.h"
#include "common/src/TextScan.h"

namespace pelmora {
namespace {

using detail::Printf;

constexpr const char* kAbsDashes = "--/--/-- --:--:--.------";
constexpr const char* kRelDashes = "---.------";

const TriggerTimeTable kNoTimes;

int32_t ToFrame(int64_t f) { return static_cast<int32_t>(std::clamp<int64_t>(f, INT32_MIN, INT32_MAX)); }

std::string FrameText(int32_t frame) { return Printf("%+ld", static_cast<long>(frame)); }

std::string OffsetText(TimeOffset o, int layout) {
  o.Format(layout);
  return o.text;
}

class Exporter {
 public:
  Exporter(const TimeInfoRequest& r)
      : r_(r),
        list_(*r.blocks),
        triggers_(r.triggerTimes ? *r.triggerTimes : kNoTimes),
        events_(r.eventTimes ? *r.eventTimes : kNoTimes),
        doc_(r.document && r.document->GetDocType() == RecordingStamps::kRecordedFileDocType
                 ? r.document
                 : nullptr),
        hasStamps_(doc_ && doc_->HasTimeStamps()),
        timesShown_(!r.stampsOnly || hasStamps_) {}

  std::string SingleBlock() const;
  std::string BlockWise() const;

 private:
  // The stamp of a frame read as a time; false when the document has no usable stamp for it.
  // A stamp text that does not read as a valid time counts as unusable.
  bool Stamp(int block, int32_t frame, AbsTime& time, std::string* raw = nullptr) const {
    std::string text;
    bool usable = doc_->GetFrameTime2Str(block, frame, text);
    if (raw) *raw = text;
    if (!usable) return false;
    try {
      time = AbsTime(text, 1, 2, doc_->SubMillisecondUnit());
      return true;
    } catch (const AbsTime::Invalid_arg&) {
    } catch (const YMDhms::Invalid_arg&) {
    }
    return false;
  }

  std::string SingleLine(const char* label, int32_t frame, bool eventColumn,
                         const std::string& eventTime) const;
  std::string BlockTime(const SBIITEM& b, int32_t frame) const;

  const TimeInfoRequest& r_;
  const SBILIST& list_;
  const TriggerTimeList& triggers_;
  const TriggerTimeList& events_;
  const RecordingStamps* doc_;
  bool hasStamps_;
  bool timesShown_;
};

std::string Exporter::SingleLine(const char* label, int32_t frame, bool eventColumn,
                                 const std::string& eventTime) const {
  std::string line = std::string(label) + "," + FrameText(frame);
  const std::string eventPart = eventColumn ? "," + eventTime : std::string();
  if (doc_) {
    if (timesShown_) {
      AbsTime stamp;
      const bool usable = Stamp(0, frame, stamp);
      if (usable || !r_.stampsOnly) {
        AbsTime abs = usable ? stamp : list_.GetFrameAbsTime(r_.rate, 0, ToFrame(doc_->MapFrame(frame)), 2);
        TimeOffset rel;
        AbsTime ref;
        if (r_.triggerReference) {
          if (triggers_.GetItem(0, ref)) rel = AbsTime::Difference(abs, ref);
        } else if (Stamp(0, 0, ref)) {
          rel = AbsTime::Difference(abs, ref);
        }
        return line + "," + abs.text + "," + OffsetText(rel, 2) + eventPart + "\n";
      }
    }
  } else if (!r_.stampsOnly) {
    std::string rel;
    FormatRelativeTime(r_.rate, FramePos{0, frame}, list_, rel);
    return line + "," + list_.GetFrameAbsTime(r_.rate, 0, frame, 2).text + "," + rel + eventPart +
           "\n";
  }
  return line + "," + kAbsDashes + "," + kRelDashes + (eventColumn ? std::string(",") + kAbsDashes : "") +
         "\n";
}

std::string Exporter::SingleBlock() const {
  const SBIITEM& b = list_.blocks.front();
  std::string out = "Recording Mode: ";
  out += r_.normalMode ? "Normal\nField,Frame No.,Absolute Time,Relative Time\n"
                       : "Event\nField,Frame No.,Absolute Time,Relative Time,Event Time\n";
  const bool download = r_.useRange == 1;
  out += SingleLine("Top Frame", download ? b.dlStart : b.recStart, false, {});
  out += SingleLine("Bottom Frame", download ? b.dlEnd : b.recEnd, false, {});
  out += SingleLine("Trigger Frame", b.triggerFrame, !r_.normalMode, triggers_.GetEventText(0));
  out += SingleLine("T0 Frame", 0, false, {});

  std::vector<std::string> words;
  SplitStdString(r_.eventText, ' ', words);
  int shown = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    const int32_t frame = detail::DecimalValue(words[i]);
    if (frame == b.triggerFrame) continue;
    const std::string label = Printf("Event(%d)", ++shown);
    out += SingleLine(label.c_str(), frame, true, events_.GetEventText(static_cast<int>(i)));
  }
  return out;
}

std::string Exporter::BlockTime(const SBIITEM& b, int32_t frame) const {
  if (r_.stampsOnly && !hasStamps_) return std::string(kRelDashes) + ",";
  const bool burst = list_.kind == SBILIST::kBurst;
  if (!doc_) {
    std::string rel;
    FormatRelativeTime(r_.rate, FramePos{b.blockNo, frame}, list_, rel);
    return rel + ",";
  }
  const FramePos pos = burst ? doc_->TimeLinePosition(frame) : FramePos{b.blockNo, frame};
  const FramePos refPos = burst ? FramePos{0, 0} : FramePos{b.blockNo, 0};
  AbsTime at, ref;
  if (!(Stamp(pos.block, pos.frame, at) && Stamp(refPos.block, refPos.frame, ref))) {
    if (burst) {
      at = list_.GetFrameAbsTime(r_.rate, pos.block, pos.frame, 2);
      ref = list_.GetFrameAbsTime(r_.rate, 0, 0, 2);
    } else {
      at = list_.GetFrameAbsTime(r_.rate, b.blockNo, ToFrame(doc_->MapFrame(frame)), 2);
      ref = list_.GetFrameAbsTime(r_.rate, b.blockNo, ToFrame(doc_->MapFrame(0)), 2);
    }
  }
  AbsTime trigger;
  if (r_.triggerReference && !burst && triggers_.GetItem(b.blockNo, trigger)) ref = trigger;
  return OffsetText(AbsTime::Difference(at, ref), 1) + ",";
}

std::string Exporter::BlockWise() const {
  const bool burst = list_.kind == SBILIST::kBurst;
  std::string out = "Recording Mode: ";
  out += burst ? "Burst\nField,Top Frame,Top Time,Bottom Frame,Bottom Time,Burst Start Time,"
                 "Burst Interval,Top Absolute Time,Burst Relative Time\n"
               : "Multi-Trigger\nField,Top Frame,Top Time,Bottom Frame,Bottom Time,Trigger Time,"
                 "Trigger Interval,T0 Time,Trigger Frame Time\n";
  AbsTime first;
  std::string firstText;
  GetFirstTriggerTime(r_.rate, list_, triggers_, first, firstText);

  for (const SBIITEM& b : list_.blocks) {
    std::string line = Printf("Block(%d),", b.blockNo + 1);

    int32_t top = b.recStart, bottom = b.recEnd;
    if (r_.useRange == 1) {
      top = b.dlStart;
      bottom = b.dlEnd;
      if (burst && !(b.dlStart == 0 && b.dlEnd == -1)) {
        // Only the part of the block's download range inside the user's range.
        FrameRange range{b.dlStart, b.dlEnd};
        if (range.Intersect(FrameRange{r_.rangeStart, r_.rangeEnd})) {
          top = range.start;
          bottom = range.end;
        } else {
          top = 0;
          bottom = -1;
        }
      }
    }
    line += FrameText(top) + "," + BlockTime(b, top);
    line += FrameText(bottom) + "," + BlockTime(b, bottom);

    AbsTime p;
    std::string pText;
    GetTriggerTime(r_.rate, list_, triggers_, b, b.blockNo, p, pText);
    line += timesShown_ ? pText : kAbsDashes;
    line += ",";
    line += timesShown_ ? OffsetText(AbsTime::Difference(p, first), 1) : kRelDashes;

    if (!burst) {
      line += ",";
      if (doc_ && timesShown_) {
        AbsTime t0;
        std::string raw;
        if (Stamp(b.blockNo, 0, t0, &raw)) line += t0.text;
        else line += r_.stampsOnly ? std::string(kAbsDashes) : raw;
      } else if (!doc_ && !r_.stampsOnly) {
        line += list_.GetFrameAbsTime(r_.rate, b.blockNo, 0, 2).text;
      } else {
        line += kAbsDashes;
      }
    }

    // W: the time of the trigger frame.
    AbsTime w;
    bool haveW = false;
    if (!(doc_ && r_.stampsOnly && !hasStamps_)) {
      if (doc_) haveW = Stamp(b.blockNo, b.triggerFrame, w);
      if (!haveW && !r_.stampsOnly) {
        w = burst ? b.t0Time : list_.GetFrameAbsTime(r_.rate, b.blockNo, b.triggerFrame, 2);
        if (burst) w.SetText(2);
        haveW = true;
      }
    }
    line += ",";
    line += haveW ? w.text : kAbsDashes;

    if (burst) {
      line += ",";
      if (timesShown_ && haveW) {
        AbsTime start;
        std::string startText;
        GetTriggerTime(r_.rate, list_, triggers_, b, 0, start, startText);
        line += OffsetText(AbsTime::Difference(w, start), 1);
      } else {
        line += kRelDashes;
      }
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace

bool ExportTimeInfo(const TimeInfoRequest& request, std::string& output) {
  if (!request.blocks || !request.blocks->HasBlocks()) return false;
  Exporter exporter(request);
  output = request.blocks->kind == SBILIST::kSingle ? exporter.SingleBlock() : exporter.BlockWise();
  return true;
}

}  // namespace pelmora
