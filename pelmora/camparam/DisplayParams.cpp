#include "pelmora/camparam/DisplayParams.h"

#include "pelmora/camparam/src/ValueText.h"

namespace pelmora {

using namespace camparam_detail;

int CLiveSettingParam::Parse(std::string_view text) {
  int32_t* const fields[] = {&x, &y, &width, &height, &decimation, &extra};
  return ScanInts(text, fields, 6);
}

std::string CLiveSettingParam::Format() const {
  return Printf("%d %d %d %d %d %d", x, y, width, height, decimation, extra);
}

int CVideoSettingParam::Parse(std::string_view text) {
  int32_t* const fields[] = {&x, &y, &width, &height, &scaleX, &scaleY};
  return ScanInts(text, fields, 6);
}

std::string CVideoSettingParam::Format() const {
  return Printf("%d %d %d %d %d %d", x, y, width, height, scaleX, scaleY);
}

bool CDispModeParam::Parse(std::string_view text) {
  int32_t* const fields[] = {&width, &height, &bitsPerPixel, &refreshRate};
  return ScanInts(text, fields, 4) == 4;
}

std::string CDispModeParam::Format() const {
  return Printf("%d %d %d %d", width, height, bitsPerPixel, refreshRate);
}

bool CDispModeLstParam::Parse(std::string_view text) {
  int32_t* const fields[] = {&index, &width, &height, &bitsPerPixel, &refreshRate};
  return ScanInts(text, fields, 5) == 5;
}

std::string CDispModeLstParam::Format() const {
  return Printf("%d %d %d %d %d", index, width, height, bitsPerPixel, refreshRate);
}

bool ParseDispModeList(std::string_view text, std::vector<CDispModeLstParam>& list) {
  const std::vector<std::string> f = SplitFields(text, '/');
  if (f.empty()) return false;
  const int32_t announced = Decimal(f[0]);
  for (size_t i = 1; i < f.size(); ++i) list.emplace_back(f[i]);
  return announced >= 0 && list.size() == static_cast<size_t>(announced);
}

}  // namespace pelmora
