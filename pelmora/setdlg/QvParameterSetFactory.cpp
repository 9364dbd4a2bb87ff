// Registers the QV, DA-8 and VOKA Eye Detail settings dialogs with the camera dialog factory.
// The frame that opens one forwards the camera's notices to it while it runs.
#include "pelmora/setdlg/QvParameterSetFactory.h"

#include <QPointer>

#include <memory>

#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/voka/V4ChildFrame.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/setdlg/CustomAEAreaSetDlg.h"
#include "pelmora/setdlg/PixelBitDepthDlg.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"
#include "pelmora/setdlg/RecRateVariableDlg.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/MainFrameAccess.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {

namespace {

// Routes the frame's forwarded messages to the dialog while it exists.
template <typename Frame>
void QvFactoryAttach(Frame* frame, CQvParameterSetDlg* dialog) {
  if (!frame) return;
  QPointer<CQvParameterSetDlg> guard(dialog);
  frame->m_detailSink = [guard](platform::window::UINT message, platform::window::WPARAM wParam,
                                platform::window::LPARAM lParam) {
    if (!guard || guard->SendingNotice()) return;
    CDevCtlDoc* doc = guard->Doc();
    const FrameMessageArgs args = UnpackFrameMessage(wParam, lParam);
    if (message == CDevCtrlChildFrame::kMsgParameterChanged) {
      guard->OnParamChanged(args.node, args.value);
    } else if (message == CDevCtrlChildFrame::kMsgCameraModeChanged) {
      if (doc) guard->UpdateEnableState(doc->m_nNode, doc->m_strState);
    } else if (message == CZeloV5ChildFrame::kMsgSegmentFrameChanged) {
      guard->SetCurrentFrameText(FramePos{static_cast<int16_t>(wParam), static_cast<int32_t>(lParam)});
    }
  };
}

template <typename Dialog, typename Frame>
DevDialogResult QvFactoryRun(const DevDialogRequest& r, Frame* frame) {
  auto* owner = dynamic_cast<CDevCtrlChildFrame*>(r.parent);
  // The dialog lives on the heap: a frame closed while it runs takes it along.
  QPointer<Dialog> dialog = new Dialog(r.doc, owner, r.parent);
  QvFactoryAttach(frame, dialog.data());
  DevDialogResult result;
  result.code = dialog->DoModal();
  if (frame) frame->m_detailSink = nullptr;
  delete dialog.data();
  return result;
}

// The document's custom auto-exposure area window: made once, initialised anew when it is shown
// after OK or Cancel closed it (a window only hidden with its frame keeps what it saved).
class QvFactoryAeArea : public IAeAreaDialog {
 public:
  // The window opens over the main window and moves and closes with it.
  explicit QvFactoryAeArea(CZeloV5Doc& doc) : dialog_(new CCustomAEAreaSetDlg(&doc, GetMainFrame())) {}
  ~QvFactoryAeArea() override { delete dialog_.data(); }
  void Show() override {
    if (!dialog_) return;
    if (!dialog_->IsInitialised()) {
      dialog_->EnsureInitialised();
    } else if (dialog_->IsClosed()) {
      dialog_->Reinitialize();
    }
    dialog_->show();
  }
  void Hide() override {
    if (dialog_) dialog_->hide();
  }
  void Reload() override {
    if (dialog_) dialog_->ShowArea();
  }
  void SetValue(int value) override {
    if (dialog_) dialog_->EnableControls(value != 0);
  }
  bool HasWindow() const override { return !dialog_.isNull(); }
  void DestroyWindow() override { delete dialog_.data(); }

 private:
  QPointer<CCustomAEAreaSetDlg> dialog_;
};

CZeloBar* QvFactoryProgramBar() {
  CMainFrame* frame = GetMainFrame();
  return frame ? dynamic_cast<CZeloBar*>(frame->ZeloBar()) : nullptr;
}

CApplicationCommands* QvFactoryProgramCommands() {
  CDocManager* manager = CDocManager::Get();
  return manager ? dynamic_cast<CApplicationCommands*>(manager->ApplicationCommands()) : nullptr;
}

}  // namespace

