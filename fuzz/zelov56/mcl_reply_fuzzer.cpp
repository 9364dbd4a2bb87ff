// Feeds arbitrary bytes as a frame-access reply of the camera: the 36-byte MCLQ reply and the
// MCLP and MCLI replies. Nothing is read past the bytes given; a reply is taken only when it is
// long enough and carries its tag, and what is taken is what the bytes say.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zelov56/IMC/BdpParam.h"
#include "zelov56/MCL/MclRequests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact copy, so that a read past the end meets the sanitizer's guard.
  const std::vector<uint8_t> bytes(data, data + size);
  const uint8_t* d = bytes.data();
  const auto length = static_cast<uint32_t>(size);

  zelov56::CBdpMclqRespCmnd query;
  const bool taken = query.Read(d, length);
  if (taken != (size >= zelov56::CBdpMclqRespCmnd::kSize && std::memcmp(d, "MCLQ", 4) == 0)) std::abort();
  if (taken) {
    if (query.accepted != (d[4] == 'O')) std::abort();
    if (query.code != zelov56::GetBE32(d + 8) || query.value1 != zelov56::GetBE32(d + 16) ||
        query.value2 != zelov56::GetBE32(d + 24) || query.value3 != zelov56::GetBE32(d + 32))
      std::abort();
  }

  for (const char* tag : {"MCLP", "MCLI"}) {
    const zelov56::MclOpenReply r = zelov56::ParseMclOpenReply(d, length, tag);
    const bool ours = size >= 16 && std::memcmp(d, tag, 4) == 0;
    if ((r.kind == zelov56::MclOpenReply::kForeign) == ours) std::abort();
    if (r.kind == zelov56::MclOpenReply::kAccepted && r.size <= 0) std::abort();
    if (r.kind == zelov56::MclOpenReply::kEmpty && r.size > 0) std::abort();
    if (r.kind == zelov56::MclOpenReply::kRefused && (d[4] == 'O' || r.code != zelov56::GetBE32(d + 12))) std::abort();
  }
  return 0;
}
