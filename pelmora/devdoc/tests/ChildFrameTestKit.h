#pragma once
// A camera child frame on a fake camera document for tests: the document answers setting items
// from maps and records what is set, the control bar and the main frame are recording fakes,
// and the two parameter bars are plain widgets whose children carry the control ids.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/devdoc/testing/RecordingDialogFactory.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/Document.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora::testing {

class FrameTestDoc : public FakeCamDoc {
 public:
  FrameTestDoc() {
    fileOpened = 1;
    SetConnected(true);
    SetMemoryEmpty(false);
    m_strState = "READY";
  }
  std::map<int, std::string> itemTexts;
  std::map<int, std::vector<std::string>> itemLists;
  std::vector<std::pair<int, std::string>> itemSets;
  std::vector<int32_t> triggerValueSets;
  std::vector<std::string> triggerPosSets;
  int32_t triggerValue = 0;
  bool qv = false;

  std::string GetItemText(int item) override {
    auto it = itemTexts.find(item);
    return it == itemTexts.end() ? std::string() : it->second;
  }
  int GetItemList(int item, std::vector<std::string>& list) override {
    auto it = itemLists.find(item);
    if (it == itemLists.end()) return 0;
    list = it->second;
    return 1;
  }
  int SetItemText(int item, const std::string& text) override {
    itemSets.emplace_back(item, text);
    itemTexts[item] = text;
    return 1;
  }
  int32_t GetTriggerValue() override { return triggerValue; }
  int SetTriggerValue(int32_t value) override {
    triggerValueSets.push_back(value);
    triggerValue = value;
    return 1;
  }
  int SetTriggerPosText(const std::string& text) override {
    triggerPosSets.push_back(text);
    texts["GetRecTriggerSelectText"] = text;
    return 1;
  }
  bool IsQvModel() override { return qv; }
  std::vector<std::string> aeSets, imageTriggerSets;
  std::string aeText = "OFF FULL NORMAL";
  std::string GetRecAutoExposureText() override { return aeText; }
  int SetAutoExposureText(const CAESettingParam& setting) override {
    aeSets.push_back(setting.Format());
    return 1;
  }
  int SetImageTrigger(const std::string& text) override {
    imageTriggerSets.push_back(text);
    return 1;
  }
  // 2 while the AE or image-trigger area is being dragged on the live image.
  int aeDragState = 0, imageTriggerDragState = 0;
  int GetAeAreaDragState() override { return aeDragState; }
  int GetImageTriggerAreaDragState() override { return imageTriggerDragState; }
  bool shutterFixed = false;
  bool IsShutterFixed() override { return shutterFixed; }
  void OnPlayStopped() override {
    calls.push_back("OnPlayStopped");
    FakeCamDoc::OnPlayStopped();
  }
  std::string lowLightRate;
  std::string GetLowLightRateText() override { return lowLightRate; }
  // False while the window's inquiry of the camera's settings runs on after READY.
  bool settingsRead = true;
  bool HasReadCameraSettings() const override { return settingsRead; }
  int SetRecRotation(int angle, bool topBottom, bool leftRight) override {
    calls.push_back("SetRecRotation " + std::to_string(angle) + (topBottom ? " T" : "") + (leftRight ? " L" : ""));
    return 1;
  }
  int SetPlayRotation(int angle, bool topBottom, bool leftRight) override {
    calls.push_back("SetPlayRotation " + std::to_string(angle) + (topBottom ? " T" : "") + (leftRight ? " L" : ""));
    return 1;
  }
  int SetCurrentFramePosition(const FramePos& pos) override {
    calls.push_back("SetCurrentFramePosition " + std::to_string(pos.block) + ":" + std::to_string(pos.frame));
    return 1;
  }
  // The fast run: the rate it saves, the play modes it sets, and what happens while it waits
  // for the camera's play mode.
  std::string rateCopy;
  std::string GetPlayRateTextCopy() override { return rateCopy; }
  int SetPlayMode(const std::string& text) override {
    calls.push_back("SetPlayMode " + text);
    return 1;
  }
  std::function<int()> onWaitPlayMode;
  int WaitPlayMode(const std::string&) override { return onWaitPlayMode ? onWaitPlayMode() : 1; }
  bool Called(const std::string& name) const { return std::find(calls.begin(), calls.end(), name) != calls.end(); }
};

