#pragma once
// A plan of three scenes over two fake camera documents, with a recording control bar and a
// main frame whose dialogs answer from the test, for the Auto Download dialog tests.

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

class CdlTestDoc : public testing::FakeCamDoc {
 public:
  CdlTestDoc(const std::string& cid, int outputTypes) : outputTypes_(outputTypes) {
    m_tableEntry.cid = cid;
    m_tableEntry.devType = "wk1";
    texts["GetPlayFrameSizeText"] = "640x480";
  }
  std::string GetCidText() override { return m_tableEntry.cid; }
  int CountDownloadOutputTypes() override { return outputTypes_; }
  int GetRecordRateNumber() override { return rate; }
  int GetFrameSizeValue() override { return frameSize; }
  int32_t GetPlayFrameBytes() override { return 640 * 480; }
  int rate = 1000;
  int frameSize = 307200;

 private:
  int outputTypes_;
};

class CdlTestBar : public IContDownloadBar {
 public:
  bool HasWaveAddins() override { return addins; }
  bool IsWaveAcqInUse() override { return acqInUse; }
  bool HasNoWaveform() override { return !waveform; }
  bool SaveWholeWave(const std::string& path) override {
    calls.push_back("saveWave:" + path);
    return saveResult;
  }
  bool CheckWaveFileName(const std::string& path) override {
    calls.push_back("checkWave:" + path);
    return true;
  }
  void SetDownloadName(const std::string& name) override { calls.push_back("name:" + name); }
  int StartPlannedDownload(const ContDownloadParam& plan) override {
    calls.push_back("planned:" + std::to_string(plan.CountCheckedScenes()));
    started = plan;
    return 1;
  }
  int StartMultiDownload() override {
    calls.push_back("multi");
    return startResult;
  }
  void RenewSceneFileNames() override { calls.push_back("renew"); }
  void RequestDownloadStop() override { calls.push_back("stop"); }
  const std::vector<SceneParam>* SceneList() override { return &sceneList; }

  bool addins = false, acqInUse = false, waveform = false, saveResult = true;
  int startResult = 1;
  std::vector<std::string> calls;
  ContDownloadParam started{"", 1};
  std::vector<SceneParam> sceneList;
};

class CdlTestFrame : public IContDownloadFrame {
 public:
  AppOptions* Options() override { return &options; }
  bool IsBusy() override { return busy; }
  void CloseAutoConvWindow() override { calls.push_back("closeAutoConv"); }
  void ClearAutoConv() override { calls.push_back("clearAutoConv"); }
  void SetAutoConvPlan(const ContFCParams& plan) override { calls.push_back("autoConvPlan:" + std::to_string(plan.GetCount())); }
  bool IsAutoViewOn() override { return autoView; }
  bool IsDocumentOpen(const std::string& path, const std::string& extension) override {
    if (programDocuments) return IContDownloadFrame::IsDocumentOpen(path, extension);
    return openPaths.count(path) != 0;
  }
  bool GetFreeSpace(const std::string& folder, uint64_t& free, uint64_t& total) override {
    const auto it = freeSpace.find(folder);
    if (it == freeSpace.end()) return false;
    free = it->second;
    total = it->second * 2;
    return true;
  }
  bool EditRange(ContDownloadRangeRequest& request, QWidget*) override {
    rangeAsked = request;
    if (!rangeAnswer) return false;
    request.start = rangeAnswer->start;
    request.end = rangeAnswer->end;
    request.referenceRate = rangeAnswer->referenceRate;
    return true;
  }
  bool ChooseConversionType(FCTypeParam& type, int recordRate, bool, QWidget*) override {
    typeOffered = type;
    typeRate = recordRate;
    if (!typeAnswer) return false;
    type = *typeAnswer;
    return true;
  }
  bool BrowseFolder(const std::string& start, std::string& chosen, QWidget*) override {
    browseStart = start;
    chosen = folderAnswer;
    return !folderAnswer.empty();
  }
  bool EditPrefix(CContDownloadDlg& dialog, std::string& text) override {
    std::string message;
    prefixAccepted = dialog.ValidatePrefix(prefixAnswer, message);
    prefixMessage = message;
    if (!prefixAccepted) return false;
    text = prefixAnswer;
    return true;
  }
  bool RunAutoConversionDialog(ContFCParams& jobs, const SizeMap& folders, const SizeMap& drives,
                               const std::string& waveFile, bool settingsCaption, QWidget* parent) override {
    if (realAutoConvDialog)
      return IContDownloadFrame::RunAutoConversionDialog(jobs, folders, drives, waveFile, settingsCaption, parent);
    calls.push_back("autoConvDialog:" + std::to_string(jobs.GetCount()) + ":" + waveFile);
    plannedFolders = folders;
    return autoConvOk;
  }

