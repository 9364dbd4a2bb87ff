#include "pelmora/docview/src/DocServices.h"

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

AppOptions* ProgramOptions() {
  CQuorvelApp* app = CQuorvelApp::Get();
  return app ? &app->options : nullptr;
}

AppOptions* DocOptions() {
  if (CDocManager* manager = CDocManager::Get()) {
    if (AppOptions* options = manager->Options()) return options;
  }
  return ProgramOptions();
}

CMainFrame* MainFrameOf(const CDocManager& manager) { return dynamic_cast<CMainFrame*>(manager.Frame()); }

CMainFrame* DocMainFrame() {
  if (CDocManager* manager = CDocManager::Get()) {
    if (CMainFrame* frame = MainFrameOf(*manager)) return frame;
  }
  CQuorvelApp* app = CQuorvelApp::Get();
  return app ? app->MainFrame() : nullptr;
}

IFrameServices* DocFrameServices() { return DocMainFrame(); }

PlaybackBar* DocPlaybackBar() {
  CMainFrame* frame = DocMainFrame();
  return frame ? frame->ToolBar() : nullptr;
}

CameraListBar* DocCameraList() {
  CMainFrame* frame = DocMainFrame();
  return frame ? frame->CamCtrl() : nullptr;
}

MultiCameraBar* DocCameraBar() {
  CMainFrame* frame = DocMainFrame();
  return frame ? frame->ZeloBar() : nullptr;
}

QWidget* DocMainWindow() { return DocMainFrame(); }

CToolBarjd* PlaybackToolBar() {
  CMainFrame* frame = DocMainFrame();
  return frame ? dynamic_cast<CToolBarjd*>(frame->ToolBar()) : nullptr;
}

}  // namespace pelmora
