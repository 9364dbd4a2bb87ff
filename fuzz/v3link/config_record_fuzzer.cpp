// Feeds arbitrary bytes as the payload of a configuration answer: a record that parses must
// have read no entry beyond the payload and must be written back within it.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "v3link/CtlRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const v3link::CCtlCpp record(data, size);
    const size_t bytes = record.SerializedSize();
    if (bytes > size || record.Length() > size) std::abort();
    std::vector<uint8_t> out(bytes);
    if (record.Serialize(out.data(), out.size()) != bytes) std::abort();
    if (std::memcmp(out.data(), data, bytes) != 0) std::abort();
    std::ostringstream dump;
    record.Dump(dump);
  } catch (const v3link::CCtlCpp::XTag&) {
  } catch (const v3link::CCtlCpp::XLength&) {
  }
  return 0;
}
