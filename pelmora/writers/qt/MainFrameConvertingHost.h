#pragma once
// The writers' host in the program: the main frame's disk watcher, wait cursor and message
// pump, the options' conversion settings, the progress window, the job dialog's notification
// window and the stop flag it sets, the deletion-error text, and message boxes for abort
// reports. Opening converted files goes through hooks that the document kinds install.

#include <functional>
#include <optional>
#include <string>

#include "pelmora/writers/ConvertingHost.h"
#include "platform/window/MessageTarget.h"

namespace pelmora {

class AppOptions;
class CMainFrame;

class MainFrameConvertingHost : public ConvertingHost {
 public:
  // Either may be null (no main frame: conversions refuse to start).
  MainFrameConvertingHost(CMainFrame* mainFrame, const AppOptions* options);

  bool HasMainFrame() override { return mainFrame_ != nullptr; }
  WriterAppSettings Settings() override;
  bool HasNotifyWindow() override { return notifyWindow_.has_value(); }
  // Sends kWmConvNotify (wParam the code, lParam the value) to the registered window.
  void NotifyConversion(int code, int64_t value) override;
  bool IsStopRequested() override { return stopRequested_; }
  ulvo::HANDLE StartDiskCheck(const std::string& path) override;
  void ResumeDiskCheck() override;
  void StopDiskCheck() override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  void AppendDeletionError(const std::string& line) override { deletionErrors_ += line; }
  void PumpMessages() override;
  bool HasWaveExport(ConvertingDocument& document) override;
  void* OpenConvertedFile(const std::string& path, int docType, intptr_t handOver) override;
  void* OpenConvertedRecording(const std::string& path, int displayValue, bool verticalFlip, bool horizontalFlip,
                               intptr_t handOver) override;
  std::unique_ptr<ProgressFace> CreateProgressFace() override;

  // The job dialog's window for the notifications (none: nothing is sent).
  void RegisterNotifyWindow(platform::window::TargetRef target) { notifyWindow_ = target; }
  void UnregisterNotifyWindow() { notifyWindow_.reset(); }
  // The job dialog's stop command.
  void RequestStop(bool stop) { stopRequested_ = stop; }
  const std::string& DeletionErrors() const { return deletionErrors_; }
  void ClearDeletionErrors() { deletionErrors_.clear(); }
  // The options dialog's "delete the source after conversion".
  void SetDeleteSourceAfterConversion(bool on) { deleteSource_ = on; }

  // Installed by the document kinds.
  std::function<void*(const std::string& path, int docType, intptr_t handOver)> openConvertedFile;
  std::function<void*(const std::string& path, int displayValue, bool verticalFlip, bool horizontalFlip,
                      intptr_t handOver)>
      openConvertedRecording;
  std::function<bool(ConvertingDocument&)> hasWaveExport;

 private:
  CMainFrame* mainFrame_;
  const AppOptions* options_;
  std::optional<platform::window::TargetRef> notifyWindow_;
  bool stopRequested_ = false;
  bool deleteSource_ = false;
  std::string deletionErrors_;
};

}  // namespace pelmora
