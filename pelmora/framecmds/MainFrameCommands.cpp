#include "pelmora/framecmds/MainFrameCommands.h"

#include <QDockWidget>
#include <QFileDialog>
#include <QMdiArea>

#include <filesystem>

#include "common/ui/FileFilters.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/StateDispDlg.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"
#include "platform/window/WindowTarget.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kStringDropInSync = 255;
constexpr int kStringNoSuchFile = 256;
constexpr int kStringNotAnImageFormat = 257;
constexpr int kStringDropInOneShot = 319;
constexpr int kStringDropInAutoSequence = 320;
constexpr int kStringDropWhileArmed = 323;
constexpr int kStringPcLocked = 194;
constexpr int kStringSyncWithEstWave = 997;
constexpr int kStringConversionClassFailed = 4343;
constexpr int kStringUnsavedCameraData = 59398;
constexpr int kStringSegmentHeader = 59399;
constexpr int kThumbnailType = 9;
constexpr int kRecordedFileType = 7;
constexpr int kWaveDocType = 13;
const int kPlayButtons[] = {1033, 1035, 1036, 1037, 1038, 1039, 1042, 1044, 1111, 1113};

}  // namespace

SyncGrid ChooseSyncGrid(int documents, int custom, int customColumns, int customRows, int maximum) {
  if (custom) return SyncGrid{customColumns, customRows};
  if (documents == 2) return SyncGrid{2, 1};
  int n = 0;
  if (maximum > 2) {
    for (int i = 2; i < maximum; ++i) {
      if (i * i >= documents) {
        n = i;
        break;
      }
    }
  }
  if (n == 0) n = maximum;
  return SyncGrid{n, n};
}

CMainFrameCommands::CMainFrameCommands(CDocManager& manager, CMainFrame& frame)
    : manager_(manager), frame_(frame) {
  target_ = std::make_unique<pw::WindowTarget>([this](pw::UINT message, pw::WPARAM wParam, pw::LPARAM lParam) {
    if (message == kMsgSyncDisplayToggle) OnSyncDisplay();
    if (message == kMsgStartDownload) {
      // A range edit of the playback bar being committed keeps the download back; the bar posts
      // it again once the commit is over.
      auto* bar = dynamic_cast<CToolBarjd*>(frame_.ToolBar());
      if (bar && bar->IsCommitting()) bar->SetPendingFrameMessage(static_cast<int>(message));
      else OnStartDownload();
    }
    if (message == kMsgAskPosition) {
      if (CLuvexDoc* active = ActiveDoc())
        active->SetCurrentPos(FramePos{static_cast<int16_t>(wParam), static_cast<int32_t>(lParam)});
    }
    return pw::LRESULT{0};
  });
  chooseFile = [this](const std::string& filter, const std::string& folder, std::string& path) {
    const QString chosen = QFileDialog::getOpenFileName(&frame_, QString(), QString::fromStdString(folder),
                                                        QtNameFilters(filter).join(";;"));
    path = chosen.toStdString();
    return !chosen.isEmpty();
  };
  RegisterCommands();
}

CMainFrameCommands::~CMainFrameCommands() = default;

void CMainFrameCommands::PostToMainWindow(pw::UINT message, pw::WPARAM wParam, pw::LPARAM lParam) {
  target_->post(message, wParam, lParam);
}

AppOptions& CMainFrameCommands::Options() const { return *manager_.Options(); }
CLuvexDoc* CMainFrameCommands::ActiveDoc() const { return manager_.ActiveDocument(); }
bool CMainFrameCommands::ActiveIsPlaying() const { return ActiveDoc() && ActiveDoc()->IsPlayActive(); }
bool CMainFrameCommands::CamerasConnected() const {
  return frame_.ZeloBar() && frame_.ZeloBar()->HasConnectedCameras();
}
bool CMainFrameCommands::BarBusy() const { return frame_.IsBusy(); }
bool CMainFrameCommands::ThumbnailActive() const {
  return ActiveDoc() && ActiveDoc()->GetDocType() == kThumbnailType;
}
bool CMainFrameCommands::SyncDisplayOpen() const { return ThumbnailActive() || manager_.IsThumbnailDocOpen(); }

void CMainFrameCommands::ToggleBar(int barId) {
  if (QDockWidget* dock = frame_.BarDock(barId)) dock->setVisible(dock->isHidden());
}

