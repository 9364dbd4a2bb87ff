// Registers the QV, DA-8 and VOKA Eye Detail settings dialogs with the camera dialog factory.
// The frame that opens one forwards the camera's notices to it while it runs.
#include "pelmora/setdlg/QvParameterSetFactory.h"

#include <QPointer>

#include <memory>

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/voka/V4ChildFrame.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/CustomAEAreaSetDlg.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"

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
  explicit QvFactoryAeArea(CZeloV5Doc& doc) : dialog_(new CCustomAEAreaSetDlg(&doc, nullptr)) {}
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

}  // namespace

void RegisterQvDetailDialogs() {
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
