#include "pelmora/setdlg/IICustomGainDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/IIBuddySpin.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {
constexpr unsigned kIICustomGainTemplate = 396;
constexpr int kIICustomGainInputError = 826;
}  // namespace

CIICustomGainDlg::CIICustomGainDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CBaseDialog(kIICustomGainTemplate, parent), m_mode(kModeList), m_docs(docs) {
  BuildControls();
}

CIICustomGainDlg::CIICustomGainDlg(int mode, CDevCtlDoc* doc, QWidget* parent)
    : CBaseDialog(kIICustomGainTemplate, parent), m_mode(mode), m_doc(doc) {
  if (mode == kModeList && doc != nullptr) m_docs.push_back(doc);
  BuildControls();
}

void CIICustomGainDlg::BuildControls() {
  setWindowTitle(tr("CustomI.I.Gain"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* edit = WithId(new QLineEdit(this), kIdEdit);
  edit->setAlignment(Qt::AlignRight);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), edit));
  row->addWidget(edit);
  row->addWidget(WithId(new CIIBuddySpin(edit, this), kIdSpin));
  row->addWidget(new QLabel(QStringLiteral("[ 0 to 100 ]"), this));
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddPushButton(1, QStringLiteral("OK")));
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  QPushButton* apply = AddPushButton(kIdApply, tr("Apply"));
  apply->setAutoDefault(false);
  connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
  buttons->addWidget(apply);
  layout->addLayout(buttons);
}

bool CIICustomGainDlg::OnInitDialog() {
  SetControlText(this, kIdEdit, std::to_string(m_gain));
  if (auto* spin = Control<CIIBuddySpin>(this, kIdSpin)) spin->SetRangeAndPos(kMinGain, kMaxGain, m_gain);
  return true;
}

bool CIICustomGainDlg::ReadEdit() {
  const long value = std::strtol(ControlText(this, kIdEdit).c_str(), nullptr, 10);
  if (value < kMinGain || value > kMaxGain) {
    pw::messageBox(this, LoadString(kIICustomGainInputError), {}, pw::MB_OK);
    return false;
  }
  m_gain = static_cast<int>(value);
  return true;
}

void CIICustomGainDlg::OnOK() {
  ReadEdit();
  EndDialog(kIdOk);
}

void CIICustomGainDlg::OnApply() {
  ReadEdit();
  std::vector<CDevCtlDoc*> targets = m_docs;
  if (m_mode != kModeList) targets.assign(1, m_doc);
  for (CDevCtlDoc* doc : targets) {
    if (doc == nullptr) continue;
    doc->SetIIGain("CUSTOM");
    doc->SetIICustomGain(static_cast<int16_t>(m_gain));
  }
}

}  // namespace pelmora
