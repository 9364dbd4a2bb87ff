// Reads arbitrary bytes as a project's job file: every sequence line becomes one record of
// exactly 131 bytes ending in a line feed, whatever the lines hold or however long they are.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "setup/tabrise/ProjectStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream job(std::string(reinterpret_cast<const char*>(data), size));
  const std::string records = tabrise::SinfoRecords(job);
  if (records.size() % tabrise::kSinfoRecordLength != 0) std::abort();
  for (size_t i = tabrise::kSinfoRecordLength - 1; i < records.size(); i += tabrise::kSinfoRecordLength)
    if (records[i] != '\n') std::abort();
  return 0;
}
