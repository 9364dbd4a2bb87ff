#include "pelmora/pkvdinfo/PkvdSuperimpose.h"

#include <cstdlib>

#include "common/FrameTime.h"
#include "pelmora/pkvdfiles/CutOutGeometry.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvdinfo/RecordingTexts.h"
#include "pelmora/pkvdinfo/src/InfoText.h"

namespace pelmora {

using pkvdinfo_detail::Printf;

namespace {

constexpr const char* kNoClockTime = "--:--:--.------";
constexpr const char* kNoRelativeTime = "------.------";

}  // namespace

PkvdSuperimposeBuilder::PkvdSuperimposeBuilder(PkvdInfoDocument& document, const PkvdSuperimposeSettings& settings)
    : document_(document), client_(document.GetClient()), settings_(settings) {}

bool PkvdSuperimposeBuilder::IsQvOrWk() const {
  const PkvdFamily f = document_.GetFamily();
  return f == PkvdFamily::kQv || f == PkvdFamily::kWk;
}

bool PkvdSuperimposeBuilder::UpdateSuperimposeContent(const FramePos& pos, bool converting, bool timesOnly,
                                                      PkvdSuperimposeTexts& out) {
  const int32_t recordingRate = client_.GetFrameRate();
  const int32_t rate = converting ? settings_.conversionFrameRate : recordingRate;
  const bool limited = converting && rate != recordingRate;
  const int type = settings_.superimposeType;
  const bool on = type == 1 || type == 2 || (type == 3 && settings_.customEventSwitch != 0);
  out.eventMark = settings_.eventMarks.count(pos) != 0;
  if (!converting) {
    out.eventDisplay = on || settings_.showEventMarks != 0;
    BuildFrameCounterText(pos, document_.GetBlockList(), recordingRate, out);
    UpdateExposureItem(pos, out);
    if (timesOnly) return true;
  }
  out.fontSize = settings_.fontSizeType;
  out.cameraId = client_.GetDrpId();
  out.scene = Printf("%ld", static_cast<long>(client_.GetSceneNumber()));
  out.triggerMode = TriggerModeText();
  out.fileName = settings_.baseName;
  out.serial = client_.GetDrpType() == "voka" ? std::string() : client_.GetDrpFirmwareSN();
  out.frameRate = Printf("%ld", static_cast<long>(rate));
  if (!limited) {
    switch (client_.GetESTMode()) {
      case 1:
        out.frameRate = IsQvOrWk() ? "EST1" : "EST";
        break;
      case 2:
        out.frameRate = "EST1";
        break;
      case 3:
        out.frameRate = "EST2";
        break;
      default:
        break;
    }
  }
  out.shutter = ShutterItemText(limited);
  out.showGate = client_.GetIISupport() == 1;
  if (out.showGate) {
    out.gate = FormatIIGate(client_.GetIIGate());
  } else {
    out.exposure = out.shutter;
    UpdateExposureItem(pos, out);
  }
  out.model = client_.GetDrpType();
  out.comment = client_.GetComment();
  return true;
}

std::string PkvdSuperimposeBuilder::TriggerModeText() {
  static const char* const kNames[] = {"START", "CENTER", "END", "CUSTOM", "BURST"};
  static const char* const kPercent[] = {" 5%", " 50%", " 95%"};
  const int16_t select = client_.GetTriggerSelect();
  std::string text = select >= 0 && select <= 4 ? kNames[select] : "???";
  if (document_.GetFamily() != PkvdFamily::kTx893) return text;
  if (select >= 0 && select <= 2) return text + kPercent[select];
  if (select == 3) {
    // The trigger position as a percentage of the recorded frames, in steps of 5.
    const int32_t frames = client_.GetRecNumFrames();
    if (frames > 0) {
      const int64_t percent = int64_t{client_.GetTriggerValue()} * 100 / frames;
      text = Printf("%3d%%", static_cast<int>(percent / 5 * 5));
    }
  }
  return text;
}

std::string PkvdSuperimposeBuilder::ShutterItemText(bool limitedConversion) {
  const bool older = document_.IsOlderRecorderFile();
  if (limitedConversion) return FormatRateOrShutter(client_, settings_.frameRateLimit, older);
  if (document_.HasTimeStamps() && client_.GetAEMode() == "ON") return "!!!!!";
  const int32_t speed = client_.GetShutterSpeed();
  if (speed == -1) return FormatShutter(client_, older);
  if (speed != 0) return FormatKiloValue(speed);
  // An open shutter; under EST the largest shutter value.
  return FormatRateOrShutter(client_, 0, older);
}

void PkvdSuperimposeBuilder::BuildFrameCounterText(const FramePos& pos, const SBILIST& list, int32_t frameRate,
                                                   PkvdSuperimposeTexts& out) {
  const int t = settings_.frameNumberType;
  const bool hr = settings_.highResolution;
  const int16_t est = client_.GetESTMode();
  const bool stamps = document_.HasTimeStamps();
  std::string label = "Frame", value;
  if (t == 0) {
    value = Printf("%+09ld", static_cast<long>(pos.frame));
  } else if (t == 2) {
    label = "Time";
    const int layout = hr ? 7 : 3;
    // A recording that stores no EST mode (below 0) has its frame times as one without EST.
    if (stamps || est < 1) {
      AbsTime start, middle, end;
      if (GetFrameDateTimes(pos.block, pos.frame, start, middle, end, layout))
        value = start.Format(layout);
      else if (IsQvOrWk())
        value = kNoClockTime;
    } else {
      value = kNoClockTime;
    }
    if (value.empty()) {
      if (list.kind == SBILIST::kBurst) {
        // Inside the block that holds the frame, from that block's first frame.
        for (const SBIITEM& b : list.blocks) {
          if (b.IsRangeValid() && b.recStart <= pos.frame && pos.frame <= b.recEnd) {
            value = AbsTime(b.t0Time, frameRate, pos.frame - b.recStart, layout).text;
            break;
          }
        }
      } else {
        value = list.GetFrameAbsTime(frameRate, pos.block, pos.frame, layout).Format(layout);
      }
    }
  } else {
    label = "Time";
    if (stamps || est < 1) {
      const bool milli = document_.GetFamily() == PkvdFamily::kTx893 || t == 3;
      const int layout = milli ? (hr ? 12 : 6) : (hr ? 11 : 2);
      TimeOffset offset;
      if (GetRelativeTime(pos.block, pos.frame, pos.block, list, frameRate, offset,
                          settings_.relativeTimeFromTriggers, layout)) {
        offset.Format(layout);
        value = offset.text;
      } else if (IsQvOrWk()) {
        value = kNoRelativeTime;
      }
    } else {
      value = kNoRelativeTime;
    }
    if (value.empty()) {
      const int layout = hr ? 11 : 2;
      if (list.kind == SBILIST::kSingle)
        value = FormatTimeOffset(frameRate, pos.frame, layout);
      else
        value = FormatFrameOffset(list, frameRate, pos.block, pos.frame, layout);
    }
  }
  out.frameLabel = label;
  out.frameValue = value;
  out.secondValue.clear();
  UpdateEventFlags(pos, settings_.eventMarks.count(pos) != 0, out);
  const int layout = hr ? 6 : 2;
  out.triggerTime = document_.GetTrigTimeList().GetItemText(pos.block, layout);
  if (out.triggerTime.empty()) FormatTriggerTime(list, frameRate, pos.block, out.triggerTime, layout);
}

bool PkvdSuperimposeBuilder::GetFrameDateTimes(int16_t block, int32_t frame, AbsTime& start, AbsTime& middle,
                                               AbsTime& end, int layout) {
  std::string texts[3];
  if (document_.GetFamily() == PkvdFamily::kTx893) {
    if (document_.GetEventTimeFlag() == 0) return false;
    try {
      client_.GetFrameTimeOfFile(block, frame, &texts[0], &texts[1], &texts[2]);
    } catch (...) {
      pkvdinfo_detail::TraceDropped("GetFrameTimeTexts");
      return false;
    }
    if (texts[0].empty() || texts[1].empty() || texts[2].empty()) return false;
  } else {
    if (!document_.GetFrameTime2Str(block, frame, texts[0])) return false;
    texts[1] = texts[2] = texts[0];
  }
  try {
    const int unit = document_.GetTimeAccuracyFlag();
    start = ParseServerTime(texts[0], layout, unit);
    middle = ParseServerTime(texts[1], layout, unit);
    end = ParseServerTime(texts[2], layout, unit);
    return true;
  } catch (...) {
    pkvdinfo_detail::TraceDropped("GetFrameDateTimes");
    return false;
  }
}

bool PkvdSuperimposeBuilder::GetRelativeTime(int16_t block, int32_t frame, int16_t triggerBlock, const SBILIST& list,
                                             int32_t frameRate, TimeOffset& result, bool fromTriggerList,
                                             int layout) {
  int32_t shift = 0;
  if (document_.GetFamily() == PkvdFamily::kTx893) {
    const int32_t first = client_.GetFirstPlayFrame();
    const int32_t last = client_.GetLastPlayFrame();
    if (first > 0 && last >= 0)
      shift = first;
    else if (first <= 0 && last <= 0)
      shift = last;
    else if (first == 0 && last > 0)
      shift = 0;
  }
  AbsTime trigger, dummy;
  if (fromTriggerList) {
    const int index = list.kind == SBILIST::kBurst ? 0 : triggerBlock;
    if (!document_.GetTrigTimeList().GetItem(index, trigger)) return false;
  } else if (!GetFrameDateTimes(triggerBlock, 0, trigger, dummy, dummy, layout)) {
    return false;
  }
  try {
    if (shift != 0) trigger = AbsTime(trigger, frameRate, shift, layout);
  } catch (...) {
    pkvdinfo_detail::TraceDropped("GetRelativeTime");
    return false;
  }
  AbsTime time;
  if (!GetFrameDateTimes(block, frame, time, dummy, dummy, layout)) return false;
  result = AbsTime::Difference(time, trigger);
  return true;
}

bool PkvdSuperimposeBuilder::GetExposureDuration(int16_t block, int32_t frame, TimeOffset& result) {
  AbsTime start, middle, end;
  if (!GetFrameDateTimes(block, frame, start, middle, end, 2)) return false;
  result = AbsTime::Difference(end, start);
  return true;
}

bool PkvdSuperimposeBuilder::UpdateExposureItem(const FramePos& pos, PkvdSuperimposeTexts& out) {
  if (document_.GetFamily() == PkvdFamily::kTx893) {
    const std::string ae = FormatAutoExposure(client_);
    TimeOffset duration;
    if (ae.empty() || ae == "OFF" || !GetExposureDuration(pos.block, pos.frame, duration)) return false;
    out.exposure = Printf("%dus", static_cast<int>(duration.ToMicroseconds()));
    return true;
  }
  const std::string ae = client_.GetAEMode();
  if (ae.empty()) return false;
  std::string timing = client_.GetExposureTimming();
  while (!timing.empty() && timing.back() == ' ') timing.pop_back();
  while (!timing.empty() && timing.front() == ' ') timing.erase(timing.begin());
  const bool perFrame = IsQvOrWk() ? ae == "ON" && document_.HasTimeStamps() : ae == "ON" && timing != "STANDARD";
  if (!perFrame) return false;
  std::string text;
  int32_t num = 0, den = 0;
  if (!GetFrameTime2Text(client_, document_.GetFamily() == PkvdFamily::kWk, pos.block, pos.frame, text, num, den) ||
      num <= 0 || den == 0)
    return false;
  if (den == 1000000000) {
    const int64_t ns = (int64_t{num} * 1000000000 + den / 2) / den;
    out.exposure = Printf("%0.1fus", static_cast<double>(ns) / 1000);
  } else {
    out.exposure = Printf("%ldus", static_cast<long>((int64_t{num} * 1000000 + den / 2) / den));
  }
  return true;
}

void PkvdSuperimposeBuilder::UpdateEventFlags(const FramePos& pos, bool eventMark, PkvdSuperimposeTexts& out) {
  int16_t status = 0;
  try {
    client_.GetTimeStampStatus(pos.block, pos.frame, &status);
  } catch (...) {
    pkvdinfo_detail::TraceDropped("GetTimeStampStatus");
    status = 0;
  }
  const bool lock = settings_.irigLockEvent2;
  const bool debug = lock && settings_.eventDebug;
  const int irig = status & 3;
  out.irig = {irig == 1 ? "1" : irig == 2 ? "2" : "0", lock};
  const auto bit = [&](int n) { return (status >> n) & 1 ? std::string("1") : std::string("0"); };
  out.bit2 = {bit(2), debug};
  out.bit3 = {bit(3), debug};
  out.bit4 = {bit(4), debug};
  out.bit5 = {bit(5), lock};
  const bool event = eventMark || (IsQvOrWk() && document_.HasTimeStamps() && ((status >> 6) & 1));
  out.event = {event ? "1" : "0", out.event.shown};
  out.width = settings_.cutOut ? settings_.cutOutWidth : settings_.displayWidth;
  out.height = settings_.cutOut ? settings_.cutOutHeight : settings_.displayHeight;
}

}  // namespace pelmora
