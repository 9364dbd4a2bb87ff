// The main frame's download operations: its download links do the work; a frame without them
// has no download to convert.

#include "pelmora/mainframe/MainFrameDownloadLinks.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora {

namespace {

CMainFrameDownloadLinks* FrameDownloadLinks(CMainFrame& frame) { return CMainFrameDownloadLinks::Of(frame); }

}  // namespace

bool CMainFrame::AnyAutoDownloadOn() {
  CMainFrameDownloadLinks* links = FrameDownloadLinks(*this);
  return links && pelmora::AnyAutoDownloadOn(links->AutoDownloadDocs());
}

bool CMainFrame::BindDownloadedFile(const CDevCtlDoc& doc, int node, const std::string& path) {
  CMainFrameDownloadLinks* links = FrameDownloadLinks(*this);
  return links && links->Conversion().BindDownloadedFile(doc, node, path);
}

bool CMainFrame::CheckConversionRange(const CLuvexDoc& doc, FramePos& begin, FramePos& end) {
  return CDownloadConversion::CheckConversionRange(doc, begin, end);
}

bool CMainFrame::RegisterConversionScene(const CDevCtlDoc& doc, const SceneParam& scene) {
  CMainFrameDownloadLinks* links = FrameDownloadLinks(*this);
  return links && links->Conversion().RegisterConversionScene(doc, scene);
}

void CMainFrame::RunConversionAfterDownload(bool withPlan) {
  if (CMainFrameDownloadLinks* links = FrameDownloadLinks(*this)) links->Conversion().RunConversionAfterDownload(withPlan);
}

void CMainFrame::StartAutoConversion() {
  if (CMainFrameDownloadLinks* links = FrameDownloadLinks(*this)) links->StartAutoConversion();
}

void CMainFrame::OnAutoDownload() {
  if (CMainFrameDownloadLinks* links = FrameDownloadLinks(*this)) links->OnAutoDownload();
}

int CMainFrame::GetRememberedChoice(bool withPlan) {
  CMainFrameDownloadLinks* links = FrameDownloadLinks(*this);
  return links ? links->Conversion().GetRememberedChoice(withPlan) : 0;
}

void CMainFrame::SetRememberedChoice(bool withPlan, int value) {
  if (CMainFrameDownloadLinks* links = FrameDownloadLinks(*this)) links->Conversion().SetRememberedChoice(withPlan, value);
}

void CMainFrame::SetAutoConvPlan(const ContFCParams& plan) {
  if (CMainFrameDownloadLinks* links = FrameDownloadLinks(*this)) links->PlanFrame().SetAutoConvPlan(plan);
}

void CMainFrame::ClearAutoConv() {
  if (CMainFrameDownloadLinks* links = FrameDownloadLinks(*this)) links->PlanFrame().ClearAutoConv();
}

void CMainFrame::DestroyFormatConvDialog() {
  if (CMainFrameDownloadLinks* links = FrameDownloadLinks(*this)) links->Conversion().DestroyFormatConvDialog();
}

bool CMainFrame::MarkOpenLimitReached(int flag) {
  CMainFrameDownloadLinks* links = FrameDownloadLinks(*this);
  return links && links->Conversion().MarkOpenLimitReached(flag);
}

void CMainFrame::ShowOpenLimitNotices() {
  if (CMainFrameDownloadLinks* links = FrameDownloadLinks(*this)) links->Conversion().ShowOpenLimitNotices();
}

bool CMainFrame::AskSaveFile(const std::string& suggested, const std::string& folder, std::string& path) {
  CMainFrameDownloadLinks* links = FrameDownloadLinks(*this);
  return links && links->PlanFrame().AskSaveFile(suggested, folder, path, this);
}

}  // namespace pelmora
