#include "pelmora/pkvdinfo/RecordingTexts.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/CameraModels.h"
#include "common/FrameTime.h"
#include "pelmora/pkvdfiles/CutOutGeometry.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvdinfo/src/InfoText.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

using pkvdinfo_detail::Printf;

namespace {

constexpr int64_t kNanosecondDenominator = 1000000000;

// num / den of a second in units of 1/scale second, rounded to nearest; 0 without a
// denominator.
int64_t RoundedUnits(int64_t num, int64_t den, int64_t scale) {
  if (den == 0) return 0;
  return (num * scale + den / 2) / den;
}

// The largest shutter value in microseconds (the recording's value counts nanoseconds when the
// denominator does).
std::string MaxShutterText(CPkvdFcClient& client) {
  const int64_t max = client.GetShutterValueNumMax();
  if (client.GetShutterValueDenominator() == kNanosecondDenominator)
    return Printf("%ldus", static_cast<long>((max + 500) / 1000));
  return Printf("%ldus", static_cast<long>(max));
}

}  // namespace

std::string FormatShutter(CPkvdFcClient& client, bool olderRecorder) {
  if (client.GetIISupport() != 0) return "---";
  const int64_t den = client.GetShutterValueDenominator();
  if (den == 0 || olderRecorder) return "?us";
  const int64_t num = client.GetShutterValueNumerator();
  if (den == kNanosecondDenominator) return Printf("%0.1fus", static_cast<double>(RoundedUnits(num, den, 1000000000)) / 1000);
  return Printf("%ldus", static_cast<long>(RoundedUnits(num, den, 1000000)));
}

std::string FormatRateOrShutter(CPkvdFcClient& client, int32_t frameRateLimit, bool olderRecorder) {
  const int32_t speed = client.GetShutterSpeed();
  if (speed == -999) return {};
  const int32_t rate = client.GetFrameRate();
  if (frameRateLimit > 0 && frameRateLimit < rate && speed == 0) return Printf("%0.4gk", rate / 1000.0);
  if (speed == 0) return client.GetESTMode() < 1 ? std::string("OPEN") : MaxShutterText(client);
  if (speed == -1) return FormatShutter(client, olderRecorder);
  return FormatKiloValue(speed);
}

std::string ShutterTextToMicroseconds(CPkvdFcClient& client, const std::string& shutter, int32_t frameRate,
                                      bool qvOrWk, bool olderRecorder) {
  const bool nanoseconds = client.GetShutterValueDenominator() == kNanosecondDenominator;
  double us = 0;
  if (shutter == "OPEN") {
    if (qvOrWk) {
      us = client.GetShutterValueNumMax();
      if (nanoseconds) us /= 1000;
    } else if (frameRate != 0) {
      us = 1e6 / frameRate;
    }
  } else if (shutter == "CUSTOM") {
    us = std::atof(FormatShutter(client, olderRecorder).c_str());
  } else {
    double speed = std::atof(shutter.c_str());
    if (shutter.find('k') != std::string::npos) speed *= 1000;
    if (speed != 0) us = 1e6 / speed;
  }
  if (nanoseconds) return Printf("%0.1f", us);
  return Printf("%lu", static_cast<unsigned long>(us < 0 ? 0 : us));
}

std::string FormatAutoExposure(CPkvdFcClient& client) {
  try {
    const int16_t a = client.GetAutoExposure();
    if (a & 0x8000) return {};
    return a != 0 ? "ON" : "OFF";
  } catch (...) {
    pkvdinfo_detail::TraceDropped("FormatAutoExposure");
    return {};
  }
}

std::string GetLutSelText(CPkvdFcClient& client) {
  static const char* const kNames[] = {"NORMAL", "LINEAR", "CUSTOM", "TABLE"};
  const int16_t sel = client.GetLutSel();
  return sel >= 0 && sel <= 3 ? kNames[sel] : "";
}

std::string GetCameraModelText(CPkvdFcClient& client) {
  std::string text = GetCameraModelText(client.GetDrpType());
  if (client.GetIISupport() != 0) text += "(I.I.)";
  return text;
}