class FrameTestView : public CView {
 public:
  QWidget* GetWidget() override { return &widget; }
  QWidget widget;
};

// The control bar: its camera documents and what it was asked to do.
class RecordingFrameBar : public IDevFrameBar {
 public:
  std::vector<CDevCtlDoc*> docs;
  std::vector<std::string> events;
  std::map<int, std::vector<std::string>> collectiveLists;
  bool locked = false;

  bool AreCameraDocsInState(const std::string& state, int) override {
    bool any = false;
    for (CDevCtlDoc* doc : docs) {
      if (!doc->IsCameraConnected()) continue;
      any = true;
      if (!doc->IsState(state)) return false;
    }
    return any;
  }
  bool AnyCameraDocInState(const std::string& state) override {
    return std::any_of(docs.begin(), docs.end(), [&](CDevCtlDoc* doc) { return doc->IsState(state); });
  }
  std::vector<CDevCtlDoc*> GetCameraDocs() override { return docs; }
  int StopAll() override {
    events.push_back("StopAll");
    return 1;
  }
  bool IsControlsLocked() override { return locked; }
  void UpdateDocLists(CDevCtlDoc*) override { events.push_back("UpdateDocLists"); }
  void RearmLiveTimer() override { events.push_back("RearmLiveTimer"); }
  void RefreshSegmentDisplay(CDevCtlDoc*) override { events.push_back("RefreshSegmentDisplay"); }
  bool GetCollectiveValueList(int item, std::vector<std::string>& list) override {
    auto it = collectiveLists.find(item);
    if (it == collectiveLists.end()) return false;
    list = it->second;
    return true;
  }
  int ApplyToAllCameras(int item, const std::string& text, CDevCtlDoc*) override {
    events.push_back("ApplyToAll " + std::to_string(item) + " " + text);
    return 1;
  }
  bool IsOneShotRunning() override { return false; }
  bool IsAutoRecordLoopActive() override { return false; }
  bool IsAutoRecordLoopInStartSteps() override { return false; }
  void PostLoopInterrupt() override { events.push_back("PostLoopInterrupt"); }
  int StartOneShot() override { return 0; }
  bool editComments = false;  // the answer to the bar's comment question before ARM
  bool AskEditComments() override { return editComments; }
  void ShowMultiCameraSettings(bool) override { events.push_back("ShowMultiCameraSettings"); }
  void SelectCamera(CDevCtlDoc*) override {}
  void ActivateCamera(CDevCtlDoc*) override {}
  void ScanSegments(CDevCtlDoc*) override {}
  void ScanSegmentsOfAll() override {}
  bool IsSegmentScanOfAllRunning() override { return false; }
  void HideSegment(CDevCtlDoc*) override {}
  void HideSegmentOfAll() override {}
  bool AllowsUsbSave() override { return true; }
  void StartUsbSave() override {}
  bool GetDownloadRange(int&, int&, int&, int&) override { return false; }
  bool IsContDownloadDlgOpen() override { return false; }
  bool IsResyncAfterClose() override { return resyncAfterClose; }
  bool resyncAfterClose = false;
  QWidget* ContDownloadDlg() override { return nullptr; }
  void OnBlackBalanceChanged(CDevCtlDoc*) override { events.push_back("OnBlackBalanceChanged"); }
};

