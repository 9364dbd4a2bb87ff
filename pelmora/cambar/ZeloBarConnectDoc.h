#pragma once
// What connecting, arming and closing the cameras ask of a camera document and its child frame
// beyond the bar-side operations. Documents and frames that do not implement them are left out
// of those steps (their cameras are still connected and closed through the controllers).

#include <string>

#include "platform/window/Messages.h"

namespace pelmora {

class IBarConnectDoc {
 public:
  virtual ~IBarConnectDoc() = default;
  // The camera's Connected status taken over; true when the document now counts as connected.
  virtual bool TakeConnection(int status) = 0;
  // The connected mark cleared when every camera is being disconnected.
  virtual void ClearConnectedMark() {}
  // VOKA Eye: the settings applied once connected, and whether the camera holds its initial
  // setting.
  virtual void ApplyInitialSettings() {}
  virtual bool HasInitialSetting() { return true; }
  // VOKA Eye: the new state taken over (display settings, list row, frame controls) and a
  // command's completion (the whole event value).
  virtual void TakeModeChange() {}
  virtual void TakeCommandEnd(platform::window::LPARAM) {}
};

class IBarConnectFrame {
 public:
  virtual ~IBarConnectFrame() = default;
  // The camera of the frame connected (with its status) or gone.
  virtual void OnCameraConnected(int node, int status) = 0;
  virtual void OnCameraGone(int node) = 0;
  // The frame's command window usable again (READY and VIEW).
  virtual void EnableCommandWindow() = 0;
};

}  // namespace pelmora
