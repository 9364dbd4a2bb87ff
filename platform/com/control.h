#pragma once
// A control with a face: besides its methods, properties and events, a control that shows
// something hands its container a window. The window crosses this interface as a pointer-sized
// value (a QWidget*), so the component layer needs no user-interface library; a Qt container
// uses platform/com/qt/control_widget.h.

#include <cstdint>

#include "platform/com/unknown.h"

namespace platform::com {

inline constexpr IID IID_IControlWindow = makeGuid("{6B63E004-3043-4845-A63B-C1D750D74D64}");

class IControlWindow : public IUnknown {
 public:
  static constexpr const IID& iid = IID_IControlWindow;
  // Creates the control's window as a child of `parent` (a QWidget*) and returns it in
  // *window (a QWidget* owned by the parent from then on). A second call returns the window
  // already made.
  virtual HRESULT CreateControlWindow(uintptr_t parent, uintptr_t* window) = 0;

 protected:
  ~IControlWindow() = default;
};

}  // namespace platform::com
