#include "pelmora/writers/StillConvertingDlg.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pelmora/writers/src/ConversionThreads.h"
#include "pelmora/writers/src/FrameTiff.h"
#include "pelmora/writers/src/PackedDib.h"
#include "pelmora/writers/src/ZeroedBuffers.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/image/Jpeg.h"
#include "ulvolib/image/ReplacingFile.h"

namespace pelmora {

namespace gdi = platform::gdi;

// ---- TIFF ----

class CTiffConvertingDlg::Coder : public FrameCoder {
 public:
  Coder(CTiffConvertingDlg& writer, bool custom, bool apart) : m_writer(writer), m_custom(custom), m_apart(apart) {}

  bool PrepareImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                    std::string& errorText) override {
    m_writer.MakeFrameFileName(m_path, index);
    return m_custom ? PrepareDelivered(header, bits, bitSize, errorText)
                    : PrepareExported(header, bits, bitSize, outputNumber, errorText);
  }
  void Code() override {
    if (m_custom) {
      m_tiff.WriteImage(m_width, m_height, m_samples, m_bitCount, m_bits);
      WritePendingFrameFile(m_file, m_path, [this](ulvo::ReplacingFile& file) { return m_tiff.SaveTo(file) != 0; });
      return;
    }
    // One byte a pixel (the first of its three) for 8 bits, else red, green, blue; rows top first.
    m_tiff.WriteFrame(m_image, m_grey);
    WritePendingFrameFile(m_file, m_path, [this](ulvo::ReplacingFile& file) { return m_tiff.SaveFrameTo(file) != 0; });
  }
  // The file takes its name on a worker, in the frame's turn.
  void WriteOut() override { NamePendingFrameFile(m_file); }
  int Write(std::string& errorText) override { return m_writer.CommitFrameFile(m_file, errorText) ? 1 : 0; }
  void Drop() override { DropPendingFrameFile(m_file); }

 private:
  bool PrepareExported(const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                       std::string& errorText) {
    if (!m_writer.ExportForCoder(header, bits, bitSize, outputNumber, m_image, m_own, m_apart) ||
        m_image.header.biBitCount != 24) {
      errorText = kCannotCreateFrame;
      return false;
    }
    m_grey = m_writer.m_doc.Settings().outputBitDepth == 8;
    return true;
  }
  // The server's image: 1 sample for 8 and 16 bits, 3 for 24, 32 and 48.
  bool PrepareDelivered(const uint8_t* header, const uint8_t* bits, size_t bitSize, std::string& errorText) {
    const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(header);
    switch (h.biBitCount) {
      case 8: case 16: m_samples = 1; break;
      case 24: case 32: case 48: m_samples = 3; break;
      default: errorText = kCannotCreateFrame; return false;
    }
    const int bitsPerSample = h.biBitCount / m_samples;
    const uint64_t need = uint64_t(std::max(h.biWidth, 0)) * static_cast<uint64_t>(std::abs(h.biHeight)) *
                          m_samples * ((bitsPerSample + 7) / 8);
    if (need == 0 || need > bitSize) {
      errorText = kCannotCreateFrame;
      return false;
    }
    m_width = static_cast<uint32_t>(h.biWidth);
    m_height = static_cast<uint32_t>(std::abs(h.biHeight));
    m_bitCount = h.biBitCount;
    m_bits = bits;
    return true;
  }

  CTiffConvertingDlg& m_writer;
  const bool m_custom;
  const bool m_apart;
  std::string m_path;
  detail::FrameTiff m_tiff;
  PendingFrameFile m_file;
  // An exported frame.
  detail::DibView m_image;
  std::vector<uint8_t> m_own;
  bool m_grey = false;
  // A delivered image.
  uint32_t m_width = 0, m_height = 0;
  int m_samples = 0, m_bitCount = 0;
  const uint8_t* m_bits = nullptr;
};

