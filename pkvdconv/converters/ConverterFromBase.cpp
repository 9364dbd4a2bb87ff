#include "pkvdconv/converters/ConverterFromBase.h"

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "common/datetime.h"
#include "pkvdconv/ConvParam.h"
#include "pkvdconv/DateTime.h"
#include "pkvdconv/Dev2Pnam.h"
#include "ulvolib/Utility/WordList.h"
#include "ulvolib/image/ReplacingFile.h"

namespace pkvdconv {

namespace {

template <class... Args>
std::string Printf256(const char* format, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n\v\f";
  const size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Where the file name starts: after the last '/'.
size_t NameStart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// A value in thousands, truncated, kept within 32 bits (a NaN gives -1).
int32_t ThousandsOf(double v) {
  const double x = v * 1000;
  if (!(x == x)) return -1;
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(x);
}

}  // namespace

std::string ExtensionOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < NameStart(path)) return {};
  return path.substr(dot + 1);
}

std::string InfoFileNameOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < NameStart(path)) return path + "_.txt";
  return path.substr(0, dot) + "_" + path.substr(dot + 1) + ".txt";
}

std::string ShortShutterText(int32_t s) {
  if (s == 0) return "OPEN";
  if (s < 0) return "CUSTOM";
  if (s >= 1000) return Printf256("%ldk", static_cast<long>(s / 1000));
  return {};
}

const char* TriggerModeText(int32_t mode, bool withBurst) {
  switch (mode) {
    case 0: return "START";
    case 1: return "CENTER";
    case 2: return "END";
    case 3: return "CUSTOM";
    case 4: return withBurst ? "BURST" : "???";
    default: return "???";
  }
}

std::string ReadTextLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line;
    text += '\n';
  }
  return text;
}

std::string TextFileBytes(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  const std::string out = TextFileBytes(text);
  ulvo::ReplacingFile file(path);
  if (file.Write(out.data(), out.size()) && file.Commit()) return true;
  errno = file.Error();
  return false;
}

bool ConverterFromBase::Open(const std::string& p) {
  path = p;
  extension = ExtensionOf(p);
  ParseInfoText(ReadInfoText());
  return true;
}

std::string ConverterFromBase::GetInfoFileName() const { return InfoFileNameOf(path); }

std::string ConverterFromBase::ReadInfoText() const { return ReadTextLines(GetInfoFileName()); }

bool ConverterFromBase::SetParameters(const CConvParam& param) {
  frameOffset = param.t0Offset;
  return true;
}

std::string ConverterFromBase::FindInfoValue(const std::string& text, const std::string& key) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    const size_t at = line.find(key);
    if (at == std::string::npos) continue;
    const std::string value = Trim(line.substr(at + key.size()));
    if (!value.empty()) return value;
  }
  return {};
}

void ConverterFromBase::ParseInfoText(const std::string& text) {
  cid = FindInfoValue(text, "CID: ");
  dev2pnam(FindInfoValue(text, "Type: "), cameraType);
  id = FindInfoValue(text, "ID: ");
  const std::string rate = FindInfoValue(text, "Frame_Rate:");
  frameRate = rate.empty() ? 0 : static_cast<int32_t>(std::strtol(rate.c_str(), nullptr, 10));
  if (frameRate < 1) frameRate = 1000;
  const std::string scene = FindInfoValue(text, "Scene_No.: ");
  sceneNumber = scene.empty() ? -1 : static_cast<int32_t>(std::strtol(scene.c_str(), nullptr, 10));
  const std::string speed = FindInfoValue(text, "ShutterSpeed: ");
  const size_t k = speed.find('k');
  shutter = k == std::string::npos ? -1 : ThousandsOf(std::strtod(speed.substr(0, k).c_str(), nullptr));
  const std::string num = FindInfoValue(text, "ShutterValueNumerator: ");
  shutterNumerator = num.empty() ? -1 : static_cast<int32_t>(std::strtol(num.c_str(), nullptr, 10));
  const std::string den = FindInfoValue(text, "ShutterValueDenominator: ");
  shutterDenominator = den.empty() ? -1 : static_cast<int32_t>(std::strtol(den.c_str(), nullptr, 10));
  eventFrameText = FindInfoValue(text, "EventFrameList: ");
  comment = FindInfoValue(text, "Comment: ");
  const std::string trigger = FindInfoValue(text, "TriggerSelect: ");
  triggerMode = trigger == "START" ? 0 : trigger == "CENTER" ? 1 : trigger == "END" ? 2 : trigger == "CUSTOM" ? 3
              : trigger == "BURST" ? 4 : -1;
  const std::string rec = FindInfoValue(text, "Rec_Time: ");
  if (!rec.empty()) {
    try {
      const DateTime t = DateTime::ParseFraction(rec, 0, 2);
      recordTime = Printf256("20%02d/%02d/%02d %02d:%02d:%02d %03d %d", t.year, t.month, t.day, t.hour, t.minute,
                          t.second, t.millisecond, t.tick);
    } catch (const pelmora::AbsTime::Invalid_arg&) {
      recordTime.clear();
    }
  }
  const std::string range = FindInfoValue(text, "Conversion Range : ");
  if (!range.empty()) std::sscanf(range.c_str(), "%d  -> %d", &firstFrame, &lastFrame);
}

