// CDevCtrlChildFrame: the calls of the multi-camera control bar (its ICameraChildFrame), each
// handed to the frame operation that does the work.

#include <QMdiArea>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"

namespace pelmora {

int CDevCtrlChildFrame::AddWarning(int, int, const std::string& text) { return QueueCameraWarning(text) ? 1 : 0; }

void CDevCtrlChildFrame::SaveStarted(int node, const std::string& sizeText) { OnSaveStarted(node, sizeText); }

void CDevCtrlChildFrame::Saving(int node, const std::string& sizeText) { OnSaving(node, sizeText); }

void CDevCtrlChildFrame::SaveEnd(int node) { OnSaveEnd(node); }

void CDevCtrlChildFrame::FcStart(int node, const std::string& frameCountText) { OnFcSaveStarted(node, frameCountText); }

void CDevCtrlChildFrame::FcIng(int node, const std::string& progressText) { OnFcSaving(node, progressText); }

// The generations that deliver live bitmaps keep them in their documents; the base frame only
// redraws (no timing sample).
void CDevCtrlChildFrame::SetLiveBitmap(int node, intptr_t, uint32_t) {
  PostFrameMessage(kMsgLiveImage, static_cast<WPARAM>(node), -1);
}

void CDevCtrlChildFrame::StopDownload() { StopSaveStep(); }

void CDevCtrlChildFrame::NoteRecordingEmpty() {
  CDevCtlDoc* doc = GetDevDoc();
  // A VOKA Eye document's empty memory is its camera holding no readable recording.
  SetNotReadyAfterRecording(doc == nullptr || doc->IsMemoryEmpty());
}

void CDevCtrlChildFrame::RefreshCamera(int all) {
  RefreshCameraControls();
  if (all) {
    if (CDevCtlDoc* doc = GetDevDoc()) ShowCurrentPosition(doc);
  }
}

void CDevCtrlChildFrame::Activate() {
  if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
  else activateWindow();
}

void CDevCtrlChildFrame::Redraw() {
  if (CDevCtlDoc* doc = GetDevDoc()) doc->UpdateAllViews(nullptr);
  repaint();
}

}  // namespace pelmora
