#include "zeloax3/SCC/ScsiCmndLog.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

#include "ulvolib/image/TiffFile.h"
#include "zeloax3/Util/Tick.h"

namespace zeloax3 {

namespace {

constexpr std::uint32_t kHeadBytes = 32;

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::uint32_t Prev(const v3link::SptdLogData& entry) {
  const std::uint8_t* p = entry.record.sptd.Cdb + 12;
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace

void ScsiCmndLog::Start() {
  startTick_ = GetTickCount();
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  startTime_.year = local.tm_year + 1900;
  startTime_.month = local.tm_mon + 1;
  startTime_.day = local.tm_mday;
  startTime_.hour = local.tm_hour;
  startTime_.minute = local.tm_min;
  startTime_.second = local.tm_sec;
  startTime_.millisecond = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  Clear();
}

void ScsiCmndLog::Clear() {
  std::lock_guard guard(lock_);
  entries_.clear();
}

void ScsiCmndLog::AddEntry(const v3link::CScsiPTD& command) {
  v3link::SptdLogData entry;
  entry.Set(command);
  const std::uint32_t key = GetTickCount() - startTick_;
  std::lock_guard guard(lock_);
  entries_.emplace(key, entry);
}

std::size_t ScsiCmndLog::Count() const {
  std::lock_guard guard(lock_);
  return entries_.size();
}

bool ScsiCmndLog::Newest(std::size_t& number, v3link::SptdLogData& entry) const {
  std::lock_guard guard(lock_);
  if (entries_.empty()) return false;
  const auto last = std::prev(entries_.end());
  number = entries_.size() - 1;
  entry = last->second;
  return true;
}

bool ScsiCmndLog::WriteFile(const std::string& fileName) {
  std::FILE* file = std::fopen(fileName.c_str(), "we");
  if (file == nullptr) return false;
  std::string text = FormatHeader() + FormatColumns();
  {
    std::lock_guard guard(lock_);
    int number = 0;
    for (const auto& [key, entry] : entries_) text += FormatEntry(number++, key, entry);
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

// ---- recorded data ----

void ScsiPkvLog::Start() {
  total_ = 0;
  ScsiCmndLog::Start();
}

std::string ScsiPkvLog::FormatHeader() {
  return Printf("[PKVD size inquiry] %lld\n[Save Start Time] %d/%d/%d %02d:%02d:%02d.%03d\n",
                static_cast<long long>(sizeInquiry), startTime_.year, startTime_.month, startTime_.day,
                startTime_.hour, startTime_.minute, startTime_.second, startTime_.millisecond);
}

std::string ScsiPkvLog::FormatColumns() { return "\nseq, time, status, sense, request, read, prev, total\n"; }

std::string ScsiPkvLog::FormatEntry(int number, std::uint32_t key, const v3link::SptdLogData& entry) {
  total_ += entry.read;
  return Printf("%d, %d, %d, %08x, %d, %d, %d, %lld\n", number, static_cast<int>(key), entry.status,
                entry.sense, static_cast<int>(entry.request), static_cast<int>(entry.read),
                static_cast<int>(Prev(entry)), static_cast<long long>(total_));
}

// ---- live images ----

void ScsiYcpLog::Clear() {
  details_.clear();
  ScsiCmndLog::Clear();
}

void ScsiYcpLog::AddImageDetails(const std::uint8_t* data, std::uint32_t size) {
  std::size_t number = 0;
  v3link::SptdLogData entry;
  if (!Newest(number, entry) || entry.status != 0) return;
  Details details;
  if (data != nullptr && size > 11) details.format = data[11];
  const std::uint32_t read = entry.read < size ? entry.read : size;
  if (details.format == 1 && read > kHeadBytes) {
    std::vector<std::uint8_t> image(data + kHeadBytes, data + read);
    try {
      ulvo::TiffFile tiff;
      if (tiff.Parse(image.data(), image.size(), 0, 1) != 0) {
        details.width = static_cast<std::uint16_t>(tiff.GetImageWidth());
        details.height = static_cast<std::uint16_t>(tiff.GetImageLength());
      }
    } catch (...) {
      // Not a TIFF header: width and height stay 0.
    }
  }
  details_[number] = details;
}

std::string ScsiYcpLog::FormatHeader() {
  return Printf("[Live Start Time] %d/%d/%d %02d:%02d:%02d.%03d\n", startTime_.year, startTime_.month,
                startTime_.day, startTime_.hour, startTime_.minute, startTime_.second,
                startTime_.millisecond);
}

std::string ScsiYcpLog::FormatColumns() {
  return "\nseq, time, status, sense, request, read, type, width, height\n";
}

std::string ScsiYcpLog::FormatEntry(int number, std::uint32_t key, const v3link::SptdLogData& entry) {
  std::string line = Printf("%d, %d, %d, %08x, %d, %d", number, static_cast<int>(key), entry.status,
                            entry.sense, static_cast<int>(entry.request), static_cast<int>(entry.read));
  const auto found = details_.find(static_cast<std::size_t>(number));
  if (entry.status == 0 && entry.sense == 0 && found != details_.end()) {
    const Details& d = found->second;
    line += d.format == 1 ? Printf(", %d, %d, %d", d.format, d.width, d.height) : Printf(", %d", d.format);
  }
  return line + "\n";
}

}  // namespace zeloax3
