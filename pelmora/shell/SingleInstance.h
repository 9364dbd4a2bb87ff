#pragma once
// Pelmora's single-instance guard: the per-user lock and program link of platform/window.

#include "platform/window/SingleInstance.h"

namespace pelmora {

class SingleInstance : public platform::window::SingleInstance {
 public:
  using platform::window::SingleInstance::SingleInstance;
};

using platform::window::PeerIsSameUser;

}  // namespace pelmora
