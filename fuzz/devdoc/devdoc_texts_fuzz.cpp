// Feeds arbitrary bytes as an options file to the camera-type table reader, and as camera texts
// to the comma-list, memory-partition and rotation readers. Lists must stay within what the
// text can hold and hold no empty entry; flips come only from the flip word.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/common/FuzzTemp.h"
#include "pelmora/devdoc/DefTypeList.h"

using namespace pelmora;

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::vector<std::string> entries = SplitCommaList(text);
  size_t total = 0;
  for (const std::string& e : entries) {
    Check(!e.empty() && e.find(',') == std::string::npos);
    total += e.size();
  }
  Check(total <= text.size());

  const int count = ParseCountAfterX(text);
  Check(count >= -1);
  bool topBottom = false, leftRight = false;
  ParseRotationWords(text, topBottom, leftRight);
  Check(!(topBottom && leftRight) || text.find('B') != std::string::npos);

  const std::string path = fuzz::TempFolder() + "/Pelmora.ini";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  std::vector<std::string> list;
  for (const char* type : {"DA-8", "QV-2", ""}) {
    list.clear();
    if (LoadDefTypeListFrom(path, type, "FRAME_RATE", list)) {
      Check(!list.empty());
      for (const std::string& e : list) Check(!e.empty() && e.size() <= kDefTypeTextLength);
    }
  }
  return 0;
}
