#include "pelmora/options/ZeloBarOptionCameras.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

// The bar's "all cameras of all generations" code for its state test.
constexpr int kAllGenerations = -1;
// SetAllLive's mode that switches every generation, JD included.
constexpr int kLiveAllGenerations = 4;
// SetSyncSources' code that leaves the EST source as it is.
constexpr int kLeaveEstSource = -1;
// The output type of a camera that offers a single save type: the recorded file.
constexpr int kRecordedFileType = 5;
constexpr std::int64_t kBytesPerMegabyte = 1000000;
constexpr int kStringJdT3 = 892, kStringJdT4 = 893;
// The closing question of the bar's frame-time refusal report.
constexpr int kStringAskContinue = 831;

// What the size estimate reads of a camera document.
class OptionCameraSizeSource : public SizeCheckDocument {
 public:
  explicit OptionCameraSizeSource(CDevCtlDoc* doc) : doc_(doc) {}
  int GetDocType() const override { return doc_->GetDocType(); }
  int64_t GetFrameLength() override { return doc_->GetPlayFrameBytes(); }
  std::string GetDeviceTypeText() override { return doc_->GetDeviceText(); }
  bool GetHeadVariant() override { return doc_->m_tableEntry.IsQvHeadB1S4(); }
  std::string GetCameraInfoText() override { return doc_->GetCameraInfoText(false); }

 private:
  CDevCtlDoc* doc_;
};

}  // namespace

std::vector<CDevCtlDoc*> CZeloBarOptionCameras::CameraDocs() {
  std::vector<CDevCtlDoc*> docs;
  bar_.GetCameraDocs(docs);
  return docs;
}

std::vector<CDevCtlDoc*> CZeloBarOptionCameras::Qv8AndV6Docs() {
  std::vector<CDevCtlDoc*> docs = bar_.GetQV8CameraDocs();
  const std::vector<CDevCtlDoc*> wk = bar_.GetV6CameraDocs();
  for (CDevCtlDoc* doc : wk) {
    if (std::find(docs.begin(), docs.end(), doc) == docs.end()) docs.push_back(doc);
  }
  return docs;
}

bool CZeloBarOptionCameras::CamerasConnected() { return bar_.IsCameraConnected(); }

bool CZeloBarOptionCameras::AllConnectedInState(const std::string& state) {
  return bar_.GetCameraDocsOfType(state, kAllGenerations) != 0;
}

bool CZeloBarOptionCameras::HasActiveCamera() {
  for (CDevCtlDoc* doc : CameraDocs()) {
    if (doc->IsCameraConnected()) return true;
  }
  return false;
}

CameraOptionValues CZeloBarOptionCameras::ReadCameraValues() {
  CameraOptionValues v;
  bar_.GetSyncSources(v.qvTime, v.qvSync, v.qvEstView);
  bar_.GetJdSyncModes(v.jdTime, v.jdSync);
  v.irig = v.jdTime == 1;
  v.qvExpTiming = bar_.GetQvExpMode(v.qvExpList);
  // The jd cameras' exposure timing as one common code (1 T3, 2 T4; -1 when they differ).
  std::vector<CDevCtlDoc*> jdDocs;
  bar_.GetConnectedJdDocs(jdDocs);
  for (CDevCtlDoc* doc : jdDocs) {
    const std::string caption = doc->GetRecExposureModeCaption();
    const int code = caption == LoadString(kStringJdT3) ? 1 : caption == LoadString(kStringJdT4) ? 2 : -2;
    if (code == -2) continue;
    v.jdExpTiming = v.jdExpTiming == -2 || v.jdExpTiming == code ? code : -1;
  }
  int onOff = 255, selection = 255;
  if (bar_.GetFrameStraddling(onOff, selection)) {
    v.wFrame = static_cast<std::uint8_t>(onOff >= 0 && onOff <= 1 ? onOff : 255);
    v.wFrameSel = static_cast<std::uint8_t>(selection >= 0 && selection <= 2 ? selection : 255);
  }
  bar_.GetCommonIoParam(v.io, true);
  bar_.GetCommonOsd(v.osd);
  bar_.GetQvWarningFlags(v.warningStates);
  bar_.GetCommonTimeStamp(v.timeStamp);
  const int kind = bar_.GetFrameTimeKind();
  v.frameTime = kind == 0 || kind == 1 ? kind : -1;
  return v;
}

void CZeloBarOptionCameras::SendCameraValues(const CameraOptionValues& v, bool jdOnly) {
  // The exposure timing first, then the signal assignment with the sync sources, then the jd
  // time code and sync.
  if (!jdOnly && v.qvExpTiming >= 1 && v.qvExpTiming <= 3) {
    bar_.SetQvExpMode(v.qvExpTiming);
    bar_.SetWkExpMode(v.qvExpTiming);
  }
  if (v.jdExpTiming == 1 || v.jdExpTiming == 2) bar_.SetJdExposureTiming(v.jdExpTiming);
  if (!jdOnly) {
    bar_.SetFrameStraddlingOnOff(v.wFrame);
    bar_.SetIoPolarity(v.io);
    bar_.SetIoTriggerQv(v.io);
    bar_.SetIoEst(v.io, v.qvSync);
    bar_.SetIoDio(v.io);
    bar_.SetIoFilters(v.io);
    // The EST source went with the EST assignment above; the sync sources leave it.
    bar_.SetSyncSources(v.qvTime, kLeaveEstSource, v.qvEstView);
  }
  bar_.SetJdSyncModes(v.jdTime, v.jdSync);
}

