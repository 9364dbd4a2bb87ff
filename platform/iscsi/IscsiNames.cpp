#include "platform/iscsi/IscsiNames.h"

#include <cctype>

namespace platform::iscsi {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal number of at most `maxDigits` digits at the front of `text`; advances past it.
bool TakeNumber(std::string_view& text, std::size_t maxDigits, long& value) {
  std::size_t n = 0;
  value = 0;
  while (n < text.size() && n < maxDigits + 1 && IsDigit(text[n])) value = value * 10 + (text[n++] - '0');
  if (n == 0 || n > maxDigits) return false;
  text.remove_prefix(n);
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// Calls f(line) for each line of at most kMaxLineLength bytes (longer lines are skipped).
template <class F>
void ForEachLine(std::string_view text, F&& f) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (line.size() <= kMaxLineLength) f(Trim(line));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// "10.0.0.1:3260,1" -> address, port, group.
bool ParsePortal(std::string_view text, std::string& address, std::uint16_t& port, int& group) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view host = text.substr(0, colon);
  if (!IsIpv4Address(host)) return false;
  text.remove_prefix(colon + 1);
  long number = 0;
  if (!TakeNumber(text, 5, number) || number > 65535) return false;
  port = static_cast<std::uint16_t>(number);
  group = 0;
  if (!text.empty()) {
    if (text.front() != ',') return false;
    text.remove_prefix(1);
    if (!TakeNumber(text, 5, number) || !text.empty()) return false;
    group = static_cast<int>(number);
  }
  address.assign(host);
  return true;
}

// The next blank-separated word of `text`; advances past it.
std::string_view NextWord(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  std::size_t n = 0;
  while (n < text.size() && text[n] != ' ' && text[n] != '\t') ++n;
  const std::string_view word = text.substr(0, n);
  text.remove_prefix(n);
  return word;
}

}  // namespace

bool IsIpv4Address(std::string_view text) {
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (text.empty() || text.front() != '.') return false;
      text.remove_prefix(1);
    }
    long value = 0;
    if (!TakeNumber(text, 3, value) || value > 255) return false;
  }
  return text.empty();
}

bool IsIqnName(std::string_view text) {
  if (text.size() > 223 || text.size() < 12 || text.substr(0, 4) != "iqn.") return false;
  std::string_view rest = text.substr(4);
  long year = 0, month = 0;
  if (!TakeNumber(rest, 4, year) || year < 1000) return false;
  if (rest.empty() || rest.front() != '-') return false;
  rest.remove_prefix(1);
  if (rest.size() < 2 || !IsDigit(rest[0]) || !IsDigit(rest[1])) return false;
  month = (rest[0] - '0') * 10 + (rest[1] - '0');
  if (month < 1 || month > 12) return false;
  rest.remove_prefix(2);
  if (rest.size() < 2 || rest.front() != '.') return false;
  rest.remove_prefix(1);
  if (rest.front() == '.' || rest.front() == ':') return false;  // a naming authority is needed
  for (char c : rest)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':')) return false;
  return true;
}

bool IsSessionId(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

std::vector<DiscoveredTarget> ParseTargetList(std::string_view output) {
  std::vector<DiscoveredTarget> targets;
  ForEachLine(output, [&](std::string_view line) {
    if (targets.size() >= kMaxListEntries) return;
    DiscoveredTarget target;
    const std::string_view portal = NextWord(line);
    const std::string_view name = NextWord(line);
    if (!NextWord(line).empty()) return;  // more than two words
    if (!ParsePortal(portal, target.address, target.port, target.portalGroup)) return;
    if (!IsIqnName(name)) return;
    target.name.assign(name);
    targets.push_back(std::move(target));
  });
  return targets;
}

std::vector<Session> ParseSessionList(std::string_view output) {
  std::vector<Session> sessions;
  ForEachLine(output, [&](std::string_view line) {
    if (sessions.size() >= kMaxListEntries) return;
    const std::string_view transport = NextWord(line);
    if (transport.size() < 2 || transport.back() != ':') return;
    const std::string_view bracketed = NextWord(line);
    if (bracketed.size() < 3 || bracketed.front() != '[' || bracketed.back() != ']') return;
    const std::string_view id = bracketed.substr(1, bracketed.size() - 2);
    if (!IsSessionId(id)) return;
    Session session;
    int group = 0;
    if (!ParsePortal(NextWord(line), session.address, session.port, group)) return;
    const std::string_view target = NextWord(line);
    if (!IsIqnName(target)) return;
    session.id.assign(id);
    session.target.assign(target);
    sessions.push_back(std::move(session));
  });
  return sessions;
}

std::string ParseInitiatorName(std::string_view text) {
  std::string name;
  ForEachLine(text, [&](std::string_view line) {
    if (!name.empty() || line.empty() || line.front() == '#') return;
    constexpr std::string_view kKey = "InitiatorName=";
    if (line.substr(0, kKey.size()) != kKey) return;
    const std::string_view value = Trim(line.substr(kKey.size()));
    if (IsIqnName(value)) name.assign(value);
  });
  return name;
}

}  // namespace platform::iscsi