// --- display settings ---

void CMainFrameCommands::ApplyDisplaySettings(int flags, bool redraw) {
  for (CLuvexDoc* doc : manager_.AllDocuments()) {
    if (doc->GetDocType() == kRecordedFileType) {
      doc->TakeDisplaySettings(flags);
      if (flags & kApplyFontSize) doc->SetSuperimposeFontSize(Options().conversion.siFontSizeType);
      if (redraw) doc->SetCurrentPos(doc->GetCurrentPos());
    } else if (flags & kApplyOthers) {
      doc->SetCurrentPos(doc->GetCurrentPos());
    }
  }
  if (ThumbnailActive()) ActiveDoc()->SetCurrentPos(ActiveDoc()->GetCurrentPos());
}

void CMainFrameCommands::SetAllFrameDisplayModes(int mode) {
  for (CLuvexDoc* doc : manager_.AllDocuments()) {
    doc->SetFrameDisplayMode(mode);
    if (doc->IsFileOpened()) doc->UpdateWaveGraph();
  }
  // The shared bar shows the active document only: a window behind neither writes it last nor
  // clears it.
  CToolBarjd* bar = dynamic_cast<CToolBarjd*>(frame_.ToolBar());
  CLuvexDoc* doc = ActiveDoc();
  const int type = doc ? doc->GetDocType() : -1;
  bool refreshed = false;
  if (type == 6 || type == 1 || type == 5 || type == 0) {
    // A camera window's bar stays as its frame set it for the camera's state and connection
    // (slider, writable edits, recording): only the unit of the edits changes, where the bar
    // holds the camera's recording or the time base its frame gave (a camera with an empty
    // memory). A bar the camera left empty keeps frame numbers.
    if (bar && (bar->Blocks().GetCount() > 0 || bar->DocNumber() > 0)) {
      bar->SetDocNumber(mode == 1 ? doc->GetFrameRate() : 0);
      bar->RefreshEdits();
    }
    refreshed = true;
  } else if (bar && doc && doc->IsFileOpened()) {
    // Its time base, then its block list (which drops the bar's event marks, so they are put
    // back as they were given: block:frame pairs keep the slider's blocks, plain frames do not),
    // then the edits in the new unit.
    bar->SetDocNumber(mode == 1 ? doc->GetFrameRate() : 0);
    const std::string events = bar->GetEventFrameText();
    const int eventKind = bar->GetEventFrameKind();
    bar->SetBlockList(doc->GetBlockList().kind, doc->GetBlockList());
    bar->SetEventFramesOfKind(eventKind, events);
    bar->ShowCurrentPos(doc->GetCurrentPos());
    bar->RefreshEdits();
    refreshed = true;
  }
  // The labels name the unit the edits were written in: a bar a camera left empty has no time
  // base.
  PlaybackBar* shared = frame_.ToolBar();
  shared->SetTimeUnitLabels(refreshed ? shared->DocNumber() > 0 : mode == 1);
}

void CMainFrameCommands::UpdateTitle(bool showLock) {
  std::string caption = LoadString(120);
  if (showLock && cameraLockedByPc && cameraLockedByPc()) caption += LoadString(kStringPcLocked);
  frame_.setWindowTitle(QString::fromStdString(caption));
}

int CMainFrameCommands::CheckUnsavedCameraData() {
  CQuorvelApp* app = CQuorvelApp::Get();
  const bool protect = app ? app->imageProtect != 0 : Options().option.imgProtect != 0;
  if (!protect || frame_.closeCheckAcknowledged) {
    frame_.closeCheckAcknowledged = false;
    return 0;
  }
  const std::vector<std::string> lines = unsavedCameraSegments ? unsavedCameraSegments() : std::vector<std::string>{};
  if (lines.empty()) return 0;
  std::string list = LoadString(kStringSegmentHeader) + "\n";
  for (const std::string& line : lines) list += line + "\n";
  const std::string text = FormatText(LoadString(kStringUnsavedCameraData).c_str(), list.c_str());
  if (pw::messageBox(&frame_, text, LoadString(120), pw::MB_OKCANCEL | pw::MB_ICONWARNING) != pw::IDOK) return 1;
  frame_.closeCheckAcknowledged = true;
  return 0;
}

int CMainFrameCommands::CheckUnsavedCameraDataForAction() {
  const int cancelled = CheckUnsavedCameraData();
  frame_.closeCheckAcknowledged = false;
  return cancelled;
}

