#include "pelmora/shell/MainFrameAccess.h"

#include <QMdiArea>

#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

CMainFrame* GetMainFrame() {
  const CQuorvelApp* app = CQuorvelApp::Get();
  return app ? app->MainFrame() : nullptr;
}

CLuvexDoc* CQuorvelApp::OpenSavedFile(const std::string& path, int outputType) {
  // The 16-bit raw, monochrome and 48-bit colour TIFF sequences are not opened.
  if (outputType >= 8 && outputType <= 10) return nullptr;
  if (!OpenDocumentFile(path)) return nullptr;
  const auto& documents = shellServices().documents;
  if (!documents) return nullptr;
  CMainFrame* frame = GetMainFrame();
  QMdiSubWindow* child = frame && frame->MdiArea() ? frame->MdiArea()->activeSubWindow() : nullptr;
  return documents->DocumentOf(child);
}

}  // namespace pelmora
