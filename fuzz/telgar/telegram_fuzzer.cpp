// Feeds arbitrary bytes to the answer parser, once whole and once in chunks whose sizes the
// input's first bytes choose. The parser takes bytes one by one, so both must agree; a complete
// answer never announces more than the receive area, and its data lies inside it.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "telgar/CmdCtrl.h"

namespace {

struct Outcome {
  int code;
  int result;
  int length;
  int row;
  uint32_t sum;
};

Outcome Run(telgar::CCmdCtrl& c, const uint8_t* data, size_t size, const uint8_t* chunks, size_t chunkCount) {
  char request[16] = {};
  int len = 4;
  if (c.cmdMakeSendTelegram(0, 0, 0, request, &len) != 0) std::abort();
  Outcome o{telgar::CmdCodes::kIncomplete, 0, 0, -1, 0};
  size_t at = 0, k = 0;
  while (at < size && o.code == telgar::CmdCodes::kIncomplete) {
    size_t n = chunkCount == 0 ? size - at : static_cast<size_t>(chunks[k++ % chunkCount]) + 1;
    if (n > size - at) n = size - at;
    o.code = c.cmdAnalyzeRecvTelegram(reinterpret_cast<const char*>(data + at), static_cast<int>(n), &o.result);
    at += n;
  }
  char* recv = nullptr;
  c.cmdGetRecvData(&recv, &o.length);
  c.cmdGetRecvId(&o.row);
  if (o.code == 0) {
    if (o.length < 0 || static_cast<uint32_t>(o.length) > telgar::CCmdCtrl::kMaxRecvData) std::abort();
    if (o.row < 0 || o.row >= telgar::CCmdCtrl::kRows) std::abort();
    if (c.RecvState() != 14) std::abort();
    // Every data byte lies inside the receive area (the sanitizers watch the reads), and the
    // same bytes arrive however they were cut.
    for (int i = 0; i < o.length; ++i) o.sum = o.sum * 31 + static_cast<uint8_t>(recv[i]);
  } else {
    o.result = 0;
  }
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte tells how many of the following bytes are chunk sizes.
  const size_t chunkCount = data[0] % 8;
  if (size < 1 + chunkCount) return 0;
  const uint8_t* chunks = data + 1;
  const uint8_t* bytes = data + 1 + chunkCount;
  const size_t n = size - 1 - chunkCount;
  static auto core = std::make_unique<telgar::CCmdCtrl>();
  const Outcome whole = Run(*core, bytes, n, nullptr, 0);
  const Outcome pieces = Run(*core, bytes, n, chunks, chunkCount);
  if (whole.code != pieces.code || whole.result != pieces.result || whole.length != pieces.length ||
      whole.sum != pieces.sum)
    std::abort();
  return 0;
}
