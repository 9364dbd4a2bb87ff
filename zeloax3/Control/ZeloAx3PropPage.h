#pragma once
// CZeloAx3PropPage: the control's property page "General". It edits nothing: the control's
// settings are set by its container.

#include "platform/com/control.h"
#include "platform/com/object.h"

namespace zeloax3 {

class CZeloAx3PropPage
    : public platform::com::Object<CZeloAx3PropPage, platform::com::IControlWindow> {
 public:
  platform::com::HRESULT CreateControlWindow(uintptr_t parent, uintptr_t* window) override;

  // The page's class object as the registration sees it, as the control's (ZeloAx3Module.cpp).
  class CZeloAx3PropPageFactory {
   public:
    static bool UpdateRegistry(bool registering);
  };

 private:
  uintptr_t window_ = 0;
};

}  // namespace zeloax3
