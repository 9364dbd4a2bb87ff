// Scenes written into recorded files: the file's layout read back through the recorded-file
// reader, the refusals, cancelling, and failures part-way through.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"
#include "cif2pkvd/convert/ConvProgressDlg.h"
#include "cif2pkvd/convert/SceneConverter.h"
#include "cif2pkvd/convert/Texts.h"
#include "common/CartridgeFields.h"
#include "jd_pkvd_fc/pkvd/FourCC.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"

namespace cif2pkvd {
namespace {

namespace fx = testing;

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// The worked example: frames 10 to 12 of 1000 bytes (40 × 25), a reference block of 100 bytes.
fx::ViSpec example() {
  fx::ViSpec s;
  s.first = s.rangeA = 10;
  s.last = s.rangeB = 12;
  s.x1 = 10;
  s.y1 = 25;
  s.refRowBytes = 40;
  s.refStored = 100;
  return s;
}

struct Converting : ::testing::Test {
  fx::TempFolder folder{"cif2pkvd-conv"};
  SceneReader reader;
  void SetUp() override { SetTextLanguage(1033); }
  void load(const std::vector<fx::Record>& records) {
    const std::string image = fx::WriteCartridge(folder.path(), records);
    ASSERT_EQ(reader.Load(&image), 0);
  }
};

TEST_F(Converting, WorkedExampleReadsBack) {
  const fx::ViSpec spec = example();
  load({{"vi  ", fx::ViScene(spec)}});
  CSceneConverter conv(reader);
  ASSERT_TRUE(conv.IsConvertible(0));
  const std::string out = folder / "scene.pkv";
  ASSERT_EQ(conv.Convert(0, reader.ImagePath(), out), 1);
  const auto bytes = fileBytes(out);
  ASSERT_EQ(bytes.size(), 8448u);
  for (size_t k = 0; k < 256; ++k) {
    if (k < 4 || k > 7) {
      ASSERT_EQ(bytes[k], bytes[bytes.size() - 256 + k]) << k;
    }
  }
  jd_pkvd_fc::IPKVD pkvd(out, true);
  ASSERT_EQ(pkvd.ReadHeader(), 256u);
  struct Section {
    const char* tag;
    uint64_t offset;
    uint32_t length;
  } sections[] = {{"GENP", 256, 2008}, {"PLAY", 2272, 1680}, {"FSZP", 3952, 848}, {"FPNP", 4800, 148}, {"FRAM", 4960, 3000}};
  ASSERT_EQ(pkvd.GetSections().size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(sections[k].tag);
    EXPECT_EQ(pkvd.GetSections()[k].m_offset, sections[k].offset);
    EXPECT_EQ(pkvd.GetSections()[k].m_length, sections[k].length);
    std::vector<uint8_t> data;
    uint32_t version = 0;
    pkvd.ReadSection(jd_pkvd_fc::FccFromBytes(reinterpret_cast<const uint8_t*>(sections[k].tag)), data, version, true);
    ASSERT_EQ(data.size(), sections[k].length);
    if (k < 4) {
      EXPECT_EQ(std::memcmp(data.data(), "CmnH", 4), 0);
      EXPECT_EQ(std::memcmp(data.data() + 16, sections[k].tag, 4), 0);
    }
  }
  // Blocks are back in their stored order: the stored first frame (recording 188) reads 10
  // big-endian in PLAY, and FRAM holds the raw frames.
  std::vector<uint8_t> play, fram;
  uint32_t version = 0;
  pkvd.ReadSection(jd_pkvd_fc::Fcc("PLAY"), play, version, true);
  EXPECT_EQ(play[48 + 188 + 3], 10);
  EXPECT_EQ(play[48 + 188], 0);
  pkvd.ReadSection(jd_pkvd_fc::Fcc("FRAM"), fram, version, false);
  for (int n = 10; n <= 12; ++n) EXPECT_EQ(fram[size_t(n - 10) * 1000 + 7], fx::DefaultFill(n, 7));

  // A sample for the test run's output folder (none when the program runs by hand).
  if (const char* samples = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(samples);
    std::filesystem::copy_file(out, std::string(samples) + "/scene.pkv", std::filesystem::copy_options::overwrite_existing);
  }
}

// GENP, PLAY and FSZP carry the camera, recording and image blocks exactly as the cartridge
// stores them (years aside, which the reader keeps modulo 100), for vi and for vizr, whose
// recording block has one more big-endian field.
TEST_F(Converting, BlocksAreWrittenAsStored) {
  fx::ViSpec spec = example();
  spec.zrShutter = 0x1234;
  spec.cameraValue = -2;
  load({{"vi  ", fx::ViScene(spec)}, {"vizr", fx::ViScene(spec)}});
  DataMagazine& dm = *reader.Magazine();
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    CSceneConverter conv(reader);
    const std::string out = folder / ("blocks" + std::to_string(i) + ".pkv");
    ASSERT_EQ(conv.Convert(i, reader.ImagePath(), out), 1);
    jd_pkvd_fc::IPKVD pkvd(out, true);
    ASSERT_EQ(pkvd.ReadHeader(), 256u);
    const struct {
      const char* tag;
      int order;
      size_t bytes;
      cartridge_fields::BlockFields years;
    } blocks[] = {{"GENP", 1, 1960, cartridge_fields::BlockFields::CameraVi},
                  {"PLAY", 2, 1632, cartridge_fields::BlockFields::PlayVi},
                  {"FSZP", 4, 800, cartridge_fields::BlockFields::ImageVi}};
    for (const auto& b : blocks) {
      SCOPED_TRACE(b.tag);
      Block stored;
      ASSERT_EQ(dm.ReadRaw(dm.BlockPosition(i, *dm.GetScene(i), b.order), int64_t(b.bytes), stored), 0);
      cartridge_fields::ReduceYears(b.years, stored.data(), stored.size());
      std::vector<uint8_t> data;
      uint32_t version = 0;
      pkvd.ReadSection(jd_pkvd_fc::FccFromBytes(reinterpret_cast<const uint8_t*>(b.tag)), data, version, true);
      ASSERT_EQ(data.size(), 48 + b.bytes);
      for (size_t k = 0; k < b.bytes; ++k) ASSERT_EQ(data[48 + k], stored[k]) << k;
    }
  }
}

TEST_F(Converting, LayoutOfTheExampleAndAnEmptyRange) {
  const auto l = CSceneConverter::LayoutFor(100, 1000, 10, 12);
  EXPECT_EQ(l.fpnpLength, 148u);
  EXPECT_EQ(l.fpnpPadding, 12u);
  EXPECT_EQ(l.frameLength, 3000u);
  EXPECT_EQ(l.framePadding, 232u);
  EXPECT_EQ(l.total, 8448u);
  EXPECT_EQ(CSceneConverter::LayoutFor(96, 1000, 10, 9).frameLength, 0u);

  fx::ViSpec spec = example();
  spec.rangeB = 9;  // last one below first: no frames
  load({{"vi  ", fx::ViScene(spec)}});
  CSceneConverter conv(reader);
  ASSERT_EQ(conv.Convert(0, reader.ImagePath(), folder / "empty.pkv"), 1);
  jd_pkvd_fc::IPKVD pkvd(folder / "empty.pkv", true);
  pkvd.ReadHeader();
  EXPECT_EQ(pkvd.GetSections().back().m_length, 0u);
}

TEST_F(Converting, OtherKindsAreRefusedBeforeAnyFile) {
  load({{"v2s ", fx::V2sScene({})}, {"ebra", fx::ViScene({})}, {"vizr", fx::ViScene(example())}});
  CSceneConverter conv(reader);
  for (int i : {0, 1}) {
    try {
      conv.Convert(i, reader.ImagePath(), folder / "no.pkv");
      FAIL() << i;
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()), FormatText(124, reader.GetSceneInfo(i)->type));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "no.pkv"));
  }
  EXPECT_EQ(conv.Convert(2, reader.ImagePath(), folder / "zr.pkv"), 1);
}

