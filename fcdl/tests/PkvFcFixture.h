#pragma once
// What the recorded-file converter tests share: a writer that keeps the frames it is handed, a
// converter of any model class writing into it, the recording fed as the camera streams it,
// and the conversion library's converters on the same recording for comparison.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fcdl/FcConverterFactory.h"
#include "fcdl/HeaderLayout.h"
#include "fcdl/JdFcModels.h"
#include "jd_pkvd_fc/fc/JdGPUFc.h"
#include "jd_pkvd_fc/fc/JdSDCFc.h"
#include "jd_pkvd_fc/testing/JdFixture.h"
#include "ulvolib/Utility/ulvoException.h"

namespace fcdl::pkvfc_testing {

using namespace jd_pkvd_fc::testing;
namespace fc = jd_pkvd_fc;

// ---- a writer that keeps what it is handed ----

struct Captured {
  int32_t openWidth = 0, openHeight = 0, openFrames = 0;
  struct Frame {
    FrameHeader header;
    std::vector<uint8_t> bytes;
  };
  std::vector<Frame> frames;
  std::string infoText;
  bool textRewritten = false;
  bool closed = false;
};

class CaptureDst : public CFcDst {
 public:
  CaptureDst(const FcDstParams& p, Captured& out) : CFcDst(p, "bmp", InfoTextForm::kPlain, {}), out_(out) {}
  int Open(int32_t w, int32_t h, int32_t frames) override {
    out_.openWidth = w, out_.openHeight = h, out_.openFrames = frames;
    return 1;
  }
  bool Close() override { return out_.closed = true; }
  void WriteInfoText(const std::string& text) override { out_.infoText = text; }
  int64_t WriteFrame(int32_t, int32_t, const FrameHeader& h, const void* pixels) override {
    const size_t bytes = size_t(std::abs(h.biWidth)) * size_t(std::abs(h.biHeight)) * (h.biBitCount / 8);
    const auto* p = static_cast<const uint8_t*>(pixels);
    out_.frames.push_back({h, std::vector<uint8_t>(p, p + bytes)});
    return static_cast<int64_t>(bytes);
  }
  std::string InfoName() const override { return "capture.txt"; }

 private:
  Captured& out_;
};

template <class Model>
class Capturing : public Model {
 public:
  Capturing(const FcConvParams& p, int16_t angle, int16_t flip, Captured& out) : Model(p, angle, flip), out_(out) {}

 protected:
  std::unique_ptr<CFcDst> MakeWriter(int32_t, int32_t) override {
    return std::make_unique<CaptureDst>(FcDstParamsOf(this->params_), out_);
  }

