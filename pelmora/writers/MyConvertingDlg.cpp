#include "pelmora/writers/MyConvertingDlg.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <utility>
#include <deque>

#include "common/src/TextScan.h"
#include "develix/src/WorkerPool.h"
#include "pelmora/conversion/OutputFormats.h"
#include "pelmora/writers/src/ConversionThreads.h"
#include "pelmora/writers/src/FrameTimes.h"
#include "pelmora/writers/src/PackedDib.h"
#include "pelmora/writers/src/ZeroedBuffers.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/FormatSystemError.h"
#include "ulvolib/Utility/Handle.h"
#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/image/ReplacingFile.h"

namespace pelmora {

namespace gdi = platform::gdi;

void SplitOutputPath(const std::string& path, std::string& folder, std::string& name, std::string& extension) {
  const size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = file.rfind('.');
  name = dot == std::string::npos ? file : file.substr(0, dot);
  extension = dot == std::string::npos ? std::string() : file.substr(dot);
}

CMyConvertingDlg::CMyConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath,
                                   int exportMode)
    : CConvertingDlg([&host] { return host.CreateProgressFace(); }),
      m_doc(document),
      m_host(host),
      m_outputPath(std::move(outputPath)) {
  SplitOutputPath(m_outputPath, m_folder, m_name, m_ext);
  m_seqBase = m_name + "_";
  if (m_doc.Settings().automaticConversion) {
    std::string prefix, number;
    SplitNameAndNumber(m_name, prefix, number, false);
    if (!number.empty()) {
      m_seqBase = prefix;
      m_startNumber = std::strtoll(number.c_str(), nullptr, 10);
    }
  }
  m_useAvi2 = m_doc.Settings().avi2 ? 1 : 0;
  m_exporter = ConvExFactory(exportMode, m_doc).Create();
  if (!m_exporter) m_exporter = ConvExFactory(0, m_doc).Create();
}

CMyConvertingDlg::~CMyConvertingDlg() = default;

void CMyConvertingDlg::MakeFrameFileName(std::string& out, int64_t index) const {
  out = m_drive + m_folder + m_seqBase + detail::Printf("%08lld", static_cast<long long>(m_startNumber + index)) + m_ext;
}

int CMyConvertingDlg::WriteDib(int64_t index, const uint8_t* dib, size_t dibSize, int32_t outputNumber,
                               std::string& errorText) {
  if (dib == nullptr || dibSize < gdi::kInfoHeaderSize) {
    errorText = kCannotCreateFrame;
    return 0;
  }
  const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(dib);
  const uint64_t offset = gdi::kInfoHeaderSize + uint64_t{gdi::colorTableEntries(h)} * 4;
  if (offset > dibSize) {
    errorText = kCannotCreateFrame;
    return 0;
  }
  return WriteImage(index, dib, dib + offset, dibSize - static_cast<size_t>(offset), outputNumber, errorText);
}

bool CMyConvertingDlg::ExportFrame(const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                                   detail::DibView& image) {
  const uint8_t* packed = header;
  if (bits != header + gdi::kInfoHeaderSize) {
    m_exportInput.resize(gdi::kInfoHeaderSize + bitSize);
    std::memcpy(m_exportInput.data(), header, gdi::kInfoHeaderSize);
    std::memcpy(m_exportInput.data() + gdi::kInfoHeaderSize, bits, bitSize);
    packed = m_exportInput.data();
  }
  const uint8_t* out = nullptr;
  size_t outBits = 0;
  if (!m_exporter || !m_exporter->Export(packed, gdi::kInfoHeaderSize + bitSize, outputNumber, out, outBits))
    return false;
  return detail::ViewDib(out, out + gdi::kInfoHeaderSize, outBits, image);
}

const uint8_t* CMyConvertingDlg::JoinDib(const uint8_t* header, const uint8_t* bits, size_t bitSize,
                                         bool withColorTable, size_t& dibSize) {
  return JoinDib(header, bits, bitSize, withColorTable, dibSize, m_packed);
}

const uint8_t* CMyConvertingDlg::JoinDib(const uint8_t* header, const uint8_t* bits, size_t bitSize,
                                         bool withColorTable, size_t& dibSize, std::vector<uint8_t>& joined) {
  size_t offset = gdi::kInfoHeaderSize;
  if (withColorTable) offset += size_t{gdi::colorTableEntries(gdi::decodeInfoHeader(header))} * 4;
  dibSize = offset + bitSize;
  if (bits == header + offset) return header;
  joined.resize(dibSize);
  std::memcpy(joined.data(), header, offset);
  std::memcpy(joined.data() + offset, bits, bitSize);
  return joined.data();
}

void CMyConvertingDlg::ShowFileError(int error) const {
  std::string text;
  // A failure the system did not report (a frame the coder refused) has no system text to show:
  // the frame's error text and the failure notification tell it.
  if (error == 0 || !ulvo::FormatSystemError(error, text)) return;
  if (text.size() > 1024) text.resize(1024);
  platform::window::messageBox(text, {}, platform::window::MB_OK | platform::window::MB_ICONERROR);
}

