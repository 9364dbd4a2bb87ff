#include "common/ui/PropertyDlg.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include <iterator>

#include "common/ui/ColorSlider.h"

namespace pelmora {

// --- preview bar -----------------------------------------------------------------------------

CPreViewBar::CPreViewBar(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("id113")); }

int CPreViewBar::Create(QWidget* parentFrame) {
  if (!parentFrame) return -1;
  setParent(parentFrame);
  auto* row = new QHBoxLayout(this);
  label_ = new CColorStatic(this);
  label_->setObjectName(QStringLiteral("id1280"));
  label_->setText(tr("Preview"));
  label_->setAlignment(Qt::AlignLeft);
  label_->SetFontStyle(16, 700, false);
  label_->SetTextColor(Rgb(0, 255, 0));
  label_->SetBkColor(Rgb(0, 0, 0));
  row->addWidget(label_, 1);
  const std::pair<int, const char*> buttons[] = {{32827, "Format Conversion"}, {32911, "Close"}};
  for (const auto& [id, text] : buttons) {
    auto* button = new QPushButton(tr(text), this);
    button->setObjectName(QStringLiteral("id%1").arg(id));
    const int commandId = id;
    connect(button, &QPushButton::clicked, this, [this, commandId] { emit command(commandId); });
    row->addWidget(button);
  }
  return 0;
}

void CPreViewBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 255, 0));
}

// --- property dialog -------------------------------------------------------------------------

namespace {

// Edit 1163 follows every edge of the dialog; OK keeps its size, its left edge at the same
// distance from the dialog's centre and its top at the same distance from the bottom.
const AnchorSpec kPropertyLayout[] = {
    {1163, {kRuleOffset, 0, kEdgeLeft}, {kRuleOffset, 0, kEdgeTop}, {kRuleOffset, 0, kEdgeRight},
     {kRuleOffset, 0, kEdgeBottom}},
    {1, {kRuleOffset, 0, kEdgeHCentre}, {kRuleOffset, 0, kEdgeBottom}, {kRuleKeepWidth, 0, 0},
     {kRuleKeepHeight, 0, 0}},
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

}  // namespace

CPropertyDlg::CPropertyDlg(QWidget* parent) : CBaseDialog(258, parent) {
  setWindowTitle(tr("Property"));
  setSizeGripEnabled(true);
  resize(360, 260);
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName(QStringLiteral("id1163"));
  edit_->setReadOnly(true);
  edit_->setGeometry(8, 8, 344, 206);
  QPushButton* ok = AddPushButton(1, tr("OK"));
  ok->setGeometry(142, 224, 76, 26);
}

void CPropertyDlg::SetIconId(int id) {
  const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/icons/%1.png").arg(id);
  icon_ = QFileInfo::exists(file) ? QIcon(file) : QIcon();
}

void CPropertyDlg::SetText(const std::string& text) {
  text_ = Replace(text, "\r\n", "\n");
  if (IsInitialised()) edit_->setPlainText(QString::fromStdString(text_));
}

bool CPropertyDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  layout_.Init(this, nullptr, kPropertyLayout, static_cast<int>(std::size(kPropertyLayout)));
  edit_->setPlainText(QString::fromStdString(text_));
  if (!icon_.isNull()) setWindowIcon(icon_);
  return true;
}

void CPropertyDlg::resizeEvent(QResizeEvent* event) {
  CBaseDialog::resizeEvent(event);
  if (IsInitialised()) layout_.Apply();
}

void CPropertyDlg::showEvent(QShowEvent* event) {
  CBaseDialog::showEvent(event);
  if (QWidget* ok = findChild<QWidget*>(QStringLiteral("id1"))) ok->setFocus();
}

// --- update rules ------------------------------------------------------------------------------

CCmdUiDlg::CCmdUiDlg(unsigned templateId, QWidget* parent) : CBaseDialog(templateId, parent) {
  idle_.setInterval(kIdleIntervalMs);
  connect(&idle_, &QTimer::timeout, this, &CCmdUiDlg::UpdateDialogControls);
}

void CCmdUiDlg::OnUpdateControl(int id, UpdateRule rule) { rules_[id] = std::move(rule); }

void CCmdUiDlg::UpdateDialogControls() {
  for (const auto& [id, rule] : rules_) {
    QWidget* control = findChild<QWidget*>(QStringLiteral("id%1").arg(id));
    if (!control || !rule) continue;
    CControlUI ui(id);
    ui.enabled_ = control->isEnabled();
    rule(ui);
    control->setEnabled(ui.enabled_);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      if (ui.checkSet_ && button->isCheckable()) button->setChecked(ui.check_ != 0);
      if (ui.textSet_) button->setText(QString::fromStdString(ui.text_));
    } else if (ui.textSet_) {
      if (auto* label = qobject_cast<QLabel*>(control)) label->setText(QString::fromStdString(ui.text_));
      else if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(QString::fromStdString(ui.text_));
    }
  }
}

void CCmdUiDlg::showEvent(QShowEvent* event) {
  CBaseDialog::showEvent(event);
  UpdateDialogControls();
  idle_.start();
}

void CCmdUiDlg::hideEvent(QHideEvent* event) {
  idle_.stop();
  CBaseDialog::hideEvent(event);
}

}  // namespace pelmora
