#include "pelmora/setdlg/AECSelDlg.h"

#include <algorithm>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

void AECSelOpening::Read(const std::vector<CDevCtlDoc*>& docs) {
  imageTriggers.clear();
  aeSettings.clear();
  for (CDevCtlDoc* doc : docs) {
    imageTriggers.emplace_back(doc ? doc->GetImageTriggerText() : std::string());
    aeSettings.emplace_back(doc ? doc->GetAESettingText() : std::string());
  }
}

bool AECSelOpening::AnyImageTriggerOn() const {
  return std::any_of(imageTriggers.begin(), imageTriggers.end(),
                     [](const ImageTriggerParam& p) { return p.mode == "ON"; });
}

bool AECSelOpening::AnyAEOn() const {
  return std::any_of(aeSettings.begin(), aeSettings.end(),
                     [](const CAESettingParam& p) { return p.on != 0; });
}

CAECSelDlg::CAECSelDlg(const std::vector<CDevCtlDoc*>& docs, int collective,
                       const PickerGridLink* grid)
    : CRadioBtnDlg(kCaptionId, kParameterId, docs, collective, grid) {
  m_opening.Read(m_docs);
  m_inUse = m_opening.AnyImageTriggerOn() ? 1 : 0;
}

void CAECSelDlg::CheckButton(int index, int flag) {
  m_currentIndex = index;
  CRadioBtnDlg::CheckButton(index, flag);
}

bool CAECSelDlg::DoOK() {
  if (m_inUse == 0) return true;
  const std::string chosen = GetCurrentText();
  if (chosen.empty() || chosen == "OFF") return true;
  if (Ask(LoadString(kQuestionId), kWarningCaption, pw::MB_OKCANCEL | pw::MB_ICONWARNING) == pw::IDOK) {
    for (CDevCtlDoc* doc : m_docs)
      if (doc != nullptr && doc->IsImageTriggerOn()) doc->TurnImageTriggerOff();
    GridRefreshPage();
    return true;
  }
  // AE back as it was; a camera without AE has no area and is left alone.
  for (size_t i = 0; i < m_docs.size() && i < m_opening.aeSettings.size(); ++i)
    if (m_docs[i] != nullptr && !m_opening.aeSettings[i].area.empty())
      m_docs[i]->SetAutoExposureText(m_opening.aeSettings[i]);
  GridRefreshPage();
  if (m_docs.size() == 1) {
    const std::string shown = m_opening.aeSettings.front().GetDisplayText();
    auto it = std::find(m_values.begin(), m_values.end(), shown);
    if (it != m_values.end()) CheckButton(static_cast<int>(it - m_values.begin()));
  } else {
    CheckButton(-1);
  }
  return false;
}

}  // namespace pelmora