bool CMyConvertingDlg::WriteFrameFile(const std::string& path, const void* head, size_t headSize, const void* body,
                                      size_t bodySize, std::string& errorText) {
  PendingFrameFile pending;
  WritePendingFrameFile(pending, path, head, headSize, body, bodySize);
  return CommitFrameFile(pending, errorText);
}

void CMyConvertingDlg::WritePendingFrameFile(PendingFrameFile& pending, const std::string& path, const void* head,
                                             size_t headSize, const void* body, size_t bodySize) {
  WritePendingFrameFile(pending, path, [&](ulvo::ReplacingFile& file) {
    return file.Write(head, headSize) && (bodySize == 0 || file.Write(body, bodySize));
  });
}

void CMyConvertingDlg::WritePendingFrameFile(PendingFrameFile& pending, const std::string& path,
                                             const std::function<bool(ulvo::ReplacingFile& file)>& write) {
  pending.path = path;
  pending.nameTried = pending.named = false;
  pending.file = std::make_unique<ulvo::ReplacingFile>(path);
  ulvo::ReplacingFile& file = *pending.file;
  errno = 0;
  pending.written = write(file) && file.Close();
  pending.error = pending.written ? 0 : (file.Error() != 0 ? file.Error() : errno);
}

void CMyConvertingDlg::NamePendingFrameFile(PendingFrameFile& pending) {
  pending.nameTried = true;
  pending.named = pending.file != nullptr && pending.written && pending.file->Commit();
}

void CMyConvertingDlg::DropPendingFrameFile(PendingFrameFile& pending) {
  if (pending.named) ::unlink(pending.path.c_str());
  pending.nameTried = pending.named = false;
  pending.file.reset();
}

bool CMyConvertingDlg::CommitFrameFile(PendingFrameFile& pending, std::string& errorText) {
  if (!pending.nameTried) NamePendingFrameFile(pending);
  const bool named = std::exchange(pending.named, false);
  pending.nameTried = false;
  if (!named) {
    ShowFileError(pending.file == nullptr || !pending.written ? pending.error : pending.file->Error());
    errorText = kCannotCreateFrame;
    pending.file.reset();
    return false;
  }
  m_frameFiles.push_back(pending.path);
  pending.file.reset();
  return true;
}

bool CMyConvertingDlg::ExportForCoder(const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                                      detail::DibView& image, std::vector<uint8_t>& own, bool apart) {
  if (!ExportFrame(header, bits, bitSize, outputNumber, image)) return false;
  if (!apart) return true;
  const uint8_t* begin = std::min(header, bits);
  const uint8_t* end = bits + bitSize;
  if (image.bits >= begin && image.bits + image.bitsSize <= end) return true;
  // The exporter's own buffer (or a copy of a frame whose header and rows came apart), which
  // the next frame's export takes over: the coder keeps a copy.
  own.resize(gdi::kInfoHeaderSize + image.bitsSize);
  gdi::encodeInfoHeader(image.header, own.data());
  std::memcpy(own.data() + gdi::kInfoHeaderSize, image.bits, image.bitsSize);
  return detail::ViewDib(own.data(), own.data() + gdi::kInfoHeaderSize, image.bitsSize, image);
}

bool CMyConvertingDlg::FrameCoder::PrepareDib(int64_t index, const uint8_t* dib, size_t dibSize, int32_t outputNumber,
                                              std::string& errorText) {
  if (dib == nullptr || dibSize < gdi::kInfoHeaderSize) {
    errorText = kCannotCreateFrame;
    return false;
  }
  const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(dib);
  const uint64_t offset = gdi::kInfoHeaderSize + uint64_t{gdi::colorTableEntries(h)} * 4;
  if (offset > dibSize) {
    errorText = kCannotCreateFrame;
    return false;
  }
  return PrepareImage(index, dib, dib + offset, dibSize - static_cast<size_t>(offset), outputNumber, errorText);
}

void CMyConvertingDlg::RemoveFrameFiles() {
  for (const std::string& f : m_frameFiles) ::unlink(f.c_str());
  m_frameFiles.clear();
}

void CMyConvertingDlg::StopByLimit(int causeId) {
  m_doc.SetStoppedByLimit(1);
  m_host.ReportAbort(m_outputPath + " " + WriterText(causeId), kIdsConversionAborted);
}

unsigned CMyConvertingDlg::EstimateRemaining(uint64_t ms) {
  const unsigned r = static_cast<unsigned>(std::max(m_remaining, 0));
  unsigned estimate = static_cast<unsigned>(ms * r / 1000);
  if (estimate == 0) estimate = r;
  if (!m_shownEstimate || estimate < m_estimate) m_estimate = estimate;
  m_shownEstimate = true;
  return m_estimate;
}

