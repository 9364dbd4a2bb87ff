// Quillon.adm: the acquisition add-in. Its one export is AddinMain.
#include <QApplication>
#include <QMessageBox>

#include "addin/wave_acq/Quillon.h"
#include "addin/wave_acq/ui/Dt98CfgDlg.h"
#include "platform/window/MessageBox.h"

namespace {

// The library's own copy of the window layer shows its message boxes through Qt.
int ShowBox(const platform::window::MessageBoxRequest& request, void* owner) {
  if (QApplication::instance() == nullptr) return 0;
  namespace w = platform::window;
  const QMessageBox::Icon icon = (request.style & w::MB_ICONMASK) == w::MB_ICONERROR ? QMessageBox::Critical
                                                                                       : QMessageBox::NoIcon;
  QMessageBox box(icon, QString::fromStdString(request.caption), QString::fromStdString(request.text),
                  QMessageBox::Ok, static_cast<QWidget*>(owner));
  box.exec();
  return w::IDOK;
}

const bool kDialogsInstalled = [] {
  quillon::InstallDialogs();
  platform::window::setMessageBoxPresenter(&ShowBox);
  return true;
}();

}  // namespace

extern "C" __attribute__((visibility("default"))) int AddinMain(addin::AIWord hostVersion,
                                                               addin::AIWord* outVersion,
                                                               addin::AIBindFn* outBind,
                                                               const addin::AIHostInfo* host) {
  (void)kDialogsInstalled;
  return quillon::AddinMain(hostVersion, outVersion, outBind, host);
}
