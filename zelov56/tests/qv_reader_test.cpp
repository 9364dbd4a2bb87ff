// The QV frame readers against QV recordings of every model: the model table, the stamp
// layout of the frame records, and frames developed from records with their stamp block equal
// to developing the bare image of the same recording without stamps directly.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/VeyFcDll.h"
#include "jd_pkvd_fc/fc/testing/QvWkFixture.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "platform/registry/registry.h"
#include "zelov56/MCL/MclConv.h"
#include "zelov56/MCL/MclQvFc.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

using jd_pkvd_fc::testing::QvWkOptions;
using jd_pkvd_fc::testing::QvWkRecording;

struct QvCase {
  const char* model;
  const char* head;
  const char* deviceType;
  QvModel expected;
  uint16_t stampPixels;
  int readout = 0;  // the DE-5 heads' read-out types
};

const QvCase kQvCases[] = {
    {"QV1", "", "qv1 ", QvModel::kQv1, 64},
    {" qv1f ", "", "qv1f", QvModel::kQv1, 64},
    {"QV3", "", "qv3 ", QvModel::kQv3, 64},
    {"QV5", "P1V1", "qv5 ", QvModel::kQv5_P1V1, 64, 1},
    {"QV5F", "B1S4", "qv5f", QvModel::kQv5_B1S4, 256, 2},
    {"QV8", "", "qv8 ", QvModel::kQv8, 64},
};

QvWkOptions QvReaderOptions(const char* deviceType, uint16_t word, uint32_t stampBytes, int readout = 0) {
  QvWkOptions o;
  o.readoutType = readout;
  o.orderWord = readout == 2 ? 0x000F : 0;
  o.version = 0x11A01;  // DE-5 cameras write usable stamps from this version on
  o.deviceType = deviceType;
  o.width = 32;
  o.height = 16;
  o.bits = 10;
  o.fpnMode = 9;
  o.timeStampWord = word;
  o.stampBytes = stampBytes;
  QvWkRecording shape(o);
  std::vector<std::array<uint16_t, 3>> bars = {{600, 300, 100}, {200, 500, 700}, {400, 400, 400}};
  for (int f = 0; f < 3; ++f) {
    for (auto& b : bars) b[0] = static_cast<uint16_t>(b[0] + 40 * f);
    o.frames.push_back(shape.Mosaic(bars));
  }
  return o;
}

// Runs `body`; a utility exception out of it fails the test with its record.
template <class Body>
bool Runs(Body body) {
  try {
    body();
    return true;
  } catch (const ulvoException& e) {
    ADD_FAILURE() << "exception " << e.code << " " << e.message << " (" << (e.file ? e.file : "") << ":" << e.line
                  << ")";
    return false;
  }
}

// The engine loads Develix and the graphics probe from the registered conversion server's
// folder (registered in the tests' private registry).
void RegisterQvEngine() {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  testing::ZeloTestEnv::Get();
  platform::registry::Key key;
  platform::registry::createKey(platform::registry::Root::ClassesRoot, jd_pkvd_fc::VeyFcDll::kServerClassKey, key);
  key.setString("", std::string(bin) + "/JD_PKVD_FC.so");
}

// The complete QV header of a recording file, read by the model's header class.
std::unique_ptr<QvPkvHed> QvHeaderOf(QvModel model, const std::vector<uint8_t>& file, size_t& used) {
  auto h = MakeQvHeader(model);
  used = h->Append(file.data(), file.size());
  EXPECT_TRUE(h->complete);
  return h;
}

