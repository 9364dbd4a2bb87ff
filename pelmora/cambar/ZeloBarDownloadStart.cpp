// The start of a one-camera download: the save dialog on the plan's first scene with its range
// and file, the automatic conversion set up for it and the range handed to the document; the
// space check before an automatic download; and the Save of the one-camera USB save dialog.
#include <sys/stat.h>

#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/FrameTime.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/conversion/FcParam.h"
#include "pelmora/conversion/OutputTypes.h"
#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/ContDownloadHosts.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/FcParams.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/devdoc/SceneFileNames.h"
#include "pelmora/devdoc/USBSaveSingleDlg.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;

namespace {

constexpr int kDlsRecordedFileType = 5;
constexpr int kDlsStringKeepRangeOption = 896;
constexpr int kDlsStringAutoDownloadSettings = 4304;
constexpr int kDlsStringSaveAs = 4072;
constexpr int kDlsStringAutoViewConflict = 4370;
constexpr int kDlsStringFileSystemLimit = 4355;
constexpr int kDlsStringLoopInterrupts = 307;
constexpr int kDlsUsbStepSegment = 2;
// The longest path the save dialog takes.
constexpr size_t kDlsMaxPathChars = 5120;
// The save dialog's flags: hide read-only, overwrite prompt (the dialog asks itself), path must
// exist.
constexpr unsigned kDlsSaveDialogFlags = 0x0004 | 0x0002 | 0x0800;

// Conversion types written as one file (AVI 1 and 11, the recorded file 5); the others are image
// sequences in a folder of their own.
bool DlsIsFileType(int type) { return type == 1 || type == kDlsRecordedFileType || type == 11; }

bool DlsIsFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The block index (0-based) of a block number in the list; 0 when the list does not hold it.
int16_t DlsBlockIndex(const SBILIST& blocks, int blockNo) {
  for (int i = 0; i < blocks.GetCount(); ++i)
    if (blocks.GetBlock(i).blockNo == blockNo) return static_cast<int16_t>(i);
  return 0;
}

int16_t DlsBlockNumber(const SBILIST& blocks, int index) {
  if (index >= 0 && index < blocks.GetCount()) return blocks.GetBlock(index).blockNo;
  return static_cast<int16_t>(index);
}

// One end of the save range shown in the dialog: the time, and the frame unless the time is the
// open marker.
void DlsRangeEnd(const SBILIST& blocks, int rate, double time, bool start, int32_t& frame) {
  const double open = start ? kRangeOpenStart : kRangeOpenEnd;
  frame = time == open ? (start ? kOpenStartFrame : kOpenEndFrame) : SecondsToFrame(blocks, rate, time);
}

// The camera document as the size checks read it.
class DlsSizeSource : public SizeCheckDocument {
 public:
  explicit DlsSizeSource(CDevCtlDoc* doc) : doc_(doc) {}
  int GetDocType() const override { return doc_->GetDocType(); }
  int64_t GetFrameLength() override { return doc_->GetPlayFrameBytes(); }
  std::string GetDeviceTypeText() override { return doc_->GetDeviceText(); }
  bool GetHeadVariant() override { return doc_->m_tableEntry.IsQvHeadB1S4(); }
  std::string GetCameraInfoText() override { return doc_->GetCameraInfoText(false); }

 private:
  CDevCtlDoc* doc_;
};

// The save dialog's questions answered by the bar.
class DlsSaveHost : public IPkvdSaveHost {
 public:
  DlsSaveHost(CZeloBar& bar, const std::function<std::vector<CLuvexDoc*>()>& openDocs) : bar_(bar), openDocs_(openDocs) {}
  bool HasWaveDevice() override { return bar_.IsAcqInUse() && bar_.IsAcqEnabled(); }
  bool CheckWaveFileName(const std::string& path) override { return bar_.CheckWaveFileName(path) != 0; }
  bool IsDocumentOpen(const std::string& title, const std::string& extension) override {
    if (!openDocs_) return false;
    const std::string wanted = title + "." + extension;
    for (CLuvexDoc* doc : openDocs_()) {
      if (doc == nullptr) continue;
      const std::string name = std::filesystem::path(doc->GetFullPath()).filename().string();
      if (name.size() == wanted.size() &&
          std::equal(name.begin(), name.end(), wanted.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
          }))
        return true;
    }
    return false;
  }

