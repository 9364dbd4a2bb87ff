#pragma once
// The values of one camera reply, as the translation table turns them out: a set reply, an
// inquiry reply, a notice, or an error reply (category E) whose values are those of the failed
// command. Inquiry replies and notices put the current frame (3045) first; an inquiry reply
// puts the values a request waits for last, so that the request ends only when every value of
// its reply is stored (R_SH_CUSTOM answers the custom shutter's numerator and denominator at once).

#include <cstdint>
#include <functional>
#include <string>

#include "zeloax3/Commands/VeyTTCommand.h"
#include "zeloax3/IF2TT/AxTTConverter.h"

namespace zeloax3 {

struct ReplyValues {
  std::string kind;         // "Set", "Inq", "Notify" or "Error"
  std::string failedName;   // the command the values belong to
  std::int32_t failedType = 0;  // of an error reply: the failed command's type (3 inquiry)
  std::int32_t sequence = 0;    // the sequence the values carry
  ZeloParamList values;
};

// RmcCmdNSException (402) for a type the table has no conversion for and a command without a
// row. An error reply that names only the failed command's sequence asks `isInquiry` whether
// that command was an inquiry; `awaited` tells whether a request waits for the parameter
// under the reply's sequence.
ReplyValues ConvertReplyValues(const CAxTTConverter& table, const ttCommandV3& reply,
                               const std::function<bool(std::int32_t)>& isInquiry,
                               const std::function<bool(std::int32_t id, std::int32_t sequence)>& awaited);

}  // namespace zeloax3