void CZeloBarOptionCameras::TakeDisplayValues(const CameraOptionValues& v, bool jdOnly) {
  if (!jdOnly) bar_.SetFrameStraddlingSelect(v.wFrameSel);
  if (v.frameTime == 0 || v.frameTime == 1) {
    std::string refused;
    if (bar_.SetFrameTimeAll(1, 0, static_cast<int16_t>(v.frameTime), refused) == 0) {
      // The report asks the connection whether to go on; here it is only told.
      const std::string ask = LoadString(kStringAskContinue);
      if (refused.size() >= ask.size() && refused.compare(refused.size() - ask.size(), ask.size(), ask) == 0)
        refused.resize(refused.size() - ask.size());
      while (!refused.empty() && refused.back() == '\n') refused.pop_back();
      bar_.AddWarnings({refused});
    }
    if (!jdOnly) {
      bar_.SetQvFrameTimeKind(v.frameTime);
      bar_.SetWkFrameTimeKind(v.frameTime);
    }
  }
  if (jdOnly) return;
  if (v.timeStamp == "ON" || v.timeStamp == "OFF") {
    bar_.SetQvTimeStamp(v.timeStamp);
    bar_.SetWkTimeStamp(v.timeStamp);
  }
  // A text the cameras disagreed on ("---") is left as each camera has it.
  OsdParam osd = v.osd;
  for (std::string* text : {&osd.cafm, &osd.displayMode, &osd.display, &osd.frameCount})
    if (*text == "---") text->clear();
  bar_.SetAllOsd(osd, false);
  if (!v.warningStates.empty()) {
    bar_.SetQvWarningFlags(v.warningStates);
    bar_.SetWkWarningFlags(v.warningStates);
  }
}

void CZeloBarOptionCameras::TakeDownloadRange(bool keepRange) {
  bar_.SetQvServerMode(keepRange);
  bar_.SetWkServerMode(keepRange);
}

void CZeloBarOptionCameras::SetLiveDisplay(bool on) { bar_.SetAllLive(on ? 1 : 0, 0, kLiveAllGenerations, true); }

void CZeloBarOptionCameras::RestartLiveDisplay() {
  bar_.RestartHeadLive();
  auto* active = dynamic_cast<CDevCtlDoc*>(bar_.GetActiveDocument());
  const auto& frameOf = bar_.Hosts().frameOf;
  if (active && frameOf) {
    if (ICameraChildFrame* frame = frameOf(*active)) frame->Redraw();
  }
}

void CZeloBarOptionCameras::StopLiveImages() {
  for (CDevCtlDoc* doc : CameraDocs()) {
    if (doc->IsCameraConnected()) doc->SetLiveImage(false);
  }
  bar_.UpdateHeadLayouts();
}

bool CZeloBarOptionCameras::StoreAutoSequenceCameras() {
  // The bar stores the list and tells the user how it went.
  bar_.StoreAutoConnectList();
  return true;
}

void CZeloBarOptionCameras::AppendDiskSpaceReport(const std::string& folder, std::int64_t repetitions,
                                                  bool allRanges, std::string& report) {
  CQuorvelApp* app = CQuorvelApp::Get();
  const AppOptions defaults;
  const AppOptions& o = app ? app->options : defaults;
  const int divisor = std::max<int>(1, o.conversion.compRatio);
  std::int64_t needed = static_cast<std::int64_t>(o.zelo.dloadMargin) * kBytesPerMegabyte;
  CDLFileSizeChk check(o.zelo.dloadMargin, o.zelo.fileSystemMrgn, false);
  std::vector<std::unique_ptr<OptionCameraSizeSource>> sources;
  SizeMap files;
  for (CDevCtlDoc* doc : CameraDocs()) {
    if (!doc->IsCameraConnected()) continue;
    FileSizeChkParam item;
    std::sscanf(doc->GetFrameSizeText().c_str(), "%dx%d", &item.width, &item.height);
    item.type = doc->CountDownloadOutputTypes() < 2 ? kRecordedFileType : o.conversion.fcSave.type;
    item.codec = o.conversion.fcSave.codecName;
    const std::string name = doc->GetDownloadBaseName(folder);
    item.path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name;
    item.basePath = item.path;
    item.frames = doc->GetDownloadFrameCount(allRanges);
    sources.push_back(std::make_unique<OptionCameraSizeSource>(doc));
    item.document = sources.back().get();
    const std::int64_t bytes = check.EstimateFileSize(divisor, item);
    needed += bytes * std::max<std::int64_t>(1, repetitions);
    files[item.path] = bytes;
  }
  std::string message;
  if (!bar_.CheckDiskSpace(folder, needed, message)) report += message;
  std::vector<std::string> oversized;
  std::string limitMessage;
  // Files over their file system's size limit, listed by the size check's own text.
  if (!CheckFileSystemLimit(files, limitMessage, oversized)) report += limitMessage + "\n\n";
}

void CZeloBarOptionCameras::RefreshCameras() { bar_.RedrawDocs(CameraDocs()); }

void CZeloBarOptionCameras::Refresh() { bar_.UpdateAllDocLists(); }

}  // namespace pelmora
