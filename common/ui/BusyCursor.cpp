#include "common/ui/BusyCursor.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace pelmora {
namespace {

struct BusyCursorState {
  bool busy = false;
  std::vector<QPointer<QWidget>> followers;
};

BusyCursorState& BusyState() {
  static BusyCursorState state;
  return state;
}

void ShowBusyOn(QWidget* widget, bool busy) {
  if (busy)
    widget->setCursor(Qt::WaitCursor);
  else
    widget->unsetCursor();
}

}  // namespace

void SetMainWindowBusy(bool busy) {
  BusyCursorState& state = BusyState();
  state.busy = busy;
  auto& followers = state.followers;
  followers.erase(std::remove_if(followers.begin(), followers.end(),
                                 [](const QPointer<QWidget>& widget) { return widget.isNull(); }),
                  followers.end());
  for (const QPointer<QWidget>& widget : followers) ShowBusyOn(widget.data(), busy);
}

bool IsMainWindowBusy() { return BusyState().busy; }

void FollowMainWindowBusy(QWidget* widget) {
  if (!widget) return;
  BusyCursorState& state = BusyState();
  state.followers.emplace_back(widget);
  if (state.busy) ShowBusyOn(widget, true);
}

}  // namespace pelmora
