#pragma once
// CSliveronPropPage: the control's property page "General". The container sets every property
// itself, so the page only shows a note.

#include "platform/com/control.h"
#include "platform/com/object.h"

namespace sliveron {

class CSliveronPropPage : public platform::com::Object<CSliveronPropPage,
                                                       platform::com::IControlWindow> {
 public:
  platform::com::HRESULT CreateControlWindow(uintptr_t parent, uintptr_t* window) override;

 private:
  uintptr_t window_ = 0;
};

}  // namespace sliveron
