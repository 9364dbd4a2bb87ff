#include "jd_pkvd_fc/dialogs/QtServerDialogs.h"

#include <QApplication>
#include <QThread>

#include <mutex>

#include "jd_pkvd_fc/dialogs/CustomChromaDlg.h"
#include "jd_pkvd_fc/dialogs/CustomGainDlg.h"
#include "jd_pkvd_fc/dialogs/CustomGammaDlg.h"
#include "jd_pkvd_fc/dialogs/CustomLutDlg2.h"
#include "jd_pkvd_fc/dialogs/DefectFilterDlg.h"
#include "platform/window/QtWindow.h"

namespace jd_pkvd_fc {

namespace {

// The dialogs' message boxes are shown through the window layer of this library; it learns of
// the user interface the first time a dialog is shown on its thread.
void PrepareUserInterface() {
  static std::once_flag once;
  std::call_once(once, [] { platform::window::installQtSupport(); });
}

}  // namespace

bool QtServerDialogs::CanShow() const {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  return app && QThread::currentThread() == app->thread();
}

int QtServerDialogs::Gain(DialogOwner& owner, GainDialogData& data) {
  PrepareUserInterface();
  CCustomGainDlg dialog(data.width, data.height, data.luma, &owner);
  dialog.SetRange(data.lo, data.hi, data.outHigh);
  dialog.SetInitial(data.level, data.contrast);
  const int result = dialog.DoModal();
  data.level = dialog.m_level;
  data.contrast = dialog.m_contrast;
  return result;
}

int QtServerDialogs::Chroma(DialogOwner& owner, ChromaDialogData& data) {
  PrepareUserInterface();
  CCustomChromaDlg dialog(&owner, data.enable);
  dialog.SetInitial(data.hue, data.chroma);
  const int result = dialog.DoModal();
  data.hue = dialog.m_hue;
  data.chroma = dialog.m_chroma;
  return result;
}

int QtServerDialogs::Gamma() {
  PrepareUserInterface();
  CCustomGammaDlg dialog;
  return dialog.DoModal();
}

int QtServerDialogs::Filter() {
  PrepareUserInterface();
  CCustomFiletrDlg dialog;
  return dialog.DoModal();
}

int QtServerDialogs::CustomLut(DialogOwner& owner, CustomLutDialogData& data) {
  PrepareUserInterface();
  CCustomLutDlg2 dialog(data.upper, data.lower, data.gamma, data.depth, &owner);
  const int result = dialog.DoModal();
  data.upper = dialog.ResultUpper();
  data.lower = dialog.ResultLower();
  data.gamma = dialog.ResultGamma();
  return result;
}

int QtServerDialogs::DefectFilter(CDefect& defect) {
  PrepareUserInterface();
  CDefectFilterDlg dialog;
  dialog.m_defect = defect;
  const int result = dialog.DoModal();
  if (result == 1) defect = dialog.m_defect;
  return result;
}

int QtServerDialogs::FpnOffset(DialogOwner& owner, FpnOffsetDialogData& data) {
  PrepareUserInterface();
  CFPNOffsDlg dialog(&owner, data.base, data.value, data.width, data.height, std::move(data.frame));
  return dialog.DoModal();
}

void QtServerDialogs::LutSelNotice() {
  PrepareUserInterface();
  CLutSelDlg dialog;
  dialog.DoModal();
}

QtServerDialogs& QtDialogs() {
  static QtServerDialogs dialogs;
  return dialogs;
}

}  // namespace jd_pkvd_fc
