// CZeloV5ChildFrame as the control bar sees every camera frame while it connects and closes the
// cameras: the Connected and Disconnected events of the V5 and V6 connection passes, the camera
// errors of both servers, and the command window the frame disabled for a camera request given
// back.

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"

namespace pelmora {

void CZeloV5ChildFrame::OnCameraConnected(int node, int status) {
  OnConnected(node, static_cast<LPARAM>(status));
}

// The status of a disconnection changes nothing in the frame.
void CZeloV5ChildFrame::OnCameraGone(int node) { OnDisconnected(node, 0); }

void CZeloV5ChildFrame::OnCameraError(int node, int type, int number, const std::string& text) {
  QueueCameraError(node, type, number, text);
}

void CZeloV5ChildFrame::EnableCommandWindow() {
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  EnableCommandWindow(0, main ? main->Window() : nullptr, true);
}

}  // namespace pelmora
