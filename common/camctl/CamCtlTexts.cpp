#include "common/camctl/CamCtlTexts.h"

#include <cstdio>
#include <mutex>
#include <string_view>
#include <utility>
#include <span>

namespace pelmora {
namespace {

std::mutex& sourceLock() {
  static std::mutex lock;
  return lock;
}

CamCtlTextSource& installedSource() {
  static CamCtlTextSource source;
  return source;
}

const char* builtInText(int id) {
  switch (id) {
    case kStrCommandEndTimeOut: return "CommandEnd TimeOut [%d]ms, ParameterID[%d]";
    case kStrAttentionTimeOut: return "AttentionInq TimeOut [%d]ms, EventID[%d]";
    default: return "";
  }
}

// A format text of the string table takes exactly two integer conversions ("%d" or "%ld",
// with flags and a width); anything else is not handed to printf.
bool takesTwoIntegers(const std::string& format) {
  int conversions = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    ++i;
    if (i < format.size() && format[i] == '%') continue;
    while (i < format.size() && std::string_view("-+ 0#").find(format[i]) != std::string::npos) ++i;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    const bool isLong = i < format.size() && format[i] == 'l';
    if (isLong) ++i;
    if (i >= format.size() || (format[i] != 'd' && format[i] != 'i')) return false;
    ++conversions;
  }
  return conversions == 2;
}

}  // namespace

void SetCamCtlTextSource(CamCtlTextSource source) {
  std::lock_guard lock(sourceLock());
  installedSource() = std::move(source);
}

std::string CamCtlText(int id) {
  CamCtlTextSource source;
  {
    std::lock_guard lock(sourceLock());
    source = installedSource();
  }
  if (source) {
    std::string text = source(id);
    if (!text.empty()) return text;
  }
  return builtInText(id);
}

std::string CamCtlFormat(int id, long first, long second) {
  std::string format = CamCtlText(id);
  if (!takesTwoIntegers(format)) format = builtInText(id);
  if (format.empty()) return {};
  // Every conversion reads a long: "%d" becomes "%ld".
  std::string wide;
  for (size_t i = 0; i < format.size(); ++i) {
    wide += format[i];
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      wide += format[++i];
      continue;
    }
    while (i + 1 < format.size() && format[i + 1] != 'd' && format[i + 1] != 'i' &&
           format[i + 1] != 'l')
      wide += format[++i];
    if (i + 1 < format.size() && format[i + 1] != 'l') wide += 'l';
  }
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, wide.c_str(), first, second);
  if (n < 0) return {};
  return std::string(buffer, static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

std::string CamCtlCommandTimeOutText(long milliseconds, int code, bool v3Control) {
  struct Name {
    int code;
    const char* name;
  };
  static constexpr Name kServerCommands[] = {
      {1502, "mode command: VIEW, ARM, REC, PLAY, LOOP or READY"},
      {5001, "InqAll"},
      {5002, "LiveStart"},
      {5003, "LiveStop"},
      {5004, "Save"},
      {5006, "Stop: READY"},
      {5007, "Stop without saving: READY"},
  };
  static constexpr Name kV3Commands[] = {
      {1028, "mode command: VIEW, ARM, REC, PLAY, LOOP, READY or SAVE"},
      {1041, "SyncStart2"},
      {8000, "InqAll2"},
  };
  std::string text = CamCtlFormat(kStrCommandEndTimeOut, milliseconds, code);
  const std::span<const Name> names = v3Control ? std::span<const Name>(kV3Commands) : std::span<const Name>(kServerCommands);
  for (const Name& n : names)
    if (n.code == code) return text + " (" + n.name + ")";
  return text;
}

std::string CamCtlSetRefusedText(long id) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "Set Refused, ParameterID[%ld]", id);
  return buffer;
}

}  // namespace pelmora
