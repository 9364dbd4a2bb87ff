#pragma once
// What the conversion writers use of the main frame and the application: the progress
// notifications to the job dialog, the stop flag, the disk watcher, the wait cursor, abort
// reports, the deletion-error text, the application's conversion settings, opening converted
// files, the file-system limit, the message pump and the progress window. The program's
// implementation lives with the main frame; tests give their own.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ulvolib/Utility/Handle.h"

namespace pelmora {

class ConvertingDocument;

// The writers' notification message (WM_APP + 0x252) and its codes (wParam).
inline constexpr unsigned kWmConvNotify = 0x8000 + 0x252;
enum ConvNotification : int {
  kConvStarted = 2,         // lParam: frames to convert
  kConvRemaining = 11,      // lParam: estimated seconds left
  kConvStopRequested = 12,  // the job dialog's stop request was seen
  kConvDone = 13,
  kConvPkvStopped = 14,     // a recorded-file copy ended well but a stop was requested
  kConvFailed = 15,
  kConvNoFrames = 16,
};

// The application's settings the writers read.
struct WriterAppSettings {
  bool superimposedPicture = false;  // [CONVERSION] SPI_IMG_SET
  bool irigLockEvent2 = false;       // [ZELO] IRIG_LOCK_EVENT2
  int siFrameType = 0;               // [CONVERSION] SI_FRAME_TYPE
  int burstWritePkv = 0;             // [CONVERSION] BURST_WRITE_PKV
  int fileSystemMarginMb = 0;        // [ZELO] FILESYSTEM_MRGN
  bool deleteSourceAfterConversion = false;
};

// The progress window of a writer or a segment scan (a Qt dialog in the program).
class ProgressFace {
 public:
  virtual ~ProgressFace() = default;
  // Makes the window with its caption and message; `onCancel` runs when Cancel is pressed.
  virtual bool Create(const std::string& caption, const std::string& message, std::function<void()> onCancel) = 0;
  virtual void Show(bool show) = 0;
  virtual void SetRange(int total) = 0;
  virtual void SetRemainingText(const std::string& text) = 0;
  virtual void SetTimeText(const std::string& text) = 0;
  virtual void Step() = 0;
  virtual void Destroy() = 0;
};

class ConvertingHost {
 public:
  virtual ~ConvertingHost() = default;

  virtual bool HasMainFrame() { return true; }
  virtual WriterAppSettings Settings() { return {}; }

  // Whether the job dialog registered a window for the notifications, and sending one.
  virtual bool HasNotifyWindow() { return false; }
  virtual void NotifyConversion(int code, int64_t value) {}
  // The writers' names for asking and sending: nothing goes out without a registered window.
  bool HasOwnerWindow() { return HasNotifyWindow(); }
  void NotifyOwnerWindow(int code, int64_t value) { NotifyConversion(code, value); }
  // The main frame's stop flag.
  virtual bool IsStopRequested() { return false; }

  // Points the disk watcher at the volume of the path; the event is signalled when it fills.
  virtual ulvo::HANDLE StartDiskCheck(const std::string& path) { return nullptr; }
  virtual void ResumeDiskCheck() {}
  virtual void StopDiskCheck() {}

  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}
  // Reports a conversion that ended early: the title string's text followed by the detail.
  virtual void ReportAbort(const std::string& detail, int titleId);
  virtual void AppendDeletionError(const std::string& line) {}
  // Runs the pending window messages.
  virtual void PumpMessages() {}

  virtual bool HasWaveExport(ConvertingDocument& document) { return false; }
  // True when every file stays within the file-size limit of its volume's file system
  // (4 GiB on FAT volumes), the sizes in bytes.
  virtual bool CheckFileSystemLimits(const std::map<std::string, uint64_t>& files);

  // Opens a converted file as a document of the type (8 AVI, 10 BMP, 11 JPEG, 12 TIFF) and
  // gives it the hand-over value; null when it could not be opened.
  virtual void* OpenConvertedFile(const std::string& path, int docType, intptr_t handOver) { return nullptr; }
  virtual void* OpenConvertedRecording(const std::string& path, int displayValue, bool verticalFlip,
                                       bool horizontalFlip, intptr_t handOver) {
    return nullptr;
  }

  // The progress window; null runs without one.
  virtual std::unique_ptr<ProgressFace> CreateProgressFace() { return nullptr; }
};

}  // namespace pelmora
