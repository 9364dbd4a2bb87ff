// The pickers' hooks and the merged value list of several cameras.
#include "pelmora/setdlg/PickerHosts.h"

#include <algorithm>

#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

namespace {
constexpr int kPickerLowLightColumn = 24;
constexpr int kPickerLowLightJdColumn = 25;
constexpr int kPickerIIGateColumn = 40;
constexpr int kPickerIIGainColumn = 41;
}  // namespace

PickerHosts& CurrentPickerHosts() {
  static PickerHosts hosts;
  return hosts;
}

int MergePickerValueLists(int column, const std::vector<CDevCtlDoc*>& docs, std::vector<std::string>& out) {
  out.clear();
  // An I.I. gate or gain list ends with the camera's custom value and "CUSTOM". The merged list
  // keeps that form (the first camera's custom value, then "CUSTOM"), so that the pickers can
  // drop the custom value from its place: merged in among the standard values it would take a
  // standard value's place, or push "CUSTOM" off the end.
  const bool intensifier = column == kPickerIIGateColumn || column == kPickerIIGainColumn;
  std::vector<std::string> customTail;
  for (CDevCtlDoc* doc : docs) {
    if (doc == nullptr) continue;
    std::vector<std::string> list;
    doc->GetGridValueList(column, list);
    if (intensifier && list.size() >= 2 && list.back() == "CUSTOM") {
      if (customTail.empty()) customTail.assign(list.end() - 2, list.end());
      list.resize(list.size() - 2);
    }
    for (const std::string& value : list)
      if (std::find(out.begin(), out.end(), value) == out.end()) out.push_back(value);
  }
  out.insert(out.end(), customTail.begin(), customTail.end());
  if (column == kPickerLowLightColumn || column == kPickerLowLightJdColumn) {
    const bool custom = std::erase(out, std::string("CUSTOM")) > 0;
    std::erase(out, std::string("OFF"));
    out.insert(out.begin(), "OFF");
    if (custom) out.emplace_back("CUSTOM");
  }
  return out.empty() ? 0 : 1;
}

}  // namespace pelmora
