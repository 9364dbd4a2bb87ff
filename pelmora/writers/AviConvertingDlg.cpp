#include "pelmora/writers/AviConvertingDlg.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "movie/Avi.h"
#include "common/src/TextScan.h"
#include "pelmora/writers/src/PackedDib.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/NumberUtil.h"
#include "ulvolib/avi/AVI2.h"
#include "ulvolib/image/Jpeg.h"
#include "ulvolib/image/ReplacingFile.h"

namespace pelmora {

namespace vfw = platform::vfw;
namespace gdi = platform::gdi;

namespace {

void ShowCodecMessage(const std::string& detail) {
  platform::window::messageBox(detail::Printf(WriterText(kIdsCodecMissingWriter).c_str(), detail.c_str()), {},
                               platform::window::MB_OK | platform::window::MB_ICONERROR);
}

// The exported frame must have the size the stream was made for.
bool FitsStream(const detail::DibView& image, int width, int height) {
  return image.header.biWidth == width && image.Height() == height && image.header.biBitCount == 24;
}

}  // namespace

// ---- shared ----

CAviWriterBase::CAviWriterBase(ConvertingDocument& document, ConvertingHost& host, std::string outputPath,
                               int exportMode)
    : CMyConvertingDlg(document, host, std::move(outputPath), exportMode) {}

// The writers close their files as they go; a file never committed is removed.
CAviWriterBase::~CAviWriterBase() = default;

int CAviWriterBase::CloseOutput() {
  ReleaseWriter();
  int closed = 1;
  if (m_avi2) {
    closed = m_avi2->Close();
    m_avi2.reset();
  } else if (m_file && m_keepOutput) {
    closed = movie::IsFinishedAviFile(m_file->TempPath()) ? 1 : 0;
  }
  return FinishFile(closed);
}

int CAviWriterBase::WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize,
                               int32_t outputNumber, std::string& errorText) {
  size_t dibSize = 0;
  const uint8_t* dib = JoinDib(header, bits, bitSize, m_rowsAfterColorTable, dibSize);
  return WriteDib(index, dib, dibSize, outputNumber, errorText);
}

bool CAviWriterBase::ReserveFile(const std::string& path) {
  m_file = std::make_unique<ulvo::ReplacingFile>(path);
  if (!m_file->IsOpen() || !m_file->Close()) {
    ShowFileError(m_file->Error());
    m_file.reset();
    return false;
  }
  return true;
}

int CAviWriterBase::WriteAvi2Frame(const void* bits, size_t size, std::string& errorText) {
  uint32_t coded = 0;
  uint64_t total = 0;
  errno = 0;
  const bool added = m_avi2 && size <= UINT32_MAX && m_avi2->AddFrame(bits, static_cast<uint32_t>(size), coded, total);
  m_writeError = added ? 0 : errno;
  return Avi2FrameAdded(added, total, errorText);
}

bool CAviWriterBase::StoppedByFullVolume(std::string& errorText) {
  if (m_writeError != ENOSPC) return false;
  StopByLimit(kIdsCauseDiskFull);
  errorText.clear();
  return true;
}

int CAviWriterBase::Avi2FrameAdded(bool added, uint64_t total, std::string& errorText) {
  if (!added) {
    if (StoppedByFullVolume(errorText)) return 0;
    errorText = kCannotCreateFrame;
    return 0;
  }
  const uint64_t margin = static_cast<uint64_t>(std::max(m_host.Settings().fileSystemMarginMb, 0)) * 1048576;
  if (!m_host.CheckFileSystemLimits({{m_doc.Settings().outputPath, total + margin}})) {
    StopByLimit(kIdsCauseFileSystemSize);
    errorText.clear();
    return 0;
  }
  return 1;
}

