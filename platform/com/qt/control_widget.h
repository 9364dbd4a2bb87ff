#pragma once
// Qt side of IControlWindow: places a control's face in a container widget.

#include <QWidget>

#include "platform/com/com_ptr.h"
#include "platform/com/control.h"

namespace platform::com {

// The control's widget created as a child of `parent`, or null when the object has no face or
// fails to make one.
inline QWidget* createControlWidget(IUnknown* control, QWidget* parent) {
  if (!control) return nullptr;
  ComPtr<IControlWindow> face;
  if (failed(control->QueryInterface(IID_IControlWindow, face.put()))) return nullptr;
  uintptr_t window = 0;
  if (failed(face->CreateControlWindow(reinterpret_cast<uintptr_t>(parent), &window))) return nullptr;
  return reinterpret_cast<QWidget*>(window);
}

}  // namespace platform::com
