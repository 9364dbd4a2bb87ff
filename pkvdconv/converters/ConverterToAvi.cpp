#include "pkvdconv/converters/ConverterToAvi.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "movie/Avi.h"
#include "movie/AviStream.h"
#include "pkvdconv/ConvErrInfo.h"
#include "pkvdconv/ConvParam.h"
#include "pkvdconv/Trace.h"
#include "pkvdconv/converters/ConverterFromBase.h"
#include "platform/gdi/Dib.h"
#include "ulvolib/Utility/NumberUtil.h"
#include "ulvolib/avi/AVI2.h"
#include "ulvolib/image/ReplacingFile.h"

namespace pkvdconv {

namespace vfw = platform::vfw;
namespace gdi = platform::gdi;

ConverterToAvi::ConverterToAvi() = default;

ConverterToAvi::~ConverterToAvi() {
  try {
    Close();
  } catch (...) {
  }
}

bool ConverterToAvi::SetParameters(const CConvParam& param) {
  ConverterToBase::SetParameters(param);
  if (param.quality != -1) quality = param.quality;
  if (param.fccHandler != 0) handler = static_cast<uint32_t>(param.fccHandler);
  compressorState = param.compState;
  codecName = param.videoCodec;
  softMjpeg = param.softMjpeg == 1;
  avi2 = param.aviConvType == 2;
  if (param.aviFpsScale != -1) rateScale = param.aviFpsScale;
  if (param.aviFpsRate != -1) rate = param.aviFpsRate;
  return true;
}

std::string ConverterToAvi::GetInfoText() {
  std::string text = ConverterToBase::GetInfoText();
  text += "Video codec : " + codecName + "\n";
  std::string fcc;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((handler >> (8 * i)) & 0xFF);
    if (c == '\0') break;
    fcc.push_back(c);
  }
  text += "FCC HANDLER : " + fcc + "\n";
  char line[64];
  std::snprintf(line, sizeof line, "QUALITY : %ld\n", static_cast<long>(quality));
  text += line;
  text += "\n";
  return text;
}

vfw::AVISTREAMINFO ConverterToAvi::StreamInfo(uint32_t fccHandler) const {
  vfw::AVISTREAMINFO info;
  info.fccType = vfw::streamtypeVIDEO;
  info.fccHandler = fccHandler;
  info.dwScale = static_cast<uint32_t>(rateScale);
  info.dwRate = static_cast<uint32_t>(rate);
  info.dwQuality = static_cast<uint32_t>(quality);
  info.dwSuggestedBufferSize = static_cast<uint32_t>(width) * height * 3;
  info.rcFrame = {0, 0, width, height};
  return info;
}

uint32_t ConverterToAvi::ExpectedFrames() const {
  const int64_t n = int64_t{lastOutput} - firstOutput + 1;
  return n > 0 && n <= UINT32_MAX ? static_cast<uint32_t>(n) : 0;
}

bool ConverterToAvi::Open(const std::string& p) {
  // The path and its extension first: the information text inside the file names the file
  // type as the one beside it does.
  ConverterToBase::Open(p);
  // The writers write a file of a temporary name beside it, named by Finish when whole.
  file_ = std::make_unique<ulvo::ReplacingFile>(p);
  if (!file_->IsOpen() || !file_->Close()) {
    RecordWriteError(file_->Error(), 0);
    file_.reset();
    return false;
  }
  return softMjpeg ? OpenMjpeg(file_->TempPath()) : OpenCompressed(file_->TempPath());
}

void ConverterToAvi::RecordWriteError(int error, int32_t detail) {
  if (error != 0)
    ErrorList().Set(kErrImageWrite, error, path + ": " + std::strerror(error));
  else
    ErrorList().Set(kErrImageWrite, detail, path);
}

