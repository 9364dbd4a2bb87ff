#include "pelmora/setdlg/CamSyncDlg.h"

#include <algorithm>

#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {
constexpr int kCamSyncIrigTime = 212;      // "IRIG Sync Time"
constexpr int kCamSyncIrigHubTime = 230;   // "IRIG/K-HUB Time"
}  // namespace

CCamSyncTimeDlg::CCamSyncTimeDlg(int parameterId, const std::vector<CDevCtlDoc*>& docs,
                                 int collective, const PickerGridLink* grid)
    : CCheckedPickerDlg(CheckedPickerKind::CameraTime, kCaptionId, parameterId, docs, collective,
                        grid) {
  const std::string hub = LoadString(kCamSyncIrigHubTime);
  if (std::find(m_values.begin(), m_values.end(), hub) == m_values.end()) return;
  if (std::erase(m_values, LoadString(kCamSyncIrigTime)) > 0) {
    // The value in force keeps its button after the list shrank (none when it was removed).
    m_currentIndex = -1;
    ReadCurrentValues();
  }
}

int CCamSyncSignalDlg::ApplyValue(CDevCtlDoc* doc, const std::string& text) {
  return CamSyncApplySignal(doc, text);
}

}  // namespace pelmora
