#include "pelmora/writers/StillConvertingDlg.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pelmora/writers/src/ConversionThreads.h"
#include "pelmora/writers/src/PackedDib.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/image/Jpeg.h"
#include "ulvolib/image/ReplacingFile.h"

namespace pelmora {

namespace gdi = platform::gdi;

// ---- TIFF ----

bool CTiffConvertingDlg::SaveFrame(int64_t index, std::string& errorText) {
  std::string name;
  MakeFrameFileName(name, index);
  if (!m_tiff.Save(name)) {
    ShowFileError(errno);
    errorText = kCannotCreateFrame;
    return false;
  }
  m_frameFiles.push_back(name);
  return true;
}

int CTiffConvertingDlg::WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize,
                                   int32_t outputNumber, std::string& errorText) {
  detail::DibView image;
  if (!ExportFrame(header, bits, bitSize, outputNumber, image) || image.header.biBitCount != 24) {
    errorText = kCannotCreateFrame;
    return 0;
  }
  // One byte a pixel (the first of its three) for 8 bits, else red, green, blue; rows top first.
  m_tiff.WriteFrame(image, m_doc.Settings().outputBitDepth == 8);
  return SaveFrame(index, errorText) ? 1 : 0;
}

void CTiffConvertingDlg::OpenResultDocument() {
  std::string first;
  MakeFrameFileName(first, 0);
  m_host.OpenConvertedFile(first, kDocTiff, m_doc.Settings().handOver);
  m_doc.Settings().handOver = 0;
}

int CTiffCustomConvertingDlg::WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize,
                                         int32_t, std::string& errorText) {
  const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(header);
  int samples = 0;
  switch (h.biBitCount) {
    case 8: case 16: samples = 1; break;
    case 24: case 32: case 48: samples = 3; break;
    default: errorText = kCannotCreateFrame; return 0;
  }
  const int bitsPerSample = h.biBitCount / samples;
  const uint64_t need = uint64_t(std::max(h.biWidth, 0)) * static_cast<uint64_t>(std::abs(h.biHeight)) * samples *
                        ((bitsPerSample + 7) / 8);
  if (need == 0 || need > bitSize) {
    errorText = kCannotCreateFrame;
    return 0;
  }
  m_tiff.WriteImage(static_cast<uint32_t>(h.biWidth), static_cast<uint32_t>(std::abs(h.biHeight)), samples,
                    h.biBitCount, bits);
  return SaveFrame(index, errorText) ? 1 : 0;
}

