#pragma once
// The initiator operations as runs of iscsiadm.
//
// The program is the one TORMAVEX_ISCSIADM names (an absolute path; tests put a script there),
// else the system's (/usr/sbin/iscsiadm, /sbin/iscsiadm, /usr/bin/iscsiadm). Each operation checks
// its items first (addresses dotted IPv4, target names qualified names, session ids digits), runs
// the program once without a shell, waits at most the run time-out, and succeeds only when the
// program ended with status 0 (the listings also with 21, "nothing found"). The argument lists,
// with <a> the portal address and 3260 its port:
//
//   add portal (discovery)   -m discovery -t sendtargets -p <a>:3260
//   list targets             -m node
//   log in                   -m node -T <target> -p <a>:3260 --login
//   list sessions            -m session
//   log out                  -m session -r <session id> -u
//   delete portal            -m discoverydb -t sendtargets -p <a>:3260 -o delete

#include <chrono>
#include <string>
#include <vector>

#include "platform/iscsi/IscsiNames.h"

namespace platform::iscsi {

inline constexpr std::chrono::milliseconds kRunTimeout{20000};
inline constexpr int kExitNothingFound = 21;  // iscsiadm: no records, no sessions

// The initiator-name file: TORMAVEX_ISCSI_INITIATOR_FILE when set, else open-iscsi's.
std::string InitiatorNameFile();
// The initiator's name from that file; empty when it cannot be read or holds none.
std::string ReadInitiatorName(const std::string& file = InitiatorNameFile());
// The program to run; empty when there is none.
std::string IscsiadmPath();

std::vector<std::string> DiscoveryArguments(const std::string& address);
std::vector<std::string> ListTargetsArguments();
std::vector<std::string> LoginArguments(const std::string& target, const std::string& address);
std::vector<std::string> ListSessionsArguments();
std::vector<std::string> LogoutArguments(const std::string& sessionId);
std::vector<std::string> DeletePortalArguments(const std::string& address);

enum class RunError { kNone, kInvalidItem, kNoProgram, kNotStarted, kTimedOut, kExitStatus };

struct RunResult {
  RunError error = RunError::kNone;
  int exitStatus = -1;
  std::string output;
  bool ok() const { return error == RunError::kNone; }
};
// A text for logs: "iscsiadm ended with status 15", "iscsiadm did not end within 20000 ms", ...
std::string Describe(const RunResult& result);

class Iscsiadm {
 public:
  explicit Iscsiadm(std::string program = IscsiadmPath(),
                    std::chrono::milliseconds timeout = kRunTimeout);

  RunResult Discover(const std::string& address, std::vector<DiscoveredTarget>& found);
  RunResult ListTargets(std::vector<DiscoveredTarget>& found);
  RunResult Login(const std::string& target, const std::string& address);
  RunResult ListSessions(std::vector<Session>& sessions);
  RunResult Logout(const std::string& sessionId);
  RunResult DeletePortal(const std::string& address);

  const std::string& Program() const { return program; }

 private:
  RunResult Run(const std::vector<std::string>& arguments, bool listing);

  std::string program;
  std::chrono::milliseconds timeout;
};

}  // namespace platform::iscsi
