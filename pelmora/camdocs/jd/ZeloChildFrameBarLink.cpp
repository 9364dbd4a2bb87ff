// CZeloChildFrame as the control bar sees every camera frame while it connects and closes the
// cameras: a Connected event takes the camera's mode and marks its memory unsaved, a Disconnected
// event (or the close of all JD cameras) detaches the document, and the command window the frame
// disabled for a camera request is given back.

#include "pelmora/camdocs/jd/ZeloChildFrame.h"

namespace pelmora {

void CZeloChildFrame::OnCameraConnected(int /*node*/, int /*status*/) { OnCameraConnected(); }

void CZeloChildFrame::OnCameraGone(int /*node*/) { OnCameraDetached(); }

void CZeloChildFrame::EnableCommandWindow() {
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  EnableCommandWindow(0, main ? main->Window() : nullptr, true);
}

}  // namespace pelmora
