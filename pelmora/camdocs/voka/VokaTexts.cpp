#include "pelmora/camdocs/voka/VokaTexts.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "pelmora/camparam/Conversions.h"

namespace pelmora {

namespace {

constexpr int32_t kVokaNanoUnit = 1000000000;

// Two-character pieces from the left; a last single character forms a piece of its own.
std::vector<std::string> VokaTwoCharPieces(const std::string& text) {
  std::vector<std::string> pieces;
  for (size_t i = 0; i < text.size(); i += 2) pieces.push_back(text.substr(i, 2));
  return pieces;
}

// A whole decimal number filling the text; false otherwise.
bool VokaParseLong(const std::string& text, long& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || end == text.c_str()) return false;
  out = v;
  return true;
}

}  // namespace

std::vector<std::string> VokaSplitBlanks(std::string_view text) {
  std::vector<std::string> fields;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) fields.emplace_back(text.substr(start, i - start));
  }
  return fields;
}

std::string VokaGainTextToCode(const std::string& text) {
  if (text == "0db") return "0";
  if (text == "6db") return "1";
  if (text == "12db") return "2";
  return {};
}

std::string VokaGainCodeToText(const std::string& code) {
  long value = 0;
  if (!VokaParseLong(code, value)) value = 0;
  switch (value) {
    case 0: return "0db";
    case 1: return "6db";
    case 2: return "12db";
    default: return {};
  }
}

std::string VokaIpAddressFromReply(const std::string& reply) {
  const std::vector<std::string> fields = VokaSplitBlanks(reply);
  if (fields.size() < 3) return reply;
  std::string address = fields[1];
  if (const size_t slash = address.find('/'); slash != std::string::npos) address.resize(slash);
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = address.find('.', start);
    parts.push_back(address.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (parts.size() != 4) return "---";
  return parts[3] + "." + parts[2] + "." + parts[1] + "." + parts[0];
}

std::string VokaMacAddressFromReply(const std::string& reply, bool compact) {
  const std::vector<std::string> pieces = VokaTwoCharPieces(reply);
  if (pieces.size() < 6) return compact ? "000000000000" : "00-00-00-00-00-00";
  std::string out;
  for (size_t i = 0; i < 6; ++i) {
    if (i > 0 && !compact) out += '-';
    out += pieces[i];
  }
  return out;
}

bool VokaIsMacCode(const std::string& text) {
  if (text.size() != 12) return false;
  for (const char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string VokaTriggerTimeFromReply(const std::string& reply) {
  const std::vector<std::string> fields = VokaSplitBlanks(reply);
  if (fields.size() < 3) return reply;
  const std::vector<std::string> p = VokaTwoCharPieces(fields[1]);
  if (p.size() < 6 || p[5].size() != 2) return "---";
  return p[0] + "/" + p[1] + "/" + p[2] + " " + p[3] + ":" + p[4] + ":" + p[5];
}

std::string VokaCustomShutterText(const std::string& reply) {
  int32_t value = 0, unit = 0, step = 0;
  ParseCustomShutter(reply, value, unit, step);
  char text[64];
  if (unit == kVokaNanoUnit)
    std::snprintf(text, sizeof text, "%0.1fus", MulBillionDivRound(value, unit) / 1000.0);
  else
    std::snprintf(text, sizeof text, "%ldus", static_cast<long>(MulMillionDivRound(value, unit)));
  return text;
}

uint32_t VokaShutterTextNanos(const std::string& text) {
  const size_t stop = text.find_first_of("us");
  const std::string number = text.substr(0, stop);
  const double value = std::atof(number.c_str());
  const double nanos = std::trunc(value * 1000.0);
  if (!(nanos > 0.0)) return 0;  // also NaN
  if (nanos >= 4294967295.0) return 4294967295u;
  return static_cast<uint32_t>(nanos);
}

int32_t VokaReplyField(const std::string& reply, size_t index) {
  const std::vector<std::string> fields = VokaSplitBlanks(reply);
  if (index == 0 || fields.size() < index) return 0;
  long value = 0;
  if (!VokaParseLong(fields[index - 1], value)) return 0;
  if (value < INT32_MIN || value > INT32_MAX) return 0;
  return static_cast<int32_t>(value);
}

std::string VokaBlockText(const std::string& timeText, int32_t first, int32_t last) {
  char tail[48];
  std::snprintf(tail, sizeof tail, " %ld...%ld", static_cast<long>(first), static_cast<long>(last));
  return timeText + tail;
}

std::string VokaTriggerInterfaceWithPolarity(const std::string& reply, const std::string& polarity) {
  const std::vector<std::string> fields = VokaSplitBlanks(reply);
  if (fields.size() < 3) return {};
  return fields[0] + " " + polarity + " " + fields[2];
}

}  // namespace pelmora
