#pragma once
// A tt reply as a camera sends it, for the seeds of the tt reply targets.

#include <string>

namespace fuzz {

// "<length> 'category' 'type' sequence 5 "NAME" number params...\r", the length counting the
// whole reply.
inline std::string TtReply(char category, char type, const std::string& name, int number,
                           const std::string& params) {
  const std::string body = std::string("'") + category + "' '" + type + "' 7 5 \"" + name + "\" " +
                           std::to_string(number) + (params.empty() ? "" : " " + params) + "\r";
  return std::to_string(body.size() + 4) + " " + body;
}

}  // namespace fuzz
