#include "pelmora/app/wiring/SensorGainProgram.h"

#include <QMdiArea>

#include <memory>
#include <vector>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/setdlg/SetBBSensorGainDlg.h"
#include "pelmora/setdlg/SetBBSensorGainLink.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace {

class CSensorGainWindow final : public ISensorGainWindow {
 public:
  // The window stays usable, its close box too, while the main window is disabled as the
  // cameras work; it first shows at the top right corner of the windows' area, over no
  // camera's picture, and then where the user puts it.
  CSensorGainWindow(CMainFrame& frame, CDevCtlDoc* doc, AppOptions& options)
      : frame_(frame), dialog_(doc, options, BlackBalanceOf(frame), &frame), link_(dialog_) {
    dialog_.CreateModeless();
    platform::window::keepEnabledUnderDisabledOwner(&dialog_);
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
  void ShowInFront() override {
    if (!placed_) PlaceAtTheAreasCorner();
    dialog_.ShowInFront();
  }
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

  void PlaceAtTheAreasCorner() {
    placed_ = true;
    QWidget* area = frame_.MdiArea();
    if (area == nullptr) return;
    constexpr int kMarginPx = 8;
    dialog_.adjustSize();
    const QPoint corner = area->mapToGlobal(area->rect().topRight());
    dialog_.move(corner.x() - dialog_.frameGeometry().width() - kMarginPx, corner.y() + kMarginPx);
  }

  CMainFrame& frame_;
  CSetBBSensorGainDlg dialog_;
  SetBBSensorGainLink link_;
  bool placed_ = false;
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
