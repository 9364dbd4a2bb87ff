// Feeds a camera's parameter store (CDrpParameter) a run of received values, one per line, as
// the command channel stores its replies: "<id> <status> <text>" stores a text, "L <id>
// <status> <number>" a number; "P", "S" and "R" with a block and a range set a play or save
// range or refresh a block's texts, "W" and "M <text>" put the mode to WAIT and back, "C" clears
// the block lists and "E" marks everything for inquiry. A first line "QV" takes the QV cameras'
// catalogue. Whatever the values say, no update may fail or throw, and the store must still
// answer every question about itself afterwards.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "zelov56/IF2TT/DrpParam.h"

using namespace zelov56;

namespace {

void DrpFuzzCheck(bool condition) {
  if (!condition) std::abort();
}

// One line of the input, applied to the store.
void DrpFuzzApply(CDrpParameter& store, const std::string& line) {
  std::istringstream in(line);
  std::string word;
  if (!(in >> word)) return;
  const auto rest = [&] {
    std::string text;
    std::getline(in, text);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
  };
  const char op = word[0];
  if (op == 'L') {
    long id = 0, status = 0, value = 0;
    in >> id >> status >> value;
    DrpFuzzCheck(store.Update(ZeloFuncParamL(static_cast<int32_t>(id), static_cast<int32_t>(value),
                                             static_cast<int32_t>(status))));
  } else if (op == 'P' || op == 'S' || op == 'R') {
    long block = 0, start = 0, end = 0;
    in >> block >> start >> end;
    const auto b = static_cast<int32_t>(block);
    if (op == 'P') store.SetPlayRange(b, static_cast<int32_t>(start), static_cast<int32_t>(end));
    if (op == 'S') store.SetSaveRange(b, static_cast<int32_t>(start), static_cast<int32_t>(end));
    if (op == 'R') {
      store.RefreshBlockTexts(b);
      store.RefreshBlockTextsNs(b);
    }
  } else if (op == 'W') {
    store.SetModeWait();
  } else if (op == 'M') {
    store.RestoreMode(rest());
  } else if (op == 'C') {
    store.ClearBlockInfo();
  } else if (op == 'E') {
    store.EnableInqAll();
    store.EnableInqAttention(word.size() > 1);
    store.EnableInqBlockCount();
    store.EnableInqBlockStatus();
  } else {
    const long id = std::strtol(word.c_str(), nullptr, 10);
    long status = 0;
    in >> status;
    const ZeloFuncParamS value(static_cast<int32_t>(id), rest(), static_cast<int32_t>(status));
    try {
      (void)store.IsChanged(value);  // the channel asks before it stores (a value of another type throws)
    } catch (const ZeloParamError&) {
    }
    DrpFuzzCheck(store.Update(value));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  std::istringstream in(input);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const bool qv = !lines.empty() && lines[0].rfind("QV", 0) == 0;
  CDrpParameter store(qv ? DrpCatalogue::Qv() : DrpCatalogue::Wk());
  try {
    for (const std::string& line : lines) DrpFuzzApply(store, line);
  } catch (...) {
    std::abort();  // the store takes any value it is given
  }

  // What the server asks of the store afterwards.
  const BlockMap blocks = store.Blocks();
  for (const auto& [number, block] : blocks) {
    DrpFuzzCheck(store.BlockAt(number).block == block.block);
    (void)store.BlockAtNs(number);
  }
  (void)store.IsMultiBlock();
  (void)store.NoBlockInUse();
  (void)store.NoBlockInUseNs();
  (void)store.FszIndexForSize(1280, 1024);
  (void)store.FszIndexForRate(2000);
  for (int32_t id : store.MarkedIds()) DrpFuzzCheck(store.Find(id).nStatus == -1);
  for (int32_t id : {1502, 2002, 2502, 2503, 2504, 3001, 3012, 3015, 3046, 3047, 3501, 3515, 3517, 4003})
    if (store.Contains(id)) (void)store.Text(id);
  return 0;
}
