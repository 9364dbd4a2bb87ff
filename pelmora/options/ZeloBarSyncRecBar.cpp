#include "pelmora/options/ZeloBarSyncRecBar.h"

#include "pelmora/cambar/ZeloBar.h"

namespace pelmora {

std::vector<CDevCtlDoc*> CZeloBarSyncRecBar::GetCameraDocs() {
  std::vector<CDevCtlDoc*> docs;
  bar_.GetCameraDocs(docs);
  return docs;
}

void CZeloBarSyncRecBar::ApplyIoParam(const CIoParam& io) { bar_.SetIoSignals(CIoParamEx(io)); }

void CZeloBarSyncRecBar::SetVokaTrig1Input(const std::string& text) { bar_.SetVokaSyncField(text); }

void CZeloBarSyncRecBar::SetVokaTrigDelay(const std::string& text) { bar_.SetVokaParam6202(text); }

void CZeloBarSyncRecBar::ApplyQvSyncSettings(int cameraTime, int cameraSync, int estView) {
  bar_.SetSyncSources(cameraTime, cameraSync, estView);
}

void CZeloBarSyncRecBar::SetQv8SyncSource(int source) { bar_.SetQv8ClockSource(source); }

void CZeloBarSyncRecBar::SetQvExposureTiming(int code) { bar_.SetQvExpMode(code); }

void CZeloBarSyncRecBar::SetWkExposureTiming(int code) { bar_.SetWkExpMode(code); }

void CZeloBarSyncRecBar::ApplyJdSyncSettings(int cameraTime, int cameraSync) {
  bar_.SetJdSyncModes(cameraTime, cameraSync);
}

void CZeloBarSyncRecBar::SetJdExposureTiming(int code) { bar_.SetJdExposureTiming(code); }

void CZeloBarSyncRecBar::SetQvFrameTime(int code) { bar_.SetQvFrameTimeKind(code); }

void CZeloBarSyncRecBar::SetWkFrameTime(int code) { bar_.SetWkFrameTimeKind(code); }

void CZeloBarSyncRecBar::SetJdFrameTime(int flag1, int flag2, int code, std::string& refused) {
  bar_.SetFrameTimeAll(flag1, flag2, static_cast<int16_t>(code), refused);
}

void CZeloBarSyncRecBar::RequestRefresh(int) { bar_.UpdateDocStates(nullptr); }

void CZeloBarSyncRecBar::UpdateAllDocLists() { bar_.UpdateAllDocLists(); }

}  // namespace pelmora
