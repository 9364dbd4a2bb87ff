#include "addin/wave_acq/Trace.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

#include "ulvolib/Utility/UserFolders.h"

namespace quillon {

namespace {

constexpr std::size_t kKeptTraceLines = 256;

struct TraceSink {
  std::mutex mutex;
  std::deque<std::string> lines;
  bool toFile = false;
};

TraceSink& Sink() {
  static TraceSink s;
  return s;
}

}  // namespace

void Trace(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  TraceSink& s = Sink();
  std::lock_guard lock(s.mutex);
  s.lines.emplace_back(text);
  while (s.lines.size() > kKeptTraceLines) s.lines.pop_front();
  if (s.toFile) {
    const std::string folder = ulvo::UserLogFolder();
    if (!folder.empty() && ulvo::MakeFolderTree(folder)) {
      std::ofstream out(folder + "Quillon.log", std::ios::app);
      out << text;
      if (!s.lines.back().empty() && s.lines.back().back() != '\n') out << '\n';
    }
  }
}

std::uint32_t TickCount() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

std::vector<std::string> RecentTraces() {
  std::lock_guard lock(Sink().mutex);
  return {Sink().lines.begin(), Sink().lines.end()};
}

void ClearTraces() {
  std::lock_guard lock(Sink().mutex);
  Sink().lines.clear();
}

void SetTraceLog(bool on) {
  std::lock_guard lock(Sink().mutex);
  Sink().toFile = on;
}

}  // namespace quillon