CTiffConvertingDlg::CTiffConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath,
                                       int exportMode)
    : CMyConvertingDlg(document, host, std::move(outputPath), exportMode) {}

CTiffConvertingDlg::~CTiffConvertingDlg() = default;

std::unique_ptr<CMyConvertingDlg::FrameCoder> CTiffConvertingDlg::MakeFrameCoder() {
  return std::make_unique<Coder>(*this, false, true);
}

int CTiffConvertingDlg::WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize,
                                   int32_t outputNumber, std::string& errorText) {
  if (!m_coder) m_coder = std::make_unique<Coder>(*this, false, false);
  return m_coder->WriteImageNow(index, header, bits, bitSize, outputNumber, errorText);
}

void CTiffConvertingDlg::OpenResultDocument() {
  std::string first;
  MakeFrameFileName(first, 0);
  m_host.OpenConvertedFile(first, kDocTiff, m_doc.Settings().handOver);
  m_doc.Settings().handOver = 0;
}

std::unique_ptr<CMyConvertingDlg::FrameCoder> CTiffCustomConvertingDlg::MakeFrameCoder() {
  return std::make_unique<Coder>(*this, true, true);
}

int CTiffCustomConvertingDlg::WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize,
                                         int32_t outputNumber, std::string& errorText) {
  if (!m_coder) m_coder = std::make_unique<Coder>(*this, true, false);
  return m_coder->WriteImageNow(index, header, bits, bitSize, outputNumber, errorText);
}

