#pragma once
// The WK-1's child frame and view: the DA-8's, except that a change of the download frame
// (1538) tells the control bar through its V6 notice (WM_APP+0x16) instead of the V5 one.

#include <functional>

#include "pelmora/camdocs/v5/Qv8ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5View.h"
#include "platform/window/MessageTarget.h"

namespace pelmora {

class CDocManager;

class CWK1ChildFrame : public CQV8ChildFrame {
 public:
  static constexpr platform::window::UINT kMsgV6DownloadFrame = platform::window::WM_APP + 0x16;
  static constexpr platform::window::LPARAM kDownloadFrameNotice = 6;
  static constexpr int kDownloadFrameParam = 1538;  // L_DLFRM

  using CQV8ChildFrame::CQV8ChildFrame;
  void RegisterParamHandlers() override;

  // Where the notice goes; unset: the window of the main frame's control bar.
  using BarPoster = std::function<bool(platform::window::UINT, platform::window::WPARAM, platform::window::LPARAM)>;
  static BarPoster& BarPosterHook();
};

class CWK1View : public CQV8View {
 public:
  using CQV8View::CQV8View;
};

// Joins the WK-1 document, frame and view to template 5 and installs the camera frames' hosts;
// false when the manager has no such template.
bool RegisterWK1Documents(CDocManager& manager);

}  // namespace pelmora
