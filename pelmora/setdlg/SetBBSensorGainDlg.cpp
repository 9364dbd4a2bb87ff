#include "pelmora/setdlg/SetBBSensorGainDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <cctype>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "common/ui/HeadingWidth.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

// The coefficient a value below 1 stands for.
constexpr int kSetBBDefaultPrateCoeff = 100;

struct SetBBDebugLabel {
  int id;
  const char* text;
  int row;
  int column;
};
constexpr SetBBDebugLabel kSetBBDebugLabels[] = {
    {2278, "AUTO_LIVE_PRATE_COEFF", 0, 0}, {2279, "Live poling rate", 1, 0}, {2280, "", 1, 2},
    {2281, "Redraw time", 2, 0},           {2282, "ms", 2, 2},               {2283, "fps", 3, 2},
    {2285, "Redraw cycle", 4, 0},          {2286, "ms", 4, 2},               {2288, "fps", 5, 2},
};
constexpr struct {
  int id;
  int row;
} kSetBBDebugFigures[] = {{CSetBBSensorGainDlg::kLivePollingRate, 1}, {CSetBBSensorGainDlg::kRedrawTime, 2},
                          {CSetBBSensorGainDlg::kRedrawTimeRate, 3},  {CSetBBSensorGainDlg::kRedrawCycle, 4},
                          {CSetBBSensorGainDlg::kRedrawCycleRate, 5}};

std::string SetBBFormat(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

CSetBBSensorGainDlg::CSetBBSensorGainDlg(CDevCtlDoc* doc, AppOptions& options, CalcBlackBalance calc, QWidget* parent)
    : CBaseDialog(kTemplateId, parent, Qt::Tool), doc_(doc), options_(options), calc_(std::move(calc)) {
  setWindowTitle(QString::fromStdString(DialogText(static_cast<int>(kTemplateId), 0, "BB Update/SensorGain Setting")));
  setModal(false);
  auto* grid = new QGridLayout(this);
  grid->addWidget(WithId(new QLabel(this), kDecoration), 0, 0);
  bbButton_ = WithId(new QPushButton(QStringLiteral("BB"), this), kBlackBalanceButton);
  bbButton_->setCheckable(true);
  bbButton_->setEnabled(false);
  grid->addWidget(bbButton_, 0, 1);
  bbStatus_ = WithId(new QLabel(QStringLiteral("VALID"), this), kBlackBalanceStatus);
  grid->addWidget(bbStatus_, 0, 2);
  gain_ = WithId(new QComboBox(this), kSensorGain);
  gain_->addItems({QStringLiteral("0db"), QStringLiteral("6db"), QStringLiteral("12db")});
  gain_->setEnabled(false);
  grid->addWidget(gain_, 1, 1, 1, 2);

  // The debugging controls, hidden unless the live-speed debugging switch is on.
  auto* debug = new QGridLayout();
  grid->addLayout(debug, 2, 0, 1, 3);
  for (const SetBBDebugLabel& l : kSetBBDebugLabels) {
    auto* label = WithId(new QLabel(QString::fromUtf8(l.text), this), l.id);
    debug->addWidget(label, l.row, l.column);
    debugControls_.push_back(label);
  }
  auto* coeff = WithId(new QLineEdit(this), kPrateCoeffEdit);
  debug->addWidget(coeff, 0, 1);
  auto* set = WithId(new QPushButton(QStringLiteral("Set"), this), kPrateCoeffSet);
  debug->addWidget(set, 0, 2);
  debugControls_.push_back(coeff);
  debugControls_.push_back(set);
  for (const auto& f : kSetBBDebugFigures) {
    auto* figure = WithId(new QLabel(this), f.id);
    debug->addWidget(figure, f.row, 1);
    debugControls_.push_back(figure);
  }
  for (QWidget* w : debugControls_) w->hide();
  // The window's few controls would leave its title cut in the title bar.
  setMinimumWidth(TitleBarWidth(*this));

  connect(gain_, &QComboBox::currentIndexChanged, this, [this](int index) { OnSensorGainChange(index); });
  connect(bbButton_, &QPushButton::clicked, this, [this] { OnBlackBalanceClicked(); });
  connect(set, &QPushButton::clicked, this, [this] { OnSetPrateCoeff(); });
}

bool CSetBBSensorGainDlg::CreateModeless() { return Create(); }

bool CSetBBSensorGainDlg::OnInitDialog() {
  bbButton_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  Control<QLabel>(this, kDecoration)->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(24, 24));
  if (options_.debug.debugLiveSpeed != 0) {
    for (QWidget* w : debugControls_) w->show();
    adjustSize();
    resize(width(), sizeHint().height() + kDebugExtraHeight);
    int coeff = options_.program.autoLivePrateCoeff;
    if (coeff < 1) coeff = kSetBBDefaultPrateCoeff;
    Control<QLineEdit>(this, kPrateCoeffEdit)->setText(QString::number(coeff));
  }
  Refresh();
  return true;
}

