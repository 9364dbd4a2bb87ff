// Feeds arbitrary text as the output of the initiator tool's node, discovery and session
// listings and as the initiator-name file: every entry taken must carry a dotted IPv4 portal and
// a qualified target name, a session a numeric id, and no listing may exceed its bound.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/iscsi/IscsiNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using namespace platform::iscsi;
  const auto targets = ParseTargetList(text);
  if (targets.size() > kMaxListEntries) std::abort();
  for (const auto& t : targets)
    if (!IsIpv4Address(t.address) || !IsIqnName(t.name)) std::abort();
  const auto sessions = ParseSessionList(text);
  if (sessions.size() > kMaxListEntries) std::abort();
  for (const auto& s : sessions)
    if (!IsSessionId(s.id) || !IsIpv4Address(s.address) || !IsIqnName(s.target)) std::abort();
  const std::string name = ParseInitiatorName(text);
  if (!name.empty() && !IsIqnName(name)) std::abort();
  return 0;
}
