// The download range warning and interruption dialogs.

#include "pelmora/devdoc/DownloadRangeDialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QStyle>

#include <algorithm>

#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

QString Text(int id) { return QString::fromStdString(LoadString(id)); }

QPushButton* Button(const QString& text, int id, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::number(id));
  return button;
}

struct Column {
  int timeText, frameText, width;
  bool right;
};
constexpr Column kColumns[CContDownLoadWarningDlg::kColumnCount] = {
    {651, 651, 100, false}, {516, 516, 50, false},  {573, 573, 60, false},  {678, 678, 50, false},
    {556, 856, 90, true},   {558, 857, 90, true},   {591, 839, 90, true},   {592, 840, 90, true},
};

}  // namespace

CContDownLoadWarningDlg::CContDownLoadWarningDlg(QWidget* parent, bool rangesAsTimes)
    : QDialog(parent), rangesAsTimes_(rangesAsTimes) {
  setObjectName("401");
  setWindowTitle(tr("The range of recording and the range of download are different."));
  list_ = new QTreeWidget(this);
  list_->setObjectName(QString::number(kListId));
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);  // full-row selection
  list_->setStyleSheet("QTreeView::item { border: 1px solid #d0d0d0; }");  // grid lines
  auto* ok = Button("OK", kIdOk, this);
  auto* cancel = Button(tr("Cancel"), kIdCancel, this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(new QLabel(tr("[OK]"), this));
  layout->addWidget(new QLabel(tr("If OK is clicked, the part where the range of recording and the range of download come in "
                                  "succession when OK is clicked is downloaded."),
                               this));
  layout->addWidget(new QLabel(QStringLiteral("[%1]").arg(tr("Cancel")), this));
  layout->addWidget(new QLabel(tr("When the cancellation is clicked, it doesn't download it."), this));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
}

void CContDownLoadWarningDlg::AddRow(const std::vector<std::string>& texts) { rows_.push_back(texts); }

void CContDownLoadWarningDlg::OnInitDialog() {
  if (initialised_) return;
  initialised_ = true;
  QStringList headers;
  for (const Column& column : kColumns) headers << Text(rangesAsTimes_ ? column.timeText : column.frameText);
  list_->setColumnCount(kColumnCount);
  list_->setHeaderLabels(headers);
  // A column is at least as wide as its title, in either language.
  const QFontMetrics metrics(list_->header()->font());
  const int margin = 2 * list_->header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list_->header()) + 4;
  for (int c = 0; c < kColumnCount; ++c) {
    list_->setColumnWidth(c, std::max(kColumns[c].width, metrics.horizontalAdvance(headers[c].trimmed()) + margin));
    list_->headerItem()->setTextAlignment(c, kColumns[c].right ? Qt::AlignRight : Qt::AlignLeft);
  }
  for (const std::vector<std::string>& row : rows_) {
    auto* item = new QTreeWidgetItem(list_);
    for (int c = 0; c < kColumnCount && c < static_cast<int>(row.size()); ++c) {
      item->setText(c, QString::fromStdString(row[static_cast<size_t>(c)]));
      item->setTextAlignment(c, (kColumns[c].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
  }
}

void CContDownLoadWarningDlg::showEvent(QShowEvent* event) {
  OnInitDialog();
  QDialog::showEvent(event);
}

CContDownLoadStopDlg::CContDownLoadStopDlg(QWidget* parent, IDownloadStopOwner* owner)
    : QDialog(parent), owner_(owner ? owner : &noOwner_) {
  setObjectName("403");
  const auto text = [](int control, const char* english) {
    return QString::fromStdString(DialogText(kTemplateId, control, english));
  };
  setWindowTitle(text(0, "Download interruption"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(text(kQuestionTextId, "Is download interrupted?"), this));
  auto* buttons = new QHBoxLayout;
  auto* now = Button(text(kInterruptId, "Interruption"), kInterruptId, this);
  auto* soon = Button(text(kInterruptSoonId, "Interruption soon"), kInterruptSoonId, this);
  auto* cancel = Button(text(kIdCancel, "Cancel"), kIdCancel, this);
  buttons->addWidget(now);
  buttons->addWidget(soon);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(now, &QPushButton::clicked, this, [this] { OnInterruption(); });
  connect(soon, &QPushButton::clicked, this, [this] { OnInterruptionSoon(); });
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CContDownLoadStopDlg::OnInterruption() {
  choice = kStopAfterScene;
  owner_->DisableDownloadControls();
  done(QDialog::Accepted);
}

void CContDownLoadStopDlg::OnInterruptionSoon() {
  choice = kStopNow;
  owner_->DisableDownloadControls();
  done(QDialog::Accepted);
}

void CContDownLoadStopDlg::OnCancel() { reject(); }

void CContDownLoadStopDlg::reject() {
  owner_->EnableCancel();
  QDialog::reject();
}

}  // namespace pelmora
