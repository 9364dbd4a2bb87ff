#include "pelmora/pkvddoc/doc/CustomWBDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "pelmora/pkvdfiles/PkvdTexts.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kIdRed = 1284, kIdGreen = 1285, kIdBlue = 1286, kIdApply = 1289, kIdClose = 1287;

// The window's texts in the user's language (the gain labels, without ids of their own, keyed
// from 65100 on).
QString WindowText(int controlId, const char* english) {
  return QString::fromStdString(DialogText(CCustomWBDlg::kIdd, controlId, english));
}

std::string GainText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace

bool CCheckRGBEdit::AcceptsChar(int ch) { return (ch >= '0' && ch <= '9') || ch == '.' || ch == 3 || ch == 8 || ch == 22; }

void CCheckRGBEdit::keyPressEvent(QKeyEvent* event) {
  // Keys that edit or move without typing a character (arrows, delete, the shortcuts) pass.
  const QString text = event->text();
  if (text.isEmpty() || event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste) ||
      event->key() == Qt::Key_Backspace) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const int ch = text.at(0).unicode();
  if (ch < 32 || ch == 127 || AcceptsChar(ch)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QApplication::beep();
  event->accept();
}

CCustomWBDlg::CCustomWBDlg(CPkvdDoc* document, QWidget* parent) : QDialog(parent), document_(document) {
  setObjectName(QStringLiteral("id%1").arg(kIdd));
  setWindowTitle(WindowText(0, "White Balance"));
  setModal(false);
  auto* grid = new QGridLayout(this);
  red_ = WithId(new CCheckRGBEdit(this), kIdRed);
  green_ = WithId(new CCheckRGBEdit(this), kIdGreen);
  blue_ = WithId(new CCheckRGBEdit(this), kIdBlue);
  grid->addWidget(new QLabel(WindowText(65100, "R Gain"), this), 0, 0);
  grid->addWidget(red_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(WindowText(65101, "G Gain"), this), 1, 0);
  grid->addWidget(green_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(WindowText(65102, "B Gain"), this), 2, 0);
  grid->addWidget(blue_, 2, 1, 1, 2);
  auto* apply = WithId(new QPushButton(WindowText(kIdApply, "Apply"), this), kIdApply);
  auto* close = WithId(new QPushButton(WindowText(kIdClose, "Close"), this), kIdClose);
  apply->setDefault(true);
  grid->addWidget(apply, 3, 1);
  grid->addWidget(close, 3, 2);
  connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
  // Close ends the window as OK does: it is only hidden.
  connect(close, &QPushButton::clicked, this, [this] { accept(); });
  OnInitDialog();
}

CCheckRGBEdit* CCustomWBDlg::Edit(int id) const { return id == kIdRed ? red_ : id == kIdGreen ? green_ : blue_; }

bool CCustomWBDlg::OnInitDialog() {
  for (QLineEdit* edit : {static_cast<QLineEdit*>(red_), static_cast<QLineEdit*>(green_), static_cast<QLineEdit*>(blue_)})
    edit->setMaxLength(8);
  ShowGains();
  return true;
}

void CCustomWBDlg::ShowGains() {
  CPkvdFcClient* client = document_ ? document_->GetClient() : nullptr;
  if (!client || !document_->IsOpened()) return;
  const double r = client->GetWBGainR(), b = client->GetWBGainB();
  const double r2 = client->GetWBGainR2(), g2 = client->GetWBGainG2(), b2 = client->GetWBGainB2();
  if (client->GetConversionClass() == 1) {
    red_->setText(Q(GainText(r)));
    green_->setText(Q(GainText(g2 < 0 ? 1.0 : g2)));
    blue_->setText(Q(GainText(b)));
  } else {
    red_->setText(Q(GainText(r2)));
    green_->setText(Q(GainText(g2)));
    blue_->setText(Q(GainText(b2)));
  }
}

void CCustomWBDlg::SetEditable(bool editable) {
  for (QLineEdit* edit : {static_cast<QLineEdit*>(red_), static_cast<QLineEdit*>(green_), static_cast<QLineEdit*>(blue_)})
    edit->setReadOnly(!editable);
  CPkvdFcClient* client = document_ ? document_->GetClient() : nullptr;
  green_->setEnabled(!(client && document_->IsOpened() && client->GetConversionClass() == 1));
}

void CCustomWBDlg::EnableApply(bool enable) { EnableControl(this, kIdApply, enable); }

void CCustomWBDlg::SelectWhiteBalance(int index) {
  if (CPkvdFcClient* client = document_ ? document_->GetClient() : nullptr) client->SetWhiteBalance(static_cast<int16_t>(index));
}

bool CCustomWBDlg::IsValidGains(double red, double green, double blue) {
  for (double v : {red, green, blue})
    if (!(v >= 0.0 && v <= 8.0)) return false;
  return true;
}

void CCustomWBDlg::OnApply() {
  if (!document_) return;
  if (document_->IsPlaying()) {
    pw::messageBox(PkvdText(kIdsWbPlaying), "", pw::MB_OK | pw::MB_ICONWARNING, this);
    return;
  }
  if (frameWhiteBalance && frameWhiteBalance() == 5) {
    if (runAutoWhiteBalance) runAutoWhiteBalance();
    return;
  }
  const double red = std::atof(red_->text().toStdString().c_str());
  const double green = std::atof(green_->text().toStdString().c_str());
  const double blue = std::atof(blue_->text().toStdString().c_str());
  if (!IsValidGains(red, green, blue)) {
    pw::messageBox(PkvdText(kIdsGainRange), PkvdText(kIdsGainRangeCaption), pw::MB_OK | pw::MB_ICONWARNING, this);
    return;
  }
  CPkvdFcClient* client = document_->GetClient();
  if (!client || !document_->IsOpened()) return;
  client->SetWhiteBalance(0);
  if (client->GetConversionClass() == 1) {
    client->SetWBGainR(red);
    client->SetWBGainB(blue);
  } else {
    client->SetWBGainR2(red);
    client->SetWBGainG2(green);
    client->SetWBGainB2(blue);
  }
  document_->SetCurrentPos(document_->GetCurrentPos());
  ShowGains();
}

}  // namespace pelmora
