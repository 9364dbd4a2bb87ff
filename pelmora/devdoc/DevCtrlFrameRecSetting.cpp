// The camera child frame's recording-setting file (32883), the black-balance button (2090), the
// enabling of "Segment Scan of all cameras" (32955) and the composite image switch (33067).

#include <QAbstractButton>
#include <QWidget>

#include <filesystem>
#include <system_error>

#include "common/ui/FileDlg2.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlFrameRecSetting.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/settings/ZeloParamFile.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

constexpr int kRecSettingBlackBalanceButton = 2090;
constexpr char kRecSettingFilter[] = "Camera Parameter File (*.prm)|*.prm||";
constexpr char kRecSettingWriteFailed[] = "The camera parameter file could not be written.\n%s";
constexpr unsigned kRecSettingHideReadOnly = 0x00000004;
constexpr unsigned kRecSettingNoChangeDir = 0x00000008;

QWidget* RecSettingMainWindow() {
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  return main ? main->Window() : nullptr;
}

bool RecSettingFileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string RecSettingFileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string RecordSettingsSetText(const std::string& cameraName, const std::string& path) {
  return FormatText("Recording settings of %s set to '%s'.", RecSettingFileName(path).c_str(), cameraName.c_str());
}

std::string RecordSettingsNotReadyText(const std::string& cameraName) {
  return FormatText("Recording settings not set to '%s': the camera is neither READY nor in VIEW.",
                    cameraName.c_str());
}

std::string RecordSettingsNotAllSetText(const std::string& cameraName, const std::string& path,
                                        const std::vector<std::string>& unsetKeys) {
  std::string keys;
  for (const std::string& key : unsetKeys) keys += (keys.empty() ? "" : ", ") + key;
  return FormatText("Recording settings of %s not all set to '%s'.\nNot set: %s.", RecSettingFileName(path).c_str(),
                    cameraName.c_str(), keys.c_str());
}

std::string RecordSettingsUnreadText(const std::string& cameraName, const std::string& path) {
  return FormatText("%s cannot be read as a camera parameter file.\nNothing was set to '%s'.", path.c_str(),
                    cameraName.c_str());
}

std::string RecordFileUnreadText(const std::string& cameraName, const std::string& reason) {
  return FormatText("The recording parameter file cannot be read: %s.\nNothing was set to '%s'.", reason.c_str(),
                    cameraName.c_str());
}

std::string RecordSettingsOtherCameraText(CDevCtlDoc& doc, const std::string& path) {
  return FormatText("%s holds no recording settings of this camera (%s, %s, CID %s).\nNothing was set to '%s'.",
                    path.c_str(), doc.m_tableEntry.name.c_str(), doc.m_tableEntry.ipAddress.c_str(),
                    doc.m_tableEntry.cid.c_str(), doc.GetDisplayName().c_str());
}

std::string RunParamFileSaveDialog(const std::string& startFolder, QWidget* parent) {
  CFileDlg2 dialog(false, "prm", "*.prm", kOfnOverwritePrompt | kRecSettingHideReadOnly | kRecSettingNoChangeDir,
                   kRecSettingFilter, parent);
  dialog.initialDir = startFolder;
  if (dialog.DoModal() != platform::window::IDOK) return std::string();
  return dialog.GetPathName();
}

bool WriteCameraParamFile(CDevCtlDoc& doc, const std::string& path, std::string& error) {
  CZeloParamFile file;
  file.records.emplace_back();
  doc.FillCameraRecord(file.records.back());
  // The file holds this camera only: it is written afresh beside the old one, whose sections of
  // a former, longer list go with it, and replaces it only once written whole; a failed write
  // leaves the old file as it was.
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string written = folder + "." + RecSettingFileName(path) + ".saving";
  std::error_code fsError;
  std::filesystem::remove(written, fsError);
  if (!file.Save(written)) {
    error = file.lastError.empty() ? path : file.lastError;
    std::filesystem::remove(written, fsError);
    return false;
  }
  std::filesystem::rename(written, path, fsError);
  if (!fsError) return true;
  error = path + ": " + fsError.message();
  std::filesystem::remove(written, fsError);
  return false;
}

