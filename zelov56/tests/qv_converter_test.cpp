// The QV frame converters and the QV download converter: for every model and DE-5 head, the
// frames of a recording whose records carry a time-stamp block before or after the image are
// written as the same recording without stamps develops directly; the factory by class name
// and by model; the header file holds the header bytes as received.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/VeyFcDll.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "platform/registry/registry.h"
#include "testpeers/v5cam/QvModelRecording.h"
#include "zelov56/FcDL/QvFcDlConverter.h"
#include "zelov56/FcDL/QvFileInfo.h"
#include "zelov56/IF2TT/QvTmsData.h"
#include "zelov56/tests/ZeloTestEnv.h"
#include "zelov56/tests/qv_fixture.h"

namespace zelov56 {
namespace {

namespace fs = std::filesystem;

void RegisterQvConversionEngine() {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  testing::ZeloTestEnv::Get();
  platform::registry::Key key;
  platform::registry::createKey(platform::registry::Root::ClassesRoot, jd_pkvd_fc::VeyFcDll::kServerClassKey, key);
  key.setString("", std::string(bin) + "/JD_PKVD_FC.so");
}

std::string QvReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct QvModelCase {
  const char* model;
  const char* head;
  const char* preset;
};
const QvModelCase kQvModels[] = {
    {"QV1", "", "QV1"}, {"QV3", "", "QV3"}, {"QV5", "P1V1", "QV5_P1V1"}, {"QV5F", "B1S4", "QV5_B1S4"}, {"QV8", "", "QV8"},
};

// Converts a served recording in memory in pieces of `chunk` bytes; the converter's counts.
struct QvFed {
  int32_t total = -1, written = -1;
};
QvFed QvFeed(const v6cam::WkRecording& r, const CFcParams& params, const char* model, const char* head, size_t chunk) {
  QvFed fed;
  try {
    CQvFcDlConverter c(MakeQvConverter(params, model, head));
    const uint8_t* data = r.file.data();
    size_t left = r.file.size();
    bool header = true;
    while (left > 0) {
      const size_t n = std::min(chunk, left);
      size_t used = n;
      if (header) {
        header = !c.AddHeader(data, n, used);
        if (!header && used < n) c.AddFrames(data + used, n - used);
      } else {
        c.AddFrames(data, n);
      }
      data += n;
      left -= n;
    }
    c.End();
    fed = {c.Total(), c.Written()};
  } catch (const ulvoException& e) {
    ADD_FAILURE() << e.message << " (" << (e.file ? e.file : "") << ":" << e.line << ")";
  }
  return fed;
}

TEST(ZeloQvConverter, FactoryByClassNameAndByModel) {
  CFcParams p;
  p.savePath = testing::ZeloTestEnv::Get().Folder("qv-factory");
  p.saveName = "x.avi";
  for (const char* name : {"Qv1FcSDC", "Qv3FcGPU", "Qv5_P1V1FcSDC", "Qv5_B1S4FcGPU", "Qv8FcSDC"}) {
    std::unique_ptr<CPkvFcBase> c = MakeQvConverter(name, p);
    ASSERT_TRUE(c) << name;
    EXPECT_NE(AsQvConverter(c.get()), nullptr) << name;
    EXPECT_EQ(c->Engine().IsCard(), std::string(name).find("GPU") != std::string::npos) << name;
  }
  EXPECT_NE(dynamic_cast<Qv3FcSDC*>(MakeQvConverter("Qv3FcSDC", p).get()), nullptr);
  EXPECT_NE(dynamic_cast<Qv1FcSDC*>(MakeQvConverter("Qv3FcSDC", p).get()), nullptr);  // QV-3 is a QV-1 kind
  auto* b1s4 = dynamic_cast<Qv5_B1S4FcSDC*>(MakeQvConverter("Qv5_B1S4FcSDC", p).release());
  ASSERT_NE(b1s4, nullptr);
  EXPECT_EQ(b1s4->QvFrameBuffer().size, 1310976u);
  delete b1s4;
  EXPECT_EQ(MakeQvConverter("Wk1FcSDC", p), nullptr);
  p.FcType = 7;
  EXPECT_NE(dynamic_cast<Qv8FcGPU*>(MakeQvConverter(p, " qv8f", "").get()), nullptr);
  // A DE-5 head other than P1V1 or B1S4, or another model, gets no converter.
  EXPECT_EQ(MakeQvConverter(p, "QV5", "P2V2"), nullptr);
  EXPECT_EQ(MakeQvConverter(p, "WK3", ""), nullptr);
  // The V5 download factory follows the class name the channel chose.
  const ImcConverterFactory factory = QvFcDlConverterFactory();
  EXPECT_TRUE(factory(p, "", ImcConverterKind{"Qv5_P1V1FcGPU", true}));
  EXPECT_FALSE(factory(p, "", ImcConverterKind{"", false}));
}

TEST(ZeloQvConverter, FramesOfEveryModelAreTheDirectDevelopment) {
  RegisterQvConversionEngine();
  for (const QvModelCase& m : kQvModels) {
    for (uint16_t word : {uint16_t{1}, uint16_t{4}}) {
      SCOPED_TRACE(std::string(m.preset) + (word == 4 ? " stamps after" : " stamps before"));
      v5cam::QvModelOptions o = v5cam::QvModelPreset(m.preset);
      o.timeStampWord = word;
      const auto served = v5cam::BuildQvModelRecording(o);
      o.timeStampWord = 0;
      const auto bare = v5cam::BuildQvModelRecording(o);
      ASSERT_GT(served->headerBytes, 0u);
      const std::string folder =
          testing::ZeloTestEnv::Get().Folder(std::string("qv-bmp-") + m.preset + "-" + std::to_string(word));
      for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
      CFcParams p;
      p.savePath = folder;
      p.saveName = "f";
      p.FcFileType = 4;  // 24-bit bitmaps
      p.FcType = 2;
      const QvFed fed = QvFeed(*served, p, m.model, m.head, 700);
      EXPECT_EQ(fed.total, o.frames);
      EXPECT_EQ(fed.written, o.frames);

      jd_pkvd_fc::testing::TempDir dir;
      jd_pkvd_fc::testing::WriteFile(dir.File("bare.pkv"), bare->file);
      jd_pkvd_fc::FcRecording twin(dir.File("bare.pkv"));
      auto engine = twin.CreateConverter(2);
      std::vector<fs::path> files;
      for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".bmp") files.push_back(e.path());
      std::sort(files.begin(), files.end());
      ASSERT_EQ(files.size(), size_t(o.frames));
      for (int f = 0; f < o.frames; ++f) {
        engine->SetCurrentFrame(0, f);
        engine->SetImage(twin.ReadFrame(0, f));
        jd_pkvd_fc::BitmapInfoHeader bi{};
        engine->GetBitmapInfo(bi);
        std::vector<uint8_t> bits(jd_pkvd_fc::BaseFc::BitmapStride(std::abs(bi.biWidth)) * size_t(std::abs(bi.biHeight)));
        engine->conv(bits.data());
        const std::string bmp = QvReadAll(files[size_t(f)]);
        ASSERT_EQ(bmp.size(), 54 + bits.size()) << files[size_t(f)];
        EXPECT_TRUE(std::equal(bits.begin(), bits.end(), reinterpret_cast<const uint8_t*>(bmp.data()) + 54))
            << "frame " << f;
      }
    }
  }
}

// The JPEG coder is sized for the pictures it codes: a halved or cut QV recording is written as
// JPEG files of the output's size, not refused as pictures that do not match the coder.
TEST(ZeloQvConverter, JpegFilesHaveTheSizeAfterTheResizeAndTheCut) {
  RegisterQvConversionEngine();
  v5cam::QvModelOptions o = v5cam::QvModelPreset("QV1");
  o.width = 64;
  o.height = 32;
  const auto served = v5cam::BuildQvModelRecording(o);
  struct Case {
    int32_t resize;
    bool cut;
    uint16_t width, height;
  };
  for (const Case& k : {Case{1, false, 32, 16}, Case{0, true, 48, 16}, Case{1, true, 24, 8}}) {
    SCOPED_TRACE(std::to_string(k.resize) + (k.cut ? " cut" : ""));
    const std::string folder = testing::ZeloTestEnv::Get().Folder(
        "qv-jpeg-" + std::to_string(k.resize) + std::to_string(k.cut));
    for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
    CFcParams p;
    p.savePath = folder;
    p.saveName = "j";
    p.FcFileType = 5;
    p.FcType = 2;
    p.FcResizeType = k.resize;
    p.FcCutSw = k.cut;
    p.FcCutX = 8, p.FcCutY = 8, p.FcCutW = 48, p.FcCutH = 16;
    const QvFed fed = QvFeed(*served, p, "QV1", "", 1000);
    EXPECT_EQ(fed.written, o.frames);
    int files = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
      if (e.path().extension() != ".jpg") continue;
      ++files;
      // The frame's size in the JPEG stream's frame header (SOF0: height, then width).
      const std::string jpg = QvReadAll(e.path());
      const size_t sof = jpg.find("\xFF\xC0");
      ASSERT_NE(sof, std::string::npos) << e.path();
      ASSERT_LT(sof + 8, jpg.size());
      const auto at = [&](size_t i) { return uint16_t(uint8_t(jpg[i]) << 8 | uint8_t(jpg[i + 1])); };
      EXPECT_EQ(at(sof + 5), k.height) << e.path();
      EXPECT_EQ(at(sof + 7), k.width) << e.path();
    }
    EXPECT_EQ(files, o.frames);
  }
}