TEST(ZeloQvReader, ModelTableChoosesTheReaderAndAlgorithm) {
  CFcParams p;
  for (const QvCase& c : kQvCases) {
    for (int type : {2, 4}) {
      p.FcType = type;
      std::unique_ptr<CMclFc> fc = MakeMclQvFc(p, c.model, c.head);
      ASSERT_TRUE(fc) << c.model;
      EXPECT_EQ(fc->IsCard(), type == 4) << c.model;
      auto* qv = type == 4 ? static_cast<void*>(AsQvGPU(fc.get())) : static_cast<void*>(AsQvSDC(fc.get()));
      ASSERT_NE(qv, nullptr);
      const QvModel m = type == 4 ? AsQvGPU(fc.get())->Model() : AsQvSDC(fc.get())->Model();
      EXPECT_EQ(m, c.expected) << c.model;
      const uint32_t size = type == 4 ? AsQvGPU(fc.get())->QvFrameBuffer().size : AsQvSDC(fc.get())->QvFrameBuffer().size;
      EXPECT_EQ(size, 8u * (1280u * 1024u + c.stampPixels) / 8u) << c.model;
    }
  }
  p.FcType = 4;
  EXPECT_NE(dynamic_cast<CMclQv1FcGPU*>(MakeMclQvFc(p, "QV1F", "").get()), nullptr);
  p.FcType = 2;
  EXPECT_NE(dynamic_cast<CMclQv3FcSDC*>(MakeMclQvFc(p, "QV3", "").get()), nullptr);
  p.FcType = 4;
  // A DE-5 head other than P1V1 or B1S4, or an unknown model, has no reader.
  EXPECT_EQ(MakeMclQvFc(p, "QV5", "P2V2"), nullptr);
  EXPECT_EQ(MakeMclQvFc(p, "QV5", ""), nullptr);
  EXPECT_EQ(MakeMclQvFc(p, "WK3", ""), nullptr);
  EXPECT_EQ(MakeMclQvFc(p, "QV5", "p1v1"), nullptr);
  // Algorithms by conversion type.
  const std::pair<int, int> algorithms[] = {{2, 0}, {4, 0}, {5, 1}, {7, 1}, {6, 2}, {8, 2}, {3, -1}, {0, -1}, {9, -1}};
  for (auto [type, algorithm] : algorithms) EXPECT_EQ(QvAlgorithm(type), algorithm) << type;
  EXPECT_EQ(Qv5_B1S4PkvFrmBuf().size, 1310976u);
  EXPECT_EQ(Qv1PkvFrmBuf().size, 1310784u);
}

TEST(ZeloQvReader, StampLayoutByTimeStampWord) {
  const QvStampLayout none = QvStampLayout::Of(0, 64, 1000);
  EXPECT_FALSE(none.present);
  EXPECT_EQ(none.imageOffset, 0u);
  const QvStampLayout after = QvStampLayout::Of(4, 64, 1000);
  EXPECT_TRUE(after.present);
  EXPECT_EQ(after.imageOffset, 0u);
  EXPECT_EQ(after.stampOffset, 936u);
  const QvStampLayout before = QvStampLayout::Of(1, 64, 1000);
  EXPECT_EQ(before.imageOffset, 64u);
  EXPECT_EQ(before.stampOffset, 0u);
  // A record that cannot hold its block is refused, never read past.
  EXPECT_THROW(QvStampLayout::Of(1, 64, 64), ulvoException);
}

// Develops frame f of the stamp-less twin directly through the recorded-file converter.
std::vector<uint8_t> DirectDevelop(jd_pkvd_fc::FcRecording& twin, jd_pkvd_fc::BaseFc& fc, int f, int kind,
                                   size_t bytes) {
  std::vector<uint8_t> out(bytes);
  fc.SetCurrentFrame(0, f);
  fc.SetImage(twin.ReadFrame(0, f));
  if (kind == 0)
    fc.conv(out.data());
  else
    EXPECT_EQ(fc.conv2(kind, out.data()), 0);
  return out;
}