void CSetBBSensorGainDlg::SetDocument(CDevCtlDoc* doc) {
  if (doc) doc_ = doc;
  Refresh();
}

void CSetBBSensorGainDlg::Refresh() {
  if (!doc_) return;
  std::string code;
  if (doc_->IsStateView()) code = doc_->GetRecSensorGainCode();
  else if (doc_->IsStateReady()) code = doc_->GetPlaySensorGainCode();
  // Only a gain number selects: "---" is a camera without the setting.
  if (!code.empty() && std::isdigit(static_cast<unsigned char>(code[0]))) {
    const int index = std::atoi(code.c_str());
    if (index >= 0 && index < gain_->count()) SelectSensorGain(index);
  }
  bbStatus_->setText(QString::fromStdString(doc_->GetBlackBalanceStateText()));
}

void CSetBBSensorGainDlg::DisableBBControls() {
  bbButton_->setEnabled(false);
  bbStatus_->setEnabled(false);
  gain_->setEnabled(false);
}

void CSetBBSensorGainDlg::EnableBlackBalance(bool enable) {
  bbButton_->setEnabled(enable);
  bbStatus_->setEnabled(enable);
}

void CSetBBSensorGainDlg::EnableSensorGain(bool enable) { gain_->setEnabled(enable); }

void CSetBBSensorGainDlg::SelectSensorGain(int index) {
  // A selection made here is the camera's own value: nothing is sent for it.
  refreshing_ = true;
  gain_->setCurrentIndex(index);
  refreshing_ = false;
}

void CSetBBSensorGainDlg::ShowInFront() {
  if (!isVisible()) show();
  raise();
  activateWindow();
}

bool CSetBBSensorGainDlg::SetItemText(int id, const std::string& text) {
  auto* w = findChild<QWidget*>(QStringLiteral("id%1").arg(id));
  if (auto* label = qobject_cast<QLabel*>(w)) label->setText(QString::fromStdString(text));
  else if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(QString::fromStdString(text));
  else if (auto* button = qobject_cast<QPushButton*>(w)) button->setText(QString::fromStdString(text));
  else return false;
  return true;
}

std::string CSetBBSensorGainDlg::ItemText(int id) const {
  auto* w = findChild<QWidget*>(QStringLiteral("id%1").arg(id));
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
  if (auto* button = qobject_cast<QPushButton*>(w)) return button->text().toStdString();
  return {};
}

void CSetBBSensorGainDlg::SetLiveFigures(long pollingRate, double redrawTimeMs, double redrawCycleMs) {
  SetItemText(kLivePollingRate, std::to_string(pollingRate));
  SetItemText(kRedrawTime, SetBBFormat("%0.0lf", redrawTimeMs));
  SetItemText(kRedrawTimeRate, redrawTimeMs > 0 ? SetBBFormat("%0.2lf", 1000.0 / redrawTimeMs) : std::string("---"));
  SetItemText(kRedrawCycle, SetBBFormat("%0.0lf", redrawCycleMs));
  SetItemText(kRedrawCycleRate, redrawCycleMs > 0 ? SetBBFormat("%0.2lf", 1000.0 / redrawCycleMs) : std::string("---"));
}

void CSetBBSensorGainDlg::OnSensorGainChange(int index) {
  if (refreshing_ || !doc_ || index < 0) return;
  // The gain is sent only while the camera is idle or shows live images.
  if (!doc_->IsStateReady() && !doc_->IsStateView()) return;
  doc_->SetRecSensorGain(std::to_string(index));
  SendParamChanged(doc_, kSensorGainParam);
}

void CSetBBSensorGainDlg::OnBlackBalanceClicked() {
  if (calc_ && doc_) {
    std::vector<CDevCtlDoc*> docs{doc_};
    calc_(docs);
  }
  bbButton_->setChecked(false);
}

void CSetBBSensorGainDlg::OnSetPrateCoeff() {
  bool ok = false;
  const int value = Control<QLineEdit>(this, kPrateCoeffEdit)->text().trimmed().toInt(&ok);
  if (ok) options_.program.autoLivePrateCoeff = value;
}

}  // namespace pelmora
