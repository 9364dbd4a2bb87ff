// The main frame's download operations: its download links do the work; a frame without them
// has no download to convert.

#include "pelmora/mainframe/MainFrameDownloadLinks.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora {

namespace {

CMainFrameDownloadLinks* Links(CMainFrame& frame) { return CMainFrameDownloadLinks::Of(frame); }

}  // namespace

bool CMainFrame::AnyAutoDownloadOn() {
  CMainFrameDownloadLinks* links = Links(*this);
  return links && pelmora::AnyAutoDownloadOn(links->AutoDownloadDocs());
}

bool CMainFrame::BindDownloadedFile(const CDevCtlDoc& doc, int node, const std::string& path) {
  CMainFrameDownloadLinks* links = Links(*this);
  return links && links->Conversion().BindDownloadedFile(doc, node, path);
}

bool CMainFrame::CheckConversionRange(const CLuvexDoc& doc, FramePos& begin, FramePos& end) {
  return CDownloadConversion::CheckConversionRange(doc, begin, end);
}

bool CMainFrame::RegisterConversionScene(const CDevCtlDoc& doc, const SceneParam& scene) {
  CMainFrameDownloadLinks* links = Links(*this);
  return links && links->Conversion().RegisterConversionScene(doc, scene);
}

void CMainFrame::RunConversionAfterDownload(bool withPlan) {
  if (CMainFrameDownloadLinks* links = Links(*this)) links->Conversion().RunConversionAfterDownload(withPlan);
}

void CMainFrame::StartAutoConversion() {
  if (CMainFrameDownloadLinks* links = Links(*this)) links->StartAutoConversion();
}

void CMainFrame::OnAutoDownload() {
  if (CMainFrameDownloadLinks* links = Links(*this)) links->OnAutoDownload();
}

int CMainFrame::GetRememberedChoice(bool withPlan) {
  CMainFrameDownloadLinks* links = Links(*this);
  return links ? links->Conversion().GetRememberedChoice(withPlan) : 0;
}

void CMainFrame::SetRememberedChoice(bool withPlan, int value) {
  if (CMainFrameDownloadLinks* links = Links(*this)) links->Conversion().SetRememberedChoice(withPlan, value);
}

void CMainFrame::SetAutoConvPlan(const ContFCParams& plan) {
  if (CMainFrameDownloadLinks* links = Links(*this)) links->PlanFrame().SetAutoConvPlan(plan);
}

void CMainFrame::ClearAutoConv() {
  if (CMainFrameDownloadLinks* links = Links(*this)) links->PlanFrame().ClearAutoConv();
}

void CMainFrame::DestroyFormatConvDialog() {
  if (CMainFrameDownloadLinks* links = Links(*this)) links->Conversion().DestroyFormatConvDialog();
}

bool CMainFrame::MarkOpenLimitReached(int flag) {
  CMainFrameDownloadLinks* links = Links(*this);
  return links && links->Conversion().MarkOpenLimitReached(flag);
}

void CMainFrame::ShowOpenLimitNotices() {
  if (CMainFrameDownloadLinks* links = Links(*this)) links->Conversion().ShowOpenLimitNotices();
}

}  // namespace pelmora
