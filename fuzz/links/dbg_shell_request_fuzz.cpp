// Feeds arbitrary bytes to the debug shell's request reader, as the window gets them from one
// frame: what it reads stays within the bytes received, and a request it accepts formats a
// reply it can give.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pelmora/links/DbgShellRequest.h"

namespace {
void DbgShellFuzzCheck(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const pelmora::DbgShellRequest r = pelmora::ParseDbgShellRequest(bytes);
  DbgShellFuzzCheck(r.text.size() <= size);
  DbgShellFuzzCheck(bytes.substr(0, r.text.size()) == r.text);
  DbgShellFuzzCheck(r.requestId.size() + r.commandText.size() <= r.text.size());
  if (r.command == pelmora::DbgShellCommand::kDbg) {
    const int immediate = r.ImmediateReply();
    DbgShellFuzzCheck(immediate == -1 || immediate == pelmora::kDbgReplyError);
    DbgShellFuzzCheck(!pelmora::FormatDbgShellReply(r.requestId, pelmora::kDbgReplyNg).empty());
  }
  return 0;
}
