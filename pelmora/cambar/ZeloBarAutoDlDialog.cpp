// The Auto Download dialog on the control bar's plan: the dialog's owner-bar questions answered
// by the bar, and the bar's reports handed to the dialog.
#include "pelmora/cambar/ZeloBarAutoDlDialog.h"

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/ContDownloadDlg.h"

namespace pelmora {

namespace {

class AutoDlOwnerBar : public IContDownloadBar {
 public:
  explicit AutoDlOwnerBar(CZeloBar& bar) : bar_(bar) {}
  bool HasWaveAddins() override { return bar_.HasAcqAddins(); }
  bool IsWaveAcqInUse() override { return bar_.IsAcqInUse(); }
  bool HasNoWaveform() override { return bar_.HasNoWaveform(); }
  bool SaveWholeWave(const std::string& path) override { return bar_.SaveWholeWave(path); }
  bool CheckWaveFileName(const std::string& path) override { return bar_.CheckWaveFileName(path) == 1; }
  void SetDownloadName(const std::string& name) override { bar_.SetDownloadName(name); }
  int StartPlannedDownload(const ContDownloadParam& plan) override { return bar_.StartPlannedDownload(plan); }
  int StartMultiDownload() override { return bar_.StartMultiDownload(); }
  void RequestDownloadStop() override { bar_.RequestDownloadStop(); }
  void RenewSceneFileNames() override { bar_.RenameScenes(); }
  const std::vector<SceneParam>* SceneList() override { return &bar_.SceneList(); }

 private:
  CZeloBar& bar_;
};

class AutoDlDialog : public IAutoDownloadDialog {
 public:
  AutoDlDialog(CZeloBar& bar, ContDownloadParam& plan, IContDownloadFrame* frame)
      : owner_(bar), dialog_(&plan, &owner_, frame ? frame : &DefaultContDownloadFrame(), &bar) {
    dialog_.SetPrefixAndExtension(*bar.GetDownloadName(), *bar.GetDownloadExt());
  }
  int DoModal() override { return dialog_.exec(); }
  int RunAndStart() override { return dialog_.RunAndStart(); }
  void Activate() override {
    dialog_.raise();
    dialog_.activateWindow();
  }
  void OnDownloadProgress(int kind, int scene, int percent, const std::string& text) override {
    dialog_.OnDownloadProgress(ContDownloadReport{kind, scene, percent, text});
  }
  void EnableWithChildren(bool enable) override { dialog_.EnableWithChildren(enable); }
  void SetIdleAndUpdateSize() override { dialog_.SetIdleAndUpdateSize(); }
  void CloseInterruptionQuestion() override { dialog_.CloseStopDialog(false); }
  bool IsSceneListEmpty() const override { return dialog_.IsListEmpty(); }
  void RefreshSceneList() override { dialog_.RefreshList(); }
  bool InterruptAfterScene() const override { return dialog_.InterruptAfterSceneRequested(); }
  IDownloadProgressOwner* ProgressOwner() override { return &dialog_; }
  void OnCameraStateChanged(CDevCtlDoc* document) override { dialog_.OnCameraStateChanged(document); }

 private:
  AutoDlOwnerBar owner_;
  CContDownloadDlg dialog_;
};

}  // namespace

std::unique_ptr<IAutoDownloadDialog> MakeAutoDownloadDialog(CZeloBar& bar, ContDownloadParam& plan,
                                                            IContDownloadFrame* frame) {
  return std::make_unique<AutoDlDialog>(bar, plan, frame);
}

}  // namespace pelmora