int CAviWriterBase::MapMovieResult(int32_t result, std::string& errorText) {
  if (result == 0) return 1;
  if (result == movie::kSizeLimitReached) {
    StopByLimit(kIdsCauseAviSize);  // the frame that reached the limit is in the file
    errorText.clear();
  } else if (!StoppedByFullVolume(errorText)) {
    errorText = kCannotCreateFrame;
  }
  return 0;
}

int CAviWriterBase::FinishFile(int closeResult) {
  if (!m_file) return closeResult;
  if (!m_keepOutput) {
    m_file->Discard();
    m_file.reset();
    return 1;
  }
  const bool committed = closeResult != 0 && m_file->Commit();
  if (!committed) m_file->Discard();
  m_file.reset();
  return committed ? 1 : 0;
}

void CAviWriterBase::OpenResultDocument() {
  m_host.OpenConvertedFile(m_outputPath, kDocAvi, m_doc.Settings().handOver);
  m_doc.Settings().handOver = 0;
}

int CAviWriterBase::WriteInfoFile() {
  std::string folder, name, extension;
  SplitOutputPath(m_doc.Settings().outputPath, folder, name, extension);
  return WriteInfoText(InfoFileName(m_drive + folder, name, extension));
}

// ---- codec writer ----

CAviConvertingDlg::CAviConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath,
                                     int exportMode)
    : CAviWriterBase(document, host, std::move(outputPath), exportMode) {
  m_rowsAfterColorTable = true;
  const ConversionDocSettings& s = m_doc.Settings();
  m_grey8 = s.outputBitDepth == 8;
  m_fourcc = m_grey8 ? vfw::kFccDIB : s.fourcc;
  m_quality = s.quality;
  m_keyFrameInterval = s.keyFrameInterval;
  m_bytesPerSecond = s.bytesPerSecond;
  if (!ReserveFile(m_outputPath)) return;
  try {
    if (m_useAvi2)
      m_avi2 = std::make_unique<ulvo::AVI2>(m_file->TempPath(), ulvo::kOpenWrite);
    else
      m_video = std::make_unique<movie::CVideoAvi>(m_file->TempPath(), vfw::OF_CREATE | vfw::OF_WRITE);
  } catch (const movie::CMovieException& e) {
    ulvo::DebugOutput("CAviConvertingDlg: %s\n", e.text ? e.text : "");
  }
}

int CAviConvertingDlg::OpenOutput() {
  int W = 0, H = 0;
  m_exporter->GetImageSize(W, H);
  const ConversionDocSettings& s = m_doc.Settings();
  vfw::AVISTREAMINFO info;
  info.fccType = vfw::streamtypeVIDEO;
  info.fccHandler = m_fourcc;
  info.dwScale = s.aviScale;
  info.dwRate = s.aviRate;
  info.dwSuggestedBufferSize = static_cast<uint32_t>(int64_t{s.bytesPerPixel} * W * H);
  info.dwQuality = static_cast<uint32_t>(m_quality);
  info.rcFrame = {0, 0, W, H};
  vfw::AVICOMPRESSOPTIONS options;
  options.fccType = vfw::streamtypeVIDEO;
  options.fccHandler = m_fourcc;
  options.dwKeyFrameEvery = static_cast<uint32_t>(m_keyFrameInterval);
  options.dwQuality = static_cast<uint32_t>(m_quality);
  options.dwBytesPerSecond = static_cast<uint32_t>(m_bytesPerSecond);
  options.dwFlags = vfw::AVICOMPRESSF_VALID;
  if (!s.codecState.empty()) {
    m_codecState.assign(s.codecState.size() / 2, 0);
    if (!m_codecState.empty() && ulvo::HexToBytes(m_codecState.data(), s.codecState.c_str(), m_codecState.size() * 2)) {
      options.lpParms = m_codecState.data();
      options.cbParms = static_cast<uint32_t>(m_codecState.size());
    }
  }
  m_infoText.clear();
  BuildInfoText(m_infoText, 0);
  int ok = 0;
  try {
    if (m_avi2) {
      ulvo::CreateParams p;
      p.streamInfo = &info;
      p.expectedFrames = static_cast<uint32_t>(std::min<int64_t>(FrameCount(), UINT32_MAX));
      p.extraChunkId = vfw::kFccTxts;
      p.extraData = m_infoText.data();
      p.extraSize = static_cast<uint32_t>(m_infoText.size());
      p.builtInJpeg = 0;
      p.openDml = 1;
      p.grey = m_grey8 ? 1 : 0;
      ok = m_avi2->Create(p);
      if (ok) ok = m_avi2->SetCompression(options);
      if (!ok) ShowCodecMessage(vfw::FourCCText(m_fourcc));
    } else if (m_video) {
      int32_t hr = m_video->OpenStream(&info, &options, W, H);
      if (hr == 0) hr = m_video->WriteStreamData(vfw::kFccTxts, m_infoText.data(), static_cast<int32_t>(m_infoText.size()));
      ok = hr == 0;
      if (!ok) ShowCodecMessage(vfw::FourCCText(m_fourcc));
    } else {
      ShowCodecMessage("Failed CreateStream");
    }
  } catch (const movie::CMovieException& e) {
    ShowCodecMessage(e.text ? e.text : "");
    ok = 0;
  } catch (...) {
    ShowCodecMessage("Failed CreateStream");
    ok = 0;
  }
  m_width = W;
  m_height = H;
  return ok;
}