int CMyConvertingDlg::Write() {
  // 1, 2: the main frame and the frames of the conversion ranges.
  if (!m_host.HasMainFrame()) return 0;
  ConversionDocSettings& settings = m_doc.Settings();
  m_doc.SetStoppedByLimit(0);  // a flag left from an earlier run must not make this one count
  m_hasInfoAhead = false;
  std::vector<ConversionRange> ranges;
  const int64_t total = m_doc.GetConversionRanges(ranges);
  if (total <= 0) {
    Notify(kConvNoFrames, 0);
    return 0;
  }
  ConvertingFcClient* client = m_doc.GetFcClient();
  if (client == nullptr) {  // no server connection: nothing can be developed
    Notify(kConvFailed, 0);
    return 0;
  }
  // 3: the progress window, hidden when the job dialog shows the progress.
  CreateProgress(static_cast<int>(std::min<int64_t>(total, INT32_MAX)), 1, WriterText(kIdsConvert), {});
  if (m_host.HasOwnerWindow() || settings.automaticConversion) {
    ulvo::DebugOutput("CMyConvertingDlg::Write() ::ShowWindow( SW_HIDE )\n");
    ShowWindow(false);
  } else {
    ShowWindow(true);
  }
  // 4: the document's drawing path when overlays or a cut-out are asked for.
  const WriterAppSettings app = m_host.Settings();
  const bool documentPath = settings.superimposeMode != 0 || settings.commentDisplay || app.superimposedPicture ||
                            app.irigLockEvent2 || settings.hasCutOut;
  if (settings.hasCutOut) {
    const ConvRect r = m_doc.GetCutOutRect();
    client->SetConvertRect(r.left, r.top, r.right, r.bottom);
  }
  // 5: one frame buffer for the run, and with several threads one more and a coder for each
  // further frame under way; their zero-filling goes on while the run is set up.
  int imageWidth = 0, imageHeight = 0;
  m_doc.GetImageSize(imageWidth, imageHeight);
  const int64_t bufferSize = std::max({m_doc.GetFrameBufferSize(), int64_t{client->GetBitmapSize()},
                                       detail::PackedDibSize(imageWidth, imageHeight, 24)});
  const size_t bufferBytes = static_cast<size_t>(std::max<int64_t>(bufferSize, gdi::kInfoHeaderSize));
  std::unique_ptr<uint8_t[]> buffer;
  try {
    buffer = std::make_unique_for_overwrite<uint8_t[]>(bufferBytes);
  } catch (const std::bad_alloc&) {
    Notify(kConvFailed, 0);
    return 0;
  }
  FramesAhead frames = MakeFramesAhead(buffer.get(), bufferBytes, false);
  // 6: the frame list.
  m_lists = ConversionFrameLists();
  m_frameCount = BuildConversionList(m_doc, m_lists);
  m_awbOutput = m_lists.awbOutput;
  if (m_frameCount == 0) {
    m_keepOutput = false;
    CloseOutput();
    Notify(kConvNoFrames, 0);
    return 0;
  }
  settings.progressStep = 1;
  m_total = m_remaining = static_cast<int>(std::min<int64_t>(m_frameCount, INT32_MAX));
  SetProgressRange(m_total);
  // 7.
  const int16_t chroma = client->GetChroma();
  Notify(kConvStarted, m_frameCount);
  m_host.BeginWaitCursor();
  // 8: the output.
  const int opened = OpenOutput();
  m_doc.PrepareConversion();
  int result = 1;
  bool chromaOff = false, depthSet = false;
  std::exception_ptr failure;
  if (!opened) {
    Notify(kConvFailed, 0);
    result = 0;
  } else {
    m_exporter->Begin();
    // 9: the output bit depth.
    int bitDepth = 24;
    if (settings.outputBitDepth == 8 || settings.cameraModel == "BW") {
      bitDepth = 8;
      depthSet = true;
      if (chroma != 0) {
        client->SetChroma(0);
        chromaOff = true;
      }
    }
    m_doc.SetOutputBitDepth(bitDepth);
    // 10: the disk watcher.
    const ulvo::HANDLE diskFull = m_host.StartDiskCheck(m_outputPath);
    m_host.ResumeDiskCheck();
    // 11: the frames, block after block.
    const int convRate = EffectiveConvFrameRate(m_doc);
    // The document's overlays of a frame: its counter and texts, then the frame drawn with them
    // into `frame`; the bit size, or -1 when the frame could not be read.
    auto readDocumentFrame = [&](const ConvFnoBlock& block, const ConvFno& fno, uint8_t* frame) -> int64_t {
      if (app.siFrameType != 0)
        m_doc.SetSuperimposeFrame(block.blockNumber, fno.sourceFrame, m_doc.GetSceneList(), m_doc.GetTimeBase());
      else
        m_doc.SetSuperimposeFrame(block.blockNumber, fno.outputNumber, m_lists.conversionRanges, convRate);
      m_doc.SetFramePos(block.blockNumber, fno.sourceFrame);
      return m_doc.ReadFrameBits(block.blockNumber, fno.sourceFrame, frame, bufferBytes);
    };
    auto writeDocumentFrame = [&](const ConvFno& fno, int64_t index, const uint8_t* frame, int64_t bits,
                                  std::string& errorText) -> int {
      detail::DibView view;
      if (bits < 0 || !detail::ReadPackedDib(frame, bufferBytes, view)) return 0;
      return WriteImage(index, frame, view.bits, std::min<size_t>(static_cast<size_t>(bits), view.bitsSize),
                        fno.outputNumber, errorText);
    };
    const FrameWriter writeFrame = [&](const ConvFnoBlock& block, const ConvFno& fno, int64_t index,
                                       std::string& errorText) -> int {
      if (documentPath)
        return writeDocumentFrame(fno, index, buffer.get(), readDocumentFrame(block, fno, buffer.get()), errorText);
      client->ConvertBitmap(block.blockNumber, fno.sourceFrame, buffer.get(), bufferBytes);
      detail::DibView view;
      if (!detail::ReadPackedDib(buffer.get(), bufferBytes, view)) return 0;
      if (settings.verticalFlip || settings.horizontalFlip)
        detail::MirrorRows(buffer.get() + (view.bits - buffer.get()), view.header.biWidth, view.Height(), view.stride,
                           settings.verticalFlip, settings.horizontalFlip);
      const size_t dibSize = static_cast<size_t>(view.bits - buffer.get()) + view.bitsSize;
      return WriteDib(index, buffer.get(), dibSize, fno.outputNumber, errorText);
    };
    if (!frames.coders.empty()) {
      const std::vector<uint8_t*>& slots = frames.buffers;
      std::vector<int64_t> slotBits(slots.size(), -1);  // the document path: what ReadFrameBits answered
      FrameStages stages;
      stages.develop = [&](const ConvFnoBlock& block, const ConvFno& fno, int slot) {
        uint8_t* frame = slots[static_cast<size_t>(slot)];
        if (documentPath) {
          slotBits[static_cast<size_t>(slot)] = readDocumentFrame(block, fno, frame);
          return;
        }
        client->ConvertBitmap(block.blockNumber, fno.sourceFrame, frame, bufferBytes);
        detail::DibView view;
        if ((settings.verticalFlip || settings.horizontalFlip) && detail::ReadPackedDib(frame, bufferBytes, view))
          detail::MirrorRows(frame + (view.bits - frame), view.header.biWidth, view.Height(), view.stride,
                             settings.verticalFlip, settings.horizontalFlip);
      };
      stages.prepare = [&](const ConvFno& fno, int64_t index, int slot, FrameCoder& coder,
                           std::string& errorText) -> bool {
        const uint8_t* frame = slots[static_cast<size_t>(slot)];
        detail::DibView view;
        if (documentPath) {
          const int64_t bits = slotBits[static_cast<size_t>(slot)];
          if (bits < 0 || !detail::ReadPackedDib(frame, bufferBytes, view)) return false;
          return coder.PrepareImage(index, frame, view.bits, std::min<size_t>(static_cast<size_t>(bits), view.bitsSize),
                                    fno.outputNumber, errorText);
        }
        if (!detail::ReadPackedDib(frame, bufferBytes, view)) return false;
        const size_t dibSize = static_cast<size_t>(view.bits - frame) + view.bitsSize;
        return coder.PrepareDib(index, frame, dibSize, fno.outputNumber, errorText);
      };
      // The information file's text (13) while the last frames are coded, where the loop's thread
      // would wait for them: the frame lists, the recording's information and the development
      // settings it reads are those of the run's end once every frame has been developed.
      if (!settings.automaticConversion) stages.lastCoding = [this] { PrepareInfoText(); };
      frames.zeroing->Wait();
      result = RunFramesAhead(*client, diskFull, stages, frames.coders, failure);
    } else {
      result = RunFrames(*client, diskFull, writeFrame, failure);
    }
  }
  frames = {};  // the coders go before the output closes
  // 12: close the output; what was written is kept.
  if (opened) {
    m_host.StopDiskCheck();
    m_exporter->End();
  }
  result = FinishOutput(result, opened != 0, failure);
  const bool stoppedByLimit = m_doc.IsStoppedByLimit() != 0;
  buffer.reset();
  // 13: the information file.
  if ((result != 0 || (stoppedByLimit && m_keepOutput)) && !settings.automaticConversion) result = WriteInfoFile();
  // 14, 15: the conversion rectangle, bit depth and chroma back as they were.
  if (documentPath && !settings.keepRect) {
    const int32_t pixels = client->GetDispPixcels();
    client->SetConvertRect(0, 0, static_cast<int16_t>(((pixels >> 16) & 0xFFFF) - 1),
                           static_cast<int16_t>((pixels & 0xFFFF) - 1));
  }
  m_host.EndWaitCursor();
  if (depthSet) m_doc.SetOutputBitDepth(24);
  if (chromaOff) client->SetChroma(chroma);
  // 16: the source, and the closing notification.
  if (result != 0 || (stoppedByLimit && m_keepOutput)) {
    if (m_complete && !stoppedByLimit && m_written == m_frameCount) DeleteSourceFiles();
    Notify(kConvDone, 0);
  }
  if (failure) std::rethrow_exception(failure);
  return result;
}