int CTiffCustomConvertingDlg::Write() {
  if (!m_host.HasMainFrame()) return 0;
  ConversionDocSettings& settings = m_doc.Settings();
  m_doc.SetStoppedByLimit(0);
  std::vector<ConversionRange> ranges;
  const int64_t total = m_doc.GetConversionRanges(ranges);
  if (total <= 0) {
    Notify(kConvNoFrames, 0);
    return 0;
  }
  ConvertingFcClient* client = m_doc.GetFcClient();
  if (client == nullptr) {
    Notify(kConvFailed, 0);
    return 0;
  }
  CreateProgress(static_cast<int>(std::min<int64_t>(total, INT32_MAX)), 1, WriterText(kIdsConvert), {});
  ShowWindow(!(m_host.HasOwnerWindow() || settings.automaticConversion));
  m_lists = ConversionFrameLists();
  m_frameCount = BuildConversionList(m_doc, m_lists);
  m_awbOutput = m_lists.awbOutput;
  if (m_frameCount == 0) {
    Notify(kConvNoFrames, 0);
    return 0;
  }
  settings.progressStep = 1;
  m_total = m_remaining = static_cast<int>(std::min<int64_t>(m_frameCount, INT32_MAX));
  SetProgressRange(m_total);

  // The frame header: the server's display size and the output bit depth.
  const int32_t pixels = client->GetDispPixcels();
  const int width = (pixels >> 16) & 0xFFFF, height = pixels & 0xFFFF;
  gdi::BITMAPINFOHEADER h;
  h.biWidth = width;
  h.biHeight = height;
  h.biBitCount = static_cast<uint16_t>(settings.outputBitDepth);
  h.biPlanes = 0;  // every field but size, width, height and bit count is 0
  uint8_t header[gdi::kInfoHeaderSize];
  gdi::encodeInfoHeader(h, header);

  int16_t type = 0;
  switch (settings.outputBitDepth) {
    case 8: type = kConvImageGrey8; break;
    case 16:
      if (settings.cameraModel == "RAW2") {
        if (settings.rawConversion) return 0;
        type = kConvImageRaw16;
      } else {
        type = kConvImageGrey16;
      }
      break;
    case 24: case 32: type = kConvImageRgb24; break;
    case 48: type = kConvImageRgb48; break;
    default: return 0;
  }

  // The run's settings: chroma off for a monochrome camera, angle 0, the full image.
  const int16_t chroma = client->GetChroma();
  const bool chromaOff = settings.cameraModel == "BW" && chroma != 0;
  if (chromaOff) client->SetChroma(0);
  const int16_t angle = m_doc.GetConvertAngle();
  client->SetConvertAngle(0);
  if (settings.hasCutOut) client->SetConvertRect(0, 0, static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1));
  auto restore = [&] {
    client->SetConvertAngle(angle);
    if (settings.hasCutOut) {
      const ConvRect r = m_doc.GetCutOutRect();
      client->SetConvertRect(r.left, r.top, r.right, r.bottom);
    }
    if (chromaOff) client->SetChroma(chroma);
  };

  const int32_t size = client->GetConvImageSize(type);
  std::vector<uint8_t> buffer;
  if (size > 0) {
    try {
      buffer.assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
      buffer.clear();
    }
  }
  if (buffer.empty()) {
    restore();
    Notify(kConvFailed, 0);
    return 0;
  }

  Notify(kConvStarted, m_frameCount);
  m_host.BeginWaitCursor();
  const ulvo::HANDLE diskFull = m_host.StartDiskCheck(m_outputPath);
  m_host.ResumeDiskCheck();
  std::exception_ptr failure;
  // A frame that cannot be written is shown in a message box.
  auto showFailure = [](const std::string& errorText) {
    if (!errorText.empty())
      platform::window::messageBox(errorText, {}, platform::window::MB_OK | platform::window::MB_ICONERROR);
  };
  // Writes an image the server delivered (`delivered`: GetConvImage's answer, `got` its bytes).
  const FrameWriter writeFrame = [&](const ConvFnoBlock& block, const ConvFno& fno, int64_t index,
                                     std::string& errorText) -> int {
    int32_t got = size;
    const int delivered = client->GetConvImage(block.blockNumber, fno.sourceFrame, type, buffer.data(), got);
    if (delivered != 1) return 0;
    const int result = WriteImage(index, header, buffer.data(), static_cast<size_t>(std::clamp(got, 0, size)),
                                  fno.outputNumber, errorText);
    if (result == 0) showFailure(errorText);
    return result;
  };
  int result = 0;
  // With more than one thread the images are fetched into buffers of their own and written as
  // TIFF files on worker threads while the next ones are fetched.
  FramesAhead frames = MakeFramesAhead(buffer.data(), buffer.size(), true);
  if (!frames.coders.empty()) {
    const std::vector<uint8_t*>& slots = frames.buffers;
    std::vector<int> delivered(slots.size(), 0);
    std::vector<int32_t> got(slots.size(), 0);
    FrameStages stages;
    stages.develop = [&](const ConvFnoBlock& block, const ConvFno& fno, int slot) {
      const size_t i = static_cast<size_t>(slot);
      got[i] = size;
      delivered[i] = client->GetConvImage(block.blockNumber, fno.sourceFrame, type, slots[i], got[i]);
    };
    stages.prepare = [&](const ConvFno& fno, int64_t index, int slot, FrameCoder& coder,
                         std::string& errorText) -> bool {
      const size_t i = static_cast<size_t>(slot);
      if (delivered[i] != 1) return false;
      return coder.PrepareImage(index, header, slots[i], static_cast<size_t>(std::clamp(got[i], 0, size)),
                                fno.outputNumber, errorText);
    };
    stages.failed = showFailure;
    frames.zeroing->Wait();
    result = RunFramesAhead(*client, diskFull, stages, frames.coders, failure);
  } else {
    result = RunFrames(*client, diskFull, writeFrame, failure);
  }
  frames = {};
  m_host.StopDiskCheck();
  restore();
  buffer.clear();
  result = FinishOutput(result, true, failure);
  const bool stoppedByLimit = m_doc.IsStoppedByLimit() != 0;
  if ((result != 0 || (stoppedByLimit && m_keepOutput)) && !settings.automaticConversion) result = WriteInfoFile();
  m_host.EndWaitCursor();
  if (result != 0) {
    if (m_complete && !stoppedByLimit && m_written == m_frameCount) DeleteSourceFiles();
    Notify(kConvDone, 0);
  }
  if (failure) std::rethrow_exception(failure);
  return result;
}

