#pragma once
// Service control over systemd's systemctl: whether a service runs, and stopping one. systemctl
// is started by absolute path (the one TORMAVEX_SYSTEMCTL names, else the system's) with an
// argument list; a service name is checked before it becomes an argument. Every failure (no
// tool, a refused name, an unknown service, a tool that fails or hangs) is a failure result:
// nothing here throws.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace platform::services {

inline constexpr std::size_t kMaxServiceName = 256;
inline constexpr int kStopPolls = 10;
inline constexpr std::chrono::milliseconds kStopPollInterval{500};

// Letters, digits and ":_.@-", not beginning with '-', 1 to kMaxServiceName bytes.
bool IsValidServiceName(std::string_view name);

// The systemctl to start; empty when there is none.
std::string SystemctlPath();

enum class ServiceState { Running, Stopped, Other };

// The state of a known service: true and the state; false when the name is refused, the tool is
// missing or fails, or the service is unknown.
bool QueryService(const std::string& name, ServiceState& state);

// Asks the service to stop without waiting for it; true when the request was taken.
bool RequestStop(const std::string& name);

// 1 running, 0 known and in any other state, -1 failure.
int IsServiceRunning(const std::string& name);

using SleepFunction = std::function<void(std::chrono::milliseconds)>;
// Requests the stop, then queries up to kStopPolls times, sleeping kStopPollInterval after every
// query that does not see the service stopped: 0 once it is seen stopped, else -1. `sleep`
// replaces the real wait (tests).
int StopService(const std::string& name, const SleepFunction& sleep = {});

}  // namespace platform::services
