#include "zeloax3/IF2TT/SegmentInfo.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace zeloax3 {

namespace {

bool ReadNumber(std::istringstream& in, std::int32_t& out) {
  std::string token;
  if (!(in >> token)) return false;
  char* end = nullptr;
  const long long v = std::strtoll(token.c_str(), &end, 10);
  if (end == token.c_str()) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

std::string DotsToBlanks(std::string text) {
  std::replace(text.begin(), text.end(), '.', ' ');
  return text;
}

}  // namespace

SegmentInfo::SegmentInfo(const std::string& text) {
  std::istringstream in(text);
  if (!ReadNumber(in, blockNumber)) return;
  if (!(in >> dateTime)) return;
  dateTime = DotsToBlanks(dateTime);
  if (!ReadNumber(in, recordedStart) || !ReadNumber(in, recordedEnd)) return;
  if (!ReadNumber(in, playStart) || !ReadNumber(in, playEnd)) return;
  in >> state;
}

bool SegmentInfo::IsRecordingState() const {
  return state != "COMP" && state != "ABORT" && state != "REC" && state != "ARM";
}

void SegmentInfo::SetTimeText(const std::string& time) {
  reportedTime = DotsToBlanks(time);
  dateTime = DotsToBlanks(dateTime);
}

}  // namespace zeloax3
