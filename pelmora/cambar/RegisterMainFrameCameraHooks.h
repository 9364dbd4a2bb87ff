#pragma once
// Joins the multi-camera control bar to the main frame's commands: Connect/Disconnect, Syncing,
// LensControl, A/D config and All Video ON run the bar's operations, their enable rules read the
// bar's answers, and the frame's questions about the cameras (armed, locked by the PC, unsaved
// segments, automatic sequence, one-shot control) and its close and refresh steps go to the bar.
// Pelmora's main() calls RegisterMainFrameCameraHooks after the camera bar is registered.

#include <functional>

namespace pelmora {

class CDocManager;
class CMainFrame;
class CMainFrameCommands;
class CZeloBar;

// The application's one-shot control flag: the bar sets it when it starts the one-shot camera
// control and clears it when the control ends; the main frame only reads it. A value of this
// run only, never stored.
bool IsOneShotControlRunning();
void SetOneShotControlRunning(bool running);

// Fills the frame's camera hooks with the bar's operations. `cameraRegistration` runs the
// application's Camera Registration (command 32828), which the frame's camera part takes as
// soon as it is bound; unset, that command does nothing.
void FillMainFrameCameraHooks(CMainFrameCommands& commands, CZeloBar& bar, std::function<void()> cameraRegistration);

// Close All's steps through the bar: with a camera connected, Close All marks the bar as closing
// on purpose (no recording alarm for the disconnections), and its close of the camera documents
// lets the bar close its connected cameras, closes the documents, lays out the frame's bars again
// without redocking and hides the Recording Status window. Open Camera and the bar's
// close-all-cameras message keep closing the documents alone.
void FillCloseAllCameraHooks(CDocManager& manager, CMainFrame& frame, CZeloBar& bar);

// What happens once the main frame, its command tables and its bar exist: nothing when the
// frame's bar is not the camera bar.
void AttachCameraHooksToMainFrame(CDocManager& manager, CMainFrame& frame);

// Hands the bar the one-shot flag and chains AttachCameraHooksToMainFrame onto the creation of
// the main frame.
void RegisterMainFrameCameraHooks();

}  // namespace pelmora