void ConverterToAvi::BeginWrite() {
  // The information file beside the AVI file is named with it, so that it never tells of a
  // file that is not there (nor replaces the one of an earlier file under that name).
  const std::string bytes = TextFileBytes(BuildInfoText());
  info_ = std::make_unique<ulvo::ReplacingFile>(GetInfoFileName());
  if (!info_->Write(bytes.data(), bytes.size())) {
    Trace("ConverterToAvi: " + GetInfoFileName() + " cannot be written: " + std::strerror(info_->Error()));
    info_.reset();
  }
}

void ConverterToAvi::DeleteWriters() {
  compressed_.reset();
  rawStream_.reset();
  mjpeg_ = nullptr;
  movie_.reset();
  if (avi2_) {
    avi2_->Close();
    avi2_.reset();
  }
}

bool ConverterToAvi::OpenCompressed(const std::string& p) {
  const vfw::AVISTREAMINFO info = StreamInfo(handler);
  infoText_ = BuildInfoText();
  options_ = vfw::AVICOMPRESSOPTIONS{};
  options_.fccType = vfw::streamtypeVIDEO;
  options_.fccHandler = handler;
  options_.dwQuality = static_cast<uint32_t>(quality);
  options_.dwFlags = vfw::AVICOMPRESSF_VALID;
  state_.clear();
  if (vfw::HIC hic = vfw::ICOpen(vfw::ICTYPE_VIDEO, handler, vfw::ICMODE_COMPRESS)) {
    std::vector<uint8_t> decoded(compressorState.size() / 2);
    const bool read = !decoded.empty() &&
                      ulvo::HexToBytes(decoded.data(), compressorState.c_str(), decoded.size() * 2);
    const intptr_t stateSize = vfw::ICSendMessage(hic, vfw::ICM_GETSTATE, 0, 0);
    if (read && stateSize > 0 && static_cast<size_t>(stateSize) == compressorState.size() / 2) {
      state_ = std::move(decoded);
      options_.lpParms = state_.data();
      options_.cbParms = static_cast<uint32_t>(state_.size());
    }
    vfw::ICClose(hic);
  }
  DeleteWriters();
  bool ok = false;
  try {
    if (avi2) {
      avi2_ = std::make_unique<ulvo::AVI2>(p, ulvo::kOpenWrite);
      ulvo::CreateParams params;
      params.streamInfo = &info;
      params.expectedFrames = ExpectedFrames();
      params.extraChunkId = vfw::kFccTxts;
      params.extraData = infoText_.data();
      params.extraSize = static_cast<uint32_t>(infoText_.size());
      params.builtInJpeg = 0;
      params.openDml = 1;
      ok = avi2_->Create(params) != 0 && avi2_->SetCompressOptions(options_) != 0;
    } else {
      movie_ = std::make_unique<movie::CAvi>(p, vfw::OF_CREATE | vfw::OF_WRITE);
      rawStream_ = std::make_unique<movie::CAviStream>(movie_->FileHandle());
      ok = rawStream_->CreateStream(&info) == vfw::AVIERR_OK &&
           rawStream_->WriteData(vfw::kFccTxts, infoText_.data(), static_cast<int32_t>(infoText_.size())) ==
               vfw::AVIERR_OK;
      if (ok) {
        compressed_ =
            std::make_unique<movie::CCompressedStream>(movie_->FileHandle(), rawStream_->GetHandle(), &options_);
        const vfw::Format format = vfw::MakeDibFormat(width, height, 24);
        ok = compressed_->SetFormat(format.data(), static_cast<int32_t>(format.size()), 0) == vfw::AVIERR_OK;
      }
    }
  } catch (...) {
    ok = false;
  }
  return ok;
}

