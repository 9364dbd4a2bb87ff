#include "pelmora/setdlg/ParamBarHosts.h"

#include <QObject>
#include <QWidget>

#include <memory>

#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/shell/ControlBars.h"

namespace pelmora {

namespace {

// Hands the bar a factory makes to the slot, and empties the slot when the bar is destroyed.
void HandParamBarTo(int barId, QWidget* DevFrameParamBars::*slot) {
  auto& factory = controlBarFactories().others[barId];
  if (!factory) return;
  auto made = factory;
  factory = [made, slot](CMainFrame& frame) -> std::unique_ptr<CDialogBar> {
    std::unique_ptr<CDialogBar> bar = made(frame);
    if (!bar) return bar;
    CurrentDevFrameHosts().bars.*slot = bar.get();
    QWidget* widget = bar.get();
    QObject::connect(widget, &QObject::destroyed, [slot, widget] {
      QWidget*& held = CurrentDevFrameHosts().bars.*slot;
      if (held == widget) held = nullptr;
    });
    return bar;
  };
}

}  // namespace

void ConnectParamListBars() {
  HandParamBarTo(kBarParamListFloating, &DevFrameParamBars::camera);
  HandParamBarTo(kBarParamListDocked, &DevFrameParamBars::expert);
}

}  // namespace pelmora
