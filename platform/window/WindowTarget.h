#pragma once
// A message target delivered by the Qt event loop of the thread that creates it (normally the
// user-interface thread): posted and sent messages arrive there as events, in posting order,
// also while that thread runs a message-pumping wait. A window, control bar or document keeps
// one as a member and handles its messages in the handler.

#include "platform/window/MessageTarget.h"

namespace platform::window {

class WindowTarget : public MessageTarget {
 public:
  explicit WindowTarget(Handler handler = {});
  ~WindowTarget() override;
};

}  // namespace platform::window
