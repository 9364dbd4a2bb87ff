// The AE cycle dialog.
#include "pelmora/setdlg/AECycleDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "common/ui/DialogControls.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {
constexpr unsigned kAeCycleTemplate = 413;
constexpr int kAeCycleRangeFormat = 68;  // "%ld - %ld"
}  // namespace

CAECycleDlg::CAECycleDlg(QWidget* parent) : CBaseDialog(kAeCycleTemplate, parent) {
  setWindowTitle(tr("Setting AE CYCLE"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("AE CYCLE(msec)"), this);
  auto* groupLayout = new QVBoxLayout(group);
  auto* row = new QHBoxLayout;
  auto* edit = WithId(new QLineEdit(group), kIdEdit);
  edit->setAlignment(Qt::AlignRight);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  auto* spin = WithId(new UpDown(1, group), kIdSpin);
  row->addWidget(edit);
  row->addWidget(spin);
  groupLayout->addLayout(row);
  auto* range = WithId(new QLabel(group), kIdRange);
  range->setAlignment(Qt::AlignCenter);
  groupLayout->addWidget(range);
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddPushButton(1, QStringLiteral("OK")));
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  layout->addLayout(buttons);
  connect(spin, &UpDown::deltaPos, this, [this, edit](int delta) {
    // The attached arrows set the edit's number within the range.
    int64_t v = edit->text().toLongLong() + delta;
    if (v < m_minimum) v = m_minimum;
    if (v > m_maximum) v = m_maximum;
    edit->setText(QString::number(v));
  });
}

bool CAECycleDlg::OnInitDialog() {
  SetControlText(this, kIdRange, FormatText(LoadString(kAeCycleRangeFormat).c_str(), static_cast<long>(m_minimum),
                                            static_cast<long>(m_maximum)));
  if (auto* edit = Control<QLineEdit>(this, kIdEdit)) {
    edit->setMaxLength(kMaxDigits);
    edit->setText(QString::number(m_value));
  }
  return true;
}

std::string CAECycleDlg::CheckText(const std::string& text, uint32_t& value) const {
  size_t begin = text.find_first_not_of(' ');
  size_t end = text.find_last_not_of(' ');
  const std::string t = begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
  bool digits = !t.empty() && t.size() <= 10;
  for (char c : t) digits = digits && c >= '0' && c <= '9';
  if (!digits) return "Please enter a positive integer.";
  const unsigned long long v = std::stoull(t);
  if (v < m_minimum || v > m_maximum)
    return FormatText("Please enter an integer between %u and %u.", m_minimum, m_maximum);
  value = static_cast<uint32_t>(v);
  return {};
}

bool CAECycleDlg::SaveValue() {
  uint32_t value = 0;
  const std::string message = CheckText(ControlText(this, kIdEdit), value);
  if (!message.empty()) {
    pw::messageBox(this, message, {}, pw::MB_OK | pw::MB_ICONEXCLAMATION);
    if (auto* edit = Control<QLineEdit>(this, kIdEdit)) edit->setFocus();
    return false;
  }
  m_value = value;
  return true;
}

void CAECycleDlg::OnOK() {
  if (SaveValue()) EndDialog(kIdOk);
}

}  // namespace pelmora