 private:
  CZeloBar& bar_;
  const std::function<std::vector<CLuvexDoc*>()>& openDocs_;
};

// The document's download range, kept so that a refused download can put it back.
struct DlsDocRange {
  double startTime = 0.0, endTime = 0.0;
  int startBlock = 0, endBlock = 0;
  FramePos first{0, 0}, last{0, -1};

  bool autoRange = false;

  // autoRange: the camera's Auto Download range (the second pair of times), else its download range.
  static DlsDocRange Of(CDevCtlDoc& doc, bool autoRange) {
    DlsDocRange r;
    r.autoRange = autoRange;
    if (autoRange) {
      r.startTime = doc.m_convertStartMark.time;
      r.endTime = doc.m_convertEndMark.time;
      r.startBlock = doc.m_convertStartMark.block;
      r.endBlock = doc.m_convertEndMark.block;
    } else {
      r.startTime = doc.GetDownloadStartTime();
      r.endTime = doc.GetDownloadEndTime();
      r.startBlock = doc.GetDownloadStartBlock();
      r.endBlock = doc.GetDownloadEndBlock();
    }
    r.first = doc.GetDownloadRangeStart();
    r.last = doc.GetDownloadRangeEnd();
    return r;
  }
  void RestoreTo(CDevCtlDoc& doc) const {
    SetTimes(doc, autoRange, startTime, startBlock, endTime, endBlock);
    doc.SetDownloadRangeStart(first);
    doc.SetDownloadRangeEnd(last);
  }
  static void SetTimes(CDevCtlDoc& doc, bool autoRange, double start, int startBlock, double end, int endBlock) {
    if (autoRange) {
      doc.SetConvertStartTime(start, startBlock);
      doc.SetConvertEndTime(end, endBlock);
    } else {
      doc.SetDownloadStartTime(start, startBlock);
      doc.SetDownloadEndTime(end, endBlock);
    }
  }
};

}  // namespace

IContDownloadFrame& CZeloBar::DownloadFrame() { return downloadFrame ? *downloadFrame : DefaultContDownloadFrame(); }

bool CZeloBar::IsAutoViewOn() { return DownloadFrame().IsAutoViewOn(); }

// ---- the save dialog of one scene ----

