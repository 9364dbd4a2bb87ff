#include "ulvolib/Utility/TimeStampUtil.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace ulvo {

std::string FormatLocalTimeStamp(const LocalTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%4d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

std::string FormatLogTimeText(const LocalTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%4d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return text;
}

void GetLocalTimeStamp(std::string& text) { text = FormatLocalTimeStamp(currentLocalTime()); }

void GetLogTimeText(std::string& text) { text = FormatLogTimeText(currentLocalTime()); }

std::string GetLogTimeText() { return FormatLogTimeText(currentLocalTime()); }

std::uint64_t GetProcessMemoryUse() {
  std::ifstream status("/proc/self/status");
  if (!status) return 0;
  std::uint64_t totalKb = 0;
  bool found = false;
  std::string line;
  while (std::getline(status, line)) {
    const bool rss = line.rfind("VmRSS:", 0) == 0;
    const bool swap = line.rfind("VmSwap:", 0) == 0;
    if (!rss && !swap) continue;
    std::istringstream fields(line.substr(line.find(':') + 1));
    std::uint64_t kb = 0;
    if (fields >> kb) {
      totalKb += kb;
      found = found || rss;
    }
  }
  return found ? totalKb * 1024u : 0;
}

}  // namespace ulvo
