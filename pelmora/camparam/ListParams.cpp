#include "pelmora/camparam/ListParams.h"

#include "pelmora/camparam/src/ValueText.h"

namespace pelmora {

using namespace camparam_detail;

// --- CDualRecParam ---

bool CDualRecParam::Parse(std::string_view text) {
  Clear();
  const std::vector<std::string> f = SplitStrict(text, ',');
  if (f.size() != 3) return false;
  value1 = Decimal(f[0]);
  value2 = Decimal(f[1]);
  const std::vector<std::string> items = SplitStrict(Trim(f[2]), ' ');
  if (items.size() % 3 != 0) return false;
  for (size_t i = 0; i < items.size(); i += 3) {
    column1.push_back(Decimal(items[i]));
    column2.push_back(Decimal(items[i + 1]));
    column3.push_back(Decimal(items[i + 2]));
  }
  return true;
}

std::string CDualRecParam::Format() const {
  std::string out = Printf("%d,%d,", value1, value2);
  for (size_t i = 0; i < column1.size() && i < column2.size() && i < column3.size(); ++i)
    out += Printf("%d %d %d ", column1[i], column2[i], column3[i]);
  return out;
}

bool CDualRecParam::GetColumnValue(int index, int column, int32_t& out) const {
  const std::vector<int32_t>* lists[] = {&column1, &column2, &column3};
  if (column < 1 || column > 3) return false;
  const std::vector<int32_t>& list = *lists[column - 1];
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
  out = list[static_cast<size_t>(index)];
  return true;
}

void CDualRecParam::Clear() {
  column1.clear();
  column2.clear();
  column3.clear();
}

// --- CWindowingParam ---

bool CWindowingParam::Parse(std::string_view text) {
  Clear();
  const std::vector<std::string> f = SplitFields(text, ',');
  if (f.size() != 4) return false;
  number = Decimal(f[0]);
  on = f[1] == "ON" ? 1 : 0;
  const int32_t announced = Decimal(f[2]);
  const std::vector<std::string> items = SplitFields(f[3], ' ');
  if (items.size() % 4 != 0 || static_cast<int64_t>(items.size()) < 4 * static_cast<int64_t>(announced)) return false;
  for (int32_t w = 0; w < announced; ++w) {
    const size_t i = 4 * static_cast<size_t>(w);
    windows.push_back({static_cast<uint32_t>(Decimal(items[i])), static_cast<uint32_t>(Decimal(items[i + 1])),
                       static_cast<uint32_t>(Decimal(items[i + 2])), static_cast<uint32_t>(Decimal(items[i + 3]))});
  }
  return true;
}

std::string CWindowingParam::Format() const {
  std::string out = Printf("%d,%s,%d,", number, on == 1 ? "ON" : "OFF", static_cast<int>(windows.size()));
  for (const WindowingRect& r : windows)
    out += Printf("%d %d %d %d ", static_cast<int32_t>(r.x), static_cast<int32_t>(r.y),
                  static_cast<int32_t>(r.width), static_cast<int32_t>(r.height));
  return out;
}

bool CWindowingParam::GetWindowValue(int index, int which, uint32_t& out) const {
  if (index < 0 || static_cast<size_t>(index) >= windows.size()) return false;
  const WindowingRect& r = windows[static_cast<size_t>(index)];
  switch (which) {
    case 1: out = r.x; return true;
    case 2: out = r.y; return true;
    case 3: out = r.width; return true;
    case 4: out = r.height; return true;
    default: return false;
  }
}

// --- CSegDivParam ---

bool CSegDivParam::Parse(std::string_view text) {
  values.clear();
  const std::vector<std::string> f = SplitFields(text, ',');
  if (f.empty() || f.size() % 2 != 0) return false;
  count = Decimal(f[0]);
  const std::vector<std::string> items = SplitFields(f[1], ' ');
  if (static_cast<int64_t>(items.size()) < count) return false;
  for (int32_t i = 0; i < count; ++i) values.push_back(Decimal(items[static_cast<size_t>(i)]));
  return true;
}

std::string CSegDivParam::Format() const {
  std::string out = Printf("%d,", count);
  for (int32_t v : values) out += Printf("%d ", v);
  return Trim(out);
}

bool CSegDivParam::GetValue(int index, int32_t& out) const {
  if (index < 0 || static_cast<size_t>(index) >= values.size()) return false;
  out = values[static_cast<size_t>(index)];
  return true;
}

bool CSegDivParam::AnyDiffers() const {
  for (int32_t i = 1; i < count && static_cast<size_t>(i) < values.size(); ++i)
    if (values[static_cast<size_t>(i)] != values[0]) return true;
  return false;
}

// --- custom shutter ---

bool ParseShutterCustom(std::string_view text, int32_t& a, int32_t& b, int32_t& c) {
  a = b = c = 0;
  if (!text.empty()) {
    int32_t* const fields[] = {&a, &b, &c};
    ScanInts(text, fields, 3);
  }
  return a >= 0;
}

}  // namespace pelmora