int CTiffCustomConvertingDlg::Write() {
  if (!m_host.HasMainFrame()) return 0;
  ConversionDocSettings& settings = m_doc.Settings();
  settings.stoppedByLimit = 0;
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
  ShowWindow(!(m_host.HasNotifyWindow() || settings.automaticConversion));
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
  // Writes an image the server delivered (`delivered`: GetConvImage's answer, `got` its bytes);
  // a frame that cannot be written is shown in a message box.
  auto writeDelivered = [&](const ConvFno& fno, int64_t index, const uint8_t* image, int delivered, int32_t got,
                            std::string& errorText) -> int {
    if (delivered != 1) return 0;
    const int result = WriteImage(index, header, image, static_cast<size_t>(std::clamp(got, 0, size)),
                                  fno.outputNumber, errorText);
    if (result == 0 && !errorText.empty()) {
      WaitForFrameAhead();
      platform::window::messageBox(errorText, {}, platform::window::MB_OK | platform::window::MB_ICONERROR);
    }
    return result;
  };
  const FrameWriter writeFrame = [&](const ConvFnoBlock& block, const ConvFno& fno, int64_t index,
                                     std::string& errorText) -> int {
    int32_t got = size;
    const int delivered = client->GetConvImage(block.blockNumber, fno.sourceFrame, type, buffer.data(), got);
    return writeDelivered(fno, index, buffer.data(), delivered, got, errorText);
  };
  int result = 0;
  // With more than one thread the next image is fetched into a second buffer while this one is
  // written.
  std::vector<uint8_t> second;
  if (detail::ConversionThreads() > 1) {
    try {
      second.assign(buffer.size(), 0);
    } catch (const std::bad_alloc&) {
      second.clear();
    }
  }
  if (second.size() == buffer.size()) {
    uint8_t* const slots[2] = {buffer.data(), second.data()};
    int delivered[2] = {0, 0};
    int32_t got[2] = {0, 0};
    FrameStages stages;
    stages.develop = [&](const ConvFnoBlock& block, const ConvFno& fno, int slot) {
      got[slot] = size;
      delivered[slot] = client->GetConvImage(block.blockNumber, fno.sourceFrame, type, slots[slot], got[slot]);
    };
    stages.write = [&](const ConvFnoBlock&, const ConvFno& fno, int64_t index, int slot,
                       std::string& errorText) -> int {
      return writeDelivered(fno, index, slots[slot], delivered[slot], got[slot], errorText);
    };
    result = RunFramesAhead(*client, diskFull, stages, failure);
  } else {
    result = RunFrames(*client, diskFull, writeFrame, failure);
  }
  second.clear();
  m_host.StopDiskCheck();
  restore();
  buffer.clear();
  result = FinishOutput(result, true, failure);
  const bool stoppedByLimit = settings.stoppedByLimit != 0;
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

int CJpegConvertingDlg::WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize,
                                   int32_t outputNumber, std::string& errorText) {
  detail::DibView image;
  if (!ExportFrame(header, bits, bitSize, outputNumber, image) || image.header.biBitCount != 24 ||
      image.header.biHeight < 0) {
    errorText = kCannotCreateFrame;
    return 0;
  }
  ulvo::CJpeg coder;
  const int coded = coder.Encode(image.bits, image.header.biWidth, image.Height(), JpegQuality(m_quality), 1,
                                 ulvo::kJpegDctFloat);
  if (coded == 1 || (coded == 0 && coder.GetData() == nullptr)) {
    errorText = "Memory Allocation Failed.\n";
    return 0;
  }
  if (coded != 0) {
    errorText = kCannotCreateFrame;
    return 0;
  }
  std::string name;
  MakeFrameFileName(name, index);
  return WriteFrameFile(name, coder.GetData(), coder.GetLength(), errorText) ? 1 : 0;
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

int CBmpConvertingDlg::WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize,
                                  int32_t outputNumber, std::string& errorText) {
  std::string name;
  MakeFrameFileName(name, index);
  detail::DibView image;
  if (!ExportFrame(header, bits, bitSize, outputNumber, image) || image.header.biBitCount != 24) {
    errorText = kCannotCreateFrame;
    return 0;
  }
  const int W = image.header.biWidth, H = image.Height();
  gdi::BITMAPINFOHEADER info = image.header;
  gdi::BITMAPFILEHEADER fileHeader = m_fileHeader;
  size_t rowsBytes = image.bitsSize;
  size_t offset = 54;
  if (m_grey) {
    info.biBitCount = 8;
    info.biSizeImage = 0;
    info.biClrUsed = 0;
    rowsBytes = gdi::dibStride(W, 8) * static_cast<size_t>(H);
    offset = 1078;
  }
  fileHeader.bfOffBits = static_cast<uint32_t>(offset);
  fileHeader.bfSize = static_cast<uint32_t>(offset + rowsBytes);
  // Headers (and the grey palette and rows) in the writer's buffer; 24-bit rows straight from
  // the image.
  m_file.assign(m_grey ? offset + rowsBytes : offset, 0);
  gdi::encodeFileHeader(fileHeader, m_file.data());
  gdi::encodeInfoHeader(info, m_file.data() + gdi::kFileHeaderSize);
  if (!m_grey) return WriteFrameFile(name, m_file.data(), offset, image.bits, rowsBytes, errorText) ? 1 : 0;
  uint8_t* palette = m_file.data() + 54;
  for (int i = 0; i < 256; ++i) {
    palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = static_cast<uint8_t>(i);
    palette[4 * i + 3] = 0;
  }
  detail::GreyFromRgb(image, m_file.data() + offset, gdi::dibStride(W, 8));
  return WriteFrameFile(name, m_file.data(), m_file.size(), errorText) ? 1 : 0;
}

void CBmpConvertingDlg::OpenResultDocument() {
  std::string first;
  MakeFrameFileName(first, 0);
  m_host.OpenConvertedFile(first, kDocBmp, m_doc.Settings().handOver);
  m_doc.Settings().handOver = 0;
}

}  // namespace pelmora