void CMainFrameCommands::LockToolBarControls(bool enable, std::vector<bool>& states) {
  CToolBarjd* bar = dynamic_cast<CToolBarjd*>(frame_.ToolBar());
  if (!bar) return;
  if (!enable) {
    states.clear();
    for (int id : kPlayButtons) {
      if (!bar->Control(id)) continue;
      states.push_back(bar->IsControlEnabled(id));
      bar->EnableControl(id, false);
    }
    return;
  }
  std::size_t i = 0;
  for (int id : kPlayButtons) {
    if (!bar->Control(id)) continue;
    bar->EnableControl(id, i < states.size() ? states[i] : true);
    ++i;
  }
}

void CMainFrameCommands::SetStartFrame(const FramePos& pos) {
  if (CLuvexDoc* doc = ActiveDoc()) doc->SetRangeStart(pos);
  frame_.lastStartFrame = pos.frame;
}

void CMainFrameCommands::SetEndFrame(const FramePos& pos) {
  if (CLuvexDoc* doc = ActiveDoc()) doc->SetRangeEnd(pos);
  frame_.lastEndFrame = pos.frame;
}

void CMainFrameCommands::SetCurrentFrame(int block, int frame) {
  if (CLuvexDoc* doc = ActiveDoc()) doc->SetCurrentPos(FramePos{static_cast<int16_t>(block), frame});
  frame_.lastCurrentFrame = frame;
}

void CMainFrameCommands::SetCurrentFrameQuiet(int value) { frame_.lastCurrentFrame = value; }

void CMainFrameCommands::MoveActiveDocTo(const FramePos& pos) {
  CLuvexDoc* doc = ActiveDoc();
  if (!doc) return;
  doc->SetCurrentPos(pos);
  NoteActivePos(pos);
}

void CMainFrameCommands::NoteActivePos(const FramePos& pos) {
  CLuvexDoc* doc = ActiveDoc();
  if (!doc) return;
  if (MultiCameraBar* cameras = frame_.ZeloBar()) cameras->RefreshDocumentRow(doc);
  frame_.lastCurrentFrame = pos.frame;
}

void CMainFrameCommands::SetActiveRangeStart(const FramePos& pos) {
  if (CLuvexDoc* doc = ActiveDoc()) doc->SetRangeStart(pos);
}

void CMainFrameCommands::SetActiveRangeEnd(const FramePos& pos) {
  if (CLuvexDoc* doc = ActiveDoc()) doc->SetRangeEnd(pos);
}

void CMainFrameCommands::OnStartDownload() {
  downloadRequested = false;
  if (runCameraCommand) runCameraCommand(32824);
}

void CMainFrameCommands::RefreshActiveIfArgument(int value) {
  CLuvexDoc* doc = ActiveDoc();
  if (doc && doc->refreshArgument == value) doc->RefreshAtCurrentPos(value);
}

void CMainFrameCommands::RefreshAllIfArgument(int value) {
  frame_.BeginWaitCursor();
  for (CLuvexDoc* doc : manager_.AllDocuments()) {
    if (doc->refreshArgument == value) doc->RefreshAtCurrentPos(value);
  }
  frame_.EndWaitCursor();
}

void CMainFrameCommands::ShowPendingNotice() {
  if (frame_.pendingNotice.empty()) return;
  pw::messageBox(&frame_, frame_.pendingNotice, LoadString(120), pw::MB_OK);
  frame_.pendingNotice.clear();
}

// --- sync display, dropping, closing ---

