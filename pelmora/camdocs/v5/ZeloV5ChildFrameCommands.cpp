// CZeloV5ChildFrame: the command table (handlers and update rules by command id).

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {

void CZeloV5ChildFrame::RegisterV5Commands() {}

}  // namespace pelmora