  AppOptions options;
  bool busy = false, autoView = false, autoConvOk = true, prefixAccepted = false, realAutoConvDialog = false,
       programDocuments = false;
  SizeMap plannedFolders;
  std::set<std::string> openPaths;
  std::map<std::string, uint64_t> freeSpace;
  std::vector<std::string> calls;
  ContDownloadRangeRequest rangeAsked;
  std::unique_ptr<ContDownloadRangeRequest> rangeAnswer;
  FCTypeParam typeOffered;
  int typeRate = 0;
  std::unique_ptr<FCTypeParam> typeAnswer;
  std::string browseStart, folderAnswer, prefixAnswer, prefixMessage;
};

// One block of 1000 frames at the rate (frames 0 to 999).
inline SceneParam CdlScene(CdlTestDoc* doc, const std::string& name, int camera, int segment,
                           const std::string& folder, int rate = 1000) {
  SceneParam s;
  s.document = doc;
  s.sceneName = name;
  s.cameraTypeText = "WK-1";
  s.cameraNumber = camera;
  s.segment = segment;
  s.recordRate = rate;
  s.frameSizeValue = 307200;
  s.canConvert = doc->CountDownloadOutputTypes() > 1;
  SBIITEM block;
  block.blockNo = 1;
  block.recStart = 0;
  block.recEnd = 999;
  s.blocks.blocks.push_back(block);
  s.blocks.declaredCount = 1;
  s.recordedRange = {0.0, 999.0 / rate};
  s.recordedRanges = {s.recordedRange};
  s.recordedFrames = {0, 999};
  s.saveRange = s.recordedRange;
  s.saveFrames = s.recordedFrames;
  s.convType.type = kTypeRecordedFile;
  s.SetSaveFolder(folder);
  s.SetFileName(name + ".pkv");
  return s;
}

struct CdlFixture {
  testing::TempFolder temp;
  std::string folder = temp.path().substr(0, temp.path().size() - 1);
  CdlTestDoc camA{"cid-A", 1};
  CdlTestDoc camB{"cid-B", 5};
  ContDownloadParam plan{folder, 1};
  CdlTestBar bar;
  CdlTestFrame frame;
  std::unique_ptr<CContDownloadDlg> dialog;
  platform::window::MessageBoxScript boxes;

  CdlFixture() {
    plan.scenes = {CdlScene(&camA, "CamA", 1, 1, folder), CdlScene(&camA, "CamA2", 1, 2, folder),
                   CdlScene(&camB, "CamB", 2, 1, folder)};
    plan.downloadCount = 2;
    frame.options.conversion.compRatio = 10;
    frame.options.zelo.dloadedOpen = 1;
  }
  CContDownloadDlg& Open(bool withBar = true) {
    dialog = withBar ? std::make_unique<CContDownloadDlg>(&plan, &bar, &frame)
                     : std::make_unique<CContDownloadDlg>(&plan, &frame);
    dialog->SetPrefixAndExtension("P", "vwf");
    dialog->OnInitDialog();
    return *dialog;
  }
  std::string Cell(int row, int column) const { return dialog->List()->GetItemText(row, column); }
  bool Enabled(int id) const { return IsControlEnabled(dialog.get(), id); }
  bool Shown(int id) const {
    QWidget* w = ControlWidget(dialog.get(), id);
    return w && !w->isHidden();
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& call : boxes.calls()) texts.push_back(call.text);
    return texts;
  }
};

inline void CdlScreenshot(QWidget& widget, const std::string& name) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!out) return;
  std::filesystem::create_directories(out);
  widget.grab().save(QString::fromStdString((std::filesystem::path(out) / name).string()));
}

}  // namespace pelmora
