#include "difalo/core/DiagData.h"

#include "difalo/core/Texts.h"
#include "ulvolib/Utility/LocalTime.h"
#include "ulvolib/Utility/TickCount.h"

namespace difalo {

namespace {

constexpr double kBytesPerMb = 1048576.0;

}  // namespace

void CDiagData::StartTiming() { StartTiming(ulvo::GetTickCount()); }

void CDiagData::StartTiming(uint32_t nowTick) {
  elapsed = 0;
  elapsedMs = 0;
  startTick = nowTick;
}

uint32_t CDiagData::UpdateElapsed() { return UpdateElapsed(ulvo::GetTickCount()); }

uint32_t CDiagData::UpdateElapsed(uint32_t nowTick) {
  const uint32_t ms = nowTick - startTick;
  elapsedMs = ms;
  if (ms >= 1000) elapsed = ms / 1000;
  return elapsed;
}

void CDiagData::SetStartTimeNow() { SetStartTime(ulvo::currentLocalTime()); }

void CDiagData::SetStartTime(const ulvo::LocalTime& t) {
  startTime = FormatText("%4d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

int32_t CDiagData::GetRetryDuring() const {
  const int64_t during = static_cast<int64_t>(retriesAfter) - retriesBefore;
  return during < 0 ? 0 : static_cast<int32_t>(during);
}

double CDiagData::GetRate() const {
  if (elapsedMs == 0 || transferredSize == 0 || static_cast<int64_t>(transferredSize) < 0) return 0.0;
  return static_cast<double>(transferredSize) * 1000.0 / elapsedMs;
}

std::string CDiagData::FormatResultRow(bool log) const {
  const char* sep = log ? "," : " ";
  std::string row = log ? startTime : FormatText("% 4ld", static_cast<long>(number));
  row += sep + FormatText("%-15s", cameraName.c_str());
  if (log) row += sep + FormatText("%-4s", cid.c_str());
  row += sep + FormatText("%-9s", FormatSizeText(diagnosticSize).c_str());
  row += sep + FormatText("%-9s", FormatSizeText(transferredSize).c_str());
  row += sep + FormatText("%-8s", FormatElapsedText(elapsed).c_str());
  row += sep + FormatText("%-10s", FormatRateText(GetRate()).c_str());
  row += sep + FormatText("% 5ld", static_cast<long>(retriesBefore));
  row += sep + FormatText("% 5ld", static_cast<long>(GetRetryDuring()));
  row += sep + FormatText("% 5ld", static_cast<long>(retriesAfter));
  return row;
}

std::string FormatResultHeader(bool log) {
  const char* sep = log ? "," : " ";
  std::string line = log ? FormatText("%-19s", Text(685).c_str()) : Text(690);
  line += sep + FormatText("%-15s", Text(680).c_str());
  if (log) line += sep + FormatText("%-4s", Text(6).c_str());
  line += sep + FormatText("%-9s", Text(681).c_str());
  line += sep + FormatText("%-9s", Text(674).c_str());
  line += sep + FormatText("%-8s", Text(675).c_str());
  line += sep + FormatText("%-10s", Text(676).c_str());
  line += sep + Text(682);
  return line;
}

std::string FormatSizeText(uint64_t bytes) { return FormatText("%.1lf MB", static_cast<double>(bytes) / kBytesPerMb); }

std::string FormatRateText(double bytesPerSecond) { return FormatText("%.1lf MB/s", bytesPerSecond / kBytesPerMb); }

std::string FormatElapsedText(uint32_t seconds) {
  if (seconds == 0) return "00:00:00";
  return FormatText("%02ld:%02ld:%02ld", static_cast<long>(seconds / 3600), static_cast<long>((seconds / 60) % 60),
                    static_cast<long>(seconds % 60));
}

CCreateLogFile::~CCreateLogFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool CCreateLogFile::Open(const std::string& path, const std::string& firstText) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "ab");
  if (file_ == nullptr) return false;
  path_ = path;
  return WriteLine(firstText) && WriteLine(kHeaderLine);
}

bool CCreateLogFile::WriteLine(const std::string& text) {
  if (file_ == nullptr) return false;
  // Lines end with CR LF, as in a file written in text mode where the log is read.
  std::string line;
  line.reserve(text.size() + 2);
  for (char c : text) {
    if (c == '\n') line += '\r';
    line += c;
  }
  line += "\r\n";
  const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size();
  return std::fflush(file_) == 0 && written;
}

}  // namespace difalo
