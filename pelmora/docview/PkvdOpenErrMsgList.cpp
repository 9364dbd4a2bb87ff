#include "pelmora/docview/PkvdOpenErrMsgList.h"

#include "platform/window/QtWindow.h"

namespace pelmora {

void CPkvdOpenErrMsgList::Show(QWidget* owner, const std::string& heading, const std::string& caption) const {
  namespace pw = platform::window;
  pw::messageBox(owner, Join(heading), caption, pw::MB_OK | pw::MB_ICONWARNING);
}

}  // namespace pelmora
