#include "pelmora/links/DbgShellRequest.h"

#include <climits>

namespace pelmora {

namespace {

// The camera field as a decimal number, the way a C library reads one: leading blanks, a sign,
// digits up to the first other character (none: 0). Far too large numbers stay large.
long DbgShellReadNumber(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  long value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    const int digit = field[i] - '0';
    if (value > (LONG_MAX - digit) / 10) {
      value = LONG_MAX;
      break;
    }
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace

int DbgShellRequest::ImmediateReply() const {
  if (command != DbgShellCommand::kDbg) return -1;
  return cameraMissing || camera > kDbgShellMaxCamera ? kDbgReplyError : -1;
}

DbgShellRequest ParseDbgShellRequest(std::string_view bytes) {
  DbgShellRequest r;
  const size_t end = bytes.find('\0');
  const std::string_view text = end == std::string_view::npos ? bytes : bytes.substr(0, end);
  r.text.assign(text);
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return r;  // no command word
  const std::string_view word = text.substr(0, comma);
  const std::string_view rest = text.substr(comma + 1);
  if (word == "INIT") {
    r.command = DbgShellCommand::kInit;
  } else if (word == "DBG") {
    r.command = DbgShellCommand::kDbg;
    const size_t next = rest.find(',');
    if (next == std::string_view::npos) {
      r.cameraMissing = true;
    } else {
      r.requestId.assign(rest.substr(0, next));
      r.camera = DbgShellReadNumber(rest.substr(0, next));
      r.commandText.assign(rest.substr(next + 1));
    }
  }
  return r;
}

std::string FormatDbgShellReply(const std::string& requestId, int code) {
  const char* word = code == kDbgReplyOk ? "OK" : code == kDbgReplyNg ? "NG" : code == kDbgReplyError ? "ERROR" : nullptr;
  if (word == nullptr) return {};
  return "CARS,Re->" + requestId + "," + word;
}

}  // namespace pelmora
