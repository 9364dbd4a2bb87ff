#include "pelmora/options/ZeloBarOptionCameras.h"

#include <algorithm>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

namespace {

// The bar's "all cameras of all generations" code for its state test.
constexpr int kAllGenerations = -1;
// SetAllLive's mode that switches every generation, JD included.
constexpr int kLiveAllGenerations = 4;

}  // namespace

std::vector<CDevCtlDoc*> CZeloBarOptionCameras::CameraDocs() {
  std::vector<CDevCtlDoc*> docs;
  bar_.GetCameraDocs(docs);
  return docs;
}

std::vector<CDevCtlDoc*> CZeloBarOptionCameras::Qv8AndV6Docs() {
  std::vector<CDevCtlDoc*> docs, wk;
  bar_.GetQv8Docs(docs);
  bar_.GetWkDocs(wk);
  for (CDevCtlDoc* doc : wk) {
    if (std::find(docs.begin(), docs.end(), doc) == docs.end()) docs.push_back(doc);
  }
  return docs;
}

bool CZeloBarOptionCameras::CamerasConnected() { return bar_.IsCameraConnected(); }

bool CZeloBarOptionCameras::AllConnectedInState(const std::string& state) {
  return bar_.AllDocsInState(state, kAllGenerations);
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
  int onOff = 255, selection = 255;
  if (bar_.GetFrameStraddling(onOff, selection)) {
    v.wFrame = static_cast<std::uint8_t>(onOff >= 0 && onOff <= 1 ? onOff : 255);
    v.wFrameSel = static_cast<std::uint8_t>(selection >= 0 && selection <= 2 ? selection : 255);
  }
  bar_.GetIoSignals(v.io, true);
  bar_.GetCommonOsd(v.osd);
  bar_.GetQvWarningFlags(v.warningStates);
  bar_.GetCommonTimeStamp(v.timeStamp);
  const int kind = bar_.GetFrameTimeKind();
  v.frameTime = kind == 0 || kind == 1 ? kind : -1;
  return v;
}

void CZeloBarOptionCameras::SendCameraValues(const CameraOptionValues& v, bool jdOnly) {
  bar_.SetJdSyncModes(v.jdTime, v.jdSync);
  if (v.frameTime == 0 || v.frameTime == 1) {
    std::string refused;
    bar_.SetFrameTimeAll(1, 0, static_cast<int16_t>(v.frameTime), refused);
  }
  if (jdOnly) return;
  if (v.qvExpTiming >= 1 && v.qvExpTiming <= 3) {
    bar_.SetQvExpMode(v.qvExpTiming);
    bar_.SetWkExpMode(v.qvExpTiming);
  }
  bar_.SetIoSignals(v.io);
  bar_.SetSyncSources(v.qvTime, v.qvSync, v.qvEstView);
  if (v.wFrame <= 1 || v.wFrameSel <= 2) bar_.SetFrameStraddling(v.wFrame, v.wFrameSel);
  bar_.SetAllOsd(v.osd, false);
  if (!v.warningStates.empty()) {
    bar_.SetQvWarningFlags(v.warningStates);
    bar_.SetWkWarningFlags(v.warningStates);
  }
  if (v.frameTime == 0 || v.frameTime == 1) {
    bar_.SetQvFrameTimeKind(v.frameTime);
    bar_.SetWkFrameTimeKind(v.frameTime);
  }
  if (v.timeStamp == "ON" || v.timeStamp == "OFF") {
    bar_.SetQvTimeStamp(v.timeStamp);
    bar_.SetWkTimeStamp(v.timeStamp);
  }
}

void CZeloBarOptionCameras::SetLiveDisplay(bool on) { bar_.SetAllLive(on ? 1 : 0, 0, kLiveAllGenerations, false); }

bool CZeloBarOptionCameras::StoreAutoSequenceCameras() {
  // The bar stores the list and tells the user how it went.
  bar_.StoreAutoConnectList();
  return true;
}

void CZeloBarOptionCameras::AppendDiskSpaceReport(const std::string&, std::int64_t, bool, std::string&) {}

void CZeloBarOptionCameras::Refresh() { bar_.UpdateAllDocLists(); }

}  // namespace pelmora