TEST(ZeloQvReader, FramesWithStampsDevelopLikeTheRecordingDirectly) {
  RegisterQvEngine();
  for (const QvCase& c : kQvCases) {
    for (uint16_t word : {uint16_t{1}, uint16_t{4}}) {
      SCOPED_TRACE(std::string(c.deviceType) + (word == 4 ? " stamp after" : " stamp before"));
      const uint32_t stampBytes = 10u * c.stampPixels / 8u;
      QvWkRecording rec(QvReaderOptions(c.deviceType, word, stampBytes, c.readout));
      QvWkRecording bare(QvReaderOptions(c.deviceType, 0, 0, c.readout));
      const std::vector<uint8_t> file = jd_pkvd_fc::testing::ReadFile(rec.path);
      CFcParams p;
      p.FcType = 2;
      std::unique_ptr<CMclFc> fc = MakeMclQvFc(p, c.model, c.head);
      CMclQvFcSDC& reader = *AsQvSDC(fc.get());
      size_t used = 0;
      std::unique_ptr<QvPkvHed> header = QvHeaderOf(c.expected, file, used);
      ASSERT_TRUE(reader.Matches(*header) == false);  // no frame setting yet
      ASSERT_TRUE(Runs([&] { reader.Open(std::move(header)); }));
      const uint32_t record = reader.raw_frame_bytes();
      const uint32_t image = record - stampBytes;
      EXPECT_EQ(reader.TimeStampBlockBytes(), stampBytes);
      EXPECT_EQ(reader.InfoStampBytes(), c.expected == QvModel::kQv5_B1S4 ? stampBytes / 4 : stampBytes);
      EXPECT_TRUE(reader.TimeStampFlag());
      EXPECT_EQ(reader.Stamps().imageOffset, word == 4 ? 0u : stampBytes);
      EXPECT_EQ(reader.Stamps().stampOffset, word == 4 ? image : 0u);
      // The frames in the file follow the header area.
      const size_t frames = (file.size() - used) / record;
      ASSERT_GE(frames, 3u);
      // Where the block lies in a record: its bytes are the recording's stamp of the frame.
      const uint8_t* first = file.data() + used;
      EXPECT_EQ(reader.Stamps().Block(first)[0], QvWkRecording::StampByte(0, 0));
      EXPECT_EQ(reader.Stamps().Block(first)[stampBytes - 1], QvWkRecording::StampByte(0, stampBytes - 1));

      jd_pkvd_fc::FcRecording twin(bare.path);
      std::unique_ptr<jd_pkvd_fc::BaseFc> direct = twin.CreateConverter(2);
      const size_t pixels = size_t(direct->convWidth) * size_t(direct->convHeight);
      for (int f = 0; f < 3; ++f) {
        const uint8_t* rec0 = first + size_t(f) * record;
        for (int kind : {3, 4, 5, 6}) {
          const size_t bytes = pixels * (kind == 3 ? 1 : kind == 4 ? 2 : kind == 5 ? 3 : 6);
          std::vector<uint8_t> got(bytes);
          ASSERT_TRUE(Runs([&] {
            reader.SetRecord(rec0, 0, f);
            ASSERT_EQ(reader.develop(kind, got.data()), 0) << kind;
            EXPECT_EQ(got, DirectDevelop(twin, *direct, f, kind, bytes)) << "frame " << f << " kind " << kind;
          }));
        }
        const size_t dib = jd_pkvd_fc::BaseFc::BitmapStride(direct->convWidth) * size_t(direct->convHeight);
        std::vector<uint8_t> got(dib);
        ASSERT_TRUE(Runs([&] {
          reader.SetRecord(rec0, 0, f);
          reader.to_dib(got.data());
          EXPECT_EQ(got, DirectDevelop(twin, *direct, f, 0, dib)) << "frame " << f;
        }));
      }
    }
  }
}

