#include "pelmora/camparam/LutParams.h"

#include "pelmora/camparam/src/ValueText.h"

namespace pelmora {

using namespace camparam_detail;

void CCustomLutParam::Parse(std::string_view text) {
  if (text.empty() || SplitStrict(text, ' ').size() != 3) return;
  int32_t* const fields[] = {&value1, &value2, &value3};
  ScanInts(text, fields, 3);
  valid = 1;
}

std::string CCustomLutParam::Format() const { return Printf("%d %d %d", value1, value2, value3); }

bool CCustomDresParam::Parse(std::string_view text) {
  slopes.clear();
  const std::vector<std::string> f = SplitFields(text, ' ');
  if (f.empty()) return false;
  slopeCount = Decimal(f[0]);
  if (static_cast<int64_t>(f.size()) != 2 * static_cast<int64_t>(slopeCount) + 1) return false;
  for (int32_t k = 0; k < slopeCount; ++k) {
    const size_t i = 1 + 2 * static_cast<size_t>(k);
    slopes.emplace_back(Decimal(f[i]), Decimal(f[i + 1]));
  }
  return true;
}

std::string CCustomDresParam::Format() const {
  std::string out = std::to_string(slopeCount);
  for (int32_t k = 0; k < slopeCount && static_cast<size_t>(k) < slopes.size(); ++k) {
    const auto& [slope, length] = slopes[static_cast<size_t>(k)];
    out += Printf(" %d %d", slope, length);
  }
  return out;
}

bool CLutDataTable::Parse(std::string_view text) {
  values.clear();
  const std::vector<std::string> f = SplitFields(text, ',');
  if (f.size() != 3) return false;
  offset = Decimal(f[0]);
  count = Decimal(f[1]);
  values = SplitFields(f[2], ' ');
  return true;
}

std::string CLutDataTable::FormatHeader() const { return Printf("%d,%d", offset, count); }

std::string CLutDataTable::Format() const {
  std::string out = FormatHeader() + ",";
  for (int32_t i = 0; i < count && static_cast<size_t>(i) < values.size(); ++i) {
    out += values[static_cast<size_t>(i)];
    out += ' ';
  }
  return out;
}

}  // namespace pelmora
