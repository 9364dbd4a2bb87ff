#include "pelmora/writers/testing/JdSourceDoc.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "jd_pkvd_fc/fc/ConverterFactory.h"
#include "jd_pkvd_fc/fc/tests/JdFixture.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "platform/com/object.h"
#include "platform/gdi/Dib.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora::testing {

namespace gdi = platform::gdi;

namespace {

// Grey bars over a vertical ramp that move with the frame number, so every frame develops
// differently and smoothly (the same level at every colour site).
std::vector<uint16_t> FrameSamples(const jd_pkvd_fc::testing::JdRecording& rec, int k) {
  std::vector<std::array<uint16_t, 3>> bars = {
      {200, 200, 200}, {350, 350, 350}, {500, 500, 500}, {650, 650, 650}, {800, 800, 800}, {150, 150, 150}};
  std::rotate(bars.begin(), bars.begin() + k % bars.size(), bars.end());
  std::vector<uint16_t> s = rec.Mosaic(bars);
  const int w = rec.options.width;
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<uint16_t>(std::min(1023, s[i] + static_cast<int>((i / w) % 64) + 8 * k));
  return s;
}

}  // namespace

JdSourceDoc::JdSourceDoc(const JdSourceOptions& options) : options_(options) {
  jd_pkvd_fc::testing::JdFixtureOptions o;
  o.width = options.width;
  o.height = options.height;
  o.sensorWidth = options.width + 8;
  o.sensorHeight = options.height + 4;
  o.withDefects = false;
  o.flatFpn = true;
  const int stored = options.blocks * options.framesPerBlock;
  {
    // The samples need the recording's geometry; a first fixture without frames gives it.
    jd_pkvd_fc::testing::JdRecording shape(o);
    for (int k = 0; k < stored; ++k) o.frames.push_back(FrameSamples(shape, k));
  }
  recording_ = std::make_unique<jd_pkvd_fc::testing::JdRecording>(o);
  reader_ = std::make_unique<jd_pkvd_fc::JdIPKVD>(recording_->path, true);
  converter_ = jd_pkvd_fc::CreateConverter(jd_pkvd_fc::ConverterSourceOf(*reader_), 1);
  rangeBegin = {0, 0};
  rangeEnd = {0, options.framesPerBlock - 1};
  Settings().outputPath.clear();
  Settings().codecName = "(uncompress)";
  Settings().fourcc = 0x20424944;  // "DIB "
  Settings().aviScale = 1;
  Settings().aviRate = 30;
}

JdSourceDoc::~JdSourceDoc() = default;

const std::string& JdSourceDoc::RecordingPath() const { return recording_->path; }

int32_t JdSourceDoc::Stored(int16_t block, int32_t frame) const { return block * options_.framesPerBlock + frame; }

SBILIST JdSourceDoc::GetConversionBlockList() {
  SBILIST list;
  list.kind = options_.blocks > 1 ? SBILIST::kMultiTrigger : SBILIST::kSingle;
  for (int b = 0; b < options_.blocks; ++b) {
    SBIITEM r;
    r.blockNo = static_cast<int16_t>(b);
    r.recStart = r.dlStart = 0;
    r.recEnd = r.dlEnd = options_.framesPerBlock - 1;
    r.dlStartSet = r.dlEndSet = 1;
    list.Append(r);
  }
  list.declaredCount = static_cast<int16_t>(options_.blocks);
  return list;
}

int64_t JdSourceDoc::GetConversionRanges(std::vector<ConversionRange>& out) {
  out.clear();
  if (options_.blocks == 1) {
    out.push_back({0, rangeBegin.frame, rangeEnd.frame});
    return rangeEnd.frame - rangeBegin.frame + 1;
  }
  for (int b = 0; b < options_.blocks; ++b) out.push_back({static_cast<int16_t>(b), 0, options_.framesPerBlock - 1});
  return int64_t{options_.blocks} * options_.framesPerBlock;
}

int64_t JdSourceDoc::GetImageSize(int& width, int& height) {
  width = options_.width;
  height = options_.height;
  return int64_t{width} * height * 3 + 40;
}

int64_t JdSourceDoc::GetFrameBufferSize() {
  int w = 0, h = 0;
  return GetImageSize(w, h);
}

int32_t JdSourceDoc::GetBitmapSize() { return static_cast<int32_t>(GetFrameBufferSize()); }

