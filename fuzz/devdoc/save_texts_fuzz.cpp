// Feeds arbitrary bytes as the progress texts of a camera's save and as the path of a
// downloaded file. A byte count is a number only when the text starts with digits and it fits;
// the two progress fields put back together give the text again; derived names keep the path's
// folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pelmora/devdoc/DevCtrlFrameSaveTexts.h"

using namespace pelmora;

namespace {
void CheckSaveText(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  int64_t value = -1;
  const bool parsed = ParseByteCount(text, value);
  CheckSaveText(value >= 0);
  CheckSaveText(parsed || value == 0);
  if (parsed) CheckSaveText(text.find_first_of("0123456789") != std::string::npos);

  std::string first, second;
  SplitFcProgressText(text, first, second);
  CheckSaveText(first.find(' ') == std::string::npos);
  CheckSaveText(first == text || first + " " + second == text);

  const size_t slash = text.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
  const std::string prm = ParamFilePathOf(text);
  CheckSaveText(prm.size() >= 4 && prm.compare(prm.size() - 4, 4, ".prm") == 0);
  CheckSaveText(prm.compare(0, folder.size(), folder) == 0);
  for (int type = 0; type <= 12; ++type) {
    const std::string opened = DownloadedFileToOpen(text, type);
    if (type >= 8 && type <= 10) CheckSaveText(opened.empty());
    CheckSaveText(opened.empty() || opened.compare(0, text.size(), text) == 0);
  }
  return 0;
}
