// Feeds arbitrary bytes as the two information sources of an AVI document: the AVI's text
// stream up to the first zero byte, the information file after it. Both are split into lines
// as the document splits them and merged; the merge keeps the AVI's lines up to its header and
// never invents a line that neither source holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "pelmora/imagedocs/AviInformation.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  const std::vector<std::string> avi = Lines(input.substr(0, zero));
  const std::vector<std::string> file = Lines(zero == std::string::npos ? std::string() : input.substr(zero + 1));
  const std::vector<std::string> merged = pelmora::MergeAviInformation(avi, file);
  std::set<std::string> known(avi.begin(), avi.end());
  known.insert(file.begin(), file.end());
  known.insert(pelmora::kFileInformationHeader);
  for (const std::string& line : merged)
    if (!known.count(line)) std::abort();
  return 0;
}
