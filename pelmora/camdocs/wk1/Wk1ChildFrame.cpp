// The WK-1 frame's parameter hook of the download frame and the WK-1 template kind.
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"

#include <cstdint>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameTemplates.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora {
namespace {

bool Wk1PostToBar(platform::window::UINT message, platform::window::WPARAM wParam, platform::window::LPARAM lParam) {
  if (const CWK1ChildFrame::BarPoster& hook = CWK1ChildFrame::BarPosterHook()) return hook(message, wParam, lParam);
  CMainFrame* main = DocMainFrame();
  auto* bar = main ? dynamic_cast<CZeloBar*>(main->ZeloBar()) : nullptr;
  return bar != nullptr && bar->Window().post(message, wParam, lParam);
}

}  // namespace

CWK1ChildFrame::BarPoster& CWK1ChildFrame::BarPosterHook() {
  static BarPoster hook;
  return hook;
}

void CWK1ChildFrame::RegisterParamHandlers() {
  CQV8ChildFrame::RegisterParamHandlers();
  CParamHookMap& map = *m_pParamHooks;
  map.Remove(kDownloadFrameParam);
  map.Insert(kDownloadFrameParam, [](CDevCtlDoc* doc) {
    const uintptr_t segment = static_cast<uint16_t>(doc->GetCurrentSegment());
    const platform::window::WPARAM wParam = (segment << 16) | doc->m_nNode;
    Wk1PostToBar(kMsgV6DownloadFrame, wParam, kDownloadFrameNotice);
    return 1;
  }, nullptr);
}

bool RegisterWK1Documents(CDocManager& manager) {
  InstallZeloV5FrameHosts();
  DocKind kind;
  kind.createDocument = [] { return std::make_unique<CWK1Doc>(); };
  kind.createFrame = [] { return new CWK1ChildFrame(); };
  kind.createView = [] { return new CWK1View(); };
  return manager.SetDocumentKind(kTmplWK1, kind);
}

}  // namespace pelmora
