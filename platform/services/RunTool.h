#pragma once
// Starting an outside tool: by absolute path, with an argument list (no shell), standard input
// from /dev/null, standard output and error collected (bounded), and a bounded wait after which
// the tool is killed.

#include <chrono>
#include <string>
#include <vector>

namespace platform::services {

inline constexpr std::chrono::milliseconds kToolTimeout{10000};
inline constexpr std::size_t kMaxToolOutput = 64 * 1024;  // bytes kept of each stream

struct ToolResult {
  bool started = false;   // the tool ran (false: missing, not executable, or no process)
  bool timedOut = false;  // killed after the wait ran out
  int exitStatus = -1;    // the exit status when it ended normally, else -1
  std::string output;     // standard output (at most kMaxToolOutput bytes)
  std::string errors;     // standard error (at most kMaxToolOutput bytes)
  bool succeeded() const { return started && !timedOut && exitStatus == 0; }
};

// Runs `path` (must be absolute) with `arguments` (argv[1..]).
ToolResult RunTool(const std::string& path, const std::vector<std::string>& arguments,
                   std::chrono::milliseconds timeout = kToolTimeout);

// The tool to use: the absolute path in the environment variable `variable` when it is set and
// not empty, else the first of `candidates` that exists and is executable; empty when none is.
// A relative path in the variable is refused (empty result).
std::string FindTool(const char* variable, const std::vector<std::string>& candidates);

}  // namespace platform::services
