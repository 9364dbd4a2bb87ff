#pragma once
// The main frame as the camera documents see it (their IDevDocMainFrame host): its busy flag,
// message window, disk watcher, frame slider and tool-bar range texts, and the unsaved-data
// question before every camera closes. Installed when the main frame is made and taken out when
// it closes or goes.

#include <QPointer>

#include <string>
#include <vector>

#include "pelmora/devdoc/DevDocHosts.h"

namespace pelmora {

class CDocManager;
class CMainFrame;

// A frame that is gone is not busy, shows nothing and lets the cameras close.
class DevDocFrameAdapter : public IDevDocMainFrame {
 public:
  explicit DevDocFrameAdapter(CMainFrame& frame);

  bool IsBusy() const override;
  void ShowMessageWindow(const std::string& text) override;
  void CloseMessageWindow() override;
  void WatchDownloadFolder(const std::string& folder) override;
  void EnableFrameSlider(bool enable) override;
  void SetSliderBlocks(const SBILIST& blocks) override;
  void SetSliderRange(const FramePos& first, const FramePos& last) override;
  void ShowRangeTexts(const std::string& first, const std::string& last) override;
  // The frame has no place for the live-timing figures; they are not shown.
  void ShowLiveStatistics(const std::vector<std::string>& texts) override;
  // The frame keeps no open-after-download switch of its own; the application's option decides.
  bool IsOpenAfterDownload() const override;

 private:
  QPointer<CMainFrame> frame_;
};

// Puts an adapter over the frame in the documents' main-frame slot (replacing one made
// earlier); the slot is emptied when the frame closes or is destroyed.
void InstallDevDocMainFrame(CMainFrame& frame);
void ClearDevDocMainFrame();
// Close All and Open Camera ask the frame's unsaved-data question too (true: the user cancelled).
void AttachUnsavedCameraCheck(CDocManager& manager);
// Chains InstallDevDocMainFrame and AttachUnsavedCameraCheck onto the creation of the main frame.
void RegisterDevDocMainFrame();

}  // namespace pelmora
