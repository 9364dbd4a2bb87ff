#pragma once
// What the framework's classes reach of the running program: the options, the main frame (and
// its services: wait cursor and busy state) and its playback tool bar. Each is null when it does
// not exist (a test without a main frame).

class QWidget;

namespace pelmora {

class AppOptions;
class CDocManager;
class CMainFrame;
class CameraListBar;
class MultiCameraBar;
class CToolBarjd;
class IFrameServices;
class PlaybackBar;

AppOptions* DocOptions();
// The running application's options (null without an application).
AppOptions* ProgramOptions();
CMainFrame* DocMainFrame();
// The main frame a document manager is attached to, or null.
CMainFrame* MainFrameOf(const CDocManager& manager);
IFrameServices* DocFrameServices();
// The main frame's playback tool bar as the frame knows it (CToolBarjd in the program).
PlaybackBar* DocPlaybackBar();
// The main frame's camera list bar (the item list of the open documents), its multi-camera
// control bar, and the frame as the parent window of dialogs.
CameraListBar* DocCameraList();
MultiCameraBar* DocCameraBar();
QWidget* DocMainWindow();
CToolBarjd* PlaybackToolBar();

}  // namespace pelmora