CAviConvertingDlg::~CAviConvertingDlg() = default;

void CAviConvertingDlg::ReleaseWriter() {
  m_video.reset();
  m_codecState.clear();
}

int CAviConvertingDlg::WriteDib(int64_t index, const uint8_t* dib, size_t dibSize, int32_t outputNumber,
                                std::string& errorText) {
  errorText.clear();
  detail::DibView frame, image;
  if (!detail::ReadPackedDib(dib, dibSize, frame) ||
      !ExportFrame(dib, frame.bits, frame.bitsSize, outputNumber, image) || !FitsStream(image, m_width, m_height)) {
    errorText = kCannotCreateFrame;
    return 0;
  }
  if (m_avi2) {
    if (!m_grey8) return WriteAvi2Frame(image.bits, image.bitsSize, errorText);
    const size_t stride = gdi::dibStride(m_width, 8);
    m_grey.resize(stride * static_cast<size_t>(m_height));
    detail::GreyFromRgb(image, m_grey.data(), stride);
    return WriteAvi2Frame(m_grey.data(), m_grey.size(), errorText);
  }
  if (!m_video) {
    errorText = kCannotCreateFrame;
    return 0;
  }
  errno = 0;
  const int32_t result = m_video->Write(static_cast<int32_t>(index), image.bits, static_cast<int32_t>(image.bitsSize));
  m_writeError = result == 0 ? 0 : errno;
  return MapMovieResult(result, errorText);
}

void CAviConvertingDlg::AppendFormatInfo(std::string& text) {
  const ConversionDocSettings& s = m_doc.Settings();
  text += "Video codec : " + s.codecName + "\n";
  text += "FCC HANDLER : " + vfw::FourCCText(m_fourcc) + "\n";
  text += detail::Printf("QUALITY : %ld\n", static_cast<long>(m_quality));
  if (s.awbFrame == kNoFrameLow || s.awbFrame == kNoFrameHigh)
    text += "AWB_FRMNO : \n";
  else
    text += detail::Printf("AWB_FRMNO : %ld\n", static_cast<long>(s.awbFrame));
  CMyConvertingDlg::AppendFormatInfo(text);
}

// ---- motion-JPEG writer ----

CMjpegConvertingDlg::CMjpegConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath,
                                         int exportMode)
    : CAviWriterBase(document, host, std::move(outputPath), exportMode), m_quality(document.Settings().quality) {}

CMjpegConvertingDlg::~CMjpegConvertingDlg() = default;

void CMjpegConvertingDlg::ReleaseWriter() { m_mjpeg.reset(); }