TEST_F(Converting, CancelFailuresAndSpace) {
  fx::ViSpec spec = example();
  spec.last = spec.rangeB = 16;
  load({{"vi  ", fx::ViScene(spec)}});
  {
    CSceneConverter conv(reader);
    int steps = 0;
    conv.SetHooks({nullptr, nullptr, [&](CConvProgressDlg& d, int32_t frame) {
                     ++steps;
                     if (frame == 13) d.reject();  // the fourth step: three frames are written
                   }});
    EXPECT_EQ(conv.Convert(0, reader.ImagePath(), folder / "cancel.pkv"), 0);
    EXPECT_EQ(steps, 4);
  }
  struct Case {
    const char* name;
    CSceneConverter::Hooks hooks;
    int32_t rangeB;
    std::string text;
    size_t cutBytes = 0;  // taken off the end of the image file
  } cases[] = {
      {"full disk",
       {nullptr, [](int, const void*, size_t) -> long { errno = ENOSPC; return -1; }, nullptr},
       16, FormatSystemError(ENOSPC)},
      {"short write", {nullptr, [](int, const void*, size_t) -> long { return 0; }, nullptr}, 16, FormatText(109, 6L)},
      {"no room", {[](const std::string&, uint64_t& free) { free = 8000; return true; }, nullptr, nullptr}, 16,
       LoadText(125)},
      {"frame beyond the stored ones", {}, 18, LoadText(116) + " " + FormatText(129, "00001", 17L)},
      // Frames 10 to 16 of 1000 bytes: 2500 bytes short after the scene was listed, the file
      // holds 10 to 13 whole.
      {"cartridge cut short after listing", {}, 16, LoadText(116) + " " + FormatText(129, "00001", 14L), 2500},
  };
  for (Case& k : cases) {
    SCOPED_TRACE(k.name);
    fx::ViSpec s = spec;
    s.rangeB = k.rangeB;
    fx::TempFolder other("cif2pkvd-conv");
    SceneReader r;
    const std::string image = fx::WriteCartridge(other.path(), {{"vi  ", fx::ViScene(s)}});
    ASSERT_EQ(r.Load(&image), 0);
    if (k.cutBytes) std::filesystem::resize_file(image, std::filesystem::file_size(image) - k.cutBytes);
    CSceneConverter conv(r);
    conv.SetHooks(k.hooks);
    try {
      conv.Convert(0, image, other / "out.pkv");
      FAIL() << "converted";
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()), k.text);
    }
  }
  // Free space that cannot be asked for: the conversion goes on.
  CSceneConverter unknown(reader);
  unknown.SetHooks({[](const std::string&, uint64_t&) { return false; }, nullptr, nullptr});
  EXPECT_EQ(unknown.Convert(0, reader.ImagePath(), folder / "unknown.pkv"), 1);
}