void JdSourceDoc::DevelopInto(int32_t stored, uint8_t* dib) {
  const uint8_t* frame = reader_->ReadFrame(0, stored);
  if (frame == nullptr) throw std::runtime_error("frame cannot be read");
  converter_->SetImage({frame, reader_->GetFrameBytes()});
  gdi::BITMAPINFOHEADER h;
  converter_->GetBitmapInfo(h);
  h.biSizeImage = static_cast<uint32_t>(gdi::dibStride(h.biWidth, 24) * h.biHeight);
  gdi::encodeInfoHeader(h, dib);
  converter_->conv(dib + 40);
}

std::vector<uint8_t> JdSourceDoc::Develop(int16_t block, int32_t frame) {
  std::vector<uint8_t> dib(static_cast<size_t>(GetFrameBufferSize()));
  DevelopInto(Stored(block, frame), dib.data());
  return dib;
}

void JdSourceDoc::SetCurrentFrame(int16_t block, int32_t frame) {
  if (unselectable.count(Stored(block, frame)))
    throw ulvo::ulvoException(__FILE__, __LINE__, 219, 0, "frame cannot be selected");
}

void JdSourceDoc::ConvertBitmap(int16_t block, int32_t frame, uint8_t* buffer, size_t capacity) {
  const int32_t stored = Stored(block, frame);
  if (undevelopable.count(stored)) throw std::runtime_error("development failed");
  if (capacity < static_cast<size_t>(GetFrameBufferSize())) throw std::runtime_error("buffer too small");
  developed.emplace_back(block, frame);
  DevelopInto(stored, buffer);
}

void JdSourceDoc::SetSuperimposeFrame(int16_t, int32_t number, const SBILIST&, double) { overlayNumber_ = number; }

void JdSourceDoc::SetFramePos(int16_t block, int32_t frame) { overlayPos_ = {block, frame}; }

int64_t JdSourceDoc::ReadFrameBits(int16_t block, int32_t frame, uint8_t* buffer, size_t capacity) {
  if (capacity < static_cast<size_t>(GetFrameBufferSize()) || unreadable.count(Stored(block, frame))) return -1;
  ConvertBitmap(block, frame, buffer, capacity);
  if (overlayPos_ != std::make_pair(block, frame)) {
    ++misplacedOverlays;
  } else {
    const int32_t stamp[3] = {overlayNumber_, overlayPos_.first, overlayPos_.second};
    std::memcpy(buffer + 40, stamp, sizeof stamp);
    ++overlayReads;
  }
  return GetFrameBufferSize() - 40;
}

int32_t JdSourceDoc::GetConvImageSize(int16_t type) {
  const int32_t pixels = options_.width * options_.height;
  switch (type) {
    case kConvImageRaw16: case kConvImageGrey16: return pixels * 2;
    case kConvImageGrey8: return pixels;
    case kConvImageRgb24: return pixels * 3;
    case kConvImageRgb48: return pixels * 6;
    default: return 0;
  }
}

std::vector<uint8_t> JdSourceDoc::ConvImage(int16_t block, int32_t frame, int16_t type) {
  const int w = options_.width, h = options_.height;
  std::vector<uint8_t> out(static_cast<size_t>(GetConvImageSize(type)));
  if (type == kConvImageRaw16) {
    std::vector<int16_t> raw(size_t(w) * h);
    reader_->ReadFrame(0, Stored(block, frame));
    converter_->SetImage({reader_->ReadFrame(0, Stored(block, frame)), reader_->GetFrameBytes()});
    converter_->DecodeFrameTo(raw);
    std::memcpy(out.data(), raw.data(), out.size());
    return out;
  }
  const std::vector<uint8_t> dib = Develop(block, frame);
  const size_t stride = gdi::dibStride(w, 24);
  for (int r = 0; r < h; ++r) {
    const uint8_t* src = dib.data() + 40 + size_t(h - 1 - r) * stride;  // rows top first
    for (int x = 0; x < w; ++x) {
      const uint8_t rgb[3] = {src[3 * x + 2], src[3 * x + 1], src[3 * x]};
      const size_t p = size_t(r) * w + x;
      switch (type) {
        case kConvImageGrey8: out[p] = rgb[1]; break;
        case kConvImageGrey16: out[2 * p] = 0, out[2 * p + 1] = rgb[1]; break;
        case kConvImageRgb24: std::memcpy(&out[3 * p], rgb, 3); break;
        case kConvImageRgb48:
          for (int c = 0; c < 3; ++c) out[6 * p + 2 * c] = 0, out[6 * p + 2 * c + 1] = rgb[c];
          break;
      }
    }
  }
  return out;
}

