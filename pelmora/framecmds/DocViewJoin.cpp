#include "pelmora/framecmds/DocViewJoin.h"

#include <memory>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/UiThread.h"
#include "pelmora/docview/WaveLink.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/FrameServices.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora {

namespace {

// The main frame's side of the playback bar: positions and ranges typed or dragged there go to
// the active document (and the camera grid's row of it), the nested wait cursor, and the
// main-frame message the bar held back while it committed a range edit.
void JoinPlaybackBarToMainFrame(CMainFrame& frame, CMainFrameCommands& commands) {
  auto* bar = dynamic_cast<CToolBarjd*>(frame.ToolBar());
  if (!bar) return;
  bar->onMoveActiveDocTo = [&frame](const FramePos& pos) { frame.MoveActiveDocTo(pos); };
  bar->onNoteActivePos = [&frame](const FramePos& pos) { frame.NoteActivePos(pos); };
  bar->onSetActiveRangeStart = [&frame](const FramePos& pos) { frame.SetActiveRangeStart(pos); };
  bar->onSetActiveRangeEnd = [&frame](const FramePos& pos) { frame.SetActiveRangeEnd(pos); };
  IFrameServices& services = frame;
  bar->onBeginWaitCursor = [&services] { services.BeginWaitCursor(); };
  bar->onEndWaitCursor = [&services] { services.EndWaitCursor(); };
  bar->onPostFrameMessage = [&commands](int message) { commands.PostFrameMessage(message); };
}

// The bar outlives the command set by a little while the frame is destroyed: from then on its
// positions go nowhere.
void DetachPlaybackBarFromMainFrame(CMainFrame& frame) {
  auto* bar = dynamic_cast<CToolBarjd*>(frame.ToolBar());
  if (!bar) return;
  bar->onMoveActiveDocTo = nullptr;
  bar->onNoteActivePos = nullptr;
  bar->onSetActiveRangeStart = nullptr;
  bar->onSetActiveRangeEnd = nullptr;
  bar->onPostFrameMessage = nullptr;
}

}  // namespace

void AttachDocViewToMainFrame(CDocManager& manager, CMainFrame& frame) {
  InstallUiCaller();
  manager.AttachMainFrame(&frame);
  auto commands = std::make_unique<CMainFrameCommands>(manager, frame);
  CMainFrameCommands* raw = commands.get();
  manager.SetMainFrameCommands(std::move(commands));
  frame.SetDocumentOperations(raw);
  frame.closeRequested = [raw] { return raw->OnClose(); };
  JoinPlaybackBarToMainFrame(frame, *raw);
  raw->waveAddins = [] {
    const WaveLinkServices& services = waveLinkServices();
    return services.fileTypes ? services.fileTypes() : std::vector<std::pair<std::string, std::string>>{};
  };
  QObject::connect(&frame, &CMainFrame::filesDropped, raw, [raw](const QStringList& files) {
    std::vector<std::string> paths;
    for (const QString& file : files) paths.push_back(file.toStdString());
    raw->OnDropFiles(paths);
  });
  // The documents go before the windows that show them, and while the event loop still runs.
  auto closeAll = [&manager] {
    for (int i = 0; i < manager.GetTemplateCount(); ++i) manager.GetTemplate(i)->CloseAllDocuments(true);
  };
  QObject::connect(&frame, &CMainFrame::frameClosing, &manager, closeAll);
  // At the start of the frame's destruction, not at its destroyed signal: by then the frame is
  // only a QWidget, and the closing documents would still call into it.
  QObject::connect(&frame, &CMainFrame::frameDestroying, &manager, [&manager, &frame, closeAll] {
    closeAll();
    DetachPlaybackBarFromMainFrame(frame);
    frame.SetDocumentOperations(nullptr);
    manager.SetMainFrameCommands(nullptr);
    manager.AttachMainFrame(nullptr);
  });
}

}  // namespace pelmora
