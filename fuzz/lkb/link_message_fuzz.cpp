// Feeds arbitrary bytes to the program link's frame decoder, the way a receiving window reads
// them from its socket: whole, and in two pieces. A decoded frame keeps its byte count within
// the limit, and encoding it again gives back the bytes it was decoded from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/window/ProgramLink.h"

namespace pw = platform::window;

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray in(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  pw::LinkMessage m;
  bool posted = false, complete = false;
  qsizetype used = 0;
  const bool ok = pw::DecodeLinkMessage(in, m, posted, complete, &used);
  if (ok && complete) {
    Check(m.data.size() <= pw::kMaxLinkData);
    Check(used <= in.size());
    Check(pw::EncodeLinkMessage(m, posted) == in.left(used));
  }
  // A prefix never decodes to more than the whole.
  if (size > 1) {
    pw::LinkMessage part;
    bool partPosted = false, partComplete = false;
    const bool partOk =
        pw::DecodeLinkMessage(in.left(in.size() / 2), part, partPosted, partComplete);
    if (!ok) Check(!partOk || !partComplete);
  }
  return 0;
}