int CMjpegConvertingDlg::OpenOutput() {
  int W = 0, H = 0;
  m_exporter->GetImageSize(W, H);
  m_width = W;
  m_height = H;
  m_infoText.clear();
  BuildInfoText(m_infoText, 0);
  const ConversionDocSettings& s = m_doc.Settings();
  if (!ReserveFile(s.outputPath)) return 0;
  if (m_useAvi2) {
    m_avi2 = std::make_unique<ulvo::AVI2>(m_file->TempPath(), ulvo::kOpenWrite);
    vfw::AVISTREAMINFO info;
    info.fccType = vfw::streamtypeVIDEO;
    info.fccHandler = vfw::kFccMJPG;
    info.dwSuggestedBufferSize = static_cast<uint32_t>(int64_t{W} * H * 3);
    info.rcFrame = {0, 0, W, H};
    info.dwScale = s.aviScale;
    info.dwRate = s.aviRate;
    info.dwQuality = static_cast<uint32_t>(m_quality);
    ulvo::CreateParams p;
    p.streamInfo = &info;
    p.expectedFrames = static_cast<uint32_t>(std::min<int64_t>(FrameCount(), UINT32_MAX));
    p.extraChunkId = vfw::kFccTxts;
    p.extraData = m_infoText.data();
    p.extraSize = static_cast<uint32_t>(m_infoText.size());
    p.builtInJpeg = 1;
    p.openDml = 1;
    return m_avi2->Create(p) != 0 ? 1 : 0;
  }
  m_mjpeg = std::make_unique<movie::CMjpegAvi>();
  int32_t hr = m_mjpeg->Create(m_file->TempPath(), 0, W, H, s.aviRate, static_cast<uint32_t>(m_quality), s.aviScale);
  if (hr == 0) hr = m_mjpeg->WriteStreamData(vfw::kFccTxts, m_infoText.data(), static_cast<int32_t>(m_infoText.size()));
  return hr == 0 ? 1 : 0;
}

class CMjpegConvertingDlg::Coder : public FrameCoder {
 public:
  Coder(CMjpegConvertingDlg& writer, bool apart) : m_writer(writer), m_apart(apart) {}