TEST(ZeloQvConverter, HeaderFileIsTheHeaderAsReceived) {
  RegisterQvConversionEngine();
  const auto served = v5cam::BuildQvModelRecording(v5cam::QvModelPreset("QV5_B1S4"));
  const std::string folder = testing::ZeloTestEnv::Get().Folder("qv-pkh");
  CFcParams p;
  p.savePath = folder;
  p.saveName = "h.avi";
  CQvFcDlConverter c(MakeQvConverter(p, "QV5", "B1S4"));
  // In pieces of 333 bytes; the header takes only its own bytes.
  size_t at = 0, taken = 0;
  while (!c.HeaderComplete() && at < served->file.size()) {
    const size_t n = std::min<size_t>(333, served->file.size() - at);
    taken += c.AddHeader(served->file.data() + at, n);
    at += n;
  }
  ASSERT_TRUE(c.HeaderComplete());
  EXPECT_EQ(taken, served->headerBytes);
  c.SaveHeader(folder + "/h.pkh");
  const std::string saved = QvReadAll(folder + "/h.pkh");
  EXPECT_EQ(saved, std::string(served->file.begin(), served->file.begin() + served->headerBytes));
  // After the header has gone to the converter the file is still the received bytes.
  c.Prepare();
  EXPECT_EQ(c.GetRawFrameSize(), served->frameBytes);
  c.SaveHeader(folder + "/h2.pkh");
  EXPECT_EQ(QvReadAll(folder + "/h2.pkh"), saved);
  auto& qv = c.Qv();
  EXPECT_EQ(qv.StampReadLength(), 10u * 256u / 8u / 4u);  // a quarter of the B1S4 block
}