void InstallQvDetailBarHooks(std::function<CZeloBar*()> bar, std::function<CApplicationCommands*()> commands) {
  QvParameterSetHosts& hosts = CurrentQvParameterSetHosts();
  hosts.setAllCameraAutoView = [commands](const std::string& text) {
    CApplicationCommands* table = commands ? commands() : nullptr;
    return table && table->SetAutoView(text) ? 1 : 0;
  };
  hosts.calcBlackBalance = [bar](const std::vector<CDevCtlDoc*>& docs) {
    if (CZeloBar* b = bar ? bar() : nullptr) b->RunBlackBalance(docs);
  };
}

void BindAutoViewCommands(CApplicationCommands& commands, std::function<CZeloBar*()> bar) {
  // The bar's two collections of cameras with an Auto View: the QV cameras of the V5 server and
  // the WK cameras of the V6 server (a JD or VOKA Eye camera has none to refuse the text with).
  const auto collection = [bar](bool qv) {
    return [bar, qv] {
      std::vector<CLuvexDoc*> out;
      CZeloBar* b = bar ? bar() : nullptr;
      if (!b) return out;
      std::vector<CDevCtlDoc*> docs;
      if (qv) b->GetCameraDocs1(docs);
      else b->GetCameraDocs2(docs);
      out.assign(docs.begin(), docs.end());
      return out;
    };
  };
  commands.barCameraDocs1 = collection(true);
  commands.barCameraDocs2 = collection(false);
  commands.setDocumentAutoView = [](CLuvexDoc* doc, const std::string& text) {
    auto* camera = dynamic_cast<CDevCtlDoc*>(doc);
    return camera != nullptr && camera->SetAutoViewText(text) != 0;
  };
  commands.refreshBarDocument = [bar](CLuvexDoc* doc) {
    auto* camera = dynamic_cast<CDevCtlDoc*>(doc);
    if (CZeloBar* b = bar ? bar() : nullptr; b && camera) b->UpdateDocLists(camera);
  };
  // The automatic download is the option itself: OK on the question switches it off.
  commands.frameAutoDownloadOn = [] { return true; };
}

void RegisterQvDetailDialogs() {
  InstallQvDetailBarHooks(QvFactoryProgramBar, QvFactoryProgramCommands);
  ShellServices& services = shellServices();
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    if (CApplicationCommands* commands = QvFactoryProgramCommands()) BindAutoViewCommands(*commands, QvFactoryProgramBar);
  });
  // A DA-8's new bit depth asks first when its trigger-reset frame would change.
  CurrentQvParameterSetHosts().confirmPivBitDepth = ConfirmPixelBitDepth;
  // The variable-rate check box: the main frame's switch of this camera (its rate and size may
  // change either way).
  CurrentQvParameterSetHosts().toggleVariableRate = [](CDevCtlDoc* doc, bool checked, QWidget* parent) {
    ToggleVariableRate(doc, {doc}, checked, parent);
    return true;
  };
  CurrentZeloV5DocHosts().createAeAreaDialog = [](CZeloV5Doc& doc) -> std::unique_ptr<IAeAreaDialog> {
    return std::make_unique<QvFactoryAeArea>(doc);
  };
  RegisterDevDialog(DevDialog::DetailSettings, [other = FindDevDialogRunner(DevDialog::DetailSettings)](
                                                   const DevDialogRequest& r) {
    if (dynamic_cast<CV4Doc*>(r.doc))
      return QvFactoryRun<CV4ParameterSetDlg>(r, dynamic_cast<CV4ChildFrame*>(r.parent));
    if (dynamic_cast<CZeloV5Doc*>(r.doc))
      return QvFactoryRun<CQvParameterSetDlg>(r, dynamic_cast<CZeloV5ChildFrame*>(r.parent));
    return other ? other(r) : DevDialogResult{};
  });
  RegisterDevDialog(DevDialog::Qv8DetailSettings, [](const DevDialogRequest& r) {
    if (!r.doc) return DevDialogResult{};
    return QvFactoryRun<CQv8ParameterSetDlg>(r, dynamic_cast<CZeloV5ChildFrame*>(r.parent));
  });
}

}  // namespace pelmora