int CZeloBar::ChooseSceneFile(QWidget* owner, SceneParam* scene, int autoMode, std::string& fileName, int64_t& frames) {
  if (scene == nullptr || scene->document == nullptr) return pw::IDCANCEL;
  CDevCtlDoc* doc = scene->document;
  const ZeloBarOptions options = Opt();
  SceneParam copy = *scene;
  if (!autoMode) {
    copy.SetConvType(CurrentSceneDefaults().convType);
    if (doc->CountDownloadOutputTypes() < 2) copy.SetConvTypeCode(kDlsRecordedFileType);
  }
  std::string suggested = MakeSceneFileName(copy, copy.targetFolder, std::string(), true, false);
  if (suggested.size() > kDlsMaxPathChars) suggested.resize(kDlsMaxPathChars);

  const int rate = doc->GetRecordRateNumber();
  CPkvdFileSelect dialog(doc, false, doc->GetSaveTypes(), "pkv", suggested, kDlsSaveDialogFlags, owner);
  DlsSaveHost host(*this, m_hosts.openDocuments);
  dialog.host = &host;
  dialog.scene = copy;
  dialog.blocks = copy.blocks;
  dialog.blockCount = std::max(1, copy.blocks.GetCount());
  dialog.recordRate = rate;
  dialog.autoMode = autoMode;
  dialog.autoConversion = DownloadFrame().GetAutoConvChoice() != 0;
  dialog.options.rangesAsTimes = options.frameDisp != 0;
  dialog.options.downloadRangeOption = options.pkvdDownloadRange != 0;
  dialog.options.compRatio = std::clamp(options.compRatio, 1, 100);
  dialog.options.downloadMarginMb = options.downloadMarginMb;
  dialog.options.fileSystemMarginMb = options.fileSystemMarginMb;
  dialog.compressionRatio = dialog.options.compRatio;

  const bool burst = autoMode ? doc->GetRecMethodText().find("BURST") != std::string::npos
                              : copy.blocks.kind == SBILIST::kBurst;
  if (options.pkvdDownloadRange != 0 && burst)
    pw::messageBox(LoadString(kDlsStringKeepRangeOption), {}, pw::MB_OK, BoxOwner());

  // The range shown: the camera's Auto Download range in autoMode; else its download range, or
  // the options' range when it is kept apart from the playback range.
  const DlsDocRange kept = DlsDocRange::Of(*doc, autoMode != 0);
  PkvdSaveRange range;
  range.startTime = kept.startTime;
  range.endTime = kept.endTime;
  if (!autoMode && options.pkvdDownloadRange != 0) {
    if (options.invalidDloadRangeBeg == 0) range.startTime = options.downloadRangeBegin;
    if (options.invalidDloadRangeEnd == 0) range.endTime = options.downloadRangeEnd;
  }
  range.startBlock = DlsBlockIndex(copy.blocks, kept.startBlock);
  range.endBlock = DlsBlockIndex(copy.blocks, kept.endBlock);
  DlsRangeEnd(copy.blocks, rate, range.startTime, true, range.startFrame);
  DlsRangeEnd(copy.blocks, rate, range.endTime, false, range.endFrame);
  dialog.range = range;

  std::string title;
  if (autoMode) {
    title = LoadString(kDlsStringAutoDownloadSettings);
  } else {
    title = LoadString(kDlsStringSaveAs) + "   " + doc->GetDisplayName();
    if (doc->GetSegmentCount() > 1) title += FormatText("(MEM No.%d)", doc->GetCurrentSegment());
  }
  dialog.setWindowTitle(QString::fromStdString(title));
  dialog.initialDir = copy.targetFolder;
  dialog.SelectType(copy.convType.type);

  std::string path;
  int result = 0;
  if (runSceneFileDialog) {
    result = runSceneFileDialog(dialog, path);
  } else {
    result = dialog.DoModal();
    path = dialog.GetPathName();
  }
  if (result != pw::IDOK) return result;
  if (path.empty() || path.size() > kDlsMaxPathChars) {
    Log("CZeloBar::ChooseSceneFile: the dialog gave no usable path");
    return pw::IDCANCEL;
  }

  fileName = path;
  const PkvdSaveRange chosen = dialog.range;
  const FramePos first{DlsBlockNumber(copy.blocks, chosen.startBlock), chosen.startFrame};
  const FramePos last{DlsBlockNumber(copy.blocks, chosen.endBlock), chosen.endFrame};
  frames = copy.blocks.kind == SBILIST::kBurst ? int64_t{chosen.endFrame} - chosen.startFrame + 1
                                               : doc->CountFramesBetween(first, last);
  m_saveDialogAutoConv = dialog.autoConversion ? 1 : 0;

  copy = dialog.scene;  // with the type the user picked
  const std::filesystem::path chosenPath(path);
  const std::string folder = chosenPath.parent_path().string();
  if (DlsIsFileType(copy.convType.type)) {
    copy.SetSaveFolder(folder);
    copy.SetFileNameOnly(chosenPath.filename().string());
    copy.SetFilePath(path);
  } else {
    // The image files go into a folder of the chosen name.
    const std::string stem = chosenPath.stem().string();
    copy.SetSaveFolder(folder);
    copy.SetFileNameOnly(stem);
    copy.SetFilePath((std::filesystem::path(folder) / stem / stem).string());
  }
  doc->SetSaveFolder(copy.GetFilePath());
  DlsDocRange::SetTimes(*doc, autoMode != 0, chosen.startTime, first.block, chosen.endTime, last.block);
  copy.saveRanges.clear();
  copy.saveFrames = FrameRange{0, -1};
  copy.AddSaveRange(TimeRange{chosen.startTime, chosen.endTime});
  copy.SetSaveFrames(chosen.startFrame, chosen.endFrame);
  copy.saveRangeSet = 1;
  if (autoMode) copy.overwrite = 0;
  *scene = copy;
  return pw::IDOK;
}