int CMyConvertingDlg::RunFrames(ConvertingFcClient& client, ulvo::HANDLE diskFull, const FrameWriter& writeFrame,
                                std::exception_ptr& failure) {
  using Clock = std::chrono::steady_clock;
  int result = 1;
  int64_t index = 0;
  std::string errorText;
  try {
    for (const ConvFnoBlock& block : m_lists.conversion.Blocks()) {
      for (int32_t i = 0; i < block.frameCount; ++i) {
        const ConvFno fno = block.GetFno(i);
        const Clock::time_point start = Clock::now();
        errorText.clear();
        if (diskFull != nullptr && ulvo::WaitForSingleObject(diskFull, 0) == ulvo::WAIT_OBJECT_0) {
          StopByLimit(kIdsCauseDiskFull);
          Notify(kConvFailed, 0);
          return 0;
        }
        try {
          client.SetCurrentFrame(block.blockNumber, fno.sourceFrame);
        } catch (...) {
          CountSkippedFrame();
          continue;
        }
        result = writeFrame(block, fno, index, errorText);
        ++index;
        if (result == 0) {
          if (!errorText.empty()) ulvo::DebugOutput("%s", errorText.c_str());
          Notify(kConvFailed, 0);
          return 0;
        }
        if (!CountWrittenFrame(start)) return 0;
        m_host.PumpMessages();
        if (m_cancelled) return 0;
      }
    }
  } catch (...) {
    // A development call failed: the run is cleaned up and the failure passed on afterwards.
    failure = std::current_exception();
    Notify(kConvFailed, 0);
    return 0;
  }
  return result;
}