void CMainFrameCommands::OnSyncDisplay() {
  const std::vector<CLuvexDoc*> docs = tickedDocuments ? tickedDocuments() : std::vector<CLuvexDoc*>{};
  for (CLuvexDoc* doc : docs) {
    if (doc->GetEstMode() > 0 && doc->HasWaveLink()) {
      pw::messageBox(&frame_, LoadString(kStringSyncWithEstWave), LoadString(120), pw::MB_OK | pw::MB_ICONWARNING);
      return;
    }
  }
  frame_.BeginWaitCursor();
  frame_.setEnabled(false);
  // One sync display at a time: the command ends an open one, in front or not.
  if (SyncDisplayOpen()) {
    frame_.ToolBar()->SetTimeUnitLabels(Options().option.frameDisp == 1);
    // The sync display may refuse to end yet (still opening, or in a playback step): its end
    // request stays set and a later toggle ends it.
    if (endSyncDisplay && !endSyncDisplay()) {
      frame_.setEnabled(true);
      frame_.EndWaitCursor();
      return;
    }
  } else {
    frame_.ToolBar()->SetTimeUnitLabels(true);
    if (!docs.empty() && openSyncDisplay) {
      const AppOptions& o = Options();
      openSyncDisplay(ChooseSyncGrid(static_cast<int>(docs.size()), o.option.thumLayoutCustom,
                                     o.option.thumLayoutColumn, o.option.thumLayoutRow, o.option.thumLayoutMax),
                      docs);
    }
  }
  frame_.setEnabled(true);
  frame_.setFocus();
  frame_.EndWaitCursor();
  if (frame_.closeAfterSyncDisplay) {
    frame_.closeAfterSyncDisplay = false;
    frame_.close();
  }
}

void CMainFrameCommands::OnDropFiles(const std::vector<std::string>& files) {
  int message = 0;
  if (ThumbnailActive()) message = kStringDropInSync;
  else if (oneShotControlRunning && oneShotControlRunning()) message = kStringDropInOneShot;
  else if (autoSequenceRunning && autoSequenceRunning()) message = kStringDropInAutoSequence;
  else if (!Options().zelo.rCamSelDisabled && anyCameraArmed && anyCameraArmed()) message = kStringDropWhileArmed;
  if (message != 0) {
    pw::messageBox(&frame_, LoadString(message), LoadString(120), pw::MB_OK | pw::MB_ICONWARNING);
    return;
  }
  manager_.SetOpenNesting(static_cast<int>(files.size()));
  CLuvexDoc* active = ActiveDoc();
  dropWaveLink_ = active && active->GetDocType() == kWaveDocType ? active->GetWaveLink() : nullptr;
  for (const std::string& file : files) manager_.OpenDocumentFile(file);
  dropWaveLink_ = nullptr;
}

void CMainFrameCommands::PostFrameMessage(int message) {
  target_->post(static_cast<platform::window::UINT>(message));
}

bool CMainFrameCommands::OnClose() {
  if (CheckUnsavedCameraData() == 1) return false;
  if (SyncDisplayOpen()) {
    frame_.closeAfterSyncDisplay = true;
    target_->post(kMsgSyncDisplayToggle);
    return false;
  }
  if (QDockWidget* dock = frame_.BarDock(kBarImageIntensifier)) dock->hide();
  manager_.OnCloseAll();
  if (closeCameraControllers) closeCameraControllers();
  return true;
}

// --- time settings and conversion class ---

void CMainFrameCommands::ReloadTimeSettings() {
  frame_.BeginWaitCursor();
  CLuvexDoc* active = ActiveDoc();
  const bool wasPlaying = active && active->IsPlayActive();
  if (wasPlaying) active->Stop();
  for (CLuvexDoc* doc : manager_.AllDocuments()) {
    if (doc->GetDocType() == kRecordedFileType && doc->IsFileOpened()) doc->ReloadTimeSettings();
  }
  if (wasPlaying) active->Play();
  else if (ThumbnailActive()) active->SetCurrentPos(active->GetCurrentPos());
  frame_.EndWaitCursor();
}

int CMainFrameCommands::ApplyConversionClass(int cls) {
  frame_.BeginWaitCursor();
  CLuvexDoc* active = ActiveDoc();
  const bool wasPlaying = active && active->IsPlayActive();
  if (wasPlaying) active->Stop();
  std::string failures;
  std::vector<CLuvexDoc*> refused;
  for (CLuvexDoc* doc : manager_.AllDocuments()) {
    if (doc->GetDocType() != kRecordedFileType) continue;
    std::string failure;
    if (doc->SetConversionClass(cls, failure)) continue;
    if (!failure.empty()) failures += failure + "\n";
    refused.push_back(doc);
  }
  for (CLuvexDoc* doc : refused) {
    if (doc == active && wasPlaying) doc->Play();
    if (ThumbnailActive()) OnSyncDisplay();
    if (doc == active) active = nullptr;
    doc->OnCloseDocument();
  }
  if (!refused.empty()) {
    std::string text = LoadString(kStringConversionClassFailed);
    if (!failures.empty()) text += "\n" + failures;
    pw::messageBox(&frame_, text, LoadString(120), pw::MB_OK | pw::MB_ICONWARNING);
  }
  if (active && ActiveDoc() == active) {
    if (wasPlaying) active->Play();
    else active->SetCurrentPos(active->GetCurrentPos());
  }
  frame_.EndWaitCursor();
  return refused.empty() ? 1 : 0;
}

