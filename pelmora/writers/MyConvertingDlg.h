#pragma once
// CMyConvertingDlg: one conversion of a recording into an output format. It builds the list of
// frames to convert, runs the frame loop (Write) with progress, remaining time, cancel, the
// job dialog's stop request and the disk watcher, reports to the job dialog through
// notifications, writes the information file beside the output and, when asked, deletes the
// source recording after a complete conversion. The per-format writers supply the operations
// that open, write and close one output.
//
// Single-file outputs are written under a temporary name and take their name when they are
// closed, however the run ended (Cancel, the stop request, a frame that could not be written or
// a limit leave a valid, shorter output); only an output that cannot be completed is removed.
// A frame that cannot be selected is skipped and the run goes on. The source recording is
// deleted only after a run that wrote every planned frame, skipped none, was not stopped by a
// limit and closed its output without error.

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/conversion/ConvFrameList.h"
#include "pelmora/writers/ConvEx.h"
#include "pelmora/writers/ConvertingDlg.h"
#include "pelmora/writers/ConvertingDocument.h"
#include "pelmora/writers/ConvertingHost.h"
#include "ulvolib/Utility/Handle.h"

namespace pelmora {

namespace detail {
struct DibView;
}

// The error text a writer leaves when a frame cannot be written.
inline constexpr const char* kCannotCreateFrame = "Cannot create frame.\n";

class CMyConvertingDlg : public CConvertingDlg {
 public:
  // Document type codes of the converted files' documents.
  enum DocType : int { kDocAvi = 8, kDocBmp = 10, kDocJpeg = 11, kDocTiff = 12 };

  CMyConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath, int exportMode);
  ~CMyConvertingDlg() override;