CMyConvertingDlg::FramesAhead::FramesAhead() = default;
CMyConvertingDlg::FramesAhead::FramesAhead(FramesAhead&&) noexcept = default;
CMyConvertingDlg::FramesAhead::~FramesAhead() = default;  // the filling (declared last) goes first

CMyConvertingDlg::FramesAhead& CMyConvertingDlg::FramesAhead::operator=(FramesAhead&& other) noexcept {
  zeroing.reset();
  coders = std::move(other.coders);
  buffers = std::move(other.buffers);
  more = std::move(other.more);
  zeroing = std::move(other.zeroing);
  return *this;
}

CMyConvertingDlg::FramesAhead CMyConvertingDlg::MakeFramesAhead(uint8_t* first, size_t size, bool firstZeroed) {
  FramesAhead frames;
  auto alone = [&] {
    if (!firstZeroed) detail::FillZero({&first, 1}, size);
    return FramesAhead{};
  };
  const int threads = detail::ConversionThreads();
  if (threads <= 1) return alone();
  try {
    for (int i = 0; i < detail::FramesUnderWay(threads); ++i) {
      std::unique_ptr<FrameCoder> coder = MakeFrameCoder();
      if (coder == nullptr) return alone();
      frames.coders.push_back(std::move(coder));
    }
    if (frames.coders.size() < 2) return alone();
    for (size_t i = 1; i < frames.coders.size(); ++i)
      frames.more.push_back(std::make_unique_for_overwrite<uint8_t[]>(size));
    frames.buffers.push_back(first);
    for (const auto& more : frames.more) frames.buffers.push_back(more.get());
    frames.zeroing = std::make_unique<detail::ZeroFilling>(
        std::span<uint8_t* const>(frames.buffers).subspan(firstZeroed ? 1 : 0), size);
  } catch (const std::bad_alloc&) {
    frames = {};  // a filling under way is awaited before its buffers go
    return alone();
  }
  return frames;
}

