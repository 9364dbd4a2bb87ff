// The converter factory: the choice table by family and class with its refusal codes, and the
// converters it creates from an open recorded file.
#include <gtest/gtest.h>

#include <tuple>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/ConverterFactory.h"
#include "jd_pkvd_fc/fc/JdFc.h"
#include "jd_pkvd_fc/fc/JdSDCFc.h"
#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"
#include "jd_pkvd_fc/fc/tests/JdFixture.h"

namespace jd_pkvd_fc {
namespace {

using F = RecordingFamily;
using K = ConverterKind;

TEST(ConverterFactory, ChoiceByFamilyAndClass) {
  const std::tuple<F, const char*, int, K> chosen[] = {
      {F::Vi, "vi  ", 0, K::ViFc},       {F::Vi, "ZR2 ", 6, K::ViSDCFc},
      {F::Raw, "jdt4", 1, K::RawFc},     {F::Raw, "jdt4", 5, K::RawSDCFc},
      {F::F2, "qva0", 1, K::F2Fc},       {F::F2, "qva0", 2, K::F2SDCFc},
      {F::F2, "qva0", 3, K::F2PCBFc},    {F::Qv, "qv8 ", 0, K::QvFc},
      {F::Qv, "qv8 ", 6, K::QvSDCFc},    {F::Qv, "qv8 ", 7, K::QvGPUFc},
      {F::Wk, "wk1 ", 1, K::WkFc},       {F::Wk, "wk1 ", 2, K::WkSDCFc},
      {F::Wk, "wk1 ", 8, K::WkGPUFc},    {F::V4, "voka", 5, K::V4SDCFc},
      {F::Jd, "jdp5", 1, K::JdPenFc},    {F::Jd, "jhp5", 2, K::JdSDCFc},
      {F::Jd, "jdr5", 0, K::JdFc},       {F::Jd, "jdr5", 6, K::JdSDCFc},
      {F::Jd, "jdr5", 3, K::JdPCBFc},    {F::Jd, "jdr5", 4, K::JdGPUFc},
  };
  for (auto [family, type, cls, kind] : chosen) {
    SCOPED_TRACE(std::string(type) + " class " + std::to_string(cls));
    EXPECT_EQ(ChooseConverter(family, type, cls), kind);
    EXPECT_EQ(ConverterKindName(kind)[0] != '\0', true);
  }
}

TEST(ConverterFactory, RefusedPairsCarryTheirCodes) {
  const char* device = "not support device type.";
  const char* cls = "not support conversion class.";
  const std::tuple<F, const char*, int, int, const char*> refused[] = {
      {F::Vi, "vi  ", 3, 1003, device},   {F::Vi, "vi  ", 7, 1007, device},
      {F::Vi, "vi  ", 9, 1009, cls},      {F::Raw, "jdt4", 3, 7003, device},
      {F::Raw, "jdt4", 8, 7008, device},  {F::F2, "qva0", 4, 2004, device},
      {F::F2, "qva0", 9, 2999, cls},      {F::Qv, "qv5 ", 3, 4003, device},
      {F::Wk, "wk1 ", 3, 5003, device},   {F::V4, "voka", 0, 6000, cls},
      {F::V4, "voka", 1, 6001, cls},      {F::V4, "voka", 3, 6003, cls},
      {F::V4, "voka", 4, 6004, cls},      {F::Jd, "jdp5", 3, 3003, device},
      {F::Jd, "jhp5", 4, 3004, device},   {F::Jd, "jdp5", 8, 3008, device},
      {F::Jd, "jdr5", -1, 3999, cls},     {F::Jd, "jdr5", 9, 3999, cls},
  };
  for (auto [family, type, conversionClass, code, text] : refused) {
    SCOPED_TRACE(std::string(type) + " class " + std::to_string(conversionClass));
    try {
      ChooseConverter(family, type, conversionClass);
      ADD_FAILURE() << "chosen";
    } catch (const BaseFcException& e) {
      EXPECT_EQ(e.code, code);
      EXPECT_EQ(e.message, text);
    }
  }
}

TEST(ConverterFactory, InterpolationTypeOfEachClass) {
  const int expected[] = {-1, -1, 0, -1, 0, 1, 2, 1, 2};
  for (int c = 0; c <= 8; ++c) EXPECT_EQ(InterpolateTypeOfClass(c), expected[c]) << c;
  EXPECT_EQ(InterpolateTypeOfClass(9), -1);
}

class ConverterFactoryFile : public ::testing::Test {
 protected:
  testing::RegistryScope registry;  // Develix beside the registered server
};

// An open JD recording through the source the server builds from its reader: each class gets
// its converter with the class stored, the views owned by the converter outliving the source
// record.
TEST_F(ConverterFactoryFile, JdRecordingThroughTheReaderSource) {
  testing::JdFixtureOptions o;
  o.frames = {std::vector<uint16_t>(size_t(o.width) * o.height, 600)};
  testing::JdRecording rec(o);
  FcRecording file(rec.path);
  EXPECT_EQ(file.Family(), F::Jd);
  const std::tuple<int, int, int> classes[] = {{0, 1, -1}, {1, 1, -1}, {2, 2, 0}, {6, 2, 2}};
  for (auto [cls, kind, interpolate] : classes) {
    SCOPED_TRACE(cls);
    std::unique_ptr<BaseFc> fc;
    {
      ConverterSource copy = file.Source();
      fc = CreateConverter(copy, cls);
    }
    EXPECT_EQ(fc->kind, kind);
    EXPECT_EQ(fc->serverClass, cls);
    EXPECT_TRUE(fc->initialised);
    if (interpolate >= 0) {
      EXPECT_EQ(fc->GetInterpolateType(), interpolate);
    }
    std::vector<uint8_t> bits(size_t(o.width) * o.height * 3);
    fc->SetImage(file.ReadFrame(0, 0));
    fc->conv(bits.data());
  }
  // The graphics-card class runs on the emulated device beside the registered server.
  auto card = file.CreateConverter(4);
  EXPECT_EQ(card->serverClass, 4);
  EXPECT_TRUE(card->initialised);
}

TEST_F(ConverterFactoryFile, SourceWithoutRequiredSectionsIsRefused) {
  ConverterSource empty;
  try {
    CreateConverter(empty, 1);
    FAIL();
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 213);
  }
}

}  // namespace
}  // namespace jd_pkvd_fc
