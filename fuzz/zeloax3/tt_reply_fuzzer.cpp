// Feeds arbitrary bytes as a camera's tt reply: the parser either refuses it with its format
// error or gives a command whose parameters every conversion turns into values (an inverted
// range is refused with the range's error), which a catalogue then stores.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "zeloax3/Commands/VeyTTCommand.h"
#include "zeloax3/IF2TT/AxTTConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zeloax3::CAxTTConverter table;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<zeloax3::ttCommandV3> reply;
  try {
    reply = std::make_unique<zeloax3::ttCommandV3>(text);
  } catch (const zeloax3::ttCmdBadFormat&) {
    return 0;
  }
  if (reply->raw != text) std::abort();
  for (const auto& p : reply->params)
    if (p == nullptr) std::abort();
  zeloax3::ZeloParamList values;
  try {
    table.ConvertSetReply(reply->name, reply->params, values);
    table.ConvertInquiryReply(reply->name, reply->params, values);
    table.ConvertNotification(reply->name, reply->params, values);
  } catch (const zeloax3::RangeL::illegal&) {
  }
  table.ConvertErrorReply(reply->name, values);
  zeloax3::CDrpParameter catalogue;
  for (const zeloax3::ZeloFuncParam& v : values) {
    if (v.funcId < 0) std::abort();
    catalogue.Update(v);
  }
  return 0;
}
