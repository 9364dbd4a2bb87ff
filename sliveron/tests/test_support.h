#pragma once
// What the control tests share: one application object, an event sink that records, a clock
// that the test moves, and mouse events sent straight to a widget.

#include <QApplication>
#include <QMouseEvent>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/com/event_sink.h"
#include "sliveron/SliveronIds.h"
#include "sliveron/src/SliveronCtrl.h"

namespace sliveron::test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "sliveron_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);  // lives until the process ends
  return *app;
}

struct Fired {
  DISPID id;
  int32_t frame;
  friend bool operator==(const Fired&, const Fired&) = default;
};

class RecordingSink : public platform::com::EventSink<RecordingSink> {
 public:
  RecordingSink() : EventSink(DIID_DSliveronEvents) {}
  static const platform::com::DispatchTable<RecordingSink>& members() {
    static const auto table = platform::com::DispatchTable<RecordingSink>()
                                  .method(DISPID_ChangeFrame, "ChangeFrame", &RecordingSink::Frame)
                                  .method(DISPID_ChangeSubBegFrame, "ChangeSubBegFrame",
                                          &RecordingSink::SubBeg)
                                  .method(DISPID_ChangeSubEndFrame, "ChangeSubEndFrame",
                                          &RecordingSink::SubEnd);
    return table;
  }
  platform::com::HRESULT Frame(int32_t f) { return Add(DISPID_ChangeFrame, f); }
  platform::com::HRESULT SubBeg(int32_t f) { return Add(DISPID_ChangeSubBegFrame, f); }
  platform::com::HRESULT SubEnd(int32_t f) { return Add(DISPID_ChangeSubEndFrame, f); }

  std::vector<Fired> fired;
  // The frames of the ChangeFrame events, in order.
  std::vector<int32_t> Frames() const {
    std::vector<int32_t> out;
    for (const Fired& f : fired)
      if (f.id == DISPID_ChangeFrame) out.push_back(f.frame);
    return out;
  }

 private:
  platform::com::HRESULT Add(DISPID id, int32_t f) {
    fired.push_back({id, f});
    return platform::com::S_OK;
  }
};

class ManualClock : public SliderClock {
 public:
  uint32_t now = 1000;
  std::vector<uint32_t> sleeps;
  uint32_t TickCount() override { return now; }
  void Sleep(uint32_t ms) override {
    sleeps.push_back(ms);
    now += ms;
  }
};

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

inline void Click(QWidget* w, QPoint at) {
  SendMouse(w, QEvent::MouseButtonPress, at);
  SendMouse(w, QEvent::MouseButtonRelease, at);
}

inline void Drag(QWidget* w, QPoint from, QPoint to) {
  SendMouse(w, QEvent::MouseButtonPress, from);
  SendMouse(w, QEvent::MouseMove, to);
  SendMouse(w, QEvent::MouseButtonRelease, to);
}

}  // namespace sliveron::test