// ---- the one-camera download ----

int CZeloBar::PrepareDownload(ContDownloadParam& plan, int mode) {
  if (plan.GetSceneCount() == 0 || plan.GetScene(0).document == nullptr) {
    m_pCommandDoc = nullptr;
    return 0;
  }
  CDevCtlDoc* doc = plan.GetScene(0).document;
  IContDownloadFrame& frame = DownloadFrame();
  const DlsDocRange keptRange = DlsDocRange::Of(*doc, mode == 1);
  const ContDownloadParam keptPlan = plan;
  const int keptChoice = frame.GetAutoConvChoice();
  const auto refuse = [&] {
    m_pCommandDoc = nullptr;
    keptRange.RestoreTo(*doc);
    plan = keptPlan;
    frame.SetAutoConvChoice(keptChoice);
    return 0;
  };

  std::string path;
  int64_t frames = 0;
  m_saveDialogAutoConv = keptChoice;
  if (ChooseSceneFile(this, &plan.GetScene(0), mode, path, frames) != pw::IDOK) {
    m_pCommandDoc = nullptr;
    return 0;
  }
  const int choice = m_saveDialogAutoConv;
  SceneParam& scene = plan.GetScene(0);
  if (choice != 0 && scene.convType.type == kDlsRecordedFileType) {
    // The camera's window asks how the downloaded file is converted, with the room the download
    // takes on its folder and drive counted in; the job it makes goes to the main frame.
    AppOptions* appOptions = frame.Options();
    const AppOptions defaults;
    const AppOptions& o = appOptions ? *appOptions : defaults;
    DlsSizeSource source(doc);
    FileSizeChkParam item;
    std::sscanf(doc->GetFrameSizeText().c_str(), "%dx%d", &item.width, &item.height);
    item.type = scene.convType.type;
    item.codec = scene.convType.codecName;
    item.path = item.basePath = scene.GetFilePath();
    item.frames = std::max<int64_t>(1, frames);
    item.document = &source;
    CDLFileSizeChk check(0, 0, o.pkvSaveMode);
    SizeMap files, folders, drives, avi10;
    check.SumSizes(1, {item}, files, folders, drives, avi10);
    ICameraChildFrame* childFrame = FrameOfDoc(doc);
    if (childFrame == nullptr) {
      Log("CZeloBar::PrepareDownload: the camera has no window to ask for the conversion");
      return refuse();
    }
    // The one-camera download's job is the main frame's first.
    constexpr bool kFirstJob = false;
    if (childFrame->AskAutoConvertSettings(mode, kFirstJob, folders, drives) != pw::IDOK) return refuse();
  } else {
    frame.ClearAutoConv();
  }
  frame.SetAutoConvChoice(choice);

  if (mode == 0) {
    m_downloadErrors.clear();
  } else if (frame.IsAutoViewOn() &&
             pw::messageBox(LoadString(kDlsStringAutoViewConflict), {}, pw::MB_OKCANCEL, BoxOwner()) != pw::IDOK) {
    return refuse();
  }

  const int rate = doc->GetRecordRateNumber();
  if (mode == 1)
    ApplySingleSceneRange(doc->GetConvertStartPos(rate, false), doc->GetConvertEndPos(rate, false), plan, mode);
  else
    ApplySingleSceneRange(doc->GetDownloadStartPos(rate), doc->GetDownloadEndPos(rate), plan, mode);
  return 1;
}

// ---- the space for an automatic download ----

