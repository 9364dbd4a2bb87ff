#pragma once
// The requests an outside debug shell sends to the debug-shell window, and the replies it gets
// back. A request is a text: "INIT,<anything>" greets, "DBG,<camera>,<command text>" hands the
// command text to a camera of the control bar. The request's length is the byte count of the
// message that carried it; a zero byte inside ends the text early, and nothing after the
// received bytes is ever read.
#include <string>
#include <string_view>

namespace pelmora {

enum class DbgShellCommand { kIgnored, kInit, kDbg };

// The reply codes the window posts to itself once a request has been taken.
inline constexpr int kDbgReplyOk = 0;
inline constexpr int kDbgReplyNg = 1;
inline constexpr int kDbgReplyError = 2;

// Highest camera number a request may name.
inline constexpr long kDbgShellMaxCamera = 10;

struct DbgShellRequest {
  DbgShellCommand command = DbgShellCommand::kIgnored;
  std::string text;         // the request as received, up to its first zero byte
  std::string requestId;    // the camera field exactly as received (empty for INIT)
  bool cameraMissing = false;
  long camera = 0;          // the camera field read as a decimal number
  std::string commandText;  // what follows the camera field

  // The reply a DBG request gets without asking a camera: ERROR for a missing camera number or
  // one above the highest; -1 when the camera has to answer.
  int ImmediateReply() const;
};

DbgShellRequest ParseDbgShellRequest(std::string_view bytes);

// "CARS,Re-><request id>,OK" (NG, ERROR); empty for an unknown code.
std::string FormatDbgShellReply(const std::string& requestId, int code);

}  // namespace pelmora
