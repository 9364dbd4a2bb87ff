#pragma once
// Recording stand-ins of the windows and the application a camera document talks to, plugged
// into CurrentDevDocHosts() for the life of a test.

#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "pelmora/devdoc/DevDocHosts.h"

namespace pelmora::testing {

class RecordingHosts : public IDevDocMainFrame,
                       public IDevDocControlBar,
                       public IDevDocCameraList,
                       public IDevDocApp {
 public:
  RecordingHosts() {
    CurrentDevDocHosts() = DevDocHosts{this, this, this, this};
  }
  ~RecordingHosts() override { CurrentDevDocHosts() = DevDocHosts{}; }

  std::vector<std::string> events;  // in order: "show:<text>", "close", "notice:<line>" ...
  std::string optionsPath;
  std::string cameraTablePath;
  int planKind = 5;
  std::string planFolder;
  bool hasPlan = false;
  bool busy = false;

  // main frame
  bool IsBusy() const override { return busy; }
  int segmentRowsRemoved = 0;
  void ShowMessageWindow(const std::string& text) override { events.push_back("show:" + text); }
  void CloseMessageWindow() override { events.push_back("close"); }
  void WatchDownloadFolder(const std::string& folder) override { events.push_back("watch:" + folder); }
  void EnableFrameSlider(bool) override {}
  void SetSliderBlocks(const SBILIST& blocks) override {
    events.push_back("sliderBlocks:" + std::to_string(blocks.blocks.size()));
  }
  void SetSliderRange(const FramePos& a, const FramePos& b) override {
    events.push_back("sliderRange:" + std::to_string(a.block) + "/" + std::to_string(a.frame) +
                     "-" + std::to_string(b.block) + "/" + std::to_string(b.frame));
  }
  void ShowRangeTexts(const std::string& a, const std::string& b) override {
    events.push_back("range:" + a + "," + b);
  }
  void ShowSliderTimeTexts(const std::string& a, const std::string& b) override {
    events.push_back("sliderTimes:" + a + "," + b);
  }
  void ShowLiveStatistics(const std::vector<std::string>&) override {}
  bool openAfterDownload = false;
  bool IsOpenAfterDownload() const override { return openAfterDownload; }
  // control bar
  void AppendNotice(const std::string& line) override { events.push_back("notice:" + line); }
  bool PopUpForNotice() override { return false; }
  void RestartSequenceAll() override { events.push_back("restart"); }
  void OnModeStepsChanged() override {}
  int CheckParamResult(const CDevCtlDoc&, int, std::string& error) override {
    error = "refused";
    return 0;
  }
  int CanChangeItem(const CDevCtlDoc&, int, std::string&) override { return 1; }
  int SelectDocSegment(CDevCtlDoc&, int, bool) override { return 1; }
  std::unique_ptr<CamListRowItem> NoteSegmentChange(const CDevCtlDoc& doc) override {
    events.push_back("noteSegment");
    return CopyDocumentItem(doc);
  }
  bool GetDownloadPlan(const CDevCtlDoc&, int& kind, std::string& folder) override {
    if (!hasPlan) return false;
    kind = planKind;
    folder = planFolder;
    return true;
  }
  void RemoveDocument(CDevCtlDoc&) override {}
  bool oneShotLoop = false;
  bool IsOneShotLoopRunning() const override { return oneShotLoop; }
  CLuvexDoc* openedRecDoc = nullptr;
  void SetOpenedRecDoc(CLuvexDoc* doc) override { openedRecDoc = doc; }
  // camera list
  void RemoveSubRows(CDevCtlDoc&) override { events.push_back("removeRows"); }
  int CountSubRows(const CDevCtlDoc&) const override { return 0; }
  std::vector<std::pair<CDevCtlDoc*, int>> SegmentRows() const override { return {}; }
  std::set<int> listedRows;  // segments whose row the list holds: removing one of them succeeds
  bool RemoveDocumentRow(CDevCtlDoc&, int segment) override {
    events.push_back("removeRow:" + std::to_string(segment));
    return listedRows.count(segment) != 0;
  }
  bool AddSubRow(CDevCtlDoc&, int segment, std::unique_ptr<CamListRowItem> item) override {
    events.push_back("addRow:" + std::to_string(segment));
    return item != nullptr;
  }
  std::unique_ptr<CamListRowItem> CopyDocumentItem(const CDevCtlDoc&) override {
    return std::make_unique<CamListRowItem>();
  }
  void RenewDocumentItem(CDevCtlDoc&) override {}
  void UpdateDocumentState(CDevCtlDoc&) override {}
  // application
  std::string OptionsFilePath() const override { return optionsPath; }
  std::string CameraTablePath() const override { return cameraTablePath; }
  std::string LowLightJdText() const override { return "100pps"; }
  bool FrameRatePriority() const override { return frameRatePriority; }
  int SuperimposeFontSize() const override { return fontSize; }
  int fontSize = 0;
  bool frameRatePriority = true;
  int LiveIntervalOption() const override { return 0; }
  int LiveSampleCount() const override { return liveSamples; }
  int LivePercentage() const override { return livePercent; }
  bool LiveAdapt() const override { return liveAdapt; }
  int liveSamples = 0;
  int livePercent = 100;
  bool liveAdapt = false;
  bool LiveStatistics() const override { return false; }
  bool NoticePopUp() const override { return false; }
  void SetNoticePoppedUp() override {}
  void CloseAllCameras() override {}
  int detachEveryCamera = 0;
  void DetachEveryCamera() override { ++detachEveryCamera; }
  // The recorded file a download opens: what was asked, answered with `recordedFile`.
  CLuvexDoc* recordedFile = nullptr;
  std::vector<std::string> recordedOpens;  // "<path> <angle> <TB|-><LR|->"
  CLuvexDoc* OpenRecordedFile(const std::string& path, bool, const RecordingOrientation& o) override {
    recordedOpens.push_back(path + " " + std::to_string(o.angle) + " " + (o.topBottom ? "TB" : "-") +
                            (o.leftRight ? "LR" : "-"));
    return recordedFile;
  }
  bool LoadRecFile(const std::string& path) override {
    events.push_back("load:" + path);
    return recFileReadable;
  }
  bool recFileReadable = true;
  std::vector<CZeloParam> RecFileEntries() const override { return recEntries; }
  FcOptionSource conversionDefaults;
  FcOptionSource ConversionDefaults() const override { return conversionDefaults; }
  std::vector<CZeloParam> recEntries;
};

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "devdoc-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace pelmora::testing