// ---- JPEG ----

CJpegConvertingDlg::CJpegConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath,
                                       int exportMode)
    : CMyConvertingDlg(document, host, std::move(outputPath), exportMode), m_quality(document.Settings().quality) {}

CJpegConvertingDlg::~CJpegConvertingDlg() = default;

class CJpegConvertingDlg::Coder : public FrameCoder {
 public:
  Coder(CJpegConvertingDlg& writer, bool apart) : m_writer(writer), m_apart(apart) {}

  bool PrepareImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                    std::string& errorText) override {
    if (!m_writer.ExportForCoder(header, bits, bitSize, outputNumber, m_image, m_own, m_apart) ||
        m_image.header.biBitCount != 24 || m_image.header.biHeight < 0) {
      errorText = kCannotCreateFrame;
      return false;
    }
    m_writer.MakeFrameFileName(m_path, index);
    return true;
  }
  void Code() override {
    ulvo::CJpeg coder;
    m_coded = coder.Encode(m_image.bits, m_image.header.biWidth, m_image.Height(), JpegQuality(m_writer.m_quality), 1,
                           ulvo::kJpegDctFloat);
    if (m_coded == 0 && coder.GetData() == nullptr) m_coded = 1;
    if (m_coded == 0) WritePendingFrameFile(m_file, m_path, coder.GetData(), coder.GetLength(), nullptr, 0);
  }
  int Write(std::string& errorText) override {
    if (m_coded == 1) {
      errorText = "Memory Allocation Failed.\n";
      return 0;
    }
    if (m_coded != 0) {
      errorText = kCannotCreateFrame;
      return 0;
    }
    return m_writer.CommitFrameFile(m_file, errorText) ? 1 : 0;
  }
  // A coded frame's file takes its name on a worker, in the frame's turn.
  void WriteOut() override {
    if (m_coded == 0) NamePendingFrameFile(m_file);
  }
  void Drop() override { DropPendingFrameFile(m_file); }

 private:
  CJpegConvertingDlg& m_writer;
  const bool m_apart;
  detail::DibView m_image;
  std::vector<uint8_t> m_own;
  std::string m_path;
  int m_coded = 0;  // the coder's answer: 0 coded, 1 out of memory, else failed
  PendingFrameFile m_file;
};

std::unique_ptr<CMyConvertingDlg::FrameCoder> CJpegConvertingDlg::MakeFrameCoder() {
  return std::make_unique<Coder>(*this, true);
}

int CJpegConvertingDlg::WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize,
                                   int32_t outputNumber, std::string& errorText) {
  if (!m_coder) m_coder = std::make_unique<Coder>(*this, false);
  return m_coder->WriteImageNow(index, header, bits, bitSize, outputNumber, errorText);
}

void CJpegConvertingDlg::AppendFormatInfo(std::string& text) {
  text += "Quality : " + std::to_string(m_quality) + "\n";
  text += "\n";
  CMyConvertingDlg::AppendFormatInfo(text);
}

void CJpegConvertingDlg::OpenResultDocument() {
  std::string first;
  MakeFrameFileName(first, 0);
  m_host.OpenConvertedFile(first, kDocJpeg, m_doc.Settings().handOver);
  m_doc.Settings().handOver = 0;
}

// ---- BMP ----

CBmpConvertingDlg::CBmpConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath,
                                     int exportMode)
    : CMyConvertingDlg(document, host, std::move(outputPath), exportMode), m_grey(document.Settings().outputBitDepth == 8) {
  int w = 0, h = 0;
  m_exporter->GetImageSize(w, h);
  const uint64_t rows = gdi::dibStride(w, m_grey ? 8 : 24) * static_cast<uint64_t>(std::max(h, 0));
  m_fileHeader.bfOffBits = m_grey ? 1078 : 54;
  m_fileHeader.bfSize = static_cast<uint32_t>(std::min<uint64_t>(m_fileHeader.bfOffBits + rows, UINT32_MAX));
}

