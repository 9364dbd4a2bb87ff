#include "zeloax3/RMC/ReplyValues.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "zeloax3/RMC/RmcErrors.h"

namespace zeloax3 {

namespace {
constexpr std::int32_t kCurrentFrame = 3045;
}  // namespace

ReplyValues ConvertReplyValues(const CAxTTConverter& table, const ttCommandV3& reply,
                               const std::function<bool(std::int32_t)>& isInquiry,
                               const std::function<bool(std::int32_t id, std::int32_t sequence)>& awaited) {
  ReplyValues out;
  out.sequence = reply.sequence;
  out.failedName = reply.name;
  bool ok = false;
  if (reply.category == 'E') {
    out.kind = "Error";
    if (reply.params.empty()) throw RmcCmdNSException(kRmcSource, __LINE__, "tt-command type is not suport.");
    // The rest of an error reply: the failed command whole, or its sequence and numbers only.
    const std::string rest = reply.params.front() ? reply.params.front()->GetValueText() : std::string();
    try {
      const ttCommandV3 failed(rest);
      out.failedType = failed.cmdType;
      out.failedName = failed.name;
      out.sequence = failed.sequence;
    } catch (const ulvoException&) {
      out.sequence = static_cast<std::int32_t>(std::strtol(rest.c_str(), nullptr, 10));
      out.failedType = isInquiry && isInquiry(out.sequence) ? 3 : 1;
    }
    ok = table.ConvertErrorReply(out.failedName, out.values);
  } else if (reply.cmdType == 1 || reply.cmdType == 2) {
    out.kind = "Set";
    ok = table.ConvertSetReply(reply.name, reply.params, out.values);
  } else if (reply.cmdType == 3) {
    out.kind = "Inq";
    ok = table.ConvertInquiryReply(reply.name, reply.params, out.values);
  } else if (reply.cmdType == 4) {
    out.kind = "Notify";
    ok = table.ConvertNotification(reply.name, reply.params, out.values);
  } else {
    throw RmcCmdNSException(kRmcSource, __LINE__, "command " + reply.name + " is not suport type.");
  }
  if (!ok)
    throw RmcCmdNSException(kRmcSource, __LINE__,
                            out.kind + " command " + out.failedName + " is not suport AxI/F conversion.\n" +
                                table.CommandNameList(),
                            errno);
  if (reply.category != 'E' && (reply.cmdType == 3 || reply.cmdType == 4))
    std::stable_partition(out.values.begin(), out.values.end(),
                          [](const ZeloFuncParam& v) { return v.funcId == kCurrentFrame; });
  for (ZeloFuncParam& value : out.values) value.sequence = out.sequence;
  if (reply.category != 'E' && reply.cmdType == 3 && out.values.size() > 1)
    std::stable_partition(out.values.begin(), out.values.end(),
                          [&](const ZeloFuncParam& v) { return !awaited(v.funcId, v.sequence); });
  return out;
}

}  // namespace zeloax3
