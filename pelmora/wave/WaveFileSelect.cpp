#include "pelmora/wave/WaveFileSelect.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

// The template's texts in the user's language (the static above the files keyed 65100).
QString TemplateText(int controlId, const char* english) { return QString::fromStdString(DialogText(442, controlId, english)); }

}  // namespace

CWaveFileSelect::CWaveFileSelect(const std::vector<std::string>& paths, QWidget* parent)
    : QDialog(parent), paths_(paths) {
  setObjectName(QStringLiteral("id442"));
  setWindowTitle(TemplateText(0, "Select File"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(
      new QLabel(TemplateText(65100, "The following files were found. \nPlease select the file that you wants to open. "), this));
  group_ = new QGroupBox(this);
  group_->setObjectName(QStringLiteral("id%1").arg(kGroupId));
  column->addWidget(group_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("id1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("id2"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  column->addWidget(buttons);
  resize(534, 282);
  CreateFileButtons();
}

CWaveFileSelect::~CWaveFileSelect() = default;

void CWaveFileSelect::CreateFileButtons() {
  auto* grid = new QGridLayout(group_);
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    // Each button names its file (shortened in its middle to the group's width).
    auto* button = new QRadioButton(group_);
    const int id = kFirstButtonId + static_cast<int>(i);
    button->setObjectName(QStringLiteral("id%1").arg(id));
    button->setToolTip(QString::fromStdString(paths_[i]));
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    grid->addWidget(button, static_cast<int>(i), 0);
    connect(button, &QRadioButton::clicked, this, [this, id] { OnFileButton(id); });
    buttons_.push_back(button);
  }
  grid->setRowStretch(static_cast<int>(paths_.size()), 1);
  if (paths_.empty()) return;
  selected_ = 0;
  SelectFile(0);
  ElidePaths();
}

void CWaveFileSelect::SelectFile(int index) {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setChecked(static_cast<int>(i) == index);
  result_ = paths_[static_cast<std::size_t>(index)];
}

int CWaveFileSelect::GetCheckedIndex() const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

void CWaveFileSelect::OnFileButton(int id) {
  const int i = id - kFirstButtonId;
  if (selected_ >= 0 && i != GetCheckedIndex()) return;
  if (i >= 0 && i < static_cast<int>(paths_.size())) {
    selected_ = i;
    SelectFile(i);
  }
}

QString CWaveFileSelect::ShownText(int index) const {
  return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(index)]->text() : QString();
}

void CWaveFileSelect::ElidePaths() {
  const QMargins margins = group_->layout() ? group_->layout()->contentsMargins() : QMargins();
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    QRadioButton* button = buttons_[i];
    QStyleOptionButton option;
    option.initFrom(button);
    // The room beside the button's mark.
    const int mark = button->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, button) +
                     button->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, button);
    const int width = std::max(40, group_->contentsRect().width() - margins.left() - margins.right() - mark - 8);
    button->setText(button->fontMetrics().elidedText(QString::fromStdString(paths_[i]), Qt::ElideMiddle, width));
  }
}

void CWaveFileSelect::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ElidePaths();
}

}  // namespace pelmora
