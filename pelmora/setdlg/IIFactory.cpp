#include "pelmora/setdlg/IIFactory.h"

#include <QDialog>
#include <QPointer>

#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/GateDlg.h"
#include "pelmora/setdlg/IICustomGainDlg.h"
#include "pelmora/setdlg/IIInfoDlg.h"
#include "pelmora/setdlg/IIPropertyDlg.h"
#include "pelmora/setdlg/IIToolBar.h"
#include "pelmora/setdlg/MultiExposureSettingDlg.h"

namespace pelmora {

namespace {

DevDialogResult IIFactoryCode(int code) {
  DevDialogResult result;
  result.code = code;
  return result;
}

const char* IIFactoryUnitText(int unit) { return unit == 1 ? "us" : unit == 2 ? "ms" : "ns"; }

// The window opened from the camera's Detail settings dialog belongs to that dialog while it
// runs (so that it takes input beside it) and to the camera frame afterwards.
QDialog* IIFactoryDetailDialog(const DevDialogRequest& r) {
  auto* frame = dynamic_cast<CZeloChildFrame*>(r.parent);
  return frame ? qobject_cast<QDialog*>(frame->DetailSettingsDialog()) : nullptr;
}

}  // namespace

void RegisterIIDialogs() {
  RegisterIIToolBar();
  RegisterDevDialog(DevDialog::IIGate, [](const DevDialogRequest& r) {
    std::vector<CDevCtlDoc*> docs = r.docs;
    if (docs.empty() && r.doc) docs.push_back(r.doc);
    CGateDlg dialog(docs, r.parent);
    dialog.SetTimeUnit(r.text);
    dialog.m_gate = r.option;
    DevDialogResult result = IIFactoryCode(dialog.DoModal());
    result.value = dialog.GateNanoseconds();
    result.text = IIFactoryUnitText(dialog.m_unit);
    return result;
  });
  RegisterDevDialog(DevDialog::IICustomGain, [](const DevDialogRequest& r) {
    std::vector<CDevCtlDoc*> docs = r.docs;
    if (docs.empty() && r.doc) docs.push_back(r.doc);
    CIICustomGainDlg dialog(docs, r.parent);
    dialog.m_gain = r.option;
    DevDialogResult result = IIFactoryCode(dialog.DoModal());
    result.value = dialog.m_gain;
    return result;
  });
  RegisterDevDialog(DevDialog::IIProperty, [](const DevDialogRequest& r) {
    CIIPropertyDlg dialog;
    dialog.m_fields = r.list;
    return IIFactoryCode(dialog.DoModal());
  });
  RegisterDevDialog(DevDialog::IIInfo, [](const DevDialogRequest& r) {
    QDialog* detail = IIFactoryDetailDialog(r);
    QPointer<CII_InfoDlg> dialog =
        new CII_InfoDlg(r.doc, dynamic_cast<CDevCtrlChildFrame*>(r.parent), detail ? detail : r.parent);
    if (detail != nullptr) {
      QWidget* frame = r.parent;
      // Before the Detail settings dialog goes, the window moves to the frame, which owns it.
      QObject::connect(detail, &QDialog::finished, dialog, [dialog, frame] {
        if (dialog) dialog->setParent(frame, dialog->windowFlags());
      });
    }
    dialog->Create();
    DevDialogResult result = IIFactoryCode(1);
    result.window = dialog;
    return result;
  });
  RegisterDevDialog(DevDialog::GridCell, [other = FindDevDialogRunner(DevDialog::GridCell)](const DevDialogRequest& r) {
    if (r.text == "CMultiExposureSettingDlg2") {
      CMultiExposureSettingDlg2 dialog(0, r.docs, r.parent);
      const int code = dialog.DoModal();
      // The grid shows the cameras' new exposure settings.
      if (code == 1 && r.grid != nullptr) r.grid->RefreshPage();
      return IIFactoryCode(code);
    }
    return other ? other(r) : DevDialogResult{};
  });
}

}  // namespace pelmora
