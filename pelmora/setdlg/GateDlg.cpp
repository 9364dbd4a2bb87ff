#include "pelmora/setdlg/GateDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr unsigned kGateDlgTemplate = 389;
constexpr int kGateDlgVacantField = 7;
constexpr int kGateDlgInputError = 826;
constexpr int kGateDlgRangeText[3] = {813, 814, 815};
constexpr int kGateDlgUnitIds[3] = {CGateDlg::kIdNs, CGateDlg::kIdUs, CGateDlg::kIdMs};
constexpr double kGateDlgUnitFactor[3] = {1.0, 1000.0, 1000000.0};
// Decimal entries reach binary fractions a hair below their value ("0.02" us); this much is
// allowed before a limit or a truncation to whole nanoseconds.
constexpr double kGateDlgSlackNs = 1e-6;

std::string GateDlgTrimZeros(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

CGateDlg::CGateDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CBaseDialog(kGateDlgTemplate, parent), m_mode(kModeList), m_docs(docs) {
  BuildControls();
}

CGateDlg::CGateDlg(int mode, CDevCtlDoc* doc, QWidget* parent)
    : CBaseDialog(kGateDlgTemplate, parent), m_mode(mode), m_doc(doc) {
  if (mode == kModeList && doc != nullptr) m_docs.push_back(doc);
  BuildControls();
}

void CGateDlg::BuildControls() {
  setWindowTitle(tr("CustomI.I.Gate"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* edit = WithId(new QLineEdit(this), kIdEdit);
  edit->setAlignment(Qt::AlignRight);
  row->addWidget(edit);
  const char* names[3] = {"ns", "us", "ms"};
  for (int unit = 0; unit < 3; ++unit) {
    auto* radio = WithId(new QRadioButton(QString::fromLatin1(names[unit]), this), kGateDlgUnitIds[unit]);
    connect(radio, &QRadioButton::clicked, this, [this, unit] { ShowUnit(unit); });
    row->addWidget(radio);
  }
  layout->addLayout(row);
  layout->addWidget(WithId(new QLabel(this), kIdRange));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddPushButton(1, QStringLiteral("OK")));
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  QPushButton* apply = AddPushButton(kIdApply, tr("Apply"));
  apply->setAutoDefault(false);
  connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
  buttons->addWidget(apply);
  layout->addLayout(buttons);
}

void CGateDlg::SetTimeUnit(const std::string& unitText) {
  m_unit = unitText == "us" ? 1 : unitText == "ms" ? 2 : 0;
}

std::string CGateDlg::FormatGate(double nanoseconds, int unit) {
  if (unit == 1) return GateDlgTrimZeros(FormatText("%.2f", nanoseconds / 1000.0));
  if (unit == 2) return GateDlgTrimZeros(FormatText("%.6f", nanoseconds / 1000000.0));
  return FormatText("%.0f", nanoseconds);
}

void CGateDlg::ShowUnit(int unit) {
  if (unit < 0 || unit > 2) unit = 0;
  m_unit = unit;
  // The number in the edit stays as typed: it is read in the new unit.
  SetControlText(this, kIdRange, LoadString(kGateDlgRangeText[unit]));
}

int CGateDlg::CheckedUnit() const {
  for (int unit = 0; unit < 3; ++unit)
    if (auto* radio = Control<QRadioButton>(this, kGateDlgUnitIds[unit]); radio && radio->isChecked()) return unit;
  return 0;
}

bool CGateDlg::OnInitDialog() {
  const int unit = m_unit < 0 || m_unit > 2 ? 0 : m_unit;
  if (auto* radio = Control<QRadioButton>(this, kGateDlgUnitIds[unit])) radio->setChecked(true);
  ShowUnit(unit);
  SetControlText(this, kIdEdit, FormatGate(m_gate, unit));
  return true;
}

bool CGateDlg::ReadEdit() {
  const int unit = CheckedUnit();
  m_unit = unit;
  const std::string text = ControlText(this, kIdEdit);
  if (text.find_first_not_of(' ') == std::string::npos) {
    pw::messageBox(this, LoadString(kGateDlgVacantField), {}, pw::MB_OK);
    return false;
  }
  const double value = std::strtod(text.c_str(), nullptr) * kGateDlgUnitFactor[unit];
  if (!(value >= kMinGateNs - kGateDlgSlackNs && value <= kMaxGateNs + kGateDlgSlackNs)) {
    pw::messageBox(this, LoadString(kGateDlgInputError), {}, pw::MB_OK);
    return false;
  }
  m_gate = value;
  return true;
}

void CGateDlg::OnOK() {
  ReadEdit();
  EndDialog(kIdOk);
}

int32_t CGateDlg::GateNanoseconds() const { return static_cast<int32_t>(std::trunc(m_gate + kGateDlgSlackNs)); }

void CGateDlg::OnApply() {
  ReadEdit();
  const int32_t ns = GateNanoseconds();
  std::vector<CDevCtlDoc*> targets = m_docs;
  if (m_mode != kModeList) targets.assign(1, m_doc);
  for (CDevCtlDoc* doc : targets) {
    if (doc == nullptr) continue;
    doc->SetIIGate("CUSTOM");
    doc->SetIICustomGate(ns);
  }
}

}  // namespace pelmora