// A P_TMSDAT answer for a block and frame whose 32 stamp bytes are all `fill`.
CWkTmsData QvStampAnswer(int32_t block, int32_t frame, uint8_t fill) {
  CWkTmsData d;
  d.block = block;
  d.frame = frame;
  char group[8];
  std::snprintf(group, sizeof group, "%02X%02X", fill, fill);
  d.text = "0 " + std::to_string(block) + " " + std::to_string(frame);
  for (int i = 0; i < 16; ++i) d.text += std::string(" ") + group;
  return d;
}

TEST(ZeloQvConverter, BlockStampRowsFromTheHeadsAnswers) {
  RegisterQvConversionEngine();
  v5cam::QvModelOptions o = v5cam::QvModelPreset("QV1");
  o.timeStampWord = 1;
  const auto served = v5cam::BuildQvModelRecording(o);
  CFcParams p;
  p.savePath = testing::ZeloTestEnv::Get().Folder("qv-stamp-rows");
  p.saveName = "s";
  p.FcFileType = 4;
  CQvFcDlConverter c(MakeQvConverter(p, "QV1", ""));
  // Block 0: four answers of the first list, three of the second (the second without its stamp
  // text);
  // an answer for another block is not taken.
  CWkTmsData noStamp;
  noStamp.block = 0;
  noStamp.text = "0 0 1";
  c.SetStampRecords({QvStampAnswer(0, 0, 1), QvStampAnswer(5, 0, 9), QvStampAnswer(0, 3, 2), QvStampAnswer(0, 0, 3),
                     QvStampAnswer(0, 1, 4)},
                    {QvStampAnswer(0, 0, 11), noStamp, QvStampAnswer(0, 2, 13)});
  size_t used = 0;
  ASSERT_TRUE(c.AddHeader(served->file.data(), served->file.size(), used));
  const auto* blocks = dynamic_cast<const QvGnBlks*>(c.BlockList());
  ASSERT_NE(blocks, nullptr);
  EXPECT_TRUE(blocks->stampsValid);
  // The slot holds the stamp of that fill, in host form.
  auto holds = [](const uint8_t* slot, uint8_t fill) {
    std::array<uint8_t, kQvTmsBytes> bytes;
    bytes.fill(fill);
    const CQvTmsData expected(bytes.data());
    return slot != nullptr && std::equal(expected.record.begin(), expected.record.end(), slot);
  };
  EXPECT_TRUE(holds(blocks->StampA1(0), 1));
  EXPECT_TRUE(holds(blocks->StampA2(0), 2));
  EXPECT_TRUE(holds(blocks->StampA3(0), 3));
  EXPECT_TRUE(holds(blocks->StampB1(0), 11));
  EXPECT_EQ(blocks->StampB2(0), nullptr);  // the answer without a stamp text
  EXPECT_TRUE(blocks->eventStampsA.empty());  // not an event recording
  c.End();

  // Without stamps in the records the rows stay empty.
  o.timeStampWord = 0;
  const auto plain = v5cam::BuildQvModelRecording(o);
  CQvFcDlConverter d(MakeQvConverter(p, "QV1", ""));
  d.SetStampRecords({QvStampAnswer(0, 0, 1)}, {});
  ASSERT_TRUE(d.AddHeader(plain->file.data(), plain->file.size(), used));
  const auto* none = dynamic_cast<const QvGnBlks*>(d.BlockList());
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(none->stampsValid);
  EXPECT_EQ(none->StampA1(0), nullptr);
  d.End();
}

