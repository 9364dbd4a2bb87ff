// The main frame's BB/SensorGain window: made through the setting dialogs' factory, which binds
// it to a camera document, shown in front, told of the active document and enabled control by
// control.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora {

CMainFrame::SensorGainWindowFactory& CMainFrame::SensorGainWindowMaker() {
  static SensorGainWindowFactory factory;
  return factory;
}

ISensorGainWindow* CMainFrame::OpenSensorGainWindow(CLuvexDoc* doc) {
  CloseSensorGainWindow();
  const SensorGainWindowFactory& make = SensorGainWindowMaker();
  if (!make) return nullptr;
  sensorGainWindow_ = make(*this, doc);
  if (!sensorGainWindow_) return nullptr;
  if (!sensorGainFollowsActive_ && mdiArea_) {
    sensorGainFollowsActive_ = true;
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
      if (sensorGainWindow_) sensorGainWindow_->FollowActiveDocument(GetActiveDoc());
    });
  }
  sensorGainWindow_->ShowInFront();
  return sensorGainWindow_.get();
}

void CMainFrame::CloseSensorGainWindow() { sensorGainWindow_.reset(); }

void CMainFrame::EnableSensorGainItem(bool enable, int id) {
  if (!sensorGainWindow_) return;
  if (zeloBar_ && zeloBar_->IsBusy()) {
    sensorGainWindow_->Refresh();
    return;
  }
  sensorGainWindow_->EnableItem(id, enable);
}

}  // namespace pelmora