 private:
  Captured& out_;
};

// ---- the recording as it streams ----

// Feeds the header as it streams: the fixed header and directory first, then pieces of at
// most 1000 bytes.
inline void FeedHeader(CPkvHedBuf& header, const std::vector<uint8_t>& file) {
  size_t at = FileU32(file.data(), kHeaderLengthOffset);
  header.AddData(file.data(), static_cast<uint32_t>(at));
  while (!header.IsComplete()) {
    const size_t n = std::min<size_t>(1000, header.HeaderSize() - at);
    header.AddData(file.data() + at, static_cast<uint32_t>(n));
    at += n;
  }
}

// Feeds the header, then runs the conversion over every frame record.
inline Captured Convert(CPkvFcBase& c, Captured& out, const std::vector<uint8_t>& file);
inline Captured RunConversion(CPkvFcBase& c, Captured& out, const std::vector<uint8_t>& file) {
  try {
    return Convert(c, out, file);
  } catch (const ulvo::ulvoException& e) {
    ADD_FAILURE() << e.file << ":" << e.line << " code " << e.code << " " << e.message;
    throw;
  }
}
inline Captured Convert(CPkvFcBase& c, Captured& out, const std::vector<uint8_t>& file) {
  FeedHeader(c.Header(), file);
  const auto fram = c.Header().FindSection("FRAM");
  EXPECT_NE(fram, c.Header().Sections().end());
  c.Prepare();
  c.BeginOutput();
  const uint32_t record = c.GetRecordSize();
  const size_t count = fram->length / record;
  for (size_t i = 0; i < count; ++i) {
    int64_t out_no = 0;
    bool mark = false;
    if (!c.IsFrameSelected(0, int32_t(i), out_no, mark)) continue;
    c.ConvertFrame(0, int32_t(i), file.data() + fram->start + i * record, 0, i == 0, mark);
  }
  out.textRewritten = c.WriteInfoText();
  EXPECT_TRUE(c.EndOutput());
  return out;
}

template <class Model>
Captured Convert(const std::vector<uint8_t>& file, const FcConvParams& p, int16_t angle = 0, int16_t flip = 0) {
  Captured out;
  Capturing<Model> c(p, angle, flip, out);
  return RunConversion(c, out, file);
}

// ---- the library's converters on the same recording ----

inline std::unique_ptr<fc::BaseFc> Library(const JdRecording& rec, int fcType, bool gpu) {
  const int interp = DemosaicRequestOf(fcType);
  std::unique_ptr<fc::BaseFc> f;
  if (gpu) f = std::make_unique<fc::JdGPUFc>(rec.Sections(), fcType, 1, interp);
  else f = std::make_unique<fc::JdSDCFc>(rec.Sections(), interp, 1);
  f->serverClass = static_cast<int16_t>(fcType);
  f->init();
  return f;
}

inline std::vector<uint8_t> Packed(const std::vector<uint8_t>& dib, int w, int h) {
  const size_t stride = fc::BaseFc::BitmapStride(w), row = size_t(w) * 3;
  std::vector<uint8_t> out(row * size_t(h));
  for (int y = 0; y < h; ++y) std::memcpy(out.data() + y * row, dib.data() + y * stride, row);
  return out;
}

// The packed bitmap the library develops from one frame record, at its current settings.
inline std::vector<uint8_t> LibraryBitmap(fc::BaseFc& f, const uint8_t* record, size_t bytes, int& w, int& h) {
  fc::BitmapInfoHeader bh{};
  f.GetBitmapInfo(bh);
  w = std::abs(bh.biWidth), h = std::abs(bh.biHeight);
  std::vector<uint8_t> dib(fc::BaseFc::BitmapStride(w) * size_t(h));
  f.SetImage({record, bytes});
  f.conv(dib.data());
  return Packed(dib, w, h);
}

inline std::vector<uint16_t> Bars(const JdRecording& rec, int variant) {
  std::vector<std::array<uint16_t, 3>> colours = {{600, 300, 200}, {200, 500, 300}, {300, 250, 700}, {450, 450, 450}};
  for (auto& c : colours)
    for (auto& v : c) v = static_cast<uint16_t>(v + 40 * variant);
  std::vector<uint16_t> s = rec.Mosaic(colours);
  // The top third brighter, so that a picture upside down differs too.
  const int w = rec.options.width;
  for (size_t i = 0; i < size_t(w) * size_t(rec.options.height / 3); ++i) s[i] = static_cast<uint16_t>(s[i] + 150);
  return s;
}

struct Recording {
  explicit Recording(JdFixtureOptions o, int frames = 3, bool zeros = false) : rec(Prepare(o, frames, zeros)) {
    file = JdRecordingBuilder(rec.options).Bytes();
    // The file reader hands the frame-size section the header word at 34 (the T4 readout).
    rec.fsz->SetHeadWord(static_cast<int16_t>(rec.options.headerWord34));
    jd_pkvd_fc::IPKVD reader(rec.path, true);
    std::vector<uint8_t> data;
    uint32_t version = 0;
    reader.ReadSection(jd_pkvd_fc::kTagFRAM, data, version, true);
    record = data.size() / size_t(frames);
    for (int i = 0; i < frames; ++i) records.emplace_back(data.begin() + i * record, data.begin() + (i + 1) * record);
  }
  static JdFixtureOptions Prepare(JdFixtureOptions o, int frames, bool zeros) {
    // One block with its trigger stamp: the information text works out the frames' times.
    if (o.blocks.empty()) o.blocks = EvenBlocks(1, frames, false);
    JdRecording probe(o);
    for (int i = 0; i < frames; ++i) {
      std::vector<uint16_t> s = Bars(probe, i);
      // A few zero samples in the first frame: the QN3 heads take them for defects.
      if (zeros && i == 0)
        for (size_t k : {size_t(5 * o.width + 9), size_t(20 * o.width + 33), size_t(30 * o.width + 50)}) s[k] = 0;
      o.frames.push_back(s);
    }
    return o;
  }
  JdRecording rec;
  std::vector<uint8_t> file;
  size_t record = 0;
  std::vector<std::vector<uint8_t>> records;
};

}  // namespace fcdl::pkvfc_testing
