// Registers the JD Detail settings dialog and the custom value dialogs with the camera dialog
// factory, and the program's services they use.
#include <QPointer>

#include <exception>
#include <memory>
#include <string>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/AECycleDlg.h"
#include "pelmora/setdlg/CommentEdit.h"
#include "pelmora/setdlg/CustomShtDlg.h"
#include "pelmora/setdlg/CustomTrigDlg.h"
#include "pelmora/setdlg/LowLightDlg.h"
#include "pelmora/setdlg/ParameterSetDlg.h"
#include "pelmora/setdlg/ParameterSetFactory.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/RecTrigModeBlocksDlg.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "common/ui/DialogControls.h"
#include "pelmora/shell/QuorvelApp.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace {

constexpr size_t kPsFactoryErrorTextMax = 1024;

CMainFrame* PsFactoryMainFrame() {
  CQuorvelApp* app = CQuorvelApp::Get();
  return app ? app->MainFrame() : nullptr;
}

void PsFactoryInstallHosts() {
  ParameterSetHosts& h = CurrentParameterSetHosts();
  h.frameRatePriority = [] {
    CQuorvelApp* app = CQuorvelApp::Get();
    return app ? app->options.option.frameRatePriority : 1;
  };
  h.setFrameRatePriority = [](int priority) {
    if (CQuorvelApp* app = CQuorvelApp::Get()) app->settings.SetFrameRatePriority(priority);
  };
  h.checkFrameRateOrSize = [](bool rateFirst) {
    if (CMainFrame* main = PsFactoryMainFrame())
      if (CameraListBar* list = main->CamCtrl()) list->SetFrameRatePriority(rateFirst ? 1 : 0);
  };
  h.lastLowLight = [] {
    CQuorvelApp* app = CQuorvelApp::Get();
    return app ? app->options.zelo.lowLightJd : std::string("100pps");
  };
  h.setLastLowLight = [](const std::string& text) {
    if (CQuorvelApp* app = CQuorvelApp::Get()) app->options.zelo.lowLightJd = text;
  };
  h.estOption = [] {
    CQuorvelApp* app = CQuorvelApp::Get();
    return app && app->estOption;
  };
  h.fineTimeDisplay = [] {
    CQuorvelApp* app = CQuorvelApp::Get();
    return app ? app->fineTimeDisplay : 0;
  };
  h.postTriggerFrameLimit = [] {
    CQuorvelApp* app = CQuorvelApp::Get();
    return app ? app->options.zelo.postTrigFrameLimit : 65536;
  };
  h.openMessageWindow = [](const std::string& text, QWidget* over) {
    if (CMainFrame* main = PsFactoryMainFrame()) {
      main->ShowMessage(text, over);
      main->ShowMessageWindow();
    }
  };
  h.closeMessageWindow = [] {
    if (CMainFrame* main = PsFactoryMainFrame()) main->CloseMessageWindow();
  };
  h.setPlayRange = [](int startBlock, int32_t startFrame, int endBlock, int32_t endFrame) {
    if (CMainFrame* main = PsFactoryMainFrame()) main->SetPlayRange(startBlock, startFrame, endBlock, endFrame);
  };
  h.checkWaveInput = [](CDevCtlDoc* doc, int paramId) {
    CMainFrame* main = PsFactoryMainFrame();
    auto* bar = main ? dynamic_cast<CZeloBar*>(main->ZeloBar()) : nullptr;
    return bar ? bar->CheckWaveInputParam(doc, paramId) : true;
  };
}

DevDialogResult PsFactoryCode(int code) {
  DevDialogResult result;
  result.code = code;
  return result;
}

}  // namespace

