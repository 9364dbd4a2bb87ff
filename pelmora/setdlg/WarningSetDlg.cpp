#include "pelmora/setdlg/WarningSetDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/ParameterSetNotify.h"

namespace pelmora {

const CWarningSetDlg::MaskBox CWarningSetDlg::kBoxes[5] = {
    {kIdFrameRate, "FRM RATE", 1}, {kIdIrq, "IRQ", 2},           {kIdBattery, "BATTERY", 4},
    {kIdRtcBattery, "RTC BATT", 8}, {kIdBlackBalance, "Black Balance", 16},
};

CWarningSetDlg::CWarningSetDlg(const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid)
    : CButtonLockDlg(kTemplateId, false, grid ? grid->window : nullptr), m_docs(docs) {
  if (grid) {
    m_grid = *grid;
    m_hasGrid = true;
  }
  setWindowTitle(tr("Warning display ON/OFF Setting"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(WithId(new QLabel(this), kIdInfo));
  auto* group = new QGroupBox(tr("Warning display"), this);
  auto* boxes = new QVBoxLayout(group);
  for (const MaskBox& box : kBoxes) boxes->addWidget(WithId(new QCheckBox(tr(box.text), group), box.id));
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddPushButton(1, tr("OK")));
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  layout->addLayout(buttons);
}

void CWarningSetDlg::SetInfoText(const std::string& text) {
  m_infoText = text;
  if (IsInitialised()) SetControlText(this, kIdInfo, text);
}

int CWarningSetDlg::CheckedMask() const {
  int mask = 0;
  for (const MaskBox& box : kBoxes)
    if (auto* check = Control<QCheckBox>(this, box.id); check && check->isChecked()) mask |= box.bit;
  return mask;
}

bool CWarningSetDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  SetControlText(this, kIdInfo, m_infoText);
  const int mask = m_docs.size() == 1 && m_docs[0] ? std::atoi(m_docs[0]->GetWarningDisplayText().c_str())
                                                    : m_defaultMask;
  for (const MaskBox& box : kBoxes)
    if (auto* check = Control<QCheckBox>(this, box.id)) check->setChecked((mask & box.bit) != 0);
  return true;
}

bool CWarningSetDlg::DoOK() {
  const int mask = CheckedMask();
  for (CDevCtlDoc* doc : m_docs) {
    if (!m_hasGrid || !doc) continue;
    for (const MaskBox& box : kBoxes) EnableControl(this, box.id, false);
    setEnabled(false);
    const int result = doc->SetWarningMask(mask);
    for (const MaskBox& box : kBoxes) EnableControl(this, box.id, true);
    setEnabled(true);
    // A camera that is not connected keeps its mask and is not told.
    if (result != 0) SendParamChanged(doc, kNoticeParamId);
  }
  return true;
}

}  // namespace pelmora
