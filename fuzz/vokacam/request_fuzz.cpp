// Feeds an arbitrary byte stream, in pieces whose sizes the first byte chooses, to the VOKA Eye
// stand-in's request reader. Every request it collects holds at most its largest data, and the
// request's own encoding reads back as the same request.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "testpeers/vokacam/Telegram.h"

namespace {

bool Same(const vokacam::Telegram& a, const vokacam::Telegram& b) {
  return a.kind == b.kind && a.dir == b.dir && a.code == b.code && a.data == b.data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + data[0] % 16;
  vokacam::RequestReader reader;
  for (size_t at = 1; at < size;) {
    const size_t n = std::min(piece, size - at);
    reader.Feed(data + at, n);
    at += n;
    while (std::optional<vokacam::Telegram> t = reader.Next()) {
      if (t->data.size() > vokacam::RequestReader::kMaxRequestData) std::abort();
      const auto bytes = vokacam::Encode(*t);
      vokacam::RequestReader again;
      again.Feed(bytes.data(), bytes.size());
      const std::optional<vokacam::Telegram> back = again.Next();
      if (!back || !Same(*back, *t)) std::abort();
    }
  }
  return 0;
}