int CMyConvertingDlg::RunFramesAhead(ConvertingFcClient& client, ulvo::HANDLE diskFull, const FrameStages& stages,
                                     std::vector<std::unique_ptr<FrameCoder>>& coders, std::exception_ptr& failure) {
  using Clock = std::chrono::steady_clock;
  develix::WorkerPool& pool = develix::WorkerPool::instance();
  // A frame of the conversion list on its way: skipped (it could not be selected), or developed
  // into a slot, prepared and coded there.
  struct Frame {
    const ConvFnoBlock* block = nullptr;
    ConvFno fno{};
    bool skipped = false;
    int slot = -1;
    bool prepared = false;
    std::string errorText;  // what preparing it left
  };
  // A buffer and a coder, and the coding of the frame it holds.
  struct Slot {
    FrameCoder* coder = nullptr;
    develix::WorkerPool::Task task;
    std::exception_ptr failure;  // what the coding threw, passed on in the frame's turn
    bool busy = false;
    bool held = false;  // prepared, its coding not posted yet
  };
  std::vector<Slot> slots(coders.size());
  for (size_t i = 0; i < coders.size(); ++i) slots[i].coder = coders[i].get();
  std::deque<Frame> underWay;  // in the list's order
  // Every way out: the codings still queued are taken back, those running awaited, and what the
  // frames left coded goes.
  struct Drain {
    std::vector<Slot>& slots;
    develix::WorkerPool& pool;
    ~Drain() {
      for (Slot& s : slots)
        if (s.busy) {
          pool.withdraw(s.task);
          s.coder->Drop();
          s.busy = false;
        }
    }
  } drain{slots, pool};

  // The frames of the conversion list in order.
  const auto& blocks = m_lists.conversion.Blocks();
  size_t blockAt = 0;
  int32_t frameAt = 0;
  bool listDone = false;  // every frame of the list taken (developed and prepared, or skipped)
  int64_t left = 0;       // frames of the list after the one taken last
  for (const ConvFnoBlock& b : blocks) left += std::max<int32_t>(b.frameCount, 0);
  auto next = [&](Frame& f) {
    while (blockAt < blocks.size() && frameAt >= blocks[blockAt].frameCount) {
      ++blockAt;
      frameAt = 0;
    }
    listDone = blockAt >= blocks.size();
    if (listDone) return false;
    f = Frame{};
    f.block = &blocks[blockAt];
    f.fno = blocks[blockAt].GetFno(frameAt++);
    --left;
    return true;
  };
  // The codings of the list's last frames are held until the last frame has been developed, then
  // posted together: those frames are developed on every thread, and their codings share the
  // threads the list's end leaves free, where the last frame's coding alone kept one busy while
  // the others waited. The held frames, the last one among them, leave one buffer for a frame
  // coded or written before them.
  const int64_t holdLast = slots.size() >= 3 ? static_cast<int64_t>(slots.size()) - 2 : -1;
  std::vector<Slot*> held;  // in the list's order
  held.reserve(slots.size());
  auto postCoding = [&](Slot& slot) {
    slot.held = false;
    pool.post(slot.task, [at = &slot] {
      try {
        at->coder->Code();
      } catch (...) {
        at->failure = std::current_exception();
      }
    });
  };
  auto postHeld = [&] {
    for (Slot* slot : held) postCoding(*slot);
    held.clear();
  };

  int result = 1;
  int64_t index = 0;
  detail::FrameTimes frameTimes(slots.size(), Clock::now());
  std::string errorText;
  // The frame whose coded bytes go to the output on a worker (WriteOut) while the loop develops
  // the next one; its Write answers in its turn, before the next frame's disk check. Declared
  // after the drain, so that the write is awaited (or taken back) before the coders go.
  Slot* writing = nullptr;
  std::exception_ptr writeFailure;  // what WriteOut threw, passed on in the frame's turn
  develix::WorkerPool::Task writeOut;
  // A frame that could not be written ends the run in its turn: the failure passed on, logged
  // and notified.
  auto frameFailed = [&]() -> bool {
    if (stages.failed) stages.failed(errorText);
    if (!errorText.empty()) ulvo::DebugOutput("%s", errorText.c_str());
    Notify(kConvFailed, 0);
    result = 0;
    return false;
  };
  // The frame written out, in its turn: its Write, the count, the stop request, the window
  // messages and Cancel. False when the run ends there (the result is set then).
  auto finishWrite = [&]() -> bool {
    if (writing == nullptr) return true;
    Slot& slot = *std::exchange(writing, nullptr);
    pool.wait(writeOut);
    if (writeFailure) std::rethrow_exception(std::exchange(writeFailure, nullptr));
    const int written = slot.coder->Write(errorText);
    slot.busy = false;
    if (written == 0) return frameFailed();
    const Clock::time_point now = Clock::now();
    if (!CountWrittenFrame(now - frameTimes.Written(now))) {
      result = 0;
      return false;
    }
    m_host.PumpMessages();
    if (m_cancelled) {
      result = 0;
      return false;
    }
    return true;
  };
  // The oldest frame under way in its turn, as RunFrames takes a frame: the disk check, then the
  // skip, or the write (awaiting its coding) whose bytes go out on a worker, answered by
  // finishWrite; the frame written out before is answered first. False when the run ends there
  // (the result is set then).
  auto writeOldest = [&]() -> bool {
    if (!finishWrite()) return false;
    Frame f = std::move(underWay.front());
    underWay.pop_front();
    if (diskFull != nullptr && ulvo::WaitForSingleObject(diskFull, 0) == ulvo::WAIT_OBJECT_0) {
      StopByLimit(kIdsCauseDiskFull);
      Notify(kConvFailed, 0);
      result = 0;
      return false;
    }
    if (f.skipped) {
      CountSkippedFrame();
      return true;
    }
    Slot& slot = slots[static_cast<size_t>(f.slot)];
    errorText = std::move(f.errorText);
    if (f.prepared) {
      if (slot.held) postHeld();  // the held codings are posted before one is awaited
      pool.wait(slot.task);
      if (slot.failure) std::rethrow_exception(std::exchange(slot.failure, nullptr));
      writing = &slot;
      pool.post(writeOut, [&writeFailure, coder = slot.coder] {
        try {
          coder->WriteOut();
        } catch (...) {
          writeFailure = std::current_exception();
        }
      });
      return true;
    }
    slot.busy = false;
    return frameFailed();
  };
  // Whether the oldest frame under way can be written without waiting.
  auto oldestReady = [&] {
    const Frame& f = underWay.front();
    if (f.skipped || !f.prepared) return true;
    const Slot& slot = slots[static_cast<size_t>(f.slot)];
    return !slot.held && pool.ran(slot.task);
  };

  try {
    Frame frame;
    bool more = next(frame);
    bool lastCoding = static_cast<bool>(stages.lastCoding);  // not run yet
    std::exception_ptr developFailure;
    for (;;) {
      if (!more || developFailure) postHeld();
      // The frames whose coding has run are written at once, in their order.
      while (!underWay.empty() && oldestReady())
        if (!writeOldest()) return 0;
      if (lastCoding && listDone && !developFailure) {
        lastCoding = false;
        stages.lastCoding();
      }
      if (!more || developFailure) {
        if (underWay.empty()) {
          if (!finishWrite()) return 0;
          break;
        }
        if (!writeOldest()) return 0;
        continue;
      }
      auto freeSlot = std::find_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.busy; });
      if (freeSlot == slots.end()) {
        // Every buffer holds a frame under way: the oldest is written first (its coding awaited).
        if (!writeOldest()) return 0;
        continue;
      }
      try {
        client.SetCurrentFrame(frame.block->blockNumber, frame.fno.sourceFrame);
      } catch (...) {
        frame.skipped = true;
        underWay.push_back(std::move(frame));
        more = next(frame);
        continue;
      }
      frame.slot = static_cast<int>(freeSlot - slots.begin());
      try {
        stages.develop(*frame.block, frame.fno, frame.slot);
      } catch (...) {
        // The frames before this one are written first, as they were in the loop of one frame
        // after another; the failure ends the run after them, unless something ends it before.
        developFailure = std::current_exception();
        continue;
      }
      try {
        frame.prepared = stages.prepare(frame.fno, index, frame.slot, *freeSlot->coder, frame.errorText);
        if (frame.prepared && left <= holdLast) {
          held.push_back(&*freeSlot);
          freeSlot->held = true;
        } else if (frame.prepared) {
          postCoding(*freeSlot);
        }
      } catch (...) {
        // As a failed development: in this frame's turn, after the frames before it.
        developFailure = std::current_exception();
        continue;
      }
      freeSlot->busy = true;
      ++index;
      // A frame that cannot be written ends the run in its turn: none is started after it.
      if (!frame.prepared) more = false;
      underWay.push_back(std::move(frame));
      if (more) more = next(frame);
    }
    if (developFailure) {
      // The frame that failed had its disk check first.
      if (diskFull != nullptr && ulvo::WaitForSingleObject(diskFull, 0) == ulvo::WAIT_OBJECT_0) {
        StopByLimit(kIdsCauseDiskFull);
        Notify(kConvFailed, 0);
        return 0;
      }
      std::rethrow_exception(developFailure);
    }
  } catch (...) {
    // A development call failed: the run is cleaned up and the failure passed on afterwards.
    failure = std::current_exception();
    Notify(kConvFailed, 0);
    return 0;
  }
  return result;
}

