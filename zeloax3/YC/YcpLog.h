#pragma once
// A live-image timing record: the tick counts (milliseconds) of one live image on its way from
// the request to the control's event, written as one line of the node's live report.

#include <cstdint>
#include <cstdio>

namespace zeloax3 {

class CYcpLog {
 public:
  // "H" for kind 1, "I" for kind 2, "N" otherwise, then size, request sent, token sent, token
  // received, response received, conversion and event, each after a comma; a line feed; flushed.
  void WriteTo(std::FILE* file) const {
    if (file == nullptr) return;
    const char letter = kind == 1 ? 'H' : kind == 2 ? 'I' : 'N';
    std::fprintf(file, "%c,%u,%u,%u,%u,%u,%u,%u\n", letter, size, requestSent, tokenSent,
                 tokenReceived, responseReceived, converted, eventFired);
    std::fflush(file);
  }

  std::int32_t kind = 0;  // 1 header, 2 image data
  std::uint32_t size = 0;
  std::uint32_t requestSent = 0;
  std::uint32_t responseReceived = 0;
  std::uint32_t tokenSent = 0;
  std::uint32_t tokenReceived = 0;
  std::uint32_t converted = 0;
  std::uint32_t eventFired = 0;
};

}  // namespace zeloax3