// The file information of a recording whose blocks 0 and 2 hold frames (block 1 none): one
// range over every block for the range code 4, one labelled range per block otherwise; the frame
// zero times only in the information file's form.
TEST(ZeloQvConverter, FileInformationByRangeCodeAndForm) {
  testing::QvHeaderOptions o;
  o.blockCount = 3;
  o.blocks = {testing::QvBlockSpec{0, 9, 0, 9, 0, 9}, testing::QvBlockSpec{}, testing::QvBlockSpec{0, 29, 0, 29, 20, 29}};
  const std::string head = "File Type : .avi\nFrame_Rate: 1000\n";
  const std::string blocks = "ConversionBlockInfo :3/0 0..9/1 0..-1/2 20..29\n";
  struct Case {
    uint8_t triggerMode;
    bool chunk;
    uint32_t limit;
    std::string expected;
  } cases[] = {
      {4, false, 0, head + "Conversion Range : 0  -> 29\n" + blocks + "File T0 :0\n"},
      {4, true, 0, head + "Conversion Range : 0  -> 29\n" + blocks},
      {0, false, 0, head + "Conversion Range : 0  -> 9\nConversion Range3 : 20  -> 29\n" + blocks +
                        "File T0 :0\nFile T0 3 :0\n"},
      {0, true, 2000, head + "Conversion Range : 0  -> 9\nConversion Range3 : 20  -> 29\n" + blocks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "trigger " << int(c.triggerMode) << " chunk " << c.chunk);
    o.triggerMode = c.triggerMode;
    Qv1PkvHed h;
    const std::vector<uint8_t> bytes = testing::QvHeaderBytes(o);
    h.Append(bytes.data(), bytes.size());
    ASSERT_TRUE(h.complete);
    CFcParams p;
    p.FcConvPps = c.limit;
    EXPECT_EQ(QvFileInformationText("avi", h, p, c.chunk), c.expected);
  }
}

}  // namespace
}  // namespace zelov56
