// Feeds arbitrary bytes as a camera's frame-size table text to the table loader and asks the
// managers every question the frame-setting dialogs ask. A table either loads whole or leaves
// the manager empty; every record the manager holds reads back from its own text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pelmora/camparam/FrameSizeTable.h"

using namespace pelmora;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void Ask(CIFSZDataManeger& manager, const std::string& text) {
  const bool loaded = LoadFszTable(text, manager, nullptr);
  if (!loaded) Check(manager.GetCount() == 0);
  std::vector<std::string> texts;
  manager.GetRateTexts(texts);
  manager.GetSizeTexts(texts);
  std::vector<int32_t> rates;
  manager.GetDistinctRates(rates);
  for (size_t i = 0; i < manager.GetCount() && i < 16; ++i) {
    CIFSZData record;
    Check(manager.GetByIndex(static_cast<int>(i), record));
    if (record.rateText.find(' ') == std::string::npos &&
        record.sizeText.find(' ') == std::string::npos) {
      Check(CIFSZData(record.ToText()) == record);
    }
    manager.FindId(record.rate, record.sizeText);
    manager.FindNearestId(record.rateText, record.sizeText, true);
    manager.FindNearestId(record.rateText, record.sizeText, false);
    manager.GetRateTextsOfSize(record.sizeText, texts);
    manager.GetSizeTextsOfRate(record.rate, texts);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CIFSZDataManeger plain;
  Ask(plain, text);
  CIFSZDataManager4PIV piv(0);
  Ask(piv, text);
  CIFSZDataManager4PIV strict(1);
  Ask(strict, text);
  CIFSZDataManager4TrigSync trig;
  trig.SetDepth(static_cast<int>(size % 3) * 2 + 8);
  Ask(trig, text);
  return 0;
}
