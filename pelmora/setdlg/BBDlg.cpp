// The black-balance confirmation of the camera grid.
#include "pelmora/setdlg/BBDlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "common/ui/DialogControls.h"
#include "pelmora/setdlg/RadioBtnDlg.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

// The picker template's controls in dialog units (x, y, width, height).
struct BBDlgDluRect {
  int x, y, w, h;
};
constexpr BBDlgDluRect kBBDlgWindow{0, 0, 137, 202};
constexpr BBDlgDluRect kBBDlgHeading{6, 9, 124, 16};
constexpr BBDlgDluRect kBBDlgGroup{7, 27, 123, 146};
constexpr BBDlgDluRect kBBDlgMessage{7, 29, 123, 8};
constexpr BBDlgDluRect kBBDlgOk{9, 181, 50, 14};
constexpr BBDlgDluRect kBBDlgCancel{80, 181, 50, 14};
constexpr QPoint kBBDlgOkAt{15, 75};
constexpr QPoint kBBDlgCancelAt{115, 75};

QRect BBDlgPixels(const QFontMetrics& fm, const BBDlgDluRect& r) {
  const int bx = std::max(1, fm.averageCharWidth());
  const int by = std::max(1, fm.height());
  return {r.x * bx / 4, r.y * by / 8, r.w * bx / 4, r.h * by / 8};
}

}  // namespace

CBBDlg::CBBDlg(const std::string& heading, QWidget* parent)
    : CButtonLockDlg(CRadioBtnDlg::kTemplate, false, parent), m_heading(heading) {
  setWindowTitle(QStringLiteral("RadioBtn"));
  const QFontMetrics fm(font());
  resize(BBDlgPixels(fm, kBBDlgWindow).size());
  WithId(new QLabel(QStringLiteral("Static"), this), CRadioBtnDlg::kIdHeading)->setGeometry(BBDlgPixels(fm, kBBDlgHeading));
  WithId(new QGroupBox(this), CRadioBtnDlg::kIdGroup)->setGeometry(BBDlgPixels(fm, kBBDlgGroup));
  auto* message = WithId(new QLabel(this), CRadioBtnDlg::kIdMessage);
  message->setGeometry(BBDlgPixels(fm, kBBDlgMessage));
  message->setWordWrap(true);
  message->hide();
  AddPushButton(1, QStringLiteral("OK"))->setGeometry(BBDlgPixels(fm, kBBDlgOk));
  AddPushButton(2, tr("Cancel"))->setGeometry(BBDlgPixels(fm, kBBDlgCancel));
}

bool CBBDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  setWindowIcon(QApplication::windowIcon());
  SetControlText(this, CRadioBtnDlg::kIdHeading, m_heading);
  // The message's closing line breaks (it also opens a message box) would push its line up out
  // of the one-line place.
  std::string message = LoadString(kStringMessage);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  SetControlText(this, CRadioBtnDlg::kIdMessage, message);
  setWindowTitle(Q(LoadString(kStringTitle)));
  SetControlText(this, 1, LoadString(kStringCalc));
  ShowControl(this, CRadioBtnDlg::kIdGroup, false);
  ShowControl(this, CRadioBtnDlg::kIdMessage, true);
  // The message fits in the upper part: the window loses 200 pixels of height.
  const int height = std::max(1, this->height() - kShrinkPixels);
  setFixedSize(width(), height);
  if (QWidget* ok = ControlWidget(this, 1)) ok->move(kBBDlgOkAt);
  if (QWidget* cancel = ControlWidget(this, 2)) cancel->move(kBBDlgCancelAt);
  return true;
}

}  // namespace pelmora
