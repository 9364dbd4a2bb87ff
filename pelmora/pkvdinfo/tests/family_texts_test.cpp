// Property and conversion-information texts of generated recordings of every camera family,
// against golden texts; lines that depend on settings the recordings do not hold, through a
// server whose properties answer other values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "pelmora/pkvdfiles/tests/ServerSetup.h"
#include "pelmora/pkvdinfo/PkvdInfoFactory.h"
#include "pelmora/pkvdinfo/testing/ConversionSource.h"
#include "pelmora/pkvdinfo/testing/FamilyRecordings.h"

namespace pelmora {
namespace {

namespace com = platform::com;
using testkit::OpenFamilyRecording;
using testkit::PropertyOverrides;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new testkit::ServerEnvironment);

#define ID(name) jd_pkvd_fc::DISPID_JdPkvdFc_##name

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void KeepSample(const std::string& name, const std::string& text) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!out) return;
  std::filesystem::create_directories(out);
  std::ofstream(std::filesystem::path(out) / name, std::ios::binary) << text;
}

// Compares with the golden text of that name; TORMAVEX_UPDATE_GOLDEN=1 writes it instead.
void ExpectGolden(const std::string& name, const std::string& text) {
  const std::filesystem::path path = std::filesystem::path(PKVDINFO_GOLDEN_DIR) / name;
  KeepSample(name, text);
  if (const char* update = std::getenv("TORMAVEX_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  EXPECT_EQ(text, ReadFile(path)) << name;
}

// The information text of a conversion of the whole recording.
std::string ConversionText(PkvdClientInfoDocument& document, const std::string& extension) {
  testkit::ConversionSource source(document);
  ConversionFrameLists lists;
  BuildConversionList(source, lists);
  ConversionInfoArgs args;
  args.lists = &lists;
  args.extension = extension;
  args.fourcc = 0x47504A4D;  // "MJPG"
  args.quality = 7500;
  args.withFrameLists = true;
  args.awbOutput = kNoFrameHigh;
  std::string text;
  std::unique_ptr<ConversionInfoText> info = MakeConversionInfoText(document);
  info->AppendPropertyText(text);
  info->AppendConversionText(text, args);
  return text;
}

size_t CountLines(const std::string& text, const std::string& label) {
  size_t n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.rfind(label, 0) == 0 ? 1 : 0;
  return n;
}

class FamilyTexts : public ::testing::TestWithParam<std::string> {};

TEST_P(FamilyTexts, PropertyAndConversionTextsMatchTheirGolden) {
  const std::string family = GetParam();
  auto recording = OpenFamilyRecording(family);
  ExpectGolden(family + "-info.txt", MakeRecordingInfoText(*recording->document));
  const std::string conversion = ConversionText(*recording->document, "avi");
  ExpectGolden(family + "-conversion.txt", conversion);
  // The recording's rate once in the recording section, the conversion's in the base list; the
  // base class ends its list with the conversion's rate once more.
  EXPECT_EQ(CountLines(conversion, "Frame_Rate: "), recording->document->GetFamily() == PkvdFamily::kNone ? 4u : 3u)
      << conversion;
}

INSTANTIATE_TEST_SUITE_P(Recordings, FamilyTexts, ::testing::ValuesIn(testkit::FamilyNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

std::string InfoText(const std::string& family, const PropertyOverrides& overrides) {
  auto recording = OpenFamilyRecording(family, overrides);
  return MakeRecordingInfoText(*recording->document);
}

// The line with the label ("" when there is none).
std::string Line(const std::string& text, const std::string& label) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(label, 0) == 0) return line;
  return {};
}

TEST(FamilyLines, JdSerialNumberAndAeCycle) {
  EXPECT_EQ(Line(InfoText("jd", {}), "CameraSN: "), "CameraSN: 04D2");
  EXPECT_EQ(Line(InfoText("jd", {{ID(DrpType), com::Variant(std::string("jdp5"))}}), "CameraSN: "), "CameraSN: 1234");
  EXPECT_EQ(Line(InfoText("jd", {{ID(DrpType), com::Variant(std::string("jhp5"))}}), "CameraSN: "), "CameraSN: 1234");
  EXPECT_EQ(Line(InfoText("jd", {}), "AE CYCLE: "), "");
  const std::string ae = InfoText("jd", {{ID(AEMode), com::Variant(std::string("ON"))},
                                         {ID(AELevel), com::Variant(std::string("5"))},
                                         {ID(AERate), com::Variant(int32_t{33})}});
  EXPECT_NE(ae.find("AEC: 5\nAE CYCLE: 33 msec\n"), std::string::npos) << ae;
}

TEST(FamilyLines, ImageIntensifierAndPlaceholders) {
  const std::string plain = InfoText("jd", {{ID(TriggerSelect), com::Variant(int16_t{5})},
                                            {ID(ESTMode), com::Variant(int16_t{4})}});
  EXPECT_EQ(Line(plain, "TriggerSelect: "), "TriggerSelect: ???");
  EXPECT_EQ(Line(plain, "ESTMode: "), "ESTMode: ---");
  EXPECT_EQ(plain.find("II"), std::string::npos);
  EXPECT_EQ(Line(plain, "Type: "), "Type: jd ZR5");

  const std::string ii = InfoText(
      "jd", {{ID(IISupport), com::Variant(int32_t{1})}, {ID(ShutterSpeed), com::Variant(int32_t{-999})},
             {ID(IIGate), com::Variant(std::string("150"))}, {ID(IIExposure), com::Variant(int16_t{1})},
             {ID(IIExposureInterval), com::Variant(std::string("500"))}, {ID(IIExposureCount), com::Variant(int16_t{3})},
             {ID(IIAutoShutDown), com::Variant(int16_t{-1})}, {ID(IIWarningLevel), com::Variant(int16_t{2})},
             {ID(IIProtectLevel), com::Variant(int16_t{4})}, {ID(IITimeoutProtect), com::Variant(int16_t{9})}});
  EXPECT_EQ(Line(ii, "Type: "), "Type: jd ZR5(I.I.)");
  EXPECT_EQ(Line(ii, "ShutterSpeed: "), "ShutterSpeed: ---(---)");
  EXPECT_EQ(Line(ii, "CustomShutterValueNumerator: "), "CustomShutterValueNumerator: ---");
  EXPECT_NE(ii.find("IIGate: 150ns\nIIExposure: Multi\nIIExposureInterval: 500ns\nIIExposureCount: 3\n"
                    "IIAutoShutdown: -1\nIIWarningLevel: 2\nIIProtectLevel: 4\nIITimeoutProtect: 9\n"),
            std::string::npos)
      << ii;
}

TEST(FamilyLines, QvCameraTimeFiltersAndHeads) {
  const std::tuple<const char*, const char*, const char*> times[] = {
      {"INTERNAL", "ON", "CameraTime: Internal Time"},
      {"EXTERNAL", "ON", "CameraTime: IRIG/K-HUB Time"},
      {"EXTERNAL", "OFF", "CameraTime: QV-HUB Time"},
      {"EXTERNAL", "?", "CameraTime: "},
  };
  for (auto [sync, irig, line] : times) {
    const std::string text = InfoText("qv", {{ID(SyncMode), com::Variant(std::string(sync))},
                                             {ID(IRIGSyncOnOff), com::Variant(std::string(irig))},
                                             {ID(TriggerFilter), com::Variant(uint16_t{15})}});
    EXPECT_EQ(Line(text, "CameraTime: "), line);
    EXPECT_EQ(Line(text, "Trigger Filter: "), "Trigger Filter: 1.5us");
  }
  for (auto [sn, head] : {std::pair{6000, "K-HED"}, {5999, "Q-HED"}}) {
    const std::string text = InfoText("qv5", {{ID(CamHeadType), com::Variant(std::string("Q-HED"))},
                                              {ID(CameraSN), com::Variant(int32_t{sn})}});
    EXPECT_EQ(Line(text, "Camera head Type: "), std::string("Camera head Type: ") + head);
    EXPECT_EQ(text.rfind("Camera head DRP Port: ", 0), 0u);  // the head lines come first
  }
}

TEST(FamilyLines, Tx893TriggerPositions) {
  for (auto [select, text] : {std::pair{int16_t{0}, "  5%"}, {int16_t{2}, "100%"}, {int16_t{5}, "???"}})
    EXPECT_EQ(Line(InfoText("tx893", {{ID(TriggerSelect), com::Variant(select)}}), "TriggerSelect: "),
              std::string("TriggerSelect: ") + text);
}

}  // namespace
}  // namespace pelmora
