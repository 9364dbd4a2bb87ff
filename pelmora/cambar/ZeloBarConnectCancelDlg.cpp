#include "pelmora/cambar/ZeloBarConnectCancelDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelmora {

namespace {
constexpr int kCancelDlgCancelId = 2;  // IDCANCEL
}  // namespace

CCancelDlg::CCancelDlg(const std::string& text, std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent), onCancel_(std::move(onCancel)) {
  setModal(false);
  setWindowTitle(QStringLiteral("TORMAVEX"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QString::fromStdString(text), this);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* button = new QPushButton(QStringLiteral("Cancel"), this);
  button->setObjectName(QStringLiteral("id%1").arg(kCancelDlgCancelId));
  layout->addWidget(button, 0, Qt::AlignHCenter);
  connect(button, &QPushButton::clicked, this, [this] { Cancel(); });
}

void CCancelDlg::Cancel() {
  if (onCancel_) onCancel_();
}

}  // namespace pelmora
