// Base forms of the camera child frame's save, progress, warning and recording-setting
// operations: each does nothing and answers 0. The sources that implement one of them for
// real remove its line here.

#include "pelmora/devdoc/DevCtrlChildFrame.h"

namespace pelmora {


}  // namespace pelmora
