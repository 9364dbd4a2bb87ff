#include "pelmora/devdoc/ContDownloadHosts.h"

#include <QFileDialog>

#include <cctype>

#include "common/ui/DialogControls.h"
#include "common/ui/FolderBrowser.h"
#include "common/ui/MsgDlg3Btn.h"
#include "common/ui/UiHooks.h"
#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/ConvSettingDlg.h"
#include "pelmora/convdlg/FCRangeDlg.h"
#include "pelmora/convdlg/FormatConvDlg.h"
#include "pelmora/convdlg/FcTypeDlg.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/shell/DiskCheck.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

AppOptions* IContDownloadFrame::Options() {
  IDevFrameSaveApp* app = CurrentDevFrameSaveHosts().app;
  return app ? &app->Options() : nullptr;
}

bool IContDownloadFrame::GetFreeSpace(const std::string& folder, uint64_t& free, uint64_t& total) {
  return CDiskCheck::GetFreeSpace(folder, free, total);
}

bool IContDownloadFrame::IsDocumentOpen(const std::string& path, const std::string& extension) {
  std::string name = path.substr(path.rfind('/') + 1);
  const std::string tail = "." + extension;
  if (!extension.empty() && name.size() > tail.size()) {
    std::string end = name.substr(name.size() - tail.size());
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string wanted = tail;
    for (char& c : wanted) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (end == wanted) name.resize(name.size() - tail.size());
  }
  return !name.empty() && ConvDlgEnv().HasDocument(name, extension);
}

bool IContDownloadFrame::EditRange(ContDownloadRangeRequest& request, QWidget* parent) {
  CFCRangeDlg dialog(request.start, request.end, request.lower, request.upper, request.fill, parent);
  // Its own caption for the range it edits, and the recording's range beside it.
  dialog.captionText = LoadString(660);  // "Save Range"
  dialog.labelText = LoadString(708);    // "Recorded Range"
  if (!request.referenceRates.empty()) {
    dialog.useReferenceRates = true;
    dialog.referenceRates.assign(request.referenceRates.begin(), request.referenceRates.end());
    dialog.referenceRate = request.referenceRate;
  }
  if (dialog.DoModal() != kIdOk) return false;
  request.start = dialog.resultBegin;
  request.end = dialog.resultEnd;
  request.referenceRate = dialog.referenceRate;
  return true;
}

bool IContDownloadFrame::ChooseConversionType(FCTypeParam& type, int recordRate, bool settingsCaption,
                                              QWidget* parent) {
  CFcTypeSheet sheet(type, "Test", parent);
  CFcTypeWizardPageBase& page = sheet.Page();
  page.SetRecordingRate(recordRate);
  page.SetConvPps(type.convFrameRate);
  page.downloadJobs = settingsCaption ? 1 : 0;
  if (sheet.DoModal() != kIdWizFinish) return false;
  type = page.Settings().GetParam();
  type.convFrameRate = page.GetConvRate();
  return true;
}

bool IContDownloadFrame::BrowseFolder(const std::string& start, std::string& chosen, QWidget* parent) {
  CSHBFolder::SetNewFolderText(LoadString(601).c_str());
  CSHBFolder browser(start);
  return browser.Browse(LoadString(602), chosen, parent);
}

bool IContDownloadFrame::EditPrefix(CContDownloadDlg& owner, std::string& text) {
  CEditDialog dialog(LoadString(925), LoadString(926), text, &owner);
  dialog.check = [&owner](const std::string& value, std::string& error) { return owner.CheckPrefix(value, error); };
  if (dialog.DoModal() != kIdOk) return false;
  text = dialog.Text();
  return true;
}

bool IContDownloadFrame::AskSaveFile(const std::string& suggested, const std::string& folder, std::string& path,
                                     QWidget* parent) {
  const QString chosen = QFileDialog::getSaveFileName(parent, {}, QString::fromStdString(folder + "/" + suggested),
                                                      QStringLiteral("All Files (*)"));
  if (chosen.isEmpty()) return false;
  path = chosen.toStdString();
  return true;
}

bool IContDownloadFrame::ValidateEditedFileName(const std::string& typed, std::string& name,
                                                const std::string& extension) {
  std::string base = typed;
  const std::string tail = "." + extension;
  if (!extension.empty() && base.size() > tail.size() && base.compare(base.size() - tail.size(), tail.size(), tail) == 0)
    base.resize(base.size() - tail.size());
  if (ulvo::IsValidBaseName(base) == 0) {
    platform::window::messageBox(LoadString(25), {}, platform::window::MB_OK | platform::window::MB_ICONEXCLAMATION);
    return false;
  }
  // Image sequences are named without an extension; files carry their type's.
  name = extension == "pkv" || extension == "avi" ? base + tail : base;
  return true;
}

bool IContDownloadFrame::RunAutoConversionDialog(ContFCParams& jobs, const SizeMap& plannedFolders,
                                                 const SizeMap& plannedDrives, const std::string& waveFile,
                                                 bool settingsCaption, QWidget* parent) {
  // The files do not exist before the download: the dialog only takes the settings.
  CAutoFormatConvDlg dialog(&jobs, {}, plannedFolders, plannedDrives, parent);
  dialog.settingsOnly = 1;
  dialog.downloadJobs = settingsCaption ? 1 : 0;
  if (!waveFile.empty()) dialog.SetWaveFileName(1, waveFile);
  return dialog.DoModal() == kIdOk;
}

IContDownloadFrame& DefaultContDownloadFrame() {
  static IContDownloadFrame frame;
  return frame;
}

}  // namespace pelmora
