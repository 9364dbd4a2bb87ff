// The USB save dialogs' link to the control bar.
#include "pelmora/cambar/ZeloBarUsbSaveLink.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/USBSaveDlg.h"
#include "pelmora/devdoc/USBSaveSingleDlg.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora::cambar {

namespace {
// The row value of a failed drive check.
constexpr int64_t kUsbLinkDriveCheckFailed = -10;
// "USB Save was interrupted. "
constexpr int kUsbLinkStringInterrupted = 272;
}  // namespace

UsbSaveOptions UsbSaveLink::Options() {
  const ZeloBarOptions options = bar_.Hosts().options ? bar_.Hosts().options() : ZeloBarOptions{};
  UsbSaveOptions out;
  out.timeDisplay = options.frameDisp != 0;
  out.downloadRangeOption = options.pkvdDownloadRange != 0;
  return out;
}

bool UsbSaveLink::IsWaveAcquisitionInUse() { return bar_.IsAcqInUse() && bar_.IsAcqEnabled(); }

bool UsbSaveLink::IsSaveFailed() { return bar_.UsbSaveFailed(); }

void UsbSaveLink::ClearSaveFailed() { bar_.ClearUsbSaveFailed(); }

void UsbSaveLink::RequestInterrupt() {
  if (bar_.Window()) bar_.Window().post(kMsgUsbSaveStop, 0, 0);
}

void UsbSaveLink::StartSaves(ContDownloadParam&) { bar_.StartUsbSaves(); }

void UsbSaveLink::StartSingleSave(CDevCtlDoc&) {
  if (bar_.startUsbSaveSingle)
    bar_.startUsbSaveSingle();
  else
    bar_.StartSingleUsbSave();
}

bool UsbSaveLink::HasDocument(const CDevCtlDoc* doc) {
  std::vector<CDevCtlDoc*> docs;
  bar_.GetCameraDocs(docs);
  for (CDevCtlDoc* d : docs)
    if (d == doc) return true;
  return false;
}

std::string UsbSaveLink::GetDriveFreeText(CDevCtlDoc& doc) {
  auto* ops = dynamic_cast<IBarCameraDoc*>(&doc);
  if (ops == nullptr) return "---";
  std::istringstream in(ops->GetSavableFramesText());
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  return fields.size() == 2 ? fields[1] : std::string("---");
}

bool UsbSaveLink::HasSingle() const { return bar_.UsbSaveSingleDlg() != nullptr; }

bool UsbSaveLink::HasMulti() const { return bar_.UsbSaveDlg() != nullptr; }

// The bar gives a dialog its controls back once a camera has taken the start of its save. While
// any camera of the save still saves, that leaves the dialog as it is while saving (Cancel only):
// offering Save there would start a save over the running one, and Close would close the dialog
// under it. Save and Close come back when the save has ended (the bar's end of the save).
void UsbSaveLink::EnableSingle(bool enable) {
  if (USBSaveSingleDlg* dialog = bar_.UsbSaveSingleDlg()) dialog->EnableControls(enable && bar_.IsUsbSaveFinished());
}

void UsbSaveLink::EnableMulti(bool enable) {
  if (USBSaveDlg* dialog = bar_.UsbSaveDlg()) dialog->EnableControls(enable && bar_.IsUsbSaveFinished());
}

void UsbSaveLink::SingleMessage(const std::string& text) {
  if (USBSaveSingleDlg* dialog = bar_.UsbSaveSingleDlg()) dialog->SetStatusLine(text);
}

void UsbSaveLink::SingleProgress(int64_t value, const std::string& text) {
  USBSaveSingleDlg* dialog = bar_.UsbSaveSingleDlg();
  if (dialog == nullptr) return;
  if (!text.empty()) dialog->SetSaveFileName(text);
  // A save the camera ended before its last frame (stopped from here or from its remote
  // control, or failed) counts no frames: the state line says it was interrupted.
  if (value < 0)
    dialog->SetStatusLine(LoadString(kUsbLinkStringInterrupted));
  else
    dialog->ShowProgress(value);
}

void UsbSaveLink::RowRunning(int node, int segment, int kind) {
  if (USBSaveDlg* dialog = bar_.UsbSaveDlg()) dialog->SetRowCheck(node, segment, kind, true);
}

void UsbSaveLink::RowValue(int node, int segment, int kind, int64_t value, const std::string& text) {
  USBSaveDlg* dialog = bar_.UsbSaveDlg();
  if (dialog == nullptr) return;
  const bool checkFailed = value == kUsbLinkDriveCheckFailed;
  if (!checkFailed && !text.empty()) dialog->SetRowFileName(node, segment, kind, text);
  dialog->ShowRowProgress(node, segment, kind, value, checkFailed ? std::atoi(text.c_str()) : 0);
}

}  // namespace pelmora::cambar
