#include "pelmora/setdlg/ExpRadioBtnDlg.h"

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/CheckedPicker.h"

namespace pelmora {

CExpRadioBtnDlg::CExpRadioBtnDlg(const std::vector<CDevCtlDoc*>& docs, int collective,
                                 const PickerGridLink* grid)
    : CRadioBtnDlg(kCaptionId, kParameterId, docs, collective, grid) {
  std::vector<CDevCtlDoc*> heads;
  for (CDevCtlDoc* doc : m_docs) {
    const std::vector<CDevCtlDoc*> same = CheckedPickerSameCameraDocs(doc);
    heads.insert(heads.end(), same.begin(), same.end());
  }
  for (CDevCtlDoc* head : heads) {
    if (head == nullptr || head->GetRecExposureModeText() == "STANDARD") continue;
    HeadRecord record;
    record.doc = head;
    head->GetGridValue(record.shutter, kShutterColumn);
    head->GetGridValue(record.lowLight, kLowLightColumn);
    m_heads.push_back(record);
  }
}

bool CExpRadioBtnDlg::DoCancel() {
  if (m_currentIndex == -1) return true;
  for (size_t i = 0; i < m_docs.size() && i < m_openingValues.size(); ++i)
    SetDocValue(m_docs[i], m_openingValues[i], m_parameterId);
  for (const HeadRecord& head : m_heads) {
    SetDocValue(head.doc, head.shutter, kShutterColumn);
    SetDocValue(head.doc, head.lowLight, kLowLightColumn);
  }
  GridRefreshPage();
  return true;
}

}  // namespace pelmora
