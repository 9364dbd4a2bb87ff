#include "pelmora/camparam/ChipSelParam.h"

#include <stdexcept>

#include "pelmora/camparam/src/ValueText.h"

namespace pelmora {

using namespace camparam_detail;

namespace {
constexpr size_t kBits = 8;
}

CChpSelParam::CChpSelParam(const std::vector<int32_t>& list)
    : chips(list), mode(static_cast<int32_t>(list.size())) {
  for (int32_t chip : list)
    if (chip >= 1 && chip <= static_cast<int32_t>(kBits)) bits.set(static_cast<size_t>(chip - 1));
}

void CChpSelParam::Parse(std::string_view text) {
  const std::vector<std::string> f = SplitStrict(text, ' ');
  if (f.size() != 2) return;
  mode = Decimal(f[0]);
  const std::string used = f[1].substr(0, kBits);
  std::bitset<kBits> read;
  for (size_t i = 0; i < used.size(); ++i) {
    const char c = used[used.size() - 1 - i];
    if (c != '0' && c != '1') {
      bits.reset();
      return;
    }
    read.set(i, c == '1');
  }
  bits = read;
  chips.clear();
  for (size_t i = 0; i < kBits; ++i)
    if (bits.test(i)) chips.push_back(static_cast<int32_t>(i + 1));
}

std::string CChpSelParam::Format() const {
  if (mode <= 0) return {};
  return std::to_string(mode) + " " + bits.to_string();
}

void CChpSelParam::SetChips(const std::vector<int32_t>& list) {
  std::bitset<kBits> set;
  for (int32_t chip : list) {
    if (chip < 1 || chip > static_cast<int32_t>(kBits)) throw std::out_of_range("chip number outside 1 to 8");
    set.set(static_cast<size_t>(chip - 1));
  }
  bits = set;
  chips = list;
}

bool CChpSelParam::operator==(const CChpSelParam& other) const {
  return mode == other.mode && chips == other.chips && bits == other.bits && chipCount == other.chipCount;
}

}  // namespace pelmora