void CMyConvertingDlg::CountSkippedFrame() {
  // The frame cannot be selected: it is skipped and counted off, and the loop goes on.
  ++m_skipped;
  Notify(kConvRemaining, m_estimate);
  --m_remaining;
}

bool CMyConvertingDlg::CountWrittenFrame(std::chrono::steady_clock::time_point start) {
  ++m_written;
  StepProgress();
  --m_remaining;
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const uint64_t ms =
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  const unsigned seconds = EstimateRemaining(ms);
  SetTimeText(FormatRemainingTime(seconds));
  Notify(kConvRemaining, seconds);
  if (!m_host.IsStopRequested()) return true;
  Notify(kConvStopRequested, 0);
  m_cancelled = 1;
  return false;
}

int CMyConvertingDlg::FinishOutput(int result, bool opened, const std::exception_ptr& failure) {
  m_complete = result != 0 && m_skipped == 0 && !failure;
  // Whatever ended the run (Cancel, the stop request, a frame that could not be written, a
  // limit), the output is closed and what was written stays: a closed file is a valid, shorter
  // one. Only a run without frames to convert removes its output (before it gets here).
  m_keepOutput = opened;
  errno = 0;
  const bool closed = CloseOutput() != 0;
  const int closeError = errno;
  if (m_keepOutput && !closed) {
    // The output could not be completed: what was written is gone, and the run failed. A full
    // volume is told as such; a run a limit stopped has told why already.
    if (m_doc.IsStoppedByLimit() == 0) {
      if (closeError == ENOSPC)
        StopByLimit(kIdsCauseDiskFull);
      else
        m_host.ReportAbort(m_outputPath + " " + WriterText(kIdsCauseOutputNotClosed), kIdsConversionAborted);
    }
    RemoveFrameFiles();
    m_keepOutput = false;
    m_complete = false;
    if (result != 0) Notify(kConvFailed, 0);
    result = 0;
  }
  // Frames that could not be selected were reported one by one as they were skipped; the run
  // goes on without them (the source is then not deleted).
  if (m_skipped > 0) ulvo::DebugOutput("CMyConvertingDlg::Write() : %d frames could not be read\n", m_skipped);
  return result;
}