TEST(ZeloQvReader, CardReadersDevelopLikeTheEmulatedCardDirectly) {
  RegisterQvEngine();
  for (const QvCase& c : kQvCases) {
    SCOPED_TRACE(c.deviceType);
    const uint32_t stampBytes = 10u * c.stampPixels / 8u;
    QvWkRecording rec(QvReaderOptions(c.deviceType, 4, stampBytes, c.readout));
    QvWkRecording bare(QvReaderOptions(c.deviceType, 0, 0, c.readout));
    const std::vector<uint8_t> file = jd_pkvd_fc::testing::ReadFile(rec.path);
    CFcParams p;
    p.FcType = 4;
    std::unique_ptr<CMclFc> fc = MakeMclQvFc(p, c.model, c.head);
    CMclQvFcGPU* reader = AsQvGPU(fc.get());
    ASSERT_NE(reader, nullptr);
    size_t used = 0;
    std::unique_ptr<QvPkvHed> header = QvHeaderOf(c.expected, file, used);
    EXPECT_EQ(reader->Algorithm(), 0);
    jd_pkvd_fc::FcRecording twin(bare.path);
    std::unique_ptr<jd_pkvd_fc::BaseFc> direct;
    try {
      direct = twin.CreateConverter(4);
    } catch (const ulvoException&) {
      // A recording the card does not take directly fails the frame setting the same way.
      EXPECT_THROW(reader->Open(std::move(header)), ulvoException);
      EXPECT_EQ(reader->Engine(), nullptr);
      continue;
    }
    ASSERT_TRUE(Runs([&] { reader->Open(std::move(header)); }));
    const size_t dib = jd_pkvd_fc::BaseFc::BitmapStride(direct->convWidth) * size_t(direct->convHeight);
    const uint32_t record = reader->raw_frame_bytes();
    for (int f = 0; f < 3; ++f) {
      std::vector<uint8_t> got(dib);
      ASSERT_TRUE(Runs([&] {
        reader->SetRecord(file.data() + used + size_t(f) * record, 0, f);
        reader->to_dib(got.data());
        EXPECT_EQ(got, DirectDevelop(twin, *direct, f, 0, dib)) << "frame " << f;
      }));
    }
  }
}

TEST(ZeloQvReader, DisplayedSizeAndFrameSettingChecks) {
  RegisterQvEngine();
  CFcParams p;
  p.FcType = 2;
  // DA-8 sensors are mounted on their side: the displayed size comes out exchanged.
  QvWkRecording da8(QvReaderOptions("qv8 ", 1, 80));
  const std::vector<uint8_t> file = jd_pkvd_fc::testing::ReadFile(da8.path);
  std::unique_ptr<CMclFc> fc = MakeMclQvFc(p, "QV8", "");
  CMclQvFcSDC& reader = *AsQvSDC(fc.get());
  size_t used = 0;
  reader.Open(QvHeaderOf(QvModel::kQv8, file, used));
  ASSERT_NE(dynamic_cast<CDispImgSizeQV8*>(reader.display.get()), nullptr);
  EXPECT_EQ(reader.display->baseWidth, reader.OutHeight());
  EXPECT_EQ(reader.display->baseHeight, reader.OutWidth());

  // Frames of the same recording match the setting; without stamps, or of another size, not.
  EXPECT_TRUE(reader.Matches(*QvHeaderOf(QvModel::kQv8, file, used)));
  QvWkRecording plain(QvReaderOptions("qv8 ", 0, 0));
  EXPECT_FALSE(reader.Matches(*QvHeaderOf(QvModel::kQv8, jd_pkvd_fc::testing::ReadFile(plain.path), used)));
  QvWkOptions wide = QvReaderOptions("qv8 ", 1, 80);
  wide.width = 48;
  wide.frames.clear();
  QvWkRecording other(wide);
  EXPECT_FALSE(reader.Matches(*QvHeaderOf(QvModel::kQv8, jd_pkvd_fc::testing::ReadFile(other.path), used)));

  // A header without its sections is refused with result 29.
  try {
    reader.Open(MakeQvHeader(QvModel::kQv8));
    FAIL() << "an empty header was taken";
  } catch (const ulvoException& e) {
    EXPECT_EQ(e.code, 29);
  }
  EXPECT_EQ(reader.Engine(), nullptr);
}

}  // namespace
}  // namespace zelov56