  // Folder + sequence base + the eight-digit number (start number + index) + extension.
  virtual void MakeFrameFileName(std::string& out, int64_t index) const;
  // The conversion; nonzero when it finished (and, outside automatic conversion, its
  // information file was written). A zero result with the document's stopped-by-limit flag
  // set still means the output written so far is complete. Exceptions of the server's
  // development calls reach the caller after the run has been cleaned up.
  virtual int Write();
  // A frame as a header and its rows; 1 when written.
  virtual int WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize,
                         int32_t outputNumber, std::string& errorText) = 0;
  // A packed DIB: finds the rows behind the header and colour table and calls WriteImage.
  virtual int WriteDib(int64_t index, const uint8_t* dib, size_t dibSize, int32_t outputNumber,
                       std::string& errorText);
  virtual int OpenOutput() { return 1; }
  // Closes the output: kept under its final name when KeepOutput() says so (the run opened
  // it), else removed.
  virtual int CloseOutput() { return 1; }
  virtual void OpenResultDocument() = 0;
  virtual int WriteInfoFile();
  virtual void AppendFormatInfo(std::string& text);
  virtual void AppendConversionParams(std::string& text);
  virtual void BuildInfoText(std::string& text, int withFrameLists);
  virtual uint32_t GetFourcc() { return 0; }
  virtual int GetQuality() { return 0; }

  const std::string& OutputPath() const { return m_outputPath; }
  const ConversionFrameLists& Lists() const { return m_lists; }
  ConvExBase* Exporter() const { return m_exporter.get(); }
  int SkippedFrames() const { return m_skipped; }
  int64_t FramesWritten() const { return m_written; }
  // The information file's path (valid after WriteInfoFile ran).
  const std::string& InfoFilePath() const { return m_infoPath; }
  // Frame files this run wrote (image sequences).
  const std::vector<std::string>& FrameFiles() const { return m_frameFiles; }
  bool KeepOutput() const { return m_keepOutput; }

 protected:
  // Writes one frame file of an image sequence under a temporary name and renames it; a
  // failure shows the file error and leaves kCannotCreateFrame.
  bool WriteFrameFile(const std::string& path, const void* data, size_t size, std::string& errorText) {
    return WriteFrameFile(path, data, size, nullptr, 0, errorText);
  }
  // The same for a head and a body written one after the other (no copy of the body).
  bool WriteFrameFile(const std::string& path, const void* head, size_t headSize, const void* body, size_t bodySize,
                      std::string& errorText);
  // The packed DIB of a frame given as header and rows (no copy when they lie together),
  // handed to the exporter; false when the exporter gives nothing usable.
  bool ExportFrame(const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                   detail::DibView& image);
  // A header and its rows as one packed DIB (the header's own buffer when the rows follow it,
  // after the colour table when `withColorTable`); `dibSize` receives its size.
  const uint8_t* JoinDib(const uint8_t* header, const uint8_t* bits, size_t bitSize, bool withColorTable,
                         size_t& dibSize);
  // Shows a file error (the system's text) in a message box.
  void ShowFileError(int error) const;
  // A message box runs the window messages, which may reach the document and its server: a
  // frame being developed ahead is finished first. Call before showing a box while a frame
  // is written.
  void WaitForFrameAhead() const {
    if (m_frameAhead != nullptr && m_frameAhead->valid()) m_frameAhead->wait();
  }
  // The run's frame count (for writers that size their output).
  int64_t FrameCount() const { return m_frameCount; }
  // Notification to the job dialog.
  void Notify(int code, int64_t value) { m_host.Notify(code, value); }
  // Reports a storage limit: the stopped-by-limit flag and the abort message.
  void StopByLimit(int causeId);
  // Writes the information text to `path` under a temporary name.
  int WriteInfoText(const std::string& path);
  // The information file name of a base and an extension.
  static std::string InfoFileName(const std::string& folder, const std::string& base, const std::string& extension);
  // Removes the frame files written by this run.
  void RemoveFrameFiles();
  // Writes one frame (the frame is selected on the server); 1 when written.
  using FrameWriter =
      std::function<int(const ConvFnoBlock& block, const ConvFno& frame, int64_t index, std::string& errorText)>;
  // The frame loop over the conversion list: disk-full test, selection (a frame that cannot be
  // selected is skipped and counted), the writer, progress, remaining time, the stop request
  // and Cancel. An exception of a development call ends the loop and is kept in `failure`.
  int RunFrames(ConvertingFcClient& client, ulvo::HANDLE diskFull, const FrameWriter& writeFrame,
                std::exception_ptr& failure);
  // A frame in two stages: `develop` develops the selected frame into buffer 0 or 1 (on a
  // thread of its own, while the frame before is written); `write` writes that buffer's frame
  // on the calling thread. Either may throw as the development calls do.
  struct FrameStages {
    std::function<void(const ConvFnoBlock& block, const ConvFno& frame, int slot)> develop;
    std::function<int(const ConvFnoBlock& block, const ConvFno& frame, int64_t index, int slot, std::string& errorText)>
        write;
  };
  // The frame loop of RunFrames with one frame of look-ahead: frame n + 1 is selected and
  // developed while frame n is written. Frames are written, counted, timed and reported in
  // order, as RunFrames does; the server is never called while the window messages run, and a
  // frame developed ahead of a run that ends is dropped unwritten.
  int RunFramesAhead(ConvertingFcClient& client, ulvo::HANDLE diskFull, const FrameStages& stages,
                     std::exception_ptr& failure);
  // Closes the output, keeping what was written, and turns a failed close into a failed run;
  // returns the result.
  int FinishOutput(int result, bool opened, const std::exception_ptr& failure);
  // Deletes the recording's files after a complete conversion when the options ask for it.
  void DeleteSourceFiles();
  // Updates the remaining-time estimate after a frame of `ms` milliseconds.
  unsigned EstimateRemaining(uint64_t ms);
  // A frame that cannot be selected: counted as skipped and off the remaining ones.
  void CountSkippedFrame();
  // A written frame of a run begun at `start`: counted, progress and remaining time shown;
  // false when the user asked to stop (the run ends as cancelled).
  bool CountWrittenFrame(std::chrono::steady_clock::time_point start);

  ConvertingDocument& m_doc;
  ConvertingHost& m_host;
  std::string m_outputPath;
  std::string m_drive;   // always empty: there are no drive letters
  std::string m_folder;  // with its final '/'
  std::string m_name;
  std::string m_ext;     // with its dot
  std::string m_seqBase;
  int64_t m_startNumber = 0;
  ConversionFrameLists m_lists;
  std::unique_ptr<ConvExBase> m_exporter;
  int m_useAvi2 = 0;
  int32_t m_awbOutput = kNoFrameHigh;

  // The run.
  int64_t m_frameCount = 0;
  int64_t m_written = 0;
  int m_skipped = 0;
  bool m_keepOutput = false;
  bool m_complete = false;
  bool m_shownEstimate = false;
  unsigned m_estimate = 0;
  std::vector<std::string> m_frameFiles;
  std::string m_infoPath;
  std::vector<uint8_t> m_packed;       // a frame whose header and rows came apart
  std::vector<uint8_t> m_exportInput;  // the same, on its way to the exporter
  const std::future<bool>* m_frameAhead = nullptr;  // the frame developed while one is written
};

// The output path split into folder (with '/'), name and extension (with its dot).
void SplitOutputPath(const std::string& path, std::string& folder, std::string& name, std::string& extension);

}  // namespace pelmora
