// Feeds arbitrary bytes as a camera's tt reply: the parser must either refuse it with its
// format error or give a command whose parameters the converter can turn into records (or
// refuse with its own errors).

#include <cstdint>
#include <list>
#include <string>

#include "zelov56/Commands/VeyTTCommand.h"
#include "zelov56/IF2TT/AxIf2ttCmd.h"
#include "zelov56/IF2TT/BlockInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zelov56::CAxTTConverter converter;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const zelov56::ttCommandV3 reply(text);
    std::list<zelov56::ZeloFuncParam> records;
    converter.TT2AxInqReply(reply.Name, reply.Params, records);
    converter.TT2AxSetReply(reply.Name, reply.Params, records);
    for (const auto& r : records)
      if (r.Has(zelov56::ZFP_TEXT)) zelov56::CAttention attention(r.strValue);
  } catch (const ulvo::ulvoException&) {
  }
  zelov56::CMultiAttentions multi(text);
  return 0;
}