int JdSourceDoc::GetConvImage(int16_t block, int32_t frame, int16_t type, uint8_t* buffer, int32_t& size) {
  if (undevelopable.count(Stored(block, frame))) throw std::runtime_error("development failed");
  const std::vector<uint8_t> image = ConvImage(block, frame, type);
  if (image.empty() || static_cast<size_t>(size) < image.size()) return 0;
  std::memcpy(buffer, image.data(), image.size());
  size = static_cast<int32_t>(image.size());
  developed.emplace_back(block, frame);
  return 1;
}

std::vector<std::string> JdSourceDoc::GetFileNames() {
  return fileNames.empty() ? std::vector<std::string>{recording_->path} : fileNames;
}

int JdSourceDoc::CloseFiles() {
  ++closedFiles;
  return 1;
}

void JdSourceDoc::WritePkvd2(const std::string& path, int16_t startBlock, int32_t startFrame, int16_t endBlock,
                             int32_t endFrame) {
  if (failWritePkvdErrno != 0)
    throw ulvo::ulvoException(__FILE__, __LINE__, 1, failWritePkvdErrno, "can't write " + path);
  // Through the conversion server's own object, as the document's client calls it.
  auto server = platform::com::makeObject<jd_pkvd_fc::CJdPkvdFc>();
  server->Open(recording_->path);
  server->WritePkvd2(path, startBlock, startFrame, endBlock, endFrame);
  server->Close();
}

int JdSourceDoc::SaveConvParam(const std::string& path, bool) {
  std::ofstream out(path, std::ios::trunc);
  out << "[CONV_PARAM]\nBEGIN_FRAME=" << rangeBegin.frame << "\nEND_FRAME=" << rangeEnd.frame << "\n";
  if (paramsFollowFrames)
    out << "LAST_DEVELOPED=" << (developed.empty() ? std::string("-") : std::to_string(developed.back().second)) << "\n";
  return out.good() ? 1 : 0;
}

namespace {

class SourceInfo : public ConversionInfoText {
 public:
  explicit SourceInfo(bool throws) : throws_(throws) {}
  void AppendPropertyText(std::string& text) override { text += "Camera : JD test recording\n"; }
  void AppendConversionText(std::string& text, const ConversionInfoArgs& args) override {
    if (throws_) throw ulvo::ulvoException(__FILE__, __LINE__, 5, 0, "information not ready");
    text += "Extension : " + args.extension + "\n";
    text += "Frames : " + std::to_string(args.lists ? args.lists->conversion.GetCount() : 0) + " blocks\n";
    if (args.appendFormatInfo) args.appendFormatInfo(text);
  }

 private:
  bool throws_;
};

}  // namespace

std::unique_ptr<ConversionInfoText> JdSourceDoc::CreateConversionInfo() {
  return std::make_unique<SourceInfo>(infoThrows);
}

// ---- the host ----

RecordingHost::RecordingHost() = default;

void RecordingHost::NotifyConversion(int code, int64_t value) {
  codes.push_back(code);
  values.push_back(value);
  if (code == kConvRemaining) {
    ++remainingNotes;
    if (diskFullAfter >= 0 && remainingNotes >= diskFullAfter) diskFull_.Set();
  }
}

ulvo::HANDLE RecordingHost::StartDiskCheck(const std::string& path) {
  watchedPath = path;
  if (diskFullAfter == 0) diskFull_.Set();
  return diskFull_.handle;
}

void RecordingHost::PumpMessages() {
  if (onPump) onPump();
}

bool RecordingHost::CheckFileSystemLimits(const std::map<std::string, uint64_t>& files) {
  for (const auto& [path, size] : files)
    if (size > fileSystemLimit) return false;
  return ConvertingHost::CheckFileSystemLimits(files);
}

void* RecordingHost::OpenConvertedFile(const std::string& path, int docType, intptr_t) {
  opened.emplace_back(path, docType);
  return this;
}

}  // namespace pelmora::testing