// --- superimposed image, format conversion, other files ---

void CMainFrameCommands::OnSuperimposeImageFile() {
  auto& c = Options().conversion;
  std::string path;
  if (chooseFile && chooseFile("BMP JPEG(*.bmp;*.jpg)|*.bmp;*.jpg||", Options().option.inputFolder, path) &&
      !path.empty()) {
    std::error_code ec;
    const std::string tail = path.size() >= 3 ? path.substr(path.size() - 3) : path;
    if (!std::filesystem::exists(path, ec)) {
      pw::messageBox(&frame_, LoadString(kStringNoSuchFile), LoadString(120), pw::MB_OK | pw::MB_ICONWARNING);
    } else if (tail == "bmp" || tail == "BMP" || tail == "jpg" || tail == "JPG") {
      c.spiImgFilename = path;
      imageChosen_ = true;
      if (loadSuperimposeImage) loadSuperimposeImage();
    } else {
      pw::messageBox(&frame_, LoadString(kStringNotAnImageFormat), LoadString(120), pw::MB_OK | pw::MB_ICONWARNING);
    }
  }
  ApplyDisplaySettings(kApplyImage, true);
}

bool CMainFrameCommands::ImageChosen() const {
  if (imageChosen_) return true;
  CQuorvelApp* app = CQuorvelApp::Get();
  return app && app->superimposeImageLoaded;
}

void CMainFrameCommands::OnConvertFormat() {
  if (Options().program.fcDispType == 1) {
    if (runListConversion) runListConversion();
    return;
  }
  CLuvexDoc* doc = ActiveDoc();
  if (!doc || doc->GetDocType() != kRecordedFileType || doc->IsPlayActive() || !convertDocument) return;
  int kind = 0;
  // Answers true when the conversion ran and the document is to be closed; a cancelled or
  // failed conversion leaves the recording open.
  if (!convertDocument(doc, kind)) return;
  if (conversionNoticeOn && conversionNoticeOn() && kind != 5) {
    ShowPendingNotice();
    doc->OnCloseDocument();
  } else if (Options().option.closeConvPkvd) {
    doc->OnCloseDocument();
  }
}

bool CMainFrameCommands::ConversionBound() const {
  return Options().program.fcDispType == 1 ? static_cast<bool>(runListConversion) : static_cast<bool>(convertDocument);
}

void CMainFrameCommands::ToggleStateDisplay() {
  auto& enable = Options().statusWindow.enable;
  enable = enable ? 0 : 1;
  if (enable) {
    if (CStateDispDlg* window = frame_.StateDisplay()) window->ShowDialogWindow();
  } else {
    frame_.HideStateDisplay();
  }
}

std::string CMainFrameCommands::OpenOtherFilter() const {
  std::string filter;
  if (waveAddins) {
    for (const auto& [name, extension] : waveAddins()) filter += name + "|*." + extension + "|";
  }
  return filter + "All Files (*.*)|*.*||";
}

void CMainFrameCommands::OnOpenOther() {
  std::string path;
  if (!chooseFile || !chooseFile(OpenOtherFilter(), Options().option.inputFolder, path) || path.empty()) return;
  manager_.OpenDocumentFile(path);
}

// --- the command table ---