void RegisterJdDetailDialogs() {
  PsFactoryInstallHosts();
  RegisterRangeInputDialogs();
  // The JD form; the other generations' Detail settings dialogs are registered by their own
  // folders and get the other documents.
  RegisterDevDialog(DevDialog::DetailSettings, [other = FindDevDialogRunner(DevDialog::DetailSettings)](
                                                   const DevDialogRequest& r) {
    if (!dynamic_cast<CZeloDoc*>(r.doc)) return other ? other(r) : DevDialogResult{};
    // The frame keeps the dialog as its open dialog while it runs (and deletes it when it goes
    // away first), so the dialog lives on the heap.
    auto doc = std::make_shared<CDevCtlDoc*>(r.doc);
    auto* frame = dynamic_cast<CDevCtrlChildFrame*>(r.parent);
    QPointer<CParameterSetDlg> dialog = new CParameterSetDlg(doc.get(), frame, r.parent);
    const int code = dialog->DoModal();
    delete dialog.data();
    return PsFactoryCode(code);
  });
  RegisterDevDialog(DevDialog::AeCycle, [](const DevDialogRequest& r) {
    CAECycleDlg dialog(r.parent);
    dialog.m_value = static_cast<uint32_t>(r.option < 0 ? 0 : r.option);
    DevDialogResult result = PsFactoryCode(dialog.DoModal());
    result.value = static_cast<int>(dialog.m_value);
    result.text = std::to_string(dialog.m_value);
    return result;
  });
  RegisterDevDialog(DevDialog::CustomShutter, [](const DevDialogRequest& r) {
    std::vector<CDevCtlDoc*> docs = r.docs;
    if (docs.empty() && r.doc) docs.push_back(r.doc);
    CCustomShtDlg dialog(docs, r.parent);
    try {
      return PsFactoryCode(dialog.DoModal());
    } catch (const std::exception& error) {
      // No shutter range to offer (the longest time below the shortest): the message is shown
      // and the request ends as cancelled, so the frame puts the cameras' shutters back.
      platform::window::messageBox(r.parent, std::string(error.what()).substr(0, kPsFactoryErrorTextMax), {},
                                   platform::window::MB_OK);
      return PsFactoryCode(kIdCancel);
    }
  });
  RegisterDevDialog(DevDialog::CustomLowLight, [](const DevDialogRequest& r) {
    std::vector<CDevCtlDoc*> docs = r.docs;
    if (docs.empty() && r.doc) docs.push_back(r.doc);
    CCustomLowLightDlg dialog(docs, r.parent);
    DevDialogResult result = PsFactoryCode(dialog.DoModal());
    if (result.code == 1) {
      result.text = dialog.FormatRate();
      result.value = dialog.m_result;
    }
    return result;
  });
  RegisterDevDialog(DevDialog::CustomTrigger, [](const DevDialogRequest& r) {
    const std::string type = r.doc ? r.doc->GetDeviceText() : std::string();
    if (type.find("voka") != std::string::npos) {
      CV4CustomTrgDlg dialog(r.doc, r.option, r.parent);
      return PsFactoryCode(dialog.DoModal());
    }
    if (type.find("qv8") != std::string::npos) {
      CQv8CustomTriggerDlg dialog(r.doc, r.option, r.parent);
      const ParameterSetHosts& h = CurrentParameterSetHosts();
      if (h.postTriggerFrameLimit) dialog.m_postTriggerLimit = h.postTriggerFrameLimit();
      return PsFactoryCode(dialog.DoModal());
    }
    CCustomTriggerDlg dialog(r.doc, r.option, r.parent);
    return PsFactoryCode(dialog.DoModal());
  });
  RegisterDevDialog(DevDialog::Qv8CustomTrigger, [](const DevDialogRequest& r) {
    CQv8CustomTriggerDlg dialog(r.doc, r.option, r.parent);
    const ParameterSetHosts& h = CurrentParameterSetHosts();
    if (h.postTriggerFrameLimit) dialog.m_postTriggerLimit = h.postTriggerFrameLimit();
    return PsFactoryCode(dialog.DoModal());
  });
  RegisterDevDialog(DevDialog::Blocks, [](const DevDialogRequest& r) {
    std::vector<CDevCtlDoc*> docs = r.docs;
    if (docs.empty() && r.doc) docs.push_back(r.doc);
    if (docs.size() == 1) {
      CBlockChgDlg dialog(docs[0], r.parent, false);
      if (!r.text.empty()) SetCaptionText(&dialog, r.text);
      return PsFactoryCode(dialog.DoModal());
    }
    const CameraGridLink owner{r.parent, {}, {}, {}};
    CBlockChgDlg dialog(docs, &owner, false);
    if (!r.text.empty()) SetCaptionText(&dialog, r.text);
    return PsFactoryCode(dialog.DoModal());
  });
}

}  // namespace pelmora