void CMyConvertingDlg::DeleteSourceFiles() {
  std::string ext = m_ext;
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  ConvertingFcClient* client = m_doc.GetFcClient();
  if (!m_host.Settings().deleteSourceAfterConversion || ext == ".pkv" || client == nullptr ||
      m_doc.Settings().automaticConversion)
    return;
  const std::vector<std::string> files = client->GetFileNames();
  m_doc.CloseFiles();
  for (const std::string& f : files) {
    if (::unlink(f.c_str()) == 0) continue;
    std::string reason;
    ulvo::FormatSystemError(errno, reason);
    m_host.AppendDeletionError(detail::Printf(WriterText(kIdsDeleteFailed).c_str(), f.c_str(), reason.c_str()));
  }
}

// ---- information text ----

void CMyConvertingDlg::AppendFormatInfo(std::string& text) {
  const std::string shutter = m_doc.GetShutterText();
  if (!shutter.empty()) text += "ShutterSpeed : " + shutter + "\n";
}

void CMyConvertingDlg::AppendConversionParams(std::string& text) {
  // The parameters go through a file of our own: a fresh name, created exclusively in the
  // user's temporary folder, removed on every path.
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/fcv_temp-XXXXXX.$$$";
  const int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) {
    text.clear();
    return;
  }
  ::close(fd);
  struct Remove {
    const std::string& path;
    ~Remove() { ::unlink(path.c_str()); }
  } remove{pattern};
  if (m_doc.SaveConvParam(pattern, true) == 0) {
    text.clear();
    return;
  }
  std::ifstream in(pattern, std::ios::binary);
  if (!in) {
    text.clear();
    return;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += "\n" + line;
  }
  if (in.bad()) {
    text.clear();
    return;
  }
  text += "\n\n";
}

void CMyConvertingDlg::BuildInfoText(std::string& text, int withFrameLists) {
  ConvertingFcClient* client = m_doc.GetFcClient();
  if (client != nullptr && m_doc.IsInformationReady()) {
    const size_t before = text.size();
    try {
      if (std::unique_ptr<ConversionInfoText> info = m_doc.CreateConversionInfo()) {
        info->AppendPropertyText(text);
        ConversionInfoArgs args;
        args.lists = &m_lists;
        args.extension = m_ext.empty() ? std::string() : m_ext.substr(1);
        args.fourcc = GetFourcc();
        args.quality = GetQuality();
        args.withFrameLists = withFrameLists != 0;
        args.awbOutput = m_awbOutput;
        args.appendFormatInfo = [this](std::string& t) { AppendFormatInfo(t); };
        info->AppendConversionText(text, args);
      }
    } catch (const ulvo::ulvoException& e) {
      ulvo::DebugOutput("BuildInfoText: %s\n", e.message.c_str());
      text.resize(before);
    } catch (const std::exception& e) {
      ulvo::DebugOutput("BuildInfoText: %s\n", e.what());
      text.resize(before);
    } catch (...) {
      ulvo::DebugOutput("BuildInfoText: the recording's information could not be read\n");
      text.resize(before);
    }
  }
  AppendConversionParams(text);
}

std::string CMyConvertingDlg::InfoFileName(const std::string& folder, const std::string& base,
                                           const std::string& extension) {
  std::string suffix;
  if (!extension.empty() && extension[0] == '.') {
    suffix = extension;
    std::replace(suffix.begin(), suffix.end(), '.', '_');
  } else {
    suffix = "_" + extension;
  }
  if (!base.empty() && base.back() == '_') suffix.erase(std::remove(suffix.begin(), suffix.end(), '_'), suffix.end());
  return folder + base + suffix + ".txt";
}

void CMyConvertingDlg::PrepareInfoText() {
  m_infoAhead.clear();
  BuildInfoText(m_infoAhead, 1);
  m_hasInfoAhead = true;
}

int CMyConvertingDlg::WriteInfoText(const std::string& path) {
  m_infoPath = path;
  std::string text;
  if (m_hasInfoAhead)
    text = std::move(m_infoAhead);
  else
    BuildInfoText(text, 1);
  m_hasInfoAhead = false;
  ulvo::ReplacingFile file(path);
  if (!file.Write(text.data(), text.size()) || !file.Commit()) {
    ShowFileError(file.Error());
    return 0;
  }
  return 1;
}

int CMyConvertingDlg::WriteInfoFile() { return WriteInfoText(InfoFileName(m_drive + m_folder, m_seqBase, m_ext)); }

}  // namespace pelmora
