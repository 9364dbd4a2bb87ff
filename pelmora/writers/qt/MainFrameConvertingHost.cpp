#include "pelmora/writers/qt/MainFrameConvertingHost.h"

#include <QCoreApplication>

#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/writers/qt/ConvertingProgressDlg.h"

namespace pelmora {

MainFrameConvertingHost::MainFrameConvertingHost(CMainFrame* mainFrame, const AppOptions* options)
    : mainFrame_(mainFrame), options_(options) {}

WriterAppSettings MainFrameConvertingHost::Settings() {
  WriterAppSettings s;
  s.deleteSourceAfterConversion = deleteSource_;
  if (options_ == nullptr) return s;
  s.superimposedPicture = options_->conversion.spiImgSet != 0;
  s.siFrameType = options_->conversion.siFrameType;
  s.burstWritePkv = options_->conversion.burstWritePkv;
  s.irigLockEvent2 = options_->zelo.irigLockEvent2 != 0;
  s.fileSystemMarginMb = options_->zelo.fileSystemMrgn;
  return s;
}

void MainFrameConvertingHost::NotifyConversion(int code, int64_t value) {
  if (notifyWindow_)
    notifyWindow_->send(kWmConvNotify, static_cast<platform::window::WPARAM>(code),
                        static_cast<platform::window::LPARAM>(value));
}

ulvo::HANDLE MainFrameConvertingHost::StartDiskCheck(const std::string& path) {
  return mainFrame_ ? mainFrame_->StartDiskCheck(path) : nullptr;
}

void MainFrameConvertingHost::ResumeDiskCheck() {
  if (mainFrame_) mainFrame_->ResumeDiskCheck();
}

void MainFrameConvertingHost::StopDiskCheck() {
  if (mainFrame_) mainFrame_->StopDiskCheck();
}

void MainFrameConvertingHost::BeginWaitCursor() {
  if (mainFrame_) mainFrame_->BeginWaitCursor();
}

void MainFrameConvertingHost::EndWaitCursor() {
  if (mainFrame_) mainFrame_->EndWaitCursor();
}

void MainFrameConvertingHost::PumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

bool MainFrameConvertingHost::HasWaveExport(ConvertingDocument& document) {
  return hasWaveExport ? hasWaveExport(document) : false;
}

void* MainFrameConvertingHost::OpenConvertedFile(const std::string& path, int docType, intptr_t handOver) {
  return openConvertedFile ? openConvertedFile(path, docType, handOver) : nullptr;
}

void* MainFrameConvertingHost::OpenConvertedRecording(const std::string& path, int displayValue, bool verticalFlip,
                                                      bool horizontalFlip, intptr_t handOver) {
  return openConvertedRecording ? openConvertedRecording(path, displayValue, verticalFlip, horizontalFlip, handOver)
                                : nullptr;
}

std::unique_ptr<ProgressFace> MainFrameConvertingHost::CreateProgressFace() {
  return std::make_unique<CConvertingProgressDlg>();
}

}  // namespace pelmora
