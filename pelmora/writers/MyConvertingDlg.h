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
#include <memory>
#include <string>
#include <vector>

#include "pelmora/conversion/ConvFrameList.h"
#include "pelmora/writers/ConvEx.h"
#include "pelmora/writers/ConvertingDlg.h"
#include "pelmora/writers/ConvertingDocument.h"
#include "pelmora/writers/ConvertingHost.h"
#include "ulvolib/Utility/Handle.h"
#include "ulvolib/image/ReplacingFile.h"

namespace pelmora {

namespace detail {
struct DibView;
class ZeroFilling;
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

  // Coding a frame apart from the frame loop. A writer whose frames can be coded without its
  // output, the document or the window messages makes a coder for each frame under way; with
  // more than one thread the loop hands each developed frame to one on its own thread (Prepare,
  // the writer's checks and the export), codes it on a worker thread while it develops the
  // frames after (Code), and writes the coded frames in their order: the bytes on a worker while
  // it develops the next frame (WriteOut), the answer on its own thread (Write).
  class FrameCoder {
   public:
    virtual ~FrameCoder() = default;
    // The frame as WriteImage takes it; false, with the error text WriteImage would leave, when
    // it cannot be written. What Code reads stays put until Code has run (Export copies what
    // does not lie in the frame's own buffer).
    virtual bool PrepareImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize,
                              int32_t outputNumber, std::string& errorText) = 0;
    // The frame as WriteDib takes it: the rows behind the header and colour table to
    // PrepareImage, as CMyConvertingDlg::WriteDib does.
    virtual bool PrepareDib(int64_t index, const uint8_t* dib, size_t dibSize, int32_t outputNumber,
                            std::string& errorText);
    // On a worker thread: codes the prepared frame, touching nothing but the coder, the frame and
    // the output's coding parameters (set before the first frame).
    virtual void Code() = 0;
    // On a worker thread, once the frames before have been written and answered for: puts the
    // coded frame's bytes into the output, touching nothing but the coder and the output (no
    // message, no limit or state of the writer's; Write answers for them). A coder that does
    // nothing here writes its frame in Write.
    virtual void WriteOut() {}
    // Writes the coded frame (what WriteOut left); 1 when written, else 0 with the error text
    // (and any message shown), as WriteImage answers.
    virtual int Write(std::string& errorText) = 0;
    // The run ended before the coded frame was written: what coding left (a temporary file) goes.
    virtual void Drop() {}
    // The frame prepared, coded and written at once, as WriteImage and WriteDib answer.
    int WriteImageNow(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                      std::string& errorText) {
      if (!PrepareImage(index, header, bits, bitSize, outputNumber, errorText)) return 0;
      Code();
      WriteOut();
      return Write(errorText);
    }
    int WriteDibNow(int64_t index, const uint8_t* dib, size_t dibSize, int32_t outputNumber, std::string& errorText) {
      if (!PrepareDib(index, dib, dibSize, outputNumber, errorText)) return 0;
      Code();
      WriteOut();
      return Write(errorText);
    }
  };
  // A coder for one frame under way, or null when the writer codes no frame apart.
  virtual std::unique_ptr<FrameCoder> MakeFrameCoder() { return nullptr; }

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
  // A frame file in steps, for the coders: written under its temporary name (on a worker
  // thread), given its name in the frame's turn (NamePendingFrameFile, on a worker thread from
  // FrameCoder::WriteOut, or else by CommitFrameFile), and answered for in that turn
  // (CommitFrameFile, on the loop's thread), which shows the file error and leaves
  // kCannotCreateFrame as WriteFrameFile does. A file that is never committed is removed when it
  // goes; one named but not answered for, by DropPendingFrameFile.
  struct PendingFrameFile {
    std::unique_ptr<ulvo::ReplacingFile> file;
    std::string path;
    bool written = false;  // every byte written and the file closed
    int error = 0;         // the system error when not
    bool nameTried = false;  // NamePendingFrameFile ran for this file
    bool named = false;      // and the file took its name
  };
  static void WritePendingFrameFile(PendingFrameFile& pending, const std::string& path, const void* head,
                                    size_t headSize, const void* body, size_t bodySize);
  // The same with the bytes written by `write` (false when it could not write them all).
  static void WritePendingFrameFile(PendingFrameFile& pending, const std::string& path,
                                    const std::function<bool(ulvo::ReplacingFile& file)>& write);
  static void NamePendingFrameFile(PendingFrameFile& pending);
  bool CommitFrameFile(PendingFrameFile& pending, std::string& errorText);
  // The run ended before the frame was answered for: its file goes, named or not.
  static void DropPendingFrameFile(PendingFrameFile& pending);
  // The exported image of a frame (ExportFrame); for a coder that codes `apart` from the loop, in
  // memory that stays put while it reads: the frame's own buffer when the export is the frame
  // itself, else a copy in `own`.
  bool ExportForCoder(const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                      detail::DibView& image, std::vector<uint8_t>& own, bool apart);
  // The packed DIB of a frame given as header and rows (no copy when they lie together),
  // handed to the exporter; false when the exporter gives nothing usable.
  bool ExportFrame(const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                   detail::DibView& image);
  // A header and its rows as one packed DIB (the header's own buffer when the rows follow it,
  // after the colour table when `withColorTable`); `dibSize` receives its size.
  const uint8_t* JoinDib(const uint8_t* header, const uint8_t* bits, size_t bitSize, bool withColorTable,
                         size_t& dibSize);
  // The same, joined (when they lie apart) in `joined` instead of the writer's own buffer.
  static const uint8_t* JoinDib(const uint8_t* header, const uint8_t* bits, size_t bitSize, bool withColorTable,
                                size_t& dibSize, std::vector<uint8_t>& joined);
  // Shows a file error (the system's text) in a message box; nothing for 0 (no system error).
  void ShowFileError(int error) const;
  // The run's frame count (for writers that size their output).
  int64_t FrameCount() const { return m_frameCount; }
  // Notification to the job dialog.
  void Notify(int code, int64_t value) { m_host.NotifyOwnerWindow(code, value); }
  // Reports a storage limit: the stopped-by-limit flag and the abort message.
  void StopByLimit(int causeId);
  // Writes the information text to `path` under a temporary name: the text BuildInfoText gives
  // now, or the one PrepareInfoText kept.
  int WriteInfoText(const std::string& path);
  // Builds the information text of the run's end ahead, while the last frames are coded (nothing
  // it reads changes from then on): WriteInfoText takes it.
  void PrepareInfoText();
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
  // A frame in stages for RunFramesAhead, each on the loop's thread: `develop` develops the
  // selected frame into buffer `slot`; `prepare` hands that buffer's frame to the slot's coder
  // (FrameCoder::PrepareDib or PrepareImage, as the frame path gives it), false with the error
  // text when the frame cannot be written; `failed`, when given, hears of a frame that could not
  // be written before the run ends. Either of the first two may throw as the development calls
  // do. `lastCoding`, when given, runs once when every frame of the list has been developed and
  // prepared, while the last codings go on (before those frames are written and answered for,
  // so the run may still end otherwise): work of the run's end that touches neither the frames
  // nor the output.
  struct FrameStages {
    std::function<void(const ConvFnoBlock& block, const ConvFno& frame, int slot)> develop;
    std::function<bool(const ConvFno& frame, int64_t index, int slot, FrameCoder& coder, std::string& errorText)>
        prepare;
    std::function<void(const std::string& errorText)> failed;
    std::function<void()> lastCoding;
  };
  // The frame loop of RunFrames with the coding of the frames on worker threads: frame n is
  // coded while the frames after it are developed, with one buffer and one coder for each frame
  // under way (`coders`, at least two); the list's last frames (with three buffers or more, as
  // many as leave one free) are coded together once the last has been developed. Frames are
  // written, counted, timed and reported in order, as RunFrames does, each in its turn after the
  // disk check; the window messages run after each written frame, never while a frame is
  // developed; frames developed or coded ahead of a run that ends are dropped unwritten.
  int RunFramesAhead(ConvertingFcClient& client, ulvo::HANDLE diskFull, const FrameStages& stages,
                     std::vector<std::unique_ptr<FrameCoder>>& coders, std::exception_ptr& failure);
  // A coder and a frame buffer for each frame under way when the frame loop runs on several
  // threads (the run's own buffer the first); none with one thread, when the writer codes no
  // frame apart or when memory is short.
  struct FramesAhead {
    FramesAhead();
    FramesAhead(FramesAhead&&) noexcept;
    // The filling under way is awaited before the buffers go.
    FramesAhead& operator=(FramesAhead&& other) noexcept;
    ~FramesAhead();
    std::vector<std::unique_ptr<FrameCoder>> coders;
    std::vector<uint8_t*> buffers;
    std::vector<std::unique_ptr<uint8_t[]>> more;  // the buffers after the first
    // The buffers' zero-filling on the worker threads, under way until its Wait() (before the
    // first frame is developed into one of them); it goes before the buffers do.
    std::unique_ptr<detail::ZeroFilling> zeroing;
  };
  // The buffers after `first` (of `size` bytes) are zero-filled, and `first` too unless
  // `firstZeroed`: with frames under way, by `zeroing` while the caller goes on; else before the
  // call returns.
  FramesAhead MakeFramesAhead(uint8_t* first, size_t size, bool firstZeroed);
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
  std::string m_infoAhead;  // what PrepareInfoText built, when m_hasInfoAhead
  bool m_hasInfoAhead = false;
  std::vector<uint8_t> m_packed;       // a frame whose header and rows came apart
  std::vector<uint8_t> m_exportInput;  // the same, on its way to the exporter
};

// The output path split into folder (with '/'), name and extension (with its dot).
void SplitOutputPath(const std::string& path, std::string& folder, std::string& name, std::string& extension);

}  // namespace pelmora