std::string GetRecordingModeText(CPkvdFcClient& client) {
  try {
    std::string mode = "NORMAL";
    if (client.GetTriggerSelect() == 4)
      mode = "BURST";
    else if (client.GetNumBlocks() > 1)
      mode = "MULTI";
    const std::string method = client.GetRecMethod();
    return method.empty() ? mode : method;
  } catch (...) {
    pkvdinfo_detail::TraceDropped("GetRecordingModeText");
    return "NORMAL";
  }
}

bool IsBurstRecording(CPkvdFcClient& client) {
  return GetRecordingModeText(client).find("BURST") != std::string::npos;
}

bool IsMultiRecording(CPkvdFcClient& client) {
  return GetRecordingModeText(client).find("MULTI") != std::string::npos;
}

std::string FormatIIGate(const std::string& digits) {
  std::string text = digits;
  std::string unit;
  if (text.size() >= 7) {
    text.insert(text.size() - 6, ".");
    unit = "ms";
  } else if (text.size() >= 4) {
    text.insert(text.size() - 3, ".");
    unit = "us";
  } else {
    text += ".0";
    unit = "ns";
  }
  text = text.substr(0, 4);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text + unit;
}

std::string GetT0ListText(const SBILIST& list, const std::function<int32_t(int16_t)>& triggerFrameOf) {
  std::string text;
  for (const SBIITEM& b : list.blocks) {
    if (!b.IsRangeValid()) continue;
    const int32_t frame = triggerFrameOf(b.blockNo);
    if (frame != 0) text += Printf("%d:%ld ", int{b.blockNo}, static_cast<long>(frame));
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string FormatBlockSummary(const SBILIST& list) {
  std::string text = Printf("%d", list.GetCount());
  for (int i = 0; i < list.GetCount(); ++i) {
    const SBIITEM& b = list.GetBlock(i);
    text += Printf("/%d %d..%d", i, static_cast<int>(b.recStart), static_cast<int>(b.recEnd));
  }
  return text;
}

int32_t MapVariableRateFrame(const std::string& variableFrameRate, int32_t frame) {
  if (variableFrameRate.empty() || variableFrameRate == "OFF") return frame;
  std::vector<long> v;
  for (std::string_view field : pkvdinfo_detail::SplitFields(variableFrameRate, ','))
    v.push_back(std::strtol(std::string(field).c_str(), nullptr, 10));
  if (v.size() < 3 || v[2] == 0) return frame;
  const int64_t mapped = StretchFrameNumber(frame, v[0] / v[2], static_cast<int64_t>(v[1]) - 1);
  return mapped > INT32_MAX ? INT32_MAX : mapped < INT32_MIN ? INT32_MIN : static_cast<int32_t>(mapped);
}

bool GetFrameTime2Text(CPkvdFcClient& client, bool wk, int16_t block, int32_t frame, std::string& text,
                       int32_t& numerator, int32_t& denominator) {
  numerator = 0;
  denominator = 0;
  text.clear();
  try {
    if (wk)
      client.GetFrameTime2_ns(block, frame, &text, &numerator, &denominator);
    else
      client.GetFrameTime2(block, frame, &text, &numerator, &denominator);
    return true;
  } catch (...) {
    pkvdinfo_detail::TraceDropped("GetFrameTime2Text");
    text.clear();
    return false;
  }
}

bool GetFrameTime2Str(CPkvdFcClient& client, bool wk, int16_t block, int32_t frame, std::string& text) {
  int32_t numerator = 0, denominator = 0;
  GetFrameTime2Text(client, wk, block, frame, text, numerator, denominator);
  ulvo::DebugOutput("CPkvdDoc::GetFrameTime2Str--->blk[%d]frame[%d]Output[%s]\n", int{block}, static_cast<int>(frame),
                    text.c_str());
  return !text.empty() && text.find("--") == std::string::npos && text.find("__") == std::string::npos;
}

AbsTime ParseServerTime(const std::string& text, int layout, int unit) {
  // "yyyy/mm/dd h:m:s ms sub [ns]": separated fields with a four-digit year.
  if (text.size() > 4 && text[4] == '/') {
    AbsTime time(text, 1, layout, unit);
    // Year 0000 is a time without a date, not the year 1900.
    if (text.compare(0, 4, "0000") == 0) {
      time.date.year = 0;
      time.SetText(layout);
    }
    return time;
  }
  return ParseAbsTime(text, 0, layout);
}

}  // namespace pelmora
