// CV4ChildFrame as the control bar sees every camera frame: the VOKA Eye document itself takes
// the Connected event, the loss of the camera releases it in the frame as closing all cameras
// does (the main window comes back with the end of the bar's close, not with this camera's), and
// the command window comes back when the camera reports READY or VIEW.

#include "pelmora/camdocs/voka/V4ChildFrame.h"

namespace pelmora {

void CV4ChildFrame::OnCameraConnected(int /*node*/, int /*status*/) {}

void CV4ChildFrame::OnCameraGone(int /*node*/) { ReleaseCamera(); }

void CV4ChildFrame::EnableCommandWindow() {
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  EnableCommandWindow(0, main ? main->Window() : nullptr, true);
}

}  // namespace pelmora