void CMainFrameCommands::RegisterCommands() {
  // Bars.
  const std::pair<int, int> bars[] = {{59394, kBarPlayback}, {32884, kBarParamListDocked},
                                      {32885, kBarCameraList}, {33123, kBarOverExposure},
                                      {33124, kBarExposureColor}};
  for (const auto& [id, bar] : bars) {
    const int barId = bar;
    const int cmdId = id;
    OnCommand(id, [this, barId](int) { ToggleBar(barId); });
    OnUpdateCommand(id, [this, barId, cmdId](CCmdUI& ui) {
      QDockWidget* dock = frame_.BarDock(barId);
      ui.SetCheck(dock && !dock->isHidden() ? 1 : 0);
      if (cmdId == 32884) ui.Enable(Options().option.basicMode == 0);
    });
  }
  OnCommand(32967, [this](int) {
    QDockWidget* dock = frame_.BarDock(kBarImageIntensifier);
    frame_.ShowIIToolBar(!(dock && !dock->isHidden()));
  });
  OnUpdateCommand(32967, [this](CCmdUI& ui) {
    QDockWidget* dock = frame_.BarDock(kBarImageIntensifier);
    ui.SetCheck(dock && !dock->isHidden() ? 1 : 0);
    ui.Enable(CamerasConnected() && frame_.ZeloBar()->HasImageIntensifier());
  });
  OnCommand(32946, [this](int) {
    QDockWidget* dock = frame_.BarDock(kBarParamListFloating);
    if (dock && !dock->isHidden()) {
      frame_.ShowFloatingParamList(false);
    } else {
      frame_.ShowFloatingParamList(true);
      frame_.PlaceFloatingParamList(true);
    }
  });
  OnUpdateCommand(32946, [this](CCmdUI& ui) {
    QDockWidget* dock = frame_.BarDock(kBarParamListFloating);
    ui.SetCheck(dock && !dock->isHidden() ? 1 : 0);
    ui.Enable(CamerasConnected());
  });
  OnCommand(1329, [this](int) {
    Options().option.basicMode = Options().option.basicMode ? 0 : 1;
    frame_.ShowControlBars(true);
  });
  auto hookBound = [](const auto& hook) { return [&hook] { return static_cast<bool>(hook); }; };
  OnCommand(57642, [this](int) { tickAllRows(true); }, hookBound(tickAllRows));
  OnUpdateCommand(57642, [this](CCmdUI& ui) { ui.Enable(cameraRowCount && cameraRowCount() > 0); });
  OnCommand(32869, [this](int) { tickAllRows(false); }, hookBound(tickAllRows));
  OnUpdateCommand(32869, [this](CCmdUI& ui) { ui.Enable(checkedRowCount && checkedRowCount() > 0); });

  // Sync display.
  OnCommand(1126, [this](int) { target_->post(kMsgSyncDisplayToggle); }, hookBound(openSyncDisplay));
  OnUpdateCommand(1126, [this](CCmdUI& ui) {
    ui.SetCheck(SyncDisplayOpen() ? 1 : 0);
    bool enable = checkedRowCount && checkedRowCount() >= 2 && (!syncDisplayPermitted || syncDisplayPermitted());
    if (enable && CamerasConnected() && BarBusy()) enable = false;
    ui.Enable(enable);
  });
  OnUpdateCommand(33129, [this](CCmdUI& ui) { ui.Enable(!ThumbnailActive()); });

  // Superimposed texts.
  auto notPlaying = [this](CCmdUI& ui) { ui.Enable(!ActiveIsPlaying()); };
  for (int id = 32902; id <= 32904; ++id) {
    OnCommand(id, [this](int command) {
      Options().conversion.siType = static_cast<int16_t>(command - 32902);
      ApplyDisplaySettings(kApplySuperimposeType, true);
    });
  }
  OnCommand(32905, [this](int) {
    auto& c = Options().conversion;
    const int16_t old = c.siType;
    c.siType = 3;
    ApplyDisplaySettings(kApplySuperimposeType, true);
    // Without the dialog the stored custom set stands.
    CSpiParam copy = c.spi;
    if (!editCustomSuperimpose || editCustomSuperimpose(copy)) c.spi = copy;
    else c.siType = old;
    ApplyDisplaySettings(kApplySuperimposeType, true);
  });
  for (int id = 32902; id <= 32905; ++id) {
    OnUpdateCommand(id, [this, notPlaying](CCmdUI& ui) {
      ui.SetCheck(Options().conversion.siType == ui.GetID() - 32902 ? 1 : 0);
      notPlaying(ui);
    });
  }
  OnCommand(32906, [this](int) {
    frame_.BeginWaitCursor();
    auto& c = Options().conversion;
    CLuvexDoc* doc = ActiveDoc();
    const int own = doc && doc->GetDocType() == kRecordedFileType ? doc->GetCommentSwitch() : -1;
    c.siRecComment = (own >= 0 ? own : c.siRecComment) ? 0 : 1;
    ApplyDisplaySettings(kApplyComment, true);
    frame_.EndWaitCursor();
  });
  OnUpdateCommand(32906, [this, notPlaying](CCmdUI& ui) {
    ui.SetCheck(Options().conversion.siRecComment ? 1 : 0);
    notPlaying(ui);
  });
  static const int kFrameTypes[4] = {0, 1, 3, 2};
  for (int id = 32907; id <= 32910; ++id) {
    OnCommand(id, [this](int command) {
      Options().conversion.siFrameType = static_cast<int16_t>(kFrameTypes[command - 32907]);
      ApplyDisplaySettings(kApplyFrameType, true);
    });
    OnUpdateCommand(id, [this, notPlaying](CCmdUI& ui) {
      ui.SetCheck(Options().conversion.siFrameType == kFrameTypes[ui.GetID() - 32907] ? 1 : 0);
      notPlaying(ui);
    });
  }
  OnCommand(1320, [this](int) {
    frame_.BeginWaitCursor();
    auto& c = Options().conversion;
    const bool on = c.siCheck == 0;
    c.siCheck = on ? 1 : 0;
    c.siType = static_cast<int16_t>(on ? 2 : 0);
    c.siRecComment = on ? 1 : 0;
    c.spiImgSet = on ? 1 : 0;
    ApplyDisplaySettings(kApplySuperimposeType | kApplyFrameType | kApplyComment | kApplyImage, true);
    frame_.EndWaitCursor();
  });
  OnUpdateCommand(1320, [this, notPlaying](CCmdUI& ui) {
    ui.SetCheck(Options().conversion.siCheck ? 1 : 0);
    notPlaying(ui);
  });
  auto imageChosen = [this] { return ImageChosen(); };
  OnCommand(33038, [this](int) { OnSuperimposeImageFile(); });
  OnUpdateCommand(33038, [this](CCmdUI& ui) { ui.Enable(ActiveDoc() && !ActiveIsPlaying()); });
  OnCommand(33037, [this](int) {
    Options().conversion.spiImgSet = Options().conversion.spiImgSet ? 0 : 1;
    ApplyDisplaySettings(kApplyImage, true);
  });
  OnUpdateCommand(33037, [this, imageChosen](CCmdUI& ui) {
    ui.SetCheck(Options().conversion.spiImgSet ? 1 : 0);
    ui.Enable(imageChosen() && ActiveDoc() && !ActiveIsPlaying());
  });
  for (int id = 33039; id <= 33046; ++id) {
    OnCommand(id, [this](int command) {
      auto& c = Options().conversion;
      if (command <= 33042) c.spiImgSize = command - 33039;
      else c.spiImgPosition = command - 33043 + 1;
      ApplyDisplaySettings(kApplyImage, true);
    });
    OnUpdateCommand(id, [this, imageChosen](CCmdUI& ui) {
      const auto& c = Options().conversion;
      const int id = ui.GetID();
      ui.SetCheck((id <= 33042 ? c.spiImgSize == id - 33039 : c.spiImgPosition == id - 33043 + 1) ? 1 : 0);
      ui.Enable(imageChosen() && ActiveDoc() && !ActiveIsPlaying());
    });
  }
  for (int id = 33100; id <= 33103; ++id) {
    OnCommand(id, [this](int command) {
      Options().conversion.spiCommentPosition = command - 33100 + 1;
      ApplyDisplaySettings(kApplyComment, true);
    });
    OnUpdateCommand(id, [this](CCmdUI& ui) {
      ui.SetCheck(Options().conversion.spiCommentPosition == ui.GetID() - 33100 + 1 ? 1 : 0);
      ui.Enable(ActiveDoc() && !ActiveIsPlaying());
    });
  }
  for (int id : {33064, 33065}) {
    OnCommand(id, [this](int) {
      Options().zelo.irigLockEvent2 = Options().zelo.irigLockEvent2 ? 0 : 1;
      ApplyDisplaySettings(kApplyIrig, true);
    });
    OnUpdateCommand(id, [this](CCmdUI& ui) {
      ui.SetCheck(Options().zelo.irigLockEvent2 ? 1 : 0);
      ui.Enable(ActiveDoc() && !ActiveIsPlaying());
    });
  }

  // Frame-number display.
  for (int id : {32919, 32920}) {
    OnCommand(id, [this](int command) {
      SetAllFrameDisplayModes(command == 32920 ? 1 : 0);
      if (refreshCameraDocuments) refreshCameraDocuments();
    });
  }
  OnUpdateCommand(32913, [this](CCmdUI& ui) {
    if (ActiveDoc() && ActiveDoc()->GetDocType() != kRecordedFileType) ui.Enable(false);
  });

  // The camera part: rules from the multi-camera control bar's answers.
  OnCommand(32826, [this](int) { runCameraCommand(32826); }, hookBound(runCameraCommand));
  OnUpdateCommand(32826, [this](CCmdUI& ui) {
    ui.SetText(LoadString(CamerasConnected() ? 20 : 19));
    ui.Enable(!BarBusy());
  });
  OnCommand(
      32824,
      [this](int) {
        if (downloadRequested) return;
        downloadRequested = true;
        target_->post(kMsgStartDownload);
      },
      hookBound(runCameraCommand));
  OnUpdateCommand(32824, [this](CCmdUI& ui) {
    ui.Enable(CamerasConnected() && !ActiveIsPlaying() && !BarBusy() && cameraCommandEnabled &&
              cameraCommandEnabled(32824));
  });
  OnCommand(32825, [this](int) { autoDownload(); }, hookBound(autoDownload));
  // Always available (while its part is there): it switches an automatic download off at any
  // time, and a plan without connected cameras only leaves it off.
  OnUpdateCommand(32825, [this](CCmdUI& ui) {
    const bool on = autoDownloadOn && autoDownloadOn();
    ui.SetCheck(on ? 1 : 0);
    ui.Enable(true);
  });
  for (int id : {32945, 1423, 1698}) {
    OnCommand(id, [this](int command) { runCameraCommand(command); }, hookBound(runCameraCommand));
    OnUpdateCommand(id, [this](CCmdUI& ui) {
      ui.Enable(!BarBusy() && cameraCommandEnabled && cameraCommandEnabled(ui.GetID()));
      if (ui.GetID() == 1423) ui.SetCheck(cameraCommandChecked && cameraCommandChecked(1423) ? 1 : 0);
    });
  }
  OnCommand(32828, [this](int command) { runCameraCommand(command); }, hookBound(runCameraCommand));
  OnUpdateCommand(32828, [this](CCmdUI& ui) { ui.Enable(!BarBusy()); });
  OnCommand(
      1217, [this](int) { openOptionsSheet(Options().option.basicMode ? 0 : 3); }, hookBound(openOptionsSheet));
  OnUpdateCommand(1217, [this](CCmdUI& ui) { ui.Enable(!BarBusy()); });
  OnCommand(33027, [this](int) { OnOpenOther(); });
  OnUpdateCommand(33027, [this](CCmdUI& ui) {
    ui.Enable(!BarBusy() && (Options().zelo.rCamSelDisabled || !anyCameraArmed || !anyCameraArmed()));
  });

  // Video output.
  OnCommand(
      1421,
      [this](int) {
        auto& z = Options().zelo;
        const bool wasOn = z.videoOut != 0;
        z.videoOut = wasOn ? 0 : 1;
        // The camera part switches the outputs: negative for off on the active camera, positive
        // for on on every camera.
        runCameraCommand(wasOn ? -1421 : 1421);
      },
      hookBound(runCameraCommand));
  OnUpdateCommand(1421, [this](CCmdUI& ui) {
    const int type = ActiveDoc() ? ActiveDoc()->GetDocType() : -1;
    ui.SetCheck(Options().zelo.videoOut ? 1 : 0);
    ui.Enable((type == 6 || type == 1 || type == 5) && CamerasConnected() && !BarBusy());
  });

  // The Recording Status window.
  OnCommand(33200, [this](int) { ToggleStateDisplay(); }, [this] { return frame_.StateDisplay() != nullptr; });
  OnUpdateCommand(33200, [this](CCmdUI& ui) { ui.SetCheck(Options().statusWindow.enable ? 1 : 0); });

  // Format conversion.
  OnCommand(32827, [this](int) { OnConvertFormat(); }, [this] { return ConversionBound(); });
  OnUpdateCommand(32827, [this](CCmdUI& ui) {
    bool enable = false;
    if (!BarBusy()) {
      if (Options().program.fcDispType == 1) {
        enable = ActiveDoc() && !ActiveIsPlaying() && listConversionAllowed && listConversionAllowed();
      } else {
        enable = ActiveDoc() && ActiveDoc()->GetDocType() == kRecordedFileType && !ActiveIsPlaying();
      }
    }
    ui.Enable(enable);
  });
}

}  // namespace pelmora
