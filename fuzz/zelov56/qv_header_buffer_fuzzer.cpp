// Feeds arbitrary bytes to the QV recording-header buffer as a camera delivers them: the first
// byte chooses the DE-5 or the DA-8 form and how the rest is cut into pieces. The buffer must
// refuse what it cannot take with its exception, never take more of a piece than it offers,
// keep exactly the bytes it took, and once complete hold the size its first piece announced.
// A complete header then goes through the frame times and the conversion-information text,
// which read every section and block record as they stand.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "zelov56/FcDL/QvFrmInfo.h"
#include "zelov56/FcDL/QvPkvProp.h"
#include "zelov56/FcDL/QvPkvdHedBuf.h"

namespace {

template <class Info, class Prop>
void ReadTimesAndTexts(zelov56::QvPkvHed& header) {
  Info info;
  info.Attach(header.GetQvGen(), header.GetQvPlay(), header.GetQvFsz(), header.GetBlocks());
  const zelov56::QvGnBlks* blocks = header.GetBlocks();
  if (blocks == nullptr) return;
  for (int32_t block = 0; block < 3; ++block)
    for (const int32_t frame : {-2, 0, 1, 1000}) {
      info.SetFrame(block, frame, blocks->StampA3(block), nullptr, nullptr, blocks, 0);
      info.Compute(false);
      info.IsMarkedFrame();
    }
  zelov56::QvPropSources sources;
  sources.header = &header;
  sources.info = &info;
  sources.params.FcConvPps = 30;
  Prop prop;
  prop.MakeConversionText(sources);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool da8 = (data[0] & 0x80) != 0;
  // Pieces of 1 to 4700 bytes, the first eight times as long (it must hold the directory).
  const size_t step = static_cast<size_t>(data[0] & 0x7F) * 37 + 1;
  ++data;
  --size;
  std::unique_ptr<zelov56::QvPkvHed> header;
  if (da8)
    header = std::make_unique<zelov56::Qv8PkvHed>();
  else
    header = std::make_unique<zelov56::Qv5_B1S4PkvHed>();
  size_t at = 0;
  try {
    while (at < size && !header->complete) {
      const size_t piece = std::min(at == 0 ? step * 8 : step, size - at);
      const std::vector<uint8_t> copy(data + at, data + at + piece);
      const size_t taken = header->Append(copy.data(), copy.size());
      if (taken > piece) std::abort();
      if (taken == 0) break;
      at += taken;
    }
  } catch (const zelov56::ulvoException&) {
    // What was taken before the refusal is kept as it came.
    if (header->Received().size() != header->received) std::abort();
    return 0;
  }
  if (header->Received().size() != header->received) std::abort();
  if (!header->complete) return 0;
  if (header->received != header->expected || at != header->expected) std::abort();
  for (size_t i = 0; i < header->received; ++i)
    if (header->Received()[i] != data[i]) std::abort();
  if (da8)
    ReadTimesAndTexts<zelov56::Qv8FrameInfo, zelov56::CPkvCnvInfoQv8>(*header);
  else
    ReadTimesAndTexts<zelov56::Qv5FrameInfo, zelov56::CPkvCnvInfoQv5>(*header);
  return 0;
}
