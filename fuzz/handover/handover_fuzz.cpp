// Feeds arbitrary bytes as the message a second instance hands to the running one. Whatever
// decodes must encode back to the same bytes' meaning.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pelmora/shell/SingleInstance.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  std::vector<std::string> files;
  bool complete = false;
  if (!pelmora::SingleInstance::DecodeHandOver(bytes, files, complete)) return 0;
  std::vector<std::string> again;
  if (!pelmora::SingleInstance::DecodeHandOver(pelmora::SingleInstance::EncodeHandOver(files),
                                               again, complete) ||
      again != files) {
    std::abort();
  }
  return 0;
}
