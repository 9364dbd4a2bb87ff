#include "pelmora/setdlg/RecResetMsgDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace {
constexpr unsigned kRecResetTemplate = 540;
constexpr int kRecResetIcon = 1095;
constexpr int kRecResetRefused = 4148;
}  // namespace

CRecResetMsgDlg::CRecResetMsgDlg(CDevCtlDoc* doc, QWidget* parent)
    : CButtonLockDlg(kRecResetTemplate, false, parent), document(doc) {
  setWindowTitle(tr("Resetting Recording Parameters"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(WithId(new QLabel(this), kRecResetIcon), 0, 0);
  grid->addWidget(new QLabel(tr("Is Recording parameters change to factory settings?"), this), 0, 1, 1, 2);
  grid->addWidget(AddPushButton(kIdOk, tr("OK")), 1, 1);
  grid->addWidget(AddPushButton(kIdCancel, tr("Cancel")), 1, 2);
}

bool CRecResetMsgDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxQuestion);
  Control<QLabel>(this, kRecResetIcon)->setPixmap(icon.pixmap(32, 32));
  return true;
}

bool CRecResetMsgDlg::DoOK() {
  resetAccepted = document && document->ResetRecordSettings() != 0;
  if (!resetAccepted) {
    // The dialog closes either way, but a refused reset is not passed over in silence.
    namespace pw = platform::window;
    pw::messageBox(this, LoadString(kRecResetRefused), {}, pw::MB_OK | pw::MB_ICONWARNING);
  }
  return true;
}

}  // namespace pelmora