  // The rows behind the header to PrepareDib, as CAviWriterBase::WriteImage gives them to WriteDib
  // (joined in the coder's own buffer when they lie apart and the coder codes apart).
  bool PrepareImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                    std::string& errorText) override {
    size_t dibSize = 0;
    const uint8_t* dib =
        m_apart ? JoinDib(header, bits, bitSize, m_writer.m_rowsAfterColorTable, dibSize, m_joined)
                : m_writer.JoinDib(header, bits, bitSize, m_writer.m_rowsAfterColorTable, dibSize);
    return PrepareDib(index, dib, dibSize, outputNumber, errorText);
  }
  bool PrepareDib(int64_t index, const uint8_t* dib, size_t dibSize, int32_t outputNumber,
                  std::string& errorText) override {
    const Clock::time_point start = Clock::now();
    m_index = index;
    m_length = 0;
    m_code = false;
    errorText.clear();
    detail::DibView frame;
    if (!detail::ReadPackedDib(dib, dibSize, frame) ||
        !m_writer.ExportForCoder(dib, frame.bits, frame.bitsSize, outputNumber, m_image, m_own, m_apart) ||
        !FitsStream(m_image, m_writer.m_width, m_writer.m_height) || (!m_writer.m_avi2 && !m_writer.m_mjpeg)) {
      errorText = kCannotCreateFrame;
      m_spent = Clock::now() - start;
      Trace();
      return false;
    }
    // The OpenDML writer codes no frame shorter than its stream's image.
    m_code = !m_writer.m_avi2 || m_image.bitsSize >= m_writer.m_avi2->SourceImageSize();
    m_spent = Clock::now() - start;
    return true;
  }
  void Code() override {
    const Clock::time_point start = Clock::now();
    // The coder is opened as the file's own by its first coding, on the thread that codes (with
    // a coder a frame under way, setting each up and clearing its frame-sized block on the loop's
    // thread held the first frames up); the file's coding parameters are set before the first
    // frame. A coder that cannot be opened codes nothing, which the write reports as the file's
    // own coder's failure.
    if (m_code && !m_jpeg.IsOpen())
      m_writer.m_avi2 ? m_writer.m_avi2->OpenSoftCoder(m_jpeg, m_coded) : m_writer.m_mjpeg->OpenCoder(m_jpeg, m_coded);
    if (m_code && m_jpeg.IsOpen()) m_length = m_jpeg.Compress(m_image.bits, m_coded.data(), m_coded.size());
    m_spent += Clock::now() - start;
  }
  // The chunk into the file; what it answered, for Write.
  void WriteOut() override {
    const Clock::time_point start = Clock::now();
    // The system's reason is read on this thread, where the write failed.
    errno = 0;
    if (m_writer.m_avi2)
      m_added = m_writer.m_avi2->AddCodedFrame(m_coded.data(), m_length, m_chunk, m_total);
    else
      m_result = m_writer.m_mjpeg->WriteCoded(static_cast<int32_t>(m_index), m_coded.data(), m_length);
    m_error = (m_writer.m_avi2 ? m_added : m_result == 0) ? 0 : errno;
    m_writtenOut = true;
    m_spent += Clock::now() - start;
  }
  int Write(std::string& errorText) override {
    if (!m_writtenOut) WriteOut();
    m_writtenOut = false;
    const Clock::time_point start = Clock::now();
    m_writer.m_writeError = m_error;
    const int result = m_writer.m_avi2 ? m_writer.Avi2FrameAdded(m_added, m_total, errorText)
                                       : m_writer.MapMovieResult(m_result, errorText);
    m_spent += Clock::now() - start;
    Trace();
    return result;
  }

 private:
  using Clock = std::chrono::steady_clock;
  // The frame's own time: its preparation, coding and write, not its wait behind other frames.
  void Trace() const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(m_spent);
    ulvo::DebugOutput("== MJPEG Convert %lu MSEC\n", static_cast<unsigned long>(ms.count()));
  }

  CMjpegConvertingDlg& m_writer;
  const bool m_apart;
  ulvo::CJpeg2 m_jpeg;
  ulvo::JpegBlock m_coded;
  uint32_t m_length = 0;  // the coded frame's bytes, 0 when nothing was coded
  // What WriteOut left: whether it ran for the frame, and the output's answer.
  bool m_writtenOut = false;
  bool m_added = false;
  int m_error = 0;  // errno of a write that failed
  uint32_t m_chunk = 0;
  uint64_t m_total = 0;
  int32_t m_result = 0;
  bool m_code = false;
  int64_t m_index = 0;
  detail::DibView m_image;
  std::vector<uint8_t> m_own;
  std::vector<uint8_t> m_joined;
  Clock::duration m_spent{};
};

std::unique_ptr<CMyConvertingDlg::FrameCoder> CMjpegConvertingDlg::MakeFrameCoder() {
  return std::make_unique<Coder>(*this, true);
}

int CMjpegConvertingDlg::WriteDib(int64_t index, const uint8_t* dib, size_t dibSize, int32_t outputNumber,
                                  std::string& errorText) {
  if (!m_coder) m_coder = std::make_unique<Coder>(*this, false);
  return m_coder->WriteDibNow(index, dib, dibSize, outputNumber, errorText);
}

void CMjpegConvertingDlg::AppendFormatInfo(std::string& text) {
  text += "Video codec : " + m_doc.Settings().codecName + "\n";
  text += detail::Printf("QUALITY : %ld\n", static_cast<long>(m_quality));
  text += "\n";
  CMyConvertingDlg::AppendFormatInfo(text);
}

}  // namespace pelmora