std::string ConverterFromBase::GetInfoText() {
  std::string text;
  text += Printf256("ID: %s\n", id.c_str());
  text += Printf256("Type: %s\n", cameraType.c_str());
  text += Printf256("CID: %s\n", cid.c_str());
  text += Printf256("TopFrame: %ld\n", static_cast<long>(firstFrame) - frameOffset);
  text += Printf256("BottomFrame: %ld\n", static_cast<long>(lastFrame) - frameOffset);
  std::string rec = "----/--/-- --:--:--";
  if (!recordTime.empty()) {
    try {
      rec = DateTime::Parse(recordTime, 1, 2, microsecondMode).text;
    } catch (const pelmora::AbsTime::Invalid_arg&) {
    }
  }
  text += "Rec_Time: " + rec + "\n";
  text += Printf256("Scene_No.: %ld\n", static_cast<long>(sceneNumber));
  text += Printf256("TriggerSelect: %s\n", TriggerModeText(triggerMode, false));
  text += "Comment: " + comment + "\n";
  text += Printf256("Frame_SRC_Rate: %ld\n", static_cast<long>(frameRate));
  text += Printf256("Frame_SRC_Size: %dx%d\n", width, height);
  text += "Shutter_SRC_Speed: " + ShortShutterText(shutter) + "\n";
  text += Printf256("ShutterValueNumerator: %ld\n", static_cast<long>(shutterNumerator));
  text += Printf256("ShutterValueDenominator: %ld\n", static_cast<long>(shutterDenominator));
  text += "EventFrameList:   " + eventFrameText + "\n";
  text += "EventTimeList: ";
  for (const std::string& word : ulvo::cmdarg(eventFrameText).words)
    text += FormatTimeOffset(frameRate, std::strtol(word.c_str(), nullptr, 10), 1) + " ";
  text += "\n";
  return text;
}

std::string ConverterFromBase::FormatShutterText(int32_t r) const {
  if (shutter == -999) return {};
  if (r == 0 || r >= frameRate) r = 0;
  if (r < 1 || shutter != 0) {
    if (shutter == 0) return "OPEN";
    if (shutter == -1) {
      if (shutterDenominator == 0) return "?us";
      const int64_t us = (int64_t{shutterNumerator} * 1000000 + shutterDenominator / 2) / shutterDenominator;
      return Printf256("%ldus", static_cast<long>(us));
    }
    const int32_t h = (shutter % 1000) / 100;
    return h != 0 ? Printf256("%ld.%dk", static_cast<long>(shutter / 1000), h)
                  : Printf256("%ldk", static_cast<long>(shutter / 1000));
  }
  const int32_t f = frameRate, h = (f % 1000) / 100;
  if (h != 0) return Printf256("%ld.%dk", static_cast<long>(f / 1000), h);
  if (f % 1000 != 0) return Printf256("%.3lfk", f / 1000.0);
  return Printf256("%ldk", static_cast<long>(f / 1000));
}

}  // namespace pkvdconv
