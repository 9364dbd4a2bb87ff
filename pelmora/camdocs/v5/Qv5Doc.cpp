#include "pelmora/camdocs/v5/Qv5Doc.h"

#include <cstdio>
#include <cstdlib>

#include "pelmora/camdocs/v5/SettingIds.h"
#include "pelmora/camdocs/v5/ZeloV5View.h"
#include "pelmora/devdoc/docparams/CamPropetyQv.h"

namespace pelmora {

namespace {

// The frame's message after a parameter change of its camera (wParam node, lParam 0).
constexpr platform::window::UINT kQv5MsgParamChanged = platform::window::WM_APP + 4;
// The QV steps for a DE-5 on a connection type without steps of its own.
constexpr int kQv5OtherStepX = 4;
constexpr int kQv5OtherStepY = 16;

}  // namespace

std::string CQV5Doc::GetPropertyText() {
  CCamPropetyQv5 property(this);
  property.Update();
  return property.FormatText();
}

bool CQV5Doc::IsSplitDisplayCamera() {
  return IsQvOnLinkType2() || IsQvOnLinkType3() || IsQvOnLinkType4();
}

std::string CQV5Doc::GetCameraInfoText(bool inquire) {
  if (!IsCameraConnected()) return CZeloV5Doc::GetCameraInfoText(inquire);
  if (inquire) InquireParam(kCamInfoId, std::string());
  return GetParamText(kCamInfoId);
}

void CQV5Doc::GetFrameSizeStep(int& horizontal, int& vertical) {
  if (IsQvOnLinkType4()) {
    horizontal = 64;
    vertical = 32;
  } else if (IsQvOnLinkType2()) {
    horizontal = 32;
    vertical = 16;
  } else {
    horizontal = kQv5OtherStepX;
    vertical = kQv5OtherStepY;
  }
}

bool CQV5Doc::GetCustomFrameSize(int32_t& rate, int32_t& width, int32_t& height) {
  if (!IsCameraConnected()) return false;
  rate = width = height = 0;
  const std::string text = GetParamText(v5set::kRecCustomFrame);
  if (!text.empty()) {
    long r = 0, f2 = 0, w = 0, h = 0;
    const int n = std::sscanf(text.c_str(), "%ld %ld %ldx%ld", &r, &f2, &w, &h);
    if (n >= 1) rate = static_cast<int32_t>(r);
    if (n >= 4) {
      width = static_cast<int32_t>(w);
      height = static_cast<int32_t>(h);
    }
    return true;
  }
  // No custom size of its own: the first entry of the frame-size list, reported as missing.
  const std::string list = GetFrameSizeListText();
  const std::string first = list.substr(0, list.find(','));
  char sizeText[64] = {};
  long r = 0;
  char second[64] = {};
  if (std::sscanf(first.c_str(), "%ld %63s %63s", &r, second, sizeText) >= 1) rate = static_cast<int32_t>(r);
  long w = 0, h = 0;
  if (std::sscanf(sizeText, "%ldx%ld", &w, &h) == 2) {
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
  }
  return false;
}

void CQV5Doc::SendHeadNumberAsIndex() {
  SetCameraIndex(static_cast<int>(std::strtol(GetHeadNumberLabel().c_str(), nullptr, 10)));
}

int CQV5Doc::SaveStart() {
  SendHeadNumberAsIndex();
  return CZeloV5Doc::SaveStart();
}

int CQV5Doc::FCSaveStart() {
  SendHeadNumberAsIndex();
  return CZeloV5Doc::FCSaveStart();
}

void CQV5Doc::RememberEstMode(const std::string& mode) {
  CZeloV5Doc::RememberEstMode(mode);
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  if (!hosts.cameraDocuments) return;
  std::vector<CDevCtlDoc*> docs;
  hosts.cameraDocuments(docs);
  const std::string model = GetModelCodeText();
  const std::string cid = GetCidText();
  for (CDevCtlDoc* doc : docs) {
    auto* other = dynamic_cast<CZeloV5Doc*>(doc);
    if (other == nullptr || other == this) continue;
    if (other->GetModelCodeText() != model || other->GetCidText() != cid) continue;
    other->m_strLastEstMode = m_strLastEstMode;
    if (hosts.sendFrameMessage)
      hosts.sendFrameMessage(*other, kQv5MsgParamChanged,
                             static_cast<platform::window::WPARAM>(other->m_nNode), 0);
  }
}

void CQV5Doc::GetContextMenuItems(std::vector<int>& positions) {
  if (!IsCameraConnected()) {
    positions.insert(positions.end(), {kDe5MenuControl, kDe5MenuSegmentScan, kDe5MenuDetail,
                                       kDe5MenuDownload, kDe5MenuUsbSave, kDe5MenuSplit, kDe5MenuAe});
    return;
  }
  const ZeloV5SettingHosts& hosts = CurrentZeloV5SettingHosts();
  if (hosts.mainFrameLocked && hosts.mainFrameLocked()) {
    positions.insert(positions.end(), {kDe5MenuAttach, kDe5MenuClose, kDe5MenuControl,
                                       kDe5MenuSegmentScan, kDe5MenuDetail, kDe5MenuDownload,
                                       kDe5MenuUsbSave, kDe5MenuAe, kDe5MenuSplit, kDe5MenuProperty});
    return;
  }
  const bool ready = IsStateReady();
  if (!ready || GetSegmentCount() <= 1) positions.push_back(kDe5MenuSegmentScan);
  if (!ready || IsMemoryEmpty()) {
    positions.push_back(kDe5MenuDownload);
    positions.push_back(kDe5MenuUsbSave);
  }
  if ((!ready && !IsStateView()) || !HasStatusText()) positions.push_back(kDe5MenuAe);
  if (IsSplitDisplayCamera() && !ready && !IsStateView() && !IsStateArm() && !IsStateRec())
    positions.push_back(kDe5MenuSplit);
}

void CQV5Doc::UpdateContextMenu(QMenu* menu) {
  CZeloV5Doc::UpdateContextMenu(menu);
  ApplySplitDisplayRules(*this, menu);
}

bool CQV5Doc::IsCustomFrameSizeMissing() { return !HasFrameSizeCode() && IsCustomFrameSizeMode(); }

}  // namespace pelmora
