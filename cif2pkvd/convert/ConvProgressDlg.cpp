#include "cif2pkvd/convert/ConvProgressDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "cif2pkvd/convert/Texts.h"
#include "ulvolib/Utility/StringTableText.h"

namespace cif2pkvd {

namespace {
QString text(int id) { return QString::fromStdString(LoadText(id)); }
}  // namespace

CConvProgressDlg::CConvProgressDlg() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(text(1131));
  auto* layout = new QVBoxLayout(this);
  m_progress = new QProgressBar(this);
  m_progress->setObjectName("1018");
  m_message = new QLabel(text(1132), this);
  m_message->setObjectName("1019");
  m_message->setAlignment(Qt::AlignCenter);
  m_remain = new QLabel(this);
  m_remain->setObjectName("247");
  m_remain->setAlignment(Qt::AlignRight);
  m_cancel = new QPushButton(text(1134), this);
  m_cancel->setObjectName("2");
  m_cancel->setVisible(TextLanguage() == ulvo::kStringTableJapanese);
  connect(m_cancel, &QPushButton::clicked, this, &CConvProgressDlg::reject);
  layout->addWidget(m_progress);
  layout->addWidget(m_message);
  layout->addWidget(m_remain);
  layout->addWidget(m_cancel);
  setModal(false);
}

void CConvProgressDlg::SetRange(int32_t first, int32_t last, int32_t step, const QString& title, const QString& message) {
  m_remaining = step > 0 ? static_cast<int32_t>((int64_t{last} - first + 1) / step) : 0;
  if (m_remaining < 0) m_remaining = 0;
  // The remaining text stays blank until the first step.
  m_remain->clear();
  m_progress->setRange(0, m_remaining);
  m_progress->setValue(0);
  m_cancelled = false;
  m_remainText = QString::fromStdString(FormatText(114, long(m_remaining)));
  if (!title.isEmpty()) setWindowTitle(title);
  if (!message.isEmpty()) m_message->setText(message);
}

void CConvProgressDlg::Step() {
  --m_remaining;
  m_remainText = QString::fromStdString(FormatText(114, long(m_remaining)));
  m_remain->setText(m_remainText);
  if (m_progress->value() < m_progress->maximum()) m_progress->setValue(m_progress->value() + 1);
  repaint();
}

void CConvProgressDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CConvProgressDlg::reject() {
  m_cancelled = true;
  QDialog::reject();
}

}  // namespace cif2pkvd