class RecordingFrameMain : public IDevFrameMain {
 public:
  int waitDepth = 0;
  std::vector<std::string> events;
  QWidget* window = nullptr;
  bool downloadListHidden = true;
  QWidget* Window() override { return window; }
  int BeginWaitCursor() override { return ++waitDepth; }
  int EndWaitCursor() override { return waitDepth > 0 ? --waitDepth : 0; }
  void EndAllWaitCursors() override { waitDepth = 0; }
  bool IsDownloadListHidden() override { return downloadListHidden; }
  void ShowMessageWindow(const std::string& text) override { events.push_back("show:" + text); }
  void CloseMessageWindow() override { events.push_back("close"); }
  void PostCommand(int id) override { events.push_back("post:" + std::to_string(id)); }
  void ShowBlackBalanceState(const std::string&) override {}
  void RefreshDisplayFor(CDevCtlDoc*) override {}
  void RemoveMenuEntry(int) override {}
  void SetImageInfo(const std::string&) override {}
  bool IsBlackBalanceWindowVisible() override { return false; }
  void ShowBlackBalanceWindow(CDevCtlDoc*, bool) override {}
  std::string ChooseRecordSettingFile() override { return {}; }
  std::string ChooseCameraParamFile() override { return {}; }
  void ShowStatusText(const std::string& text) override { events.push_back("status:" + text); }
  void RefreshBlockDisplay(CDevCtlDoc*) override {}
  void EnableCameraList(bool) override {}
  void SetSliderBlocks(int kind, const SBILIST& blocks) override {
    events.push_back("blocks:" + std::to_string(kind) + "/" + std::to_string(blocks.GetCount()));
  }
  void SetSliderRangeText(const std::string& text) override { events.push_back("rangeText:" + text); }
  void SetPlayRange(const FramePos& first, const FramePos& last) override {
    events.push_back("range:" + std::to_string(first.block) + "/" + std::to_string(first.frame) + "-" +
                     std::to_string(last.block) + "/" + std::to_string(last.frame));
  }
};

// The frame with its base playback handlers replaced by recorders, so a test sees whether the
// computer's own playback ran.
class TestChildFrame : public CDevCtrlChildFrame {
 public:
  TestChildFrame() {
    for (auto& [id, handler] : m_baseHandlers) {
      handler = [this](int command) { baseRuns.push_back(command); };
    }
  }
  bool StartView() override {
    ++viewStarts;
    return viewAnswer;
  }
  // A generation's ARM: runs the hook (which may move the camera to ARM) instead of the base.
  std::function<bool()> armHook;
  bool StartArm() override { return armHook ? armHook() : CDevCtrlChildFrame::StartArm(); }
  std::vector<int> baseRuns;
  int viewStarts = 0;
  bool viewAnswer = true;
  CParamHookMap& Hooks() { return *m_pParamHooks; }
};

class FrameWorld {
 public:
  FrameWorld() {
    manager.SetOptions(&options);
    manager.MakeCurrent();
    options.option.shortcutKey = 1;
    CurrentDevFrameHosts() = DevFrameHosts{&bar, &main, DevFrameParamBars{&cameraBar, &expertBar, nullptr}};
    doc.AddView(&view);
    frame = std::make_unique<TestChildFrame>();
    frame->SetActiveView(&view);
    frame->RegisterParamHandlers();
    bar.docs.push_back(&doc);
    options.option.basicMode = 0;
  }
  ~FrameWorld() {
    frame.reset();
    doc.RemoveView(&view);
    CurrentDevFrameHosts() = DevFrameHosts{};
  }

  QComboBox* AddCombo(QWidget& parent, int id) {
    auto* combo = new QComboBox(&parent);
    combo->setObjectName(QStringLiteral("id%1").arg(id));
    return combo;
  }
  QCheckBox* AddCheck(QWidget& parent, int id) {
    auto* box = new QCheckBox(&parent);
    box->setObjectName(QStringLiteral("id%1").arg(id));
    return box;
  }
  CCmdUI Update(int id) {
    CCmdUI ui(id);
    frame->OnCmdMsg(id, &ui);
    return ui;
  }
  bool Enabled(int id) { return Update(id).IsEnabled(); }
  void Run(int id) { frame->OnCmdMsg(id, nullptr); }

  AppOptions options;
  CDocManager manager;
  RecordingFrameBar bar;
  RecordingFrameMain main;
  RecordingDialogFactory dialogs;
  QWidget cameraBar;
  QWidget expertBar;
  FrameTestDoc doc;
  FrameTestView view;
  std::unique_ptr<TestChildFrame> frame;
};

}  // namespace pelmora::testing
