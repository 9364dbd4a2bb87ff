// The base of the input and output signal dialogs.
#include "pelmora/setdlg/IOParamBaseDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/ParameterSetNotify.h"

namespace pelmora {

namespace {

// Places in pixels, as a template lays them out.
constexpr int kIopDialogWidth = 370;
constexpr int kIopMargin = 10;
constexpr int kIopInfoTop = 8;
constexpr int kIopSignalTop = 30;
constexpr int kIopSignalHeight = 46;
constexpr int kIopRadioTop = 50;
constexpr int kIopValueTop = 84;
constexpr int kIopRowFirst = 22;
constexpr int kIopRowPitch = 28;
constexpr int kIopRowHeight = 22;
constexpr int kIopLabelLeft = 22;
constexpr int kIopLabelWidth = 132;
constexpr int kIopFieldLeft = 160;
constexpr int kIopComboWidth = 150;
constexpr int kIopEditWidth = 100;
constexpr int kIopSpinWidth = 18;
constexpr int kIopButtonWidth = 80;
constexpr int kIopButtonHeight = 26;

constexpr double kIopFilterMax = 6553.5;

int IopRowTop(int row) { return kIopValueTop + kIopRowFirst + row * kIopRowPitch; }

}  // namespace

IOParamHosts& CurrentIOParamHosts() {
  static IOParamHosts hosts;
  return hosts;
}

double StepFilterValue(double v, int d) {
  double r = v;
  if (d < 0) {
    if (v > kIopFilterMax) r = kIopFilterMax;
    else if (v < 0) r = 0;
    else if (v < kIopFilterMax) r = v - 0.1 * d;
  } else if (d > 0) {
    if (v < 0) r = 0;
    else if (v > kIopFilterMax) r = kIopFilterMax;
    else if (v > 0) r = v - 0.1 * d;
    else r = 0;
  }
  // Whole tenths, so that a step down to zero never reads "-0.0".
  return std::round(r * 10.0) / 10.0;
}

std::string FormatTenth(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%0.1f", value);
  return text;
}

std::string TenthsOfMicros(const std::string& micros) {
  return std::to_string(static_cast<long long>(std::atof(micros.c_str()) * 10.0));
}

std::string MicrosOfTenths(const std::string& tenths) {
  char* end = nullptr;
  const double value = std::strtod(tenths.c_str(), &end);
  if (tenths.empty() || end == tenths.c_str()) return {};
  return FormatTenth(value * 0.1);
}

bool DeviceTypeHas(const CDevCtlDoc* doc, const char* part) {
  return doc && doc->m_tableEntry.devType.find(part) != std::string::npos;
}

bool IsQvTarget(const CDevCtlDoc* doc) { return doc && doc->m_tableEntry.IsQvSeries(); }

CIOParamBaseDlg::CIOParamBaseDlg(unsigned templateId, const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CButtonLockDlg(templateId, false, parent), m_docs(docs) {
  const int inner = kIopDialogWidth - 2 * kIopMargin;
  WithId(new QLabel(this), kIdInfo)->setGeometry(kIopMargin, kIopInfoTop, inner, 18);
  WithId(new QGroupBox(tr("I/O Signal Setting"), this), kIdSignalGroup)
      ->setGeometry(kIopMargin, kIopSignalTop, inner, kIopSignalHeight);
  const struct {
    int id;
    const char* text;
  } radios[] = {{kIdFactory, "Factory Setting"}, {kIdUser, "User Setting"}, {kIdCustom, "Custom Setting"}};
  int x = kIopMargin + 8;
  for (const auto& r : radios) {
    auto* radio = WithId(new QRadioButton(tr(r.text), this), r.id);
    radio->setGeometry(x, kIopRadioTop, 114, 20);
    const int id = r.id;
    connect(radio, &QRadioButton::clicked, this, [this, id] { OnPresetClicked(id); });
    x += 116;
  }
  WithId(new QGroupBox(this), kIdValueGroup)->setGeometry(kIopMargin, kIopValueTop, inner, kIopRowFirst);
}

void CIOParamBaseDlg::SetInfoText(const std::string& text) {
  m_infoText = text;
  if (IsInitialised()) SetControlText(this, kIdInfo, text);
}

QComboBox* CIOParamBaseDlg::AddComboRow(int row, int labelId, const QString& label, int comboId) {
  WithId(new QLabel(label, this), labelId)->setGeometry(kIopLabelLeft, IopRowTop(row), kIopLabelWidth, kIopRowHeight);
  auto* combo = WithId(new QComboBox(this), comboId);
  combo->setGeometry(kIopFieldLeft, IopRowTop(row), kIopComboWidth, kIopRowHeight);
  return combo;
}

QLineEdit* CIOParamBaseDlg::AddEditRow(int row, int labelId, const QString& label, int editId, int spinId, int unitId,
                                       const QString& unit) {
  WithId(new QLabel(label, this), labelId)->setGeometry(kIopLabelLeft, IopRowTop(row), kIopLabelWidth, kIopRowHeight);
  auto* edit = WithId(new QLineEdit(this), editId);
  edit->setGeometry(kIopFieldLeft, IopRowTop(row), kIopEditWidth, kIopRowHeight);
  WithId(new UpDown(-1, this), spinId)
      ->setGeometry(kIopFieldLeft + kIopEditWidth, IopRowTop(row), kIopSpinWidth, kIopRowHeight);
  WithId(new QLabel(unit, this), unitId)
      ->setGeometry(kIopFieldLeft + kIopEditWidth + kIopSpinWidth + 4, IopRowTop(row), 30, kIopRowHeight);
  return edit;
}

void CIOParamBaseDlg::AddRowFrame(int id, const QString& title, int firstRow, int lastRow) {
  auto* frame = WithId(new QGroupBox(title, this), id);
  const int top = IopRowTop(firstRow) - 18;
  frame->setGeometry(kIopMargin + 4, top, kIopDialogWidth - 2 * kIopMargin - 8,
                     IopRowTop(lastRow) + kIopRowHeight + 6 - top);
  frame->lower();
}

void CIOParamBaseDlg::FinishLayout(int rows, const QString& groupTitle) {
  auto* group = Control<QGroupBox>(this, kIdValueGroup);
  const int height = kIopRowFirst + rows * kIopRowPitch + 4;
  group->setTitle(groupTitle);
  group->setGeometry(kIopMargin, kIopValueTop, kIopDialogWidth - 2 * kIopMargin, height);
  group->lower();
  const int buttonTop = kIopValueTop + height + 10;
  AddPushButton(1, QStringLiteral("OK"))
      ->setGeometry(kIopDialogWidth - 2 * kIopButtonWidth - 2 * kIopMargin, buttonTop, kIopButtonWidth,
                    kIopButtonHeight);
  AddPushButton(2, tr("Cancel"))
      ->setGeometry(kIopDialogWidth - kIopButtonWidth - kIopMargin, buttonTop, kIopButtonWidth, kIopButtonHeight);
  setFixedSize(kIopDialogWidth, buttonTop + kIopButtonHeight + kIopMargin);
}

void CIOParamBaseDlg::ConnectSpin(int spinId, std::function<void(int delta)> handler) {
  if (auto* spin = Control<UpDown>(this, spinId)) connect(spin, &UpDown::deltaPos, this, std::move(handler));
}

bool CIOParamBaseDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  SetControlText(this, kIdInfo, m_infoText);
  InitValueControls();
  InitPresets();
  if (m_docs.size() == 1) m_custom = 1;
  return true;
}

bool CIOParamBaseDlg::DoOK() {
  if (IsAllEmpty()) return true;
  return ApplyToCameras();
}

void CIOParamBaseDlg::SaveCustomValues() { Assignment(kCustom).Assign(ReadValues()); }

void CIOParamBaseDlg::CompactLayout() {
  CollectMovedControlIds();
  QWidget* group = ControlWidget(this, kIdValueGroup);
  QWidget* signal = ControlWidget(this, kIdSignalGroup);
  if (!group || !signal) return;
  const QRect old = group->geometry();
  const int moved = old.top() - signal->geometry().top();
  group->setGeometry(QRect(QPoint(old.left(), signal->geometry().top()), old.bottomRight()));
  for (int id : m_movedIds)
    if (QWidget* w = ControlWidget(this, id)) w->move(w->x(), w->y() - moved / 2);
}

void CIOParamBaseDlg::SelectPreset(int kind) {
  const int ids[] = {kIdFactory, kIdUser, kIdCustom};
  for (int i = 0; i < 3; ++i)
    if (auto* radio = Control<QRadioButton>(this, ids[i])) radio->setChecked(i == kind);
  m_custom = kind == kCustom ? 1 : 0;
  EnableValueControls(m_custom != 0);
}

void CIOParamBaseDlg::OnPresetClicked(int id) {
  if (id == kIdCustom) {
    m_custom = 1;
    ShowValues(Assignment(kCustom));
    EnableValueControls(true);
    return;
  }
  if (m_custom) SaveCustomValues();
  m_custom = 0;
  ShowValues(Assignment(id == kIdFactory ? kFactory : kUser));
  EnableValueControls(false);
}

void CIOParamBaseDlg::SetBusy(bool busy) {
  EnableValueControls(m_custom != 0 && !busy);
  setEnabled(!busy);
}

bool CIOParamBaseDlg::SelectComboText(int id, const std::string& text) {
  auto* combo = Control<QComboBox>(this, id);
  if (!combo) return false;
  combo->setPlaceholderText(QString());
  if (text.empty()) {
    combo->setCurrentIndex(-1);
    return true;
  }
  for (int i = 0; i < combo->count(); ++i) {
    if (combo->itemText(i) == Q(text)) {
      combo->setCurrentIndex(i);
      return true;
    }
  }
  combo->setCurrentIndex(-1);
  combo->setPlaceholderText(Q(text));
  return false;
}

std::string CIOParamBaseDlg::GetComboText(int id) const {
  auto* combo = Control<QComboBox>(this, id);
  if (!combo) return {};
  return S(combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText());
}

void CIOParamBaseDlg::HideSignalSettingGroup() {
  for (int id : {kIdSignalGroup, kIdFactory, kIdUser, kIdCustom}) ShowControl(this, id, false);
}

void CIOParamBaseDlg::InitPresets() {
  bool anyQv = false;
  for (CDevCtlDoc* doc : m_docs) anyQv = anyQv || IsQvTarget(doc);
  if (!anyQv || m_docs.size() < 2) {
    HideSignalSettingGroup();
    CompactLayout();
    return;
  }
  IOParamHosts& hosts = CurrentIOParamHosts();
  CQvIOSignalParam stored;
  if (hosts.presets && hosts.presets(stored)) m_presets = stored;
  CIoParamEx common;
  common.SetUnknown();
  if (hosts.commonIoParam) hosts.commonIoParam(common);
  Assignment(kCustom).Assign(common);
  const int kind = FindMatchingPreset();
  SelectPreset(kind);
  ShowValues(Assignment(kind));
}

void CIOParamBaseDlg::Notify(CDevCtlDoc* doc) {
  IOParamHosts& hosts = CurrentIOParamHosts();
  if (hosts.notice) hosts.notice(doc);
  else SendParamChanged(doc, 0);
}

}  // namespace pelmora