bool ConverterToAvi::OpenMjpeg(const std::string& p) {
  codecName = "MJPEG";
  infoText_ = BuildInfoText();
  DeleteWriters();
  if (avi2) {
    const vfw::AVISTREAMINFO info = StreamInfo(vfw::kFccMJPG);
    avi2_ = std::make_unique<ulvo::AVI2>(p, ulvo::kOpenWrite);
    ulvo::CreateParams params;
    params.streamInfo = &info;
    params.expectedFrames = ExpectedFrames();
    params.extraChunkId = vfw::kFccTxts;
    params.extraData = infoText_.data();
    params.extraSize = static_cast<uint32_t>(infoText_.size());
    params.builtInJpeg = 1;
    params.openDml = 1;
    return avi2_->Create(params) != 0;
  }
  auto writer = std::make_unique<movie::CMjpegAvi>();
  movie::CMjpegAvi* mjpeg = writer.get();
  movie_ = std::move(writer);
  mjpeg_ = mjpeg;
  return mjpeg->Create(p, 0, width, height, static_cast<uint32_t>(rate), static_cast<uint32_t>(quality),
                       static_cast<uint32_t>(rateScale)) == vfw::AVIERR_OK &&
         mjpeg->WriteStreamData(vfw::kFccTxts, infoText_.data(), static_cast<int32_t>(infoText_.size())) ==
             vfw::AVIERR_OK;
}

bool ConverterToAvi::WriteFrame(int32_t n, const uint8_t* dib, uint32_t size) {
  bool ok = false;
  int32_t detail = 0;
  int error = 0;
  if (dib != nullptr && size >= gdi::kInfoHeaderSize) {
    gdi::BITMAPINFOHEADER header;
    std::memcpy(&header, dib, sizeof header);
    uint64_t offset = gdi::kInfoHeaderSize + 4ull * gdi::colorTableEntries(header);
    const uint64_t frameBytes = gdi::dibStride(width, 24) * height;
    if (offset <= size && size - offset >= frameBytes) {
      const uint8_t* pixels = dib + offset;
      const uint32_t count = static_cast<uint32_t>(size - offset);
      currentOutput = n;
      // The system's reason is read where the write failed.
      errno = 0;
      try {
        if (avi2_) {
          ok = avi2_->AddFrame(pixels, count) != 0;
        } else if (compressed_) {
          detail = WriteCompressedFrame(n, pixels, count);
          ok = detail == vfw::AVIERR_OK;
        } else if (mjpeg_) {
          detail = WriteMjpegFrame(n, pixels);
          ok = detail == vfw::AVIERR_OK;
        }
      } catch (const movie::CMovieException& e) {
        detail = e.code;
        ok = false;
      }
      if (!ok) error = errno;
    }
  }
  if (!ok) RecordWriteError(error, detail);
  return ok;
}

int32_t ConverterToAvi::WriteCompressedFrame(int32_t n, const uint8_t* pixels, uint32_t count) {
  return compressed_->Write(n - firstOutput, pixels, static_cast<int32_t>(count), vfw::AVIIF_KEYFRAME);
}

int32_t ConverterToAvi::WriteMjpegFrame(int32_t n, const uint8_t* pixels) {
  return mjpeg_->WriteDib(n - firstOutput, pixels, nullptr);
}

bool ConverterToAvi::CloseWriters() {
  const bool container = avi2_ != nullptr;
  bool closed = true;
  compressed_.reset();
  rawStream_.reset();
  mjpeg_ = nullptr;
  movie_.reset();
  if (avi2_) {
    closed = avi2_->Close() != 0;
    avi2_.reset();
  }
  if (!container && file_) closed = movie::IsFinishedAviFile(file_->TempPath());
  return closed;
}

bool ConverterToAvi::Close() {
  CloseWriters();
  file_.reset();
  info_.reset();
  return true;
}

bool ConverterToAvi::Finish() {
  if (!file_) return Close();
  errno = 0;
  const bool closed = CloseWriters();
  const int error = errno;
  if (!closed || !file_->Commit()) {
    RecordWriteError(closed ? file_->Error() : error != 0 ? error : EIO, 0);
    Close();
    return false;
  }
  file_.reset();
  if (info_ && !info_->Commit())
    Trace("ConverterToAvi: " + GetInfoFileName() + " cannot be written: " + std::strerror(info_->Error()));
  info_.reset();
  return true;
}

}  // namespace pkvdconv
