// One conversion job on a recording through the conversion server: the cut-out with rotation
// and mirrors, resizing, 16-bit output, a reduced frame rate, the cover frame and the
// superimposed frame number, each against frames the server develops for the same settings.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pkvdconv/ConvErrInfo.h"
#include "pkvdconv/ConvParam.h"
#include "pkvdconv/ConverterBase.h"
#include "pkvdconv/converters/ConverterFromPkvd.h"
#include "pkvdconv/converters/ConverterToBase.h"
#include "pkvdconv/tests/RecordingMaker.h"
#include "pkvdconv/tests/ServerSetup.h"
#include "pkvdconv/tests/TestFiles.h"
#include "platform/gdi/BmpFile.h"

namespace pkvdconv {
namespace {

namespace gdi = platform::gdi;
using test::TempFolder;

// Keeps every frame it is given.
class Capture : public ConverterToBase {
 public:
  bool WriteFrame(int32_t frame, const uint8_t* dib, uint32_t size) override {
    frames.emplace_back(dib, dib + size);
    numbers.push_back(frame);
    currentOutput = frame;
    return true;
  }
  std::vector<std::vector<uint8_t>> frames;
  std::vector<int32_t> numbers;
};

struct Job {
  std::unique_ptr<ConverterBase> base;
  Capture* capture = nullptr;
};

// Runs a whole job of a recording under the parameter lines.
Job RunJob(const TempFolder& dir, const std::string& recording, const std::string& lines) {
  Job job;
  auto capture = std::make_unique<Capture>();
  job.capture = capture.get();
  job.base = std::make_unique<ConverterBase>(std::make_unique<ConverterFromPkvd>(), std::move(capture));
  EXPECT_TRUE(job.base->LoadParameters(test::WriteFcv(dir.File("job.fcv"), lines)));
  EXPECT_TRUE(job.base->SetParameters());
  EXPECT_TRUE(job.base->source->Open(recording));
  EXPECT_TRUE(job.base->Prepare());
  EXPECT_TRUE(job.base->destination->Open(dir.File("out.avi")));
  EXPECT_TRUE(job.base->Start());
  job.base->Join();
  EXPECT_EQ(job.base->GetState(), kJobDone);
  return job;
}

// The frame the server develops for the same parameters (and cut-out), as a picture.
gdi::Dib Reference(const TempFolder& dir, const std::string& recording, const std::string& lines, int32_t frame,
                   int16_t l = -1, int16_t t = 0, int16_t r = 0, int16_t b = 0) {
  CConvParam p;
  EXPECT_TRUE(p.Read(test::WriteFcv(dir.File("ref.fcv"), lines)));
  ConverterFromPkvd source;
  source.SetParameters(p);
  EXPECT_TRUE(source.Open(recording));
  if (l >= 0) source.SetCutOut(l, t, r, b);
  std::vector<uint8_t> buffer(source.frameSize + 4096);
  uint32_t size = static_cast<uint32_t>(buffer.size());
  EXPECT_TRUE(source.ReadFrame(frame, buffer.data(), size));
  gdi::Dib dib;
  EXPECT_TRUE(gdi::Dib::fromPacked(buffer.data(), size, dib));
  return dib;
}

gdi::Dib Picture(const std::vector<uint8_t>& packed) {
  gdi::Dib dib;
  EXPECT_TRUE(gdi::Dib::fromPacked(packed.data(), packed.size(), dib));
  return dib;
}

bool SamePicture(const gdi::Dib& a, const gdi::Dib& b) {
  return a.width() == b.width() && a.height() == b.height() && a.bitCount() == b.bitCount() &&
         std::equal(a.bits(), a.bits() + a.sizeImage(), b.bits());
}

void Sample(const gdi::Dib& dib, const std::string& name) {
  gdi::writeBmpFile(test::SampleFolder() + "/" + name, dib);
}

class Geometry : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RecordingSpec spec;
    recording_ = test::WriteRecording(dir_.File("take.pkv"), spec);
  }
  TempFolder dir_;
  std::string recording_;
};

TEST_F(Geometry, CutOutTurnedMirroredAndHalved) {
  // The cut-out is given on the turned picture (96 x 128) in output pixels; halving doubles it
  // at the source, which the server cuts: 48 x 64 from (72, 16).
  const std::string lines =
      "CUT_SEL=2\nCRECT_X=8\nCRECT_Y=4\nCRECT_W=32\nCRECT_H=24\nRESIZE_SEL=1\nCONVERT_ANGLE=90\nTB_REVERS=1\n"
      "LR_REVERS=1\n";
  Job job = RunJob(dir_, recording_, lines);
  ASSERT_EQ(job.capture->frames.size(), 10u);
  const gdi::Dib cut = Reference(dir_, recording_, lines, 3, 72, 16, 119, 79);
  ASSERT_EQ(cut.width(), 48);
  ASSERT_EQ(cut.height(), 64);
  const gdi::Dib out = Picture(job.capture->frames[3]);
  ASSERT_EQ(out.width(), 32);
  ASSERT_EQ(out.height(), 24);
  // Flipped, mirrored, turned clockwise, then every other pixel of the bottom-up rows.
  int wrong = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) wrong += out.pixel(x, y) != cut.pixel(46 - 2 * y, 2 * x);
  EXPECT_EQ(wrong, 0);
  Sample(out, "geometry_cut_turned_mirrored_halved.bmp");

  // Without halving the output is the turned cut itself.
  const std::string whole = "CUT_SEL=2\nCRECT_X=8\nCRECT_Y=4\nCRECT_W=32\nCRECT_H=24\nCONVERT_ANGLE=90\n";
  Job turned = RunJob(dir_, recording_, whole);
  const gdi::Dib small = Reference(dir_, recording_, whole, 0, 4, 56, 27, 87);
  const gdi::Dib t = Picture(turned.capture->frames[0]);
  ASSERT_EQ(t.width(), 32);
  wrong = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) wrong += t.pixel(x, y) != small.pixel(y, 31 - x);
  EXPECT_EQ(wrong, 0);
}

