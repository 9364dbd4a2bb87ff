#pragma once
// Small services of the camera transports: the system-version test (this platform always takes
// the newer command forms and the 163,840-byte default transfer limit) and the runner of a
// hidden child process.

#include <chrono>
#include <string>
#include <vector>

namespace v3link {

inline constexpr std::chrono::milliseconds kHiddenProcessTimeout{30000};

// True: the newer forms of the transports' commands apply.
bool IsNt6OrLater();
inline bool is_nt6_or_later() { return IsNt6OrLater(); }

// Runs `program` (an absolute path) with `arguments`, each one argument, no shell, and waits
// at most `timeout`. Answers the program's exit status; -1 when it could not be started or did
// not end in time (it is then killed). `output` gets its standard output (bounded).
int run_hidden_process(const std::string& program, const std::vector<std::string>& arguments,
                       std::string& output,
                       std::chrono::milliseconds timeout = kHiddenProcessTimeout);
// The same without its output and exit status: false when the program could not be started or
// did not end in time, else true.
bool RunHiddenProcess(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace v3link
