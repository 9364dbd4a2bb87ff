#include "apcmd/ui/SaveEndDlg.h"

#include <QListWidget>
#include <QPushButton>

#include "apcmd/core/Texts.h"

namespace qvapcmd {

namespace {
constexpr int kResultCaption = 1017;
constexpr int kOkText = 1015;
}  // namespace

CSaveEndDlg::CSaveEndDlg(const std::string& text, QWidget* parent)
    : CSaveEndDlg(std::vector<std::string>{text}, parent) {}

CSaveEndDlg::CSaveEndDlg(const std::vector<std::string>& texts, QWidget* parent)
    : CBaseDialog(131, parent), texts_(texts) {
  setWindowTitle(QString::fromStdString(Text(kResultCaption)));
  resize(520, 300);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("id1034"));
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setGeometry(10, 10, 500, 244);
  QPushButton* ok = AddPushButton(1, QString::fromStdString(Text(kOkText)));
  ok->setGeometry(215, 264, 90, 26);
}

bool CSaveEndDlg::OnInitDialog() {
  for (const std::string& t : texts_) list_->addItem(QString::fromStdString(t));
  return true;
}

}  // namespace qvapcmd
