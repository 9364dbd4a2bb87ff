// The main frame's BB/SensorGain window: made through the setting dialogs' factory, bound to
// the active VOKA Eye or WK-1 camera document, shown in front and enabled control by control.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora {

namespace {

// The camera documents the window serves: VOKA Eye (0) and WK-1 (5).
bool SensorGainWindowServes(const CLuvexDoc* doc) {
  return doc != nullptr && (doc->GetDocType() == 0 || doc->GetDocType() == 5);
}

}  // namespace

CMainFrame::SensorGainWindowFactory& CMainFrame::SensorGainWindowMaker() {
  static SensorGainWindowFactory factory;
  return factory;
}

ISensorGainWindow* CMainFrame::OpenSensorGainWindow(CLuvexDoc* doc) {
  CloseSensorGainWindow();
  const SensorGainWindowFactory& make = SensorGainWindowMaker();
  if (!make) return nullptr;
  if (doc == nullptr) {
    CLuvexDoc* active = GetActiveDoc();
    if (SensorGainWindowServes(active)) doc = active;
  }
  sensorGainWindow_ = make(*this, doc);
  if (!sensorGainWindow_) return nullptr;
  if (!sensorGainFollowsActive_ && mdiArea_) {
    sensorGainFollowsActive_ = true;
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
      if (!sensorGainWindow_) return;
      CLuvexDoc* active = GetActiveDoc();
      if (SensorGainWindowServes(active) && active != sensorGainWindow_->Document()) sensorGainWindow_->SetDocument(active);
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
