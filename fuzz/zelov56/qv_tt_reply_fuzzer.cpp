// Feeds arbitrary bytes as a QV camera's tt reply to the V5 server's side: the parser must
// either refuse it with its format error or give a command whose parameters the QV id table
// turns into records (or refuses with its own errors); each record then goes into a QV
// parameter store, whose rules must take any text.

#include <cstdint>
#include <list>
#include <string>

#include "zelov56/Commands/VeyTTCommand.h"
#include "zelov56/IF2TT/AxIf2ttCmd.h"
#include "zelov56/IF2TT/DrpParam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zelov56::CAxTTConverter converter(zelov56::AxTTRowsQv());
  const std::string text(reinterpret_cast<const char*>(data), size);
  zelov56::CDrpParameter store(zelov56::DrpCatalogue::Qv());
  try {
    const zelov56::ttCommandV3 reply(text);
    std::list<zelov56::ZeloFuncParam> records;
    converter.TT2AxInqReply(reply.Name, reply.Params, records);
    converter.TT2AxSetReply(reply.Name, reply.Params, records);
    converter.TT2AxNotify(reply.Name, reply.Params, records);
    for (const auto& r : records) store.Update(r);
  } catch (const ulvo::ulvoException&) {
  }
  return 0;
}
