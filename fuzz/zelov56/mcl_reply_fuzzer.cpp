// Feeds arbitrary bytes as a frame-access reply of the camera: the 36-byte MCLQ reply and the
// MCLP and MCLI replies. Nothing is read past the bytes given; a reply is taken only when it is
// long enough and carries its tag, and what is taken is what the bytes say. The MCLQ reply also
// goes to the frame access of an idle node's recording-data channel (CMclAccess::TakeQueryReply)
// as the answer to each of its three queries (largest frame, current frame, straddling type),
// from a socket that read all of it or told more than its buffer holds: a refusal is result 100
// plus the camera's code, a largest frame beyond the frame buffer result 26, anything else 0.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/zelov56/IdleNode.h"
#include "zelov56/IMC/BdpParam.h"
#include "zelov56/IMC/Imc.h"
#include "zelov56/MCL/MclAccess.h"
#include "zelov56/MCL/MclRequests.h"
#include "zelov56/ServerConfig.h"

namespace {

zelov56::CZeloTcpThreadManager& MclQueryNode() {
  static zelov56::CZeloTcpThreadManager* node = fuzz::zelonode::MakeIdleNode(zelov56::ServerConfig::V6(), "wk3 ");
  return *node;
}

// The query reply as the frame access takes it for each query.
void TakeQueries(std::vector<uint8_t> bytes, const zelov56::CBdpMclqRespCmnd& query, bool taken) {
  zelov56::CZeloTcpThreadManager& node = MclQueryNode();
  zelov56::CMclAccess& access = *node.Imc()->mcl;
  const zelov56::ServerConfig& config = node.Config();
  for (const uint32_t told : {static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(bytes.size()) + 64}) {
    zelov56::ZeloBdpParam reply(bytes.data(), static_cast<uint32_t>(bytes.size()));
    reply.receivedLength = told;
    for (int code = 0; code < 3; ++code) {
      access.SetResult(-1);
      if (access.TakeQueryReply(code, reply) != taken) std::abort();
      if (!taken) continue;
      int32_t expected = 0;
      if (!query.accepted)
        expected = static_cast<int32_t>(100 + query.code);
      else if (code == 0 && (query.value1 > uint32_t(config.frameBufferWidth) ||
                             query.value2 > uint32_t(config.frameBufferHeight)))
        expected = 26;
      if (access.Result() != expected) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)MclQueryNode();
  return 0;
}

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
  TakeQueries(bytes, query, taken);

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
