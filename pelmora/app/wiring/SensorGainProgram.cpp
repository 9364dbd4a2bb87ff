#include "pelmora/app/wiring/SensorGainProgram.h"

#include <memory>
#include <vector>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/setdlg/SetBBSensorGainDlg.h"
#include "pelmora/setdlg/SetBBSensorGainLink.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

namespace {

class CSensorGainWindow final : public ISensorGainWindow {
 public:
  CSensorGainWindow(CMainFrame& frame, CDevCtlDoc* doc, AppOptions& options)
      : dialog_(doc, options, BlackBalanceOf(frame), &frame), link_(dialog_) {
    dialog_.CreateModeless();
  }

  void SetDocument(CLuvexDoc* doc) override { dialog_.SetDocument(dynamic_cast<CDevCtlDoc*>(doc)); }
  CLuvexDoc* Document() const override { return dialog_.Document(); }
  void FollowActiveDocument(CLuvexDoc* active) override {
    if (Serves(active) && active != Document()) SetDocument(active);
  }
  // The camera documents the window serves: VOKA Eye (0) and WK-1 (5).
  static bool Serves(const CLuvexDoc* doc) {
    return doc != nullptr && (doc->GetDocType() == 0 || doc->GetDocType() == 5);
  }
  void ShowInFront() override { dialog_.ShowInFront(); }
  void Refresh() override { dialog_.Refresh(); }
  bool EnableItem(int id, bool enable) override {
    QWidget* control = dialog_.findChild<QWidget*>(QStringLiteral("id%1").arg(id));
    if (control == nullptr) return false;
    control->setEnabled(enable);
    return true;
  }
  QWidget* Widget() override { return &dialog_; }

 private:
  // The bar's black-balance calculation for the listed cameras; nothing without the bar.
  static CSetBBSensorGainDlg::CalcBlackBalance BlackBalanceOf(CMainFrame& frame) {
    return [&frame](std::vector<CDevCtlDoc*>& docs) {
      if (auto* bar = dynamic_cast<CZeloBar*>(frame.ZeloBar())) bar->RunBlackBalance(docs);
    };
  }

  CSetBBSensorGainDlg dialog_;
  SetBBSensorGainLink link_;
};

AppOptions& RunningOrOwnOptions() {
  if (CQuorvelApp* app = CQuorvelApp::Get()) return app->options;
  static AppOptions own;
  return own;
}

}  // namespace

void RegisterSensorGainWindow(std::function<AppOptions&()> options) {
  CMainFrame::SensorGainWindowMaker() = [options](CMainFrame& frame, CLuvexDoc* doc) -> std::unique_ptr<ISensorGainWindow> {
    AppOptions& read = options ? options() : RunningOrOwnOptions();
    if (doc == nullptr) {
      CLuvexDoc* active = frame.GetActiveDoc();
      if (CSensorGainWindow::Serves(active)) doc = active;
    }
    return std::make_unique<CSensorGainWindow>(frame, dynamic_cast<CDevCtlDoc*>(doc), read);
  };
}

}  // namespace pelmora
