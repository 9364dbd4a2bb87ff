#pragma once
// Checks of the items handed to the initiator tool, and the parsers of its listings.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::iscsi {

constexpr std::uint16_t kPortalPort = 3260;
// Bounds of what the listings may hold; more is left out.
constexpr std::size_t kMaxListEntries = 1024;
constexpr std::size_t kMaxLineLength = 4096;

// A dotted IPv4 address: four decimal numbers 0-255, nothing else.
bool IsIpv4Address(std::string_view text);
// An iSCSI qualified name: "iqn." yyyy-mm "." naming authority, then optionally ":" and a unique
// part; letters, digits, '.', '-' and ':' only, at most 223 bytes.
bool IsIqnName(std::string_view text);
// A session id as the tool prints it: 1 to 9 decimal digits.
bool IsSessionId(std::string_view text);

// A target as discovery and the node listing show it: "10.0.0.1:3260,1 iqn...".
struct DiscoveredTarget {
  std::string address;  // the portal's IPv4 address
  std::uint16_t port = 0;
  int portalGroup = 0;
  std::string name;     // the target's name
};
// A session as the session listing shows it: "tcp: [3] 10.0.0.1:3260,1 iqn... (non-flash)".
struct Session {
  std::string id;
  std::string address;
  std::uint16_t port = 0;
  std::string target;
};

// Lines that do not have the form (other address families, damaged lines, names that are not
// qualified names) are skipped.
std::vector<DiscoveredTarget> ParseTargetList(std::string_view output);
std::vector<Session> ParseSessionList(std::string_view output);
// The name of "InitiatorName=<name>" in the initiator-name file's text (comments and other lines
// skipped); empty when there is none or it is not a qualified name.
std::string ParseInitiatorName(std::string_view text);

}  // namespace platform::iscsi
