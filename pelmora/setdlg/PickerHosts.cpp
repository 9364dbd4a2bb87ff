// The pickers' hooks and the merged value list of several cameras.
#include "pelmora/setdlg/PickerHosts.h"

#include <algorithm>

#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

namespace {
constexpr int kPickerLowLightColumn = 24;
constexpr int kPickerLowLightJdColumn = 25;
}  // namespace

PickerHosts& CurrentPickerHosts() {
  static PickerHosts hosts;
  return hosts;
}

int MergePickerValueLists(int column, const std::vector<CDevCtlDoc*>& docs, std::vector<std::string>& out) {
  out.clear();
  for (CDevCtlDoc* doc : docs) {
    if (doc == nullptr) continue;
    std::vector<std::string> list;
    doc->GetGridValueList(column, list);
    for (const std::string& value : list)
      if (std::find(out.begin(), out.end(), value) == out.end()) out.push_back(value);
  }
  if (column == kPickerLowLightColumn || column == kPickerLowLightJdColumn) {
    const bool custom = std::erase(out, std::string("CUSTOM")) > 0;
    std::erase(out, std::string("OFF"));
    out.insert(out.begin(), "OFF");
    if (custom) out.emplace_back("CUSTOM");
  }
  return out.empty() ? 0 : 1;
}

}  // namespace pelmora