int CZeloBar::CheckAutoDownloadSpace(CDevCtlDoc* doc) {
  if (doc == nullptr) return 0;
  const ZeloBarOptions options = Opt();
  const std::string folder = IsOneShot() ? options.tumbleVoxFolder : CurrentSceneDefaults().downloadFolder;
  std::string reason;
  if (DlsIsFolder(folder)) {
    const FCTypeParam& conversion = CurrentSceneDefaults().convType;
    FileSizeChkParam item;
    std::sscanf(doc->GetFrameSizeText().c_str(), "%dx%d", &item.width, &item.height);
    item.type = doc->CountDownloadOutputTypes() > 1 ? conversion.type : kDlsRecordedFileType;
    item.codec = conversion.codecName;
    const std::string name = std::filesystem::path(doc->GetDownloadBaseName(folder + "/")).filename().string();
    item.path = item.basePath =
        (std::filesystem::path(folder) / (name.empty() ? std::string("download") : name)).string();
    item.frames = std::max<int64_t>(1, doc->CountRangeFrames());
    DlsSizeSource source(doc);
    item.document = &source;
    CDLFileSizeChk check(options.downloadMarginMb, options.fileSystemMarginMb, item.type == kDlsRecordedFileType);
    const int divisor = std::clamp(options.compRatio, 1, 100);
    const int64_t bytes = check.GetFileSize(divisor, item);
    // The sums as the check keeps them: the folder with the download margin, and only a download
    // written as one file with the file-system margin (an image sequence is many small files).
    SizeMap files, folders, drives, avi10;
    check.SumSizes(divisor, {item}, files, folders, drives, avi10);
    const int64_t required = folders.empty() ? bytes : folders.begin()->second;
    std::string message;
    if (!CheckDiskSpace(folder, required, message)) {
      reason = message;
    } else {
      std::vector<std::string> failing;
      std::string limit;
      if (CheckFileSystemLimit(files, limit, failing)) return 1;
      reason = FormatText(LoadString(kDlsStringFileSystemLimit).c_str(),
                          FormatMegabytes(static_cast<uint64_t>(bytes)).c_str());
    }
  }
  pw::messageBox(reason + LoadString(kDlsStringLoopInterrupts), {}, pw::MB_OK | pw::MB_ICONERROR, BoxOwner());
  PostLoopInterrupt();
  return 0;
}

// ---- the Save of the one-camera USB save dialog ----

void CZeloBar::StartUsbSaveSingle() {
  m_usbSaveStopRequest = 0;
  m_usbSaveFailed = 0;
  USBSaveSingleDlg* dialog = m_pUsbSaveSingleDlg.get();
  if (dialog == nullptr || m_downloadParam.GetSceneCount() == 0 || m_downloadParam.GetScene(0).document == nullptr) {
    Log("CZeloBar::StartUsbSaveSingle: no one-camera USB save to start");
    return;
  }
  SceneParam scene = m_downloadParam.GetScene(0);
  CDevCtlDoc* doc = scene.document;
  scene.saveRanges.clear();
  scene.saveFrames = FrameRange{0, -1};
  scene.SetSaveFrames(dialog->m_startFrame, dialog->m_endFrame);
  scene.AddSaveRange(TimeRange{FrameToSecondsInList(dialog->m_blocks, dialog->m_frameRate, dialog->m_startFrame),
                               FrameToSecondsInList(dialog->m_blocks, dialog->m_frameRate, dialog->m_endFrame)});
  scene.status = kSceneSaved;
  m_downloadParam.ClearScenes();
  m_downloadParam.SetScenes({scene});
  m_downloadParam.waveFilePath = dialog->m_strWavePath;
  m_usbWaveSaveResult = SaveWaveForPlan(m_downloadParam) ? 1 : 0;
  EnableUsbSaveDlg(false);
  UINT message = 0;
  if (doc->GetDocType() == kDocTypeQv) message = kMsgV5UsbSaveStep;
  else if (doc->GetDocType() == kDocTypeWk) message = kMsgV6UsbSaveStep;
  if (message == 0) return;  // only QV and WK cameras save onto their own drive
  const WPARAM wParam = (static_cast<WPARAM>(static_cast<uint16_t>(scene.segment)) << 16) | doc->m_nNode;
  if (!m_window || !m_window->post(message, wParam, kDlsUsbStepSegment))
    Log("CZeloBar::StartUsbSaveSingle: the first save step could not be posted");
}

}  // namespace pelmora
