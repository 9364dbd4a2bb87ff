#pragma once
// The application as the camera documents see it (their IDevDocApp host): its options file and
// options, the camera table, the recorded-file opening, the close of every camera and the
// recording-parameter file the documents apply. Installed when the main frame is made and taken
// out when it closes or goes.

#include <QPointer>

#include <string>
#include <vector>

#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/settings/ZeloParamFile.h"

namespace pelmora {

class CMainFrame;

// Every read goes to the running application; without one the documents' own defaults answer.
class DevDocAppAdapter : public IDevDocApp {
 public:
  // `frame`: the main window whose status bar tells what a close did (none: nothing is told).
  explicit DevDocAppAdapter(CMainFrame* frame = nullptr) : frame_(frame) {}
  std::string OptionsFilePath() const override;
  std::string CameraTablePath() const override;
  std::string LowLightJdText() const override;
  bool FrameRatePriority() const override;
  int SuperimposeFontSize() const override;
  // The program has no minimum live interval option: -1, none.
  int LiveIntervalOption() const override;
  int LiveSampleCount() const override;
  int LivePercentage() const override;
  bool LiveAdapt() const override;
  bool LiveStatistics() const override;
  bool NoticePopUp() const override;
  void SetNoticePoppedUp() override;
  bool IsOpenAfterDownload() const override;
  // Closes every camera document once the current command has returned (the command may come
  // from one of them).
  void CloseAllCameras() override;
  // Queued as CloseAllCameras; the application's DetachEveryCamera, then the status bar's text.
  void DetachEveryCamera() override;
  CLuvexDoc* OpenRecordedFile(const std::string& path, bool show, const RecordingOrientation& orientation) override;
  bool LoadRecFile(const std::string& path) override;
  std::vector<CZeloParam> RecFileEntries() const override;
  // The download conversion type of the options (FCSAVE_) with the superimposition options.
  FcOptionSource ConversionDefaults() const override;

 private:
  QPointer<CMainFrame> frame_;
  CZeloParamFile recFile_;
};

void InstallDevDocApp(CMainFrame& frame);
void ClearDevDocApp();
// Chains InstallDevDocApp onto the creation of the main frame.
void RegisterDevDocApp();

}  // namespace pelmora