void CDevCtrlChildFrame::OnSaveRecordSetting() {
  CDevCtlDoc* doc = GetDevDoc();
  IDevFrameSaveApp* app = CurrentDevFrameSaveHosts().app;
  if (doc == nullptr) return;
  EnableCommandWindow(1, RecSettingMainWindow(), true);
  const std::string folder = app ? app->ParamFileFolder() : std::string();
  const std::string path = app ? app->ChooseParamFileToSave(folder) : RunParamFileSaveDialog(folder, this);
  if (!path.empty()) {
    std::string error;
    if (!WriteCameraParamFile(*doc, path, error))
      platform::window::messageBox(FormatText(kRecSettingWriteFailed, error.c_str()), {},
                                   platform::window::MB_OK | platform::window::MB_ICONWARNING);
    const size_t slash = path.find_last_of('/');
    if (app && slash != std::string::npos) app->SetParamFileFolder(path.substr(0, slash + 1));
  }
  EnableCommandWindow(0, RecSettingMainWindow(), true);
}

void CDevCtrlChildFrame::OnBlackBalanceCalc() {
  if (IDevFrameSaveBar* bar = CurrentDevFrameSaveHosts().bar) bar->RunBlackBalanceCalc(GetDevDoc());
  const DevFrameParamBars& bars = CurrentDevFrameHosts().bars;
  const QString name = QStringLiteral("id%1").arg(kRecSettingBlackBalanceButton);
  for (QWidget* bar : {bars.camera, bars.expert, bars.basic}) {
    if (bar == nullptr) continue;
    if (auto* button = bar->findChild<QAbstractButton*>(name)) button->setChecked(false);
  }
}

void CDevCtrlChildFrame::OnSegmentScanAll() {
  if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->ScanSegmentsOfAll();
}

void CDevCtrlChildFrame::OnUpdateSegmentScanAll(CCmdUI* ui) {
  if (!EnableIfConnected(ui)) return;
  IDevFrameBar* bar = CurrentDevFrameHosts().bar;
  bool enable = true;
  if (bar != nullptr) {
    for (CDevCtlDoc* doc : bar->GetCameraDocs())
      if (doc != nullptr && !doc->IsIdle()) enable = false;
    if (bar->IsSegmentScanOfAllRunning() || bar->IsControlsLocked()) enable = false;
  }
  ui->Enable(enable);
}

void CDevCtrlChildFrame::OnCompositeImage() {
  CDevCtlDoc* doc = GetDevDoc();
  if (doc == nullptr) return;
  const bool on = !doc->IsCompositeShown();
  const std::string before = doc->GetCompositeFileName();
  if (on && !RecSettingFileExists(before)) {
    // After a Cancel, or a picture that did not load, the name is still the missing file and
    // the image stays off. The same name chosen again once its file is back turns it on.
    OnCompositeFileDialog();
    const std::string chosen = doc->GetCompositeFileName();
    if (!RecSettingFileExists(chosen) || doc->m_tableEntry.GetBitmap() == nullptr) return;
  }
  doc->SetCompositeFlagA(on ? 1 : 0);
  if (doc->IsStateReady()) ApplyRotation();
  doc->RestartLiveImage();
  doc->RedrawAfterDisplayChange();
}

void CDevCtrlChildFrame::OnUpdateCompositeImage(CCmdUI* ui) {
  CDevCtlDoc* doc = GetDevDoc();
  int width = 0, height = 0;
  const bool usable = doc != nullptr && doc->GetImageSize(&width, &height) && doc->IsCameraConnected();
  ui->SetCheck(doc != nullptr && doc->IsCompositeShown() ? 1 : 0);
  ui->Enable(usable);
}

}  // namespace pelmora