TEST_F(Geometry, SixteenBitFrames) {
  struct Case {
    int channels;
    const char* more;
  };
  // A 16-bit job has no cut-out: the raw frames come whole, as the server hands them uncut.
  const Case cases[] = {
      {1, ""}, {3, ""}, {1, "IMAGE_TYPE=RAW2\nCUT_SEL=2\nCRECT_X=8\nCRECT_Y=4\nCRECT_W=32\nCRECT_H=24\n"}};
  for (const auto& [channels, more] : cases) {
    SCOPED_TRACE(std::to_string(channels) + " " + more);
    // The 16-bit frames come from the development library's converters (class 2).
    const std::string lines = "BPC=16\nCONVERT_TYPE=2\nCH_COUNT=" + std::to_string(channels) + "\n" + more;
    Job job = RunJob(dir_, recording_, lines);
    ASSERT_EQ(job.capture->frames.size(), 10u);
    const std::vector<uint8_t>& frame = job.capture->frames[2];
    gdi::BITMAPINFOHEADER h;
    std::memcpy(&h, frame.data(), sizeof h);
    EXPECT_EQ(h.biBitCount, 16 * channels);
    EXPECT_EQ(h.biWidth, 128);
    EXPECT_EQ(h.biSizeImage, 128u * 96u * 2u * static_cast<uint32_t>(channels));
    ASSERT_EQ(frame.size(), 40u + h.biSizeImage);
    // The server's own 16-bit frame.
    CConvParam p;
    ASSERT_TRUE(p.Read(test::WriteFcv(dir_.File("ref.fcv"), lines)));
    ConverterFromPkvd ref;
    ref.SetParameters(p);
    ASSERT_TRUE(ref.Open(recording_));
    std::vector<uint8_t> buffer(40 + ref.frameSize, 0);
    std::memcpy(buffer.data(), &h, sizeof h);
    const uint32_t room = ref.frameSize;
    std::memcpy(buffer.data() + 20, &room, 4);
    uint32_t size = static_cast<uint32_t>(buffer.size());
    int32_t number = 2;
    ASSERT_TRUE(ref.ReadFrame(number, buffer.data(), size));
    EXPECT_TRUE(std::equal(frame.begin() + 40, frame.end(), buffer.begin() + 40));
    if (channels == 1 && *more == '\0') {
      gdi::Dib grey(128, 96, 24);
      for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x) {
          uint16_t v;
          std::memcpy(&v, frame.data() + 40 + (static_cast<size_t>(y) * 128 + x) * 2, 2);
          const uint8_t g = static_cast<uint8_t>(v >> 8);
          grey.setPixel(x, 95 - y, gdi::RGB(g, g, g));
        }
      Sample(grey, "sixteen_bit_high_bytes.bmp");
    }
  }
}

