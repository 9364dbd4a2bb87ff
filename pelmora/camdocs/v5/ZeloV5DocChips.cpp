// Chip (channel) selection of the cameras whose image splits into several channels, and the
// channel lists read from the camera information (G_CAMINFO).
#include <algorithm>

#include "common/camctl/CamInfoParams.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {
namespace {

// The in-use channels of the camera information whose type passes the test.
template <class Test>
void ChannelsOfType(const std::string& camInfo, Test test, std::vector<int32_t>& out) {
  const CCamInfoParam info(camInfo);
  for (const CQV5CamParam& item : info.GetItems())
    if (item.valid != 0 && test(item.type)) out.push_back(item.port);
}

}  // namespace

CChpSelParam CZeloV5Doc::GetChipSelection() {
  CChpSelParam selection;
  if (!IsCameraConnected()) return selection;
  selection.Parse(GetParamText(v5id::kChipSelect));
  if (!IsSplitDisplayCamera()) return selection;
  // A B1S4 head shows one picture over its four chips: a head on ports 1 to 4 is seen through
  // chip 1 and one on ports 5 to 8 through chip 5. The head reports each of its ports with its
  // ID; it counts once, at its first port.
  std::vector<int32_t> b1s4;
  CSameDataCheck seen;
  const CCamInfoParam info(GetParamText(v5id::kCamInfo));
  for (const CQV5CamParam& item : info.GetItems())
    if (item.type == "B1S4" && seen.Add(item.id)) b1s4.push_back(item.port);
  if (!b1s4.empty()) {
    const bool dropLow = b1s4[0] == 1;
    const bool dropHigh = b1s4[0] == 5 || (b1s4.size() > 1 && b1s4[1] == 5);
    std::vector<int32_t> kept;
    for (int32_t chip : selection.chips) {
      if (dropLow && chip >= 2 && chip <= 4) continue;
      if (dropHigh && chip >= 6 && chip <= 8) continue;
      kept.push_back(chip);
    }
    if (!kept.empty()) selection.chips = kept;
  }
  selection.chipCount = m_poInfo.GetCount();
  return selection;
}

void CZeloV5Doc::RefreshChipSelection() { m_chpSel = GetChipSelection(); }

int CZeloV5Doc::SetChipSelection(int mode, const std::vector<int32_t>& chips) {
  CChpSelParam selection;
  try {
    selection.SetChips(chips);
  } catch (const std::out_of_range&) {
    return 0;  // a chip number the camera cannot have
  }
  selection.mode = mode;
  const std::string text = selection.Format();
  const std::string current = GetParamText(v5id::kChipSelect);
  if (current.empty() || current == text) return 1;
  const int result = SetParamText(v5id::kChipSelect, text);
  if (result != 0) RefreshChipSelection();
  return result;
}

bool CZeloV5Doc::SetChipSelectionParam(const CChpSelParam& selection) {
  if (!IsCameraConnected()) return false;
  if (!IsSplitDisplayCamera()) return true;
  if (GetChipSelection() == selection) return true;
  const int result = SetParamText(v5id::kChipSelect, selection.Format());
  if (result != 0) RefreshChipSelection();
  return result != 0;
}

void CZeloV5Doc::GetActiveChannels(std::vector<int32_t>& out) {
  out.clear();
  if (!IsCameraConnected() || !IsSplitDisplayCamera()) return;
  ChannelsOfType(GetParamText(v5id::kCamInfo), [](const std::string& t) { return t != "NONE"; },
                 out);
}

void CZeloV5Doc::GetP1V1Channels(std::vector<int32_t>& out) {
  out.clear();
  if (!IsCameraConnected() || !IsSplitDisplayCamera()) return;
  ChannelsOfType(GetParamText(v5id::kCamInfo), [](const std::string& t) { return t == "P1V1"; },
                 out);
}

void CZeloV5Doc::GetB1S4Channels(std::vector<int32_t>& out) {
  out.clear();
  if (!IsCameraConnected() || !IsSplitDisplayCamera()) return;
  ChannelsOfType(GetParamText(v5id::kCamInfo), [](const std::string& t) { return t == "B1S4"; },
                 out);
}

void CZeloV5Doc::BuildChannelTable(CTormavexJdTbl& out) {
  CTormavexJdTbl table;
  if (IsCameraConnected() && IsSplitDisplayCamera()) {
    CTormavexJdtblParam entry = m_tableEntry;
    // The device type left-aligned in four characters, the CID right-aligned in four and
    // padded with zeros, as the camera table names a camera without a name of its own.
    const std::string& type = entry.devType;
    const std::string& cid = entry.cid;
    const std::string name = type + std::string(type.size() < 4 ? 4 - type.size() : 0, ' ') +
                             std::string(cid.size() < 4 ? 4 - cid.size() : 0, '0') + cid;
    const CCamInfoParam info(GetParamText(v5id::kCamInfo));
    for (const CQV5CamParam& channel : info.GetItems()) {
      if (channel.valid == 0 || channel.type.empty() || channel.type == "NONE") continue;
      entry.name = name;
      entry.camNo = channel.port;
      entry.camNoText = channel.port >= 0 && channel.port <= 8 ? std::to_string(channel.port) : "";
      if (channel.type == "P1V1") entry.headKind = 2;
      if (channel.type == "P2V2") entry.headKind = 3;
      if (channel.type == "B1S4") entry.headKind = 4;
      entry.id = std::to_string(channel.value);
      table.entries.push_back(entry);
    }
  }
  out.entries = std::move(table.entries);
}

}  // namespace pelmora