CBmpConvertingDlg::~CBmpConvertingDlg() = default;

class CBmpConvertingDlg::Coder : public FrameCoder {
 public:
  Coder(CBmpConvertingDlg& writer, bool apart) : m_writer(writer), m_apart(apart) {}

  bool PrepareImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                    std::string& errorText) override {
    m_writer.MakeFrameFileName(m_path, index);
    if (!m_writer.ExportForCoder(header, bits, bitSize, outputNumber, m_image, m_own, m_apart) ||
        m_image.header.biBitCount != 24) {
      errorText = kCannotCreateFrame;
      return false;
    }
    return true;
  }
  void Code() override {
    const bool grey = m_writer.m_grey;
    const int W = m_image.header.biWidth, H = m_image.Height();
    gdi::BITMAPINFOHEADER info = m_image.header;
    gdi::BITMAPFILEHEADER fileHeader = m_writer.m_fileHeader;
    size_t rowsBytes = m_image.bitsSize;
    size_t offset = 54;
    if (grey) {
      info.biBitCount = 8;
      info.biSizeImage = 0;
      info.biClrUsed = 0;
      rowsBytes = gdi::dibStride(W, 8) * static_cast<size_t>(H);
      offset = 1078;
    }
    fileHeader.bfOffBits = static_cast<uint32_t>(offset);
    fileHeader.bfSize = static_cast<uint32_t>(offset + rowsBytes);
    // Headers (and the grey palette and rows) in the coder's buffer; 24-bit rows straight from
    // the image.
    m_file.assign(grey ? offset + rowsBytes : offset, 0);
    gdi::encodeFileHeader(fileHeader, m_file.data());
    gdi::encodeInfoHeader(info, m_file.data() + gdi::kFileHeaderSize);
    if (!grey) {
      WritePendingFrameFile(m_pending, m_path, m_file.data(), offset, m_image.bits, rowsBytes);
      return;
    }
    uint8_t* palette = m_file.data() + 54;
    for (int i = 0; i < 256; ++i) {
      palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = static_cast<uint8_t>(i);
      palette[4 * i + 3] = 0;
    }
    detail::GreyFromRgb(m_image, m_file.data() + offset, gdi::dibStride(W, 8));
    WritePendingFrameFile(m_pending, m_path, m_file.data(), m_file.size(), nullptr, 0);
  }
  // The file takes its name on a worker, in the frame's turn.
  void WriteOut() override { NamePendingFrameFile(m_pending); }
  int Write(std::string& errorText) override { return m_writer.CommitFrameFile(m_pending, errorText) ? 1 : 0; }
  void Drop() override { DropPendingFrameFile(m_pending); }

 private:
  CBmpConvertingDlg& m_writer;
  const bool m_apart;
  std::string m_path;
  detail::DibView m_image;
  std::vector<uint8_t> m_own;
  std::vector<uint8_t> m_file;
  PendingFrameFile m_pending;
};

std::unique_ptr<CMyConvertingDlg::FrameCoder> CBmpConvertingDlg::MakeFrameCoder() {
  return std::make_unique<Coder>(*this, true);
}

int CBmpConvertingDlg::WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize,
                                  int32_t outputNumber, std::string& errorText) {
  if (!m_coder) m_coder = std::make_unique<Coder>(*this, false);
  return m_coder->WriteImageNow(index, header, bits, bitSize, outputNumber, errorText);
}

void CBmpConvertingDlg::OpenResultDocument() {
  std::string first;
  MakeFrameFileName(first, 0);
  m_host.OpenConvertedFile(first, kDocBmp, m_doc.Settings().handOver);
  m_doc.Settings().handOver = 0;
}

}  // namespace pelmora