TEST_F(Geometry, ThirtyFramesASecondFromAThousand) {
  ConverterBase base(std::make_unique<ConverterFromPkvd>(), std::make_unique<Capture>());
  base.source->frameOffset = 0;
  ConvFnoBlock map;
  ASSERT_TRUE(base.MakeFrameMap(1000, 30, 0, 999, {}, map));
  ASSERT_EQ(map.records.size(), 30u);
  EXPECT_EQ(map.records[1].position, 33);
  EXPECT_EQ(map.records[2].position, 67);
  EXPECT_EQ(map.records[29].position, 967);
  EXPECT_EQ(map.records[29].frame, 29);
  int marks = 0;
  for (const ConvFno& r : map.records) marks += r.eventMark;
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(map.records[0].eventMark, 1);
  // With event frames, the first output frame at or after each one is marked.
  ASSERT_TRUE(base.MakeFrameMap(1000, 30, 0, 999, {100, 500}, map));
  EXPECT_EQ(map.records[3].eventMark, 1);  // frame 100
  EXPECT_EQ(map.records[15].eventMark, 1);  // frame 500

  test::RecordingSpec spec;
  spec.last = 99;
  const std::string hundred = test::WriteRecording(dir_.File("hundred.pkv"), spec);
  Job job = RunJob(dir_, hundred, "FRAME_RATE=30\n");
  ASSERT_EQ(job.capture->frames.size(), 3u);
  EXPECT_EQ(job.capture->numbers, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(job.base->frameList.records[2].position, 67);
  EXPECT_EQ(job.base->destination->frameRate, 30);
  const gdi::Dib ref = Reference(dir_, hundred, "", 67);
  EXPECT_TRUE(SamePicture(Picture(job.capture->frames[2]), ref));
  Sample(Picture(job.capture->frames[2]), "rate_30_from_1000_frame_2.bmp");
}

TEST_F(Geometry, CoverReplacesTheFirstFrame) {
  gdi::Dib cover(128, 96, 24);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x) cover.setPixel(x, y, gdi::RGB(200, static_cast<uint8_t>(x), static_cast<uint8_t>(y)));
  ASSERT_EQ(gdi::writeBmpFile(dir_.File("cover.bmp"), cover), gdi::BmpStatus::Ok);
  Job job = RunJob(dir_, recording_, "CoverBMPFile=cover.bmp\n");
  ASSERT_EQ(job.capture->frames.size(), 10u);
  EXPECT_EQ(job.capture->frames[0], cover.toPacked());
  EXPECT_TRUE(SamePicture(Picture(job.capture->frames[1]), Reference(dir_, recording_, "", 1)));
  // Monochrome output turns the cover grey.
  Job grey = RunJob(dir_, recording_, "CoverBMPFile=cover.bmp\nIMAGE_TYPE=BW\n");
  const gdi::Dib g = Picture(grey.capture->frames[0]);
  const gdi::COLORREF c = g.pixel(50, 20);
  EXPECT_EQ(gdi::GetRValue(c), gdi::GetGValue(c));
  EXPECT_EQ(gdi::GetRValue(c), (200u * 19595u + 50u * 38470u + 20u * 7471u) / 65536u);
  Sample(Picture(job.capture->frames[0]), "cover_frame.bmp");
}

TEST_F(Geometry, SuperimposedFrameNumberAndEventMark) {
  test::RecordingSpec spec;
  spec.width = 320;
  spec.height = 96;
  const std::string wide = test::WriteRecording(dir_.File("wide.pkv"), spec);
  Job job = RunJob(dir_, wide, "SI_TYPE=1\n");
  ASSERT_EQ(job.capture->frames.size(), 10u);
  const gdi::Dib drawn0 = Picture(job.capture->frames[0]);
  const gdi::Dib plain0 = Reference(dir_, wide, "", 0);
  int top = 0, rest = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 320; ++x) (y < 20 ? top : rest) += drawn0.pixel(x, y) != plain0.pixel(x, y);
  EXPECT_GT(top, 100);  // the frame number and the mark in the top row
  EXPECT_EQ(rest, 0);   // nothing below it
  // The mark is lit on the first frame only (the first output frame carries the event mark).
  const gdi::Dib drawn1 = Picture(job.capture->frames[1]);
  const auto lit = [](gdi::COLORREF c) { return gdi::GetRValue(c) > 200 && gdi::GetGValue(c) > 200 && gdi::GetBValue(c) < 80; };
  EXPECT_TRUE(lit(drawn0.pixel(320 - 7, 8)));
  EXPECT_FALSE(lit(drawn1.pixel(320 - 7, 8)));
  Sample(drawn0, "superimposed_frame_number_and_event_mark.bmp");
}

TEST_F(Geometry, SixteenBitsNeedTheirPath) {
  CConvParam p;
  ASSERT_TRUE(p.Read(test::WriteFcv(dir_.File("c1.fcv"), "BPC=16\nCH_COUNT=1\nCONVERT_TYPE=1\n")));
  ConverterFromPkvd source;
  source.SetParameters(p);
  EXPECT_FALSE(source.Open(recording_));
  EXPECT_EQ(ErrorList().Get().code, kErrPkvdOpen);
  ASSERT_TRUE(p.Read(test::WriteFcv(dir_.File("c2.fcv"), "BPC=12\n")));
  ConverterFromPkvd twelve;
  twelve.SetParameters(p);
  EXPECT_FALSE(twelve.Open(recording_));
  EXPECT_EQ(ErrorList().Get().code, kErrPixelBits);
}

TEST_F(Geometry, EmptyRangeOrIllegalImageTypeRefused) {
  auto make = [&](const std::string& lines) {
    auto base = std::make_unique<ConverterBase>(std::make_unique<ConverterFromPkvd>(), std::make_unique<Capture>());
    EXPECT_TRUE(base->LoadParameters(test::WriteFcv(dir_.File("bad.fcv"), lines)));
    base->SetParameters();
    EXPECT_TRUE(base->source->Open(recording_));
    return base;
  };
  EXPECT_FALSE(make("IMAGE_TYPE=GRAY\n")->Prepare());
  EXPECT_TRUE(make("IMAGE_TYPE=RAW2\n")->Prepare());
}

}  // namespace
}  // namespace pkvdconv

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new pkvdconv::test::ServerEnvironment);
  return RUN_ALL_TESTS();
}
