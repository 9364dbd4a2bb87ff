#include "pelmora/setdlg/ImgTrgSelDlg.h"

#include <algorithm>

#include "pelmora/camdocs/camgrid/GridValueTexts.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

CImgTrgSelDlg::CImgTrgSelDlg(const std::vector<CDevCtlDoc*>& docs, int collective,
                             const PickerGridLink* grid)
    : CRadioBtnDlg(kCaptionId, kParameterId, docs, collective, grid) {
  m_opening.Read(m_docs);
  m_inUse = m_opening.AnyAEOn() ? 1 : 0;
}

void CImgTrgSelDlg::CheckButton(int index, int flag) {
  m_currentIndex = index;
  CRadioBtnDlg::CheckButton(index, flag);
}

bool CImgTrgSelDlg::DoOK() {
  if (m_inUse == 0) return true;
  const std::string chosen = GetCurrentText();
  if (chosen.empty() || chosen == "OFF") return true;
  if (Ask(LoadString(kQuestionId), kWarningCaption, pw::MB_OKCANCEL | pw::MB_ICONWARNING) == pw::IDOK) {
    for (CDevCtlDoc* doc : m_docs)
      if (doc != nullptr && doc->IsAEOn()) doc->TurnAEOff();
    GridRefreshPage();
    return true;
  }
  // The image trigger back as it was; a camera without one has no level and is left alone.
  for (size_t i = 0; i < m_docs.size() && i < m_opening.imageTriggers.size(); ++i)
    if (m_docs[i] != nullptr && !m_opening.imageTriggers[i].level.empty())
      m_docs[i]->SetImageTrigger(m_opening.imageTriggers[i].Format());
  GridRefreshPage();
  if (m_docs.size() == 1) {
    // The mark goes to the opening setting as the grid shows it; a camera that had no image
    // trigger shows none, so no value matches and the mark stays where the click put it.
    const std::string shown = FormatOnOffParamText(m_opening.imageTriggers.front());
    auto it = std::find(m_values.begin(), m_values.end(), shown);
    if (it != m_values.end()) CheckButton(static_cast<int>(it - m_values.begin()));
  } else {
    CheckButton(-1);
  }
  return false;
}

}  // namespace pelmora
