// The processor probe chooses the form of the packed-frame decompression at every call.
#include <gtest/gtest.h>

#include "jd_pkvd_fc/fc/C8064Fc.h"
#include "platform/gpu/CpuId.h"

namespace {

using platform::gpu::CCpuId;

// Records which form a decompression took.
class Recording : public jd_pkvd_fc::C8064Fc {
 public:
  using C8064Fc::C8064Fc;
  bool DecompressPlain(std::span<int16_t> s, std::span<const uint8_t> b) override {
    forms += 'P';
    return C8064Fc::DecompressPlain(s, b);
  }
  bool DecompressMmx(std::span<int16_t> s, std::span<const uint8_t> b) override {
    forms += 'M';
    return C8064Fc::DecompressMmx(s, b);
  }
  std::string forms;
};

TEST(ProcessorProbe, DecompressionTakesTheFormTheProcessorOffersAtEveryCall) {
  Recording d(32, 2);
  std::vector<uint8_t> stored(80, 0x5A);
  std::vector<int16_t> plain(64), vector(64);
  CCpuId::SetAnswerForTest(1);
  ASSERT_TRUE(d.Decompress(vector, stored));
  CCpuId::SetAnswerForTest(0);
  ASSERT_TRUE(d.Decompress(plain, stored));
  CCpuId::SetAnswerForTest(1);
  ASSERT_TRUE(d.Decompress(vector, stored));
  CCpuId::SetAnswerForTest(-1);
  EXPECT_EQ(d.forms, "MPM");
  EXPECT_EQ(plain, vector);  // both forms give the same samples
  ASSERT_TRUE(d.Decompress(plain, stored));
  EXPECT_EQ(d.forms.back(), CCpuId::HasMmx() ? 'M' : 'P');
}

}  // namespace
