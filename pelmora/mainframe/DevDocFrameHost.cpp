#include "pelmora/mainframe/DevDocFrameHost.h"

#include <QObject>
#include <QStatusBar>
#include <QStringList>

#include <memory>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {

namespace {

struct DdfInstalled {
  std::unique_ptr<DevDocFrameAdapter> adapter;
  QMetaObject::Connection frameClosing;
  QMetaObject::Connection frameGone;
};

DdfInstalled& DdfState() {
  static DdfInstalled state;
  return state;
}

CToolBarjd* DdfToolBar(CMainFrame* frame) {
  return frame ? dynamic_cast<CToolBarjd*>(frame->ToolBar()) : nullptr;
}

}  // namespace

DevDocFrameAdapter::DevDocFrameAdapter(CMainFrame& frame) : frame_(&frame) {}

bool DevDocFrameAdapter::IsBusy() const { return frame_ && frame_->IsBusy(); }

void DevDocFrameAdapter::ShowMessageWindow(const std::string& text) {
  if (frame_) frame_->ShowMessage(text, frame_.data());
}

void DevDocFrameAdapter::CloseMessageWindow() {
  if (frame_) frame_->CloseMessageWindow();
}

void DevDocFrameAdapter::WatchDownloadFolder(const std::string& folder) {
  if (frame_ && !folder.empty()) frame_->WatchDisk(folder);
}

void DevDocFrameAdapter::EnableFrameSlider(bool enable) {
  if (CToolBarjd* bar = DdfToolBar(frame_)) bar->EnableSlider(enable);
}

void DevDocFrameAdapter::SetSliderBlocks(const SBILIST& blocks) {
  if (frame_) frame_->SetSliderBlocks(blocks.kind, blocks);
}

void DevDocFrameAdapter::SetSliderRange(const FramePos& first, const FramePos& last) {
  if (frame_) frame_->SetSliderRange(first.block, first.frame, last.block, last.frame);
}

void DevDocFrameAdapter::ShowRangeTexts(const std::string& first, const std::string& last) {
  if (CToolBarjd* bar = DdfToolBar(frame_)) {
    bar->SetControlText(CToolBarjd::IDC_START_FRAME, first);
    bar->SetControlText(CToolBarjd::IDC_END_FRAME, last);
  }
}

// The live timing figures go to the frame's status bar, one after the other.
void DevDocFrameAdapter::ShowLiveStatistics(const std::vector<std::string>& texts) {
  QStatusBar* status = frame_ ? frame_->statusBar() : nullptr;
  if (status == nullptr) return;
  QStringList parts;
  for (const std::string& text : texts) parts << QString::fromStdString(text);
  status->showMessage(parts.join(QStringLiteral("  ")));
}

bool DevDocFrameAdapter::IsOpenAfterDownload() const { return false; }

void ClearDevDocMainFrame() {
  DdfInstalled& state = DdfState();
  QObject::disconnect(state.frameClosing);
  QObject::disconnect(state.frameGone);
  DevDocHosts& hosts = CurrentDevDocHosts();
  if (state.adapter && hosts.mainFrame == state.adapter.get()) hosts.mainFrame = nullptr;
  state.adapter.reset();
}

void InstallDevDocMainFrame(CMainFrame& frame) {
  ClearDevDocMainFrame();
  DdfInstalled& state = DdfState();
  state.adapter = std::make_unique<DevDocFrameAdapter>(frame);
  state.frameClosing = QObject::connect(&frame, &CMainFrame::frameClosing, [] { ClearDevDocMainFrame(); });
  state.frameGone = QObject::connect(&frame, &QObject::destroyed, [] { ClearDevDocMainFrame(); });
  CurrentDevDocHosts().mainFrame = state.adapter.get();
}

void AttachUnsavedCameraCheck(CDocManager& manager) {
  manager.checkUnsavedCameraData = [] {
    CDocManager* current = CDocManager::Get();
    auto* commands = current ? dynamic_cast<CMainFrameCommands*>(current->MainFrameCommands()) : nullptr;
    return commands != nullptr && commands->CheckUnsavedCameraData() != 0;
  };
}

void RegisterDevDocMainFrame() {
  ShellServices& services = shellServices();
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    InstallDevDocMainFrame(frame);
    if (CDocManager* manager = CDocManager::Get()) AttachUnsavedCameraCheck(*manager);
  });
}

}  // namespace pelmora