// The volume query answers for any folder of the volume; a failed one gives the 32-bit
// all-ones count and no total.
TEST(VolumeAndFiles, DiskFreeBytes) {
  fx::TempFolder folder("cif2pkvd-free");
  uint64_t total = 0;
  const uint64_t free = GetDiskFreeBytes(folder.path(), total);
  EXPECT_GT(total, 0u);
  EXPECT_LE(free, total);
  EXPECT_EQ(GetDiskFreeBytes(folder / "no/such/folder", total), kDiskFreeUnknown);
  EXPECT_EQ(total, 0u);
}

// Matching names leave out folders and hidden files (a pattern that names a hidden file finds
// it); a pattern nothing matches gives -1, one that matches only what is left out gives 0.
TEST(VolumeAndFiles, CountMatchingFiles) {
  fx::TempFolder folder("cif2pkvd-match");
  for (const char* name : {"a.pkv", "b1.pkv", ".c.pkv", "d.txt"}) std::ofstream(folder / name) << "x";
  std::filesystem::create_directory(folder / "e.pkv");
  std::filesystem::create_directory(folder / "only");
  std::vector<std::string> names;
  const struct {
    std::string pattern;
    int count;
    std::vector<std::string> names;
  } cases[] = {
      {folder / "*.pkv", 2, {"a.pkv", "b1.pkv"}},
      {folder / "b?.pkv", 1, {"b1.pkv"}},
      {folder / "a.pkv", 1, {"a.pkv"}},
      {folder / ".c.pkv", 1, {".c.pkv"}},
      {folder / "e.pkv", 0, {}},
      {folder / "on*", 0, {}},
      {folder / "z*", -1, {}},
      {folder / "no/such/*.pkv", -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    names = {"stale"};
    EXPECT_EQ(CountMatchingFiles(c.pattern, names), c.count);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names);
  }
}

TEST(ConvProgressDlg, RangeStepsAndLanguages) {
  for (int language : {1033, 1041}) {
    SetTextLanguage(language);
    CConvProgressDlg d;
    d.SetRange(10, 12, 1);
    EXPECT_EQ(d.Remaining(), 3);
    EXPECT_TRUE(d.RemainLabel()->text().isEmpty());  // blank until the first step
    d.Step();
    EXPECT_EQ(d.Remaining(), 2);
    EXPECT_EQ(d.RemainLabel()->text().toStdString(), FormatText(114, 2L));
    EXPECT_EQ(d.Progress()->value(), 1);
    // The English layout hides Cancel, the Japanese one shows it.
    EXPECT_EQ(!d.CancelButton()->isHidden(), language == 1041);
    d.SetRange(5, 4, 1);
    EXPECT_EQ(d.Remaining(), 0);
    EXPECT_FALSE(d.Cancelled());
    d.CancelButton()->click();
    EXPECT_TRUE(d.Cancelled());
  }
  SetTextLanguage(1033);
}

}  // namespace
}  // namespace cif2pkvd

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
