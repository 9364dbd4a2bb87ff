// The camera-model kernels on the emulated device against the processor decompressors of the
// conversion engine (the same stored frames must give the same samples), and the fixed-pattern
// corrections against their formulas.
#include <functional>
#include <memory>

#include "gpulib/cuda_jd.h"
#include "gpulib/cuda_qv.h"
#include "gpulib/cuda_wk1_util.h"
#include "gpulib/tests/GpuTestSupport.h"
#include "jd_pkvd_fc/fc/C8064Fc.h"
#include "jd_pkvd_fc/fc/C8064QvFc.h"

namespace {

using namespace gpulib;
using gpulib::testing::DeviceArray;
using gpulib::testing::EmulatedGpuTest;
using gpulib::testing::randomBytes;
using gpulib::testing::randomPlane;
namespace gpu = platform::gpu;

class ModelKernels : public EmulatedGpuTest {
 protected:
  // The QV byte-expansion table on the device.
  std::vector<uint16_t> qvTable() {
    std::vector<uint16_t> t(256);
    for (int i = 0; i < 256; ++i) t[i] = QvByteExpansion(i);
    return t;
  }
  // Unpacks a stored frame on the device; width × height samples.
  std::vector<uint16_t> unpackQv(const std::vector<uint8_t>& stored, int w, int h, int bits,
                                 const std::vector<uint16_t>& table) {
    DeviceArray<uint8_t> packed(stored);
    DeviceArray<uint16_t> samples(size_t(w) * h), t(table);
    EXPECT_EQ(cuda_qv1_unpack(packed.get(), samples.get(), w, h, bits, t.get()), gpu::cudaSuccess);
    return samples.read();
  }
  static std::vector<uint16_t> asUnsigned(const std::vector<int16_t>& v) { return {v.begin(), v.end()}; }
};

TEST_F(ModelKernels, JdChunksUnpackLikeTheProcessor) {
  // A frame whose width is a multiple of 32, and one whose rows end inside a chunk (every
  // chunk is still unpacked, the frame being one stream of chunks).
  for (const auto& [w, h] : {std::pair{64, 48}, std::pair{48, 48}, std::pair{40, 16}}) {
    SCOPED_TRACE(w);
    const auto values = asUnsigned(randomPlane(size_t(w) * h, 0, 1023, unsigned(w + h)));
    std::vector<uint16_t> bigEndian(values.size());
    for (size_t i = 0; i < values.size(); ++i) bigEndian[i] = uint16_t((values[i] >> 8) | (values[i] << 8));
    // The processor's reference: the frame as one row of w × h pixels.
    const size_t padded = (values.size() + 31) / 32 * 32;
    bigEndian.resize(padded, 0);
    jd_pkvd_fc::C8064Fc row(static_cast<uint16_t>(padded), 1);
    std::vector<uint8_t> stored(padded * 10 / 8);
    ASSERT_TRUE(row.Pack(stored, bigEndian));
    std::vector<int16_t> reference(padded);
    ASSERT_TRUE(row.Decompress(reference, stored));
    EXPECT_EQ(std::vector<int16_t>(reference.begin(), reference.begin() + long(values.size())),
              std::vector<int16_t>(values.begin(), values.end()));

    stored.resize(values.size() * 10 / 8);  // only the frame's own bytes reach the device
    DeviceArray<uint8_t> packed(stored);
    DeviceArray<uint16_t> samples(values.size());
    ASSERT_EQ(cuda_jd_unpack(packed.get(), samples.get(), w, h), gpu::cudaSuccess);
    EXPECT_EQ(samples.read(), values);
  }
}

TEST_F(ModelKernels, JdT4QuadrantsLikeTheProcessor) {
  for (const auto& [w, h] : {std::pair{64, 48}, std::pair{128, 16}}) {
    SCOPED_TRACE(w);
    const auto values = randomPlane(size_t(w) * h, 0, 1023, unsigned(w * 3 + h));
    std::vector<uint16_t> bigEndian(values.size());
    for (size_t i = 0; i < values.size(); ++i)
      bigEndian[i] = uint16_t((uint16_t(values[i]) >> 8) | (uint16_t(values[i]) << 8));
    jd_pkvd_fc::C8064T4Fc t4{static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
    ASSERT_TRUE(t4.HasTables());
    std::vector<uint8_t> stored(size_t(t4.GetPackedSize()));
    ASSERT_TRUE(t4.Pack(stored, bigEndian));
    std::vector<int16_t> reference(values.size());
    ASSERT_TRUE(t4.Decompress(reference, stored));
    EXPECT_EQ(reference, values);

    DeviceArray<uint8_t> packed(stored);
    DeviceArray<uint16_t> unpacked(values.size()), frame(std::vector<uint16_t>(values.size(), 0xBEEF));
    ASSERT_EQ(cuda_jd_unpack(packed.get(), unpacked.get(), w, h), gpu::cudaSuccess);
    ASSERT_EQ(cuda_jdT4_reorder(unpacked.get(), frame.get(), w, h), gpu::cudaSuccess);
    EXPECT_EQ(frame.read(), asUnsigned(reference));
  }
}

TEST_F(ModelKernels, QvUnpackByBitsLikeTheProcessor) {
  const int w = 64, h = 48;
  for (int bits : {8, 10, 12}) {
    SCOPED_TRACE(bits);
    const auto stored = randomBytes(size_t(w) * h * bits / 8, unsigned(bits));
    // Raster order: the WK decompressor (8-bit codes times 4) and QV-2 (the QV table).
    jd_pkvd_fc::C8064Wk1Fc wk(int16_t(bits), w, h, 12, 0);
    std::vector<int16_t> wkRef(size_t(w) * h);
    ASSERT_TRUE(wk.Decompress(wkRef, stored));
    std::vector<uint16_t> times4(256);
    for (int i = 0; i < 256; ++i) times4[i] = uint16_t(4 * i);
    EXPECT_EQ(unpackQv(stored, w, h, bits, times4), asUnsigned(wkRef));
    jd_pkvd_fc::C8064Qv2Fc qv2(int16_t(bits), w, h, 12, 0);
    std::vector<int16_t> qv2Ref(size_t(w) * h);
    ASSERT_TRUE(qv2.Decompress(qv2Ref, stored));
    EXPECT_EQ(unpackQv(stored, w, h, bits, qvTable()), asUnsigned(qv2Ref));

    // QV-1: the centre-out read-out order.
    jd_pkvd_fc::C8064Qv1Fc qv1(int16_t(bits), w, h, 12, 0);
    std::vector<int16_t> qv1Ref(size_t(w) * h);
    ASSERT_TRUE(qv1.Decompress(qv1Ref, stored));
    const auto unpacked = unpackQv(stored, w, h, bits, qvTable());
    DeviceArray<uint16_t> in(unpacked), frame(unpacked.size());
    ASSERT_EQ(cuda_qv1_reorder(in.get(), frame.get(), w, h), gpu::cudaSuccess);
    EXPECT_EQ(frame.read(), asUnsigned(qv1Ref));
  }
  // A 10-bit frame beginning 0xFF, 0xC0: 1023, then a sample whose six high bits are 0.
  std::vector<uint8_t> stored(size_t(w) * h * 10 / 8, 0);
  stored[0] = 0xFF;
  stored[1] = 0xC0;
  stored[2] = 0x3F;
  const auto s = unpackQv(stored, w, h, 10, {});
  EXPECT_EQ(s[0], 1023);
  EXPECT_EQ(s[1], 0x3F >> 4);
  // Another bit count launches nothing.
  DeviceArray<uint8_t> packed(stored);
  DeviceArray<uint16_t> untouched(std::vector<uint16_t>(size_t(w) * h, 0xABCD));
  EXPECT_EQ(cuda_qv1_unpack(packed.get(), untouched.get(), w, h, 9, nullptr), gpu::cudaSuccess);
  EXPECT_EQ(untouched.read(), std::vector<uint16_t>(size_t(w) * h, 0xABCD));
}

TEST_F(ModelKernels, QvCentreRowsOfASixteenRowFrame) {
  // W = 4: one word per half row; record 0 holds the whole frame.
  std::vector<uint16_t> stream(4 * 16);
  for (size_t i = 0; i < stream.size(); ++i) stream[i] = uint16_t(i);
  DeviceArray<uint16_t> in(stream), frame(stream.size());
  ASSERT_EQ(cuda_qv1_reorder(in.get(), frame.get(), 4, 16), gpu::cudaSuccess);
  const auto f = frame.read();
  for (int t = 0; t < 8; ++t) {
    EXPECT_EQ(f[(8 + t) * 4 + 2], 2 * t) << "word " << t << " fills row " << 8 + t;
    EXPECT_EQ(f[(7 - t) * 4 + 2], 2 * (8 + t)) << "word " << 8 + t << " fills row " << 7 - t;
    EXPECT_EQ(f[(8 + t) * 4 + 1], 2 * (16 + t)) << "left half, samples exchanged";
    EXPECT_EQ(f[(8 + t) * 4 + 0], 2 * (16 + t) + 1);
  }
}

TEST_F(ModelKernels, De5QuadrantStreamsLikeTheProcessor) {
  const int w = 64, h = 48;
  for (uint16_t order : {uint16_t(0xE40F), uint16_t(0x1B0F), uint16_t(0x8D0F)}) {
    for (int bits : {8, 10}) {
      SCOPED_TRACE(order);
      const auto stored = randomBytes(size_t(w) * h * bits / 8, unsigned(order + bits));
      jd_pkvd_fc::C8064Qv5B1S4Fc reference(int16_t(bits), w, h, 12, order);
      std::vector<int16_t> ref(size_t(w) * h);
      ASSERT_TRUE(reference.Decompress(ref, stored));
      const auto unpacked = unpackQv(stored, w, h, bits, qvTable());
      DeviceArray<uint16_t> in(unpacked), frame(unpacked.size());
      bool reordered = false;
      ASSERT_EQ(cuda_qv5_reorder(in.get(), frame.get(), w, h, order, &reordered), gpu::cudaSuccess);
      EXPECT_TRUE(reordered);
      EXPECT_EQ(frame.read(), asUnsigned(ref));
    }
  }
  int q[4];
  ASSERT_TRUE(QvQuadrantOrder(0xE400, q));
  EXPECT_EQ(std::vector<int>(q, q + 4), (std::vector<int>{0, 1, 2, 3}));  // UL, UR, LL, LR
  EXPECT_FALSE(QvQuadrantOrder(0x5500, q));
  DeviceArray<uint16_t> in(size_t(w) * h), frame(std::vector<uint16_t>(size_t(w) * h, 7));
  bool reordered = true;
  ASSERT_EQ(cuda_qv5_reorder(in.get(), frame.get(), w, h, 0x5500, &reordered), gpu::cudaSuccess);
  EXPECT_FALSE(reordered);
  EXPECT_EQ(frame.read(), std::vector<uint16_t>(size_t(w) * h, 7));
}

TEST_F(ModelKernels, FixedPatternCorrections) {
  // An odd number of samples: the last pair has one sample.
  const std::vector<int16_t> samples = {100, 0, 50, 1000, 900, 7, 0};
  const std::vector<int16_t> offsets = {-20, 5, -100, 40, 200, -7, 3};
  const std::vector<uint16_t> gains = {512, 1024, 0x8000 | 600, 256, 512, 512, 512};
  const long long n = static_cast<long long>(samples.size());
  struct Case {
    const char* what;
    std::function<cudaError_t(int16_t*, const int16_t*, const uint16_t*)> run;
    std::vector<int16_t> expected;
  };
  const Case cases[] = {
      {"QV gain and offset",
       [n](int16_t* s, const int16_t* o, const uint16_t* g) { return cuda_qv1_correct(s, o, g, 10, n); },
       // 10 + ((offset + sample) gain) / 512, gain without bit 15, division toward zero
       {10 + 80, 10 + 10, 10 + (-50 * 600) / 512, 10 + 520, 10 + 1100, 10 + 0, 10 + 3}},
      {"T4 gain and offset with black",
       [n](int16_t* s, const int16_t* o, const uint16_t* g) { return cuda_jdT4_correct(s, o, g, -16, 10, n); },
       {-6 + 80, -6 + 10, -6 + (-50 * 600) / 512, -6 + 520, -6 + 1100, -6 + 0, -6 + 3}},
      {"T3 offset",
       [n](int16_t* s, const int16_t* o, const uint16_t*) { return cuda_jdT3_correct(s, o, 10, n); },
       {90, 15, 0, 1023, 1023, 10, 13}},
      {"ZR5 offset keeping zeros",
       [n](int16_t* s, const int16_t* o, const uint16_t*) { return cuda_jdZR5QN3_correct(s, o, 10, n); },
       {90, 0, 0, 1023, 1023, 10, 0}},
  };
  for (const Case& c : cases) {
    DeviceArray<int16_t> s(samples), o(offsets);
    DeviceArray<uint16_t> g(gains);
    ASSERT_EQ(c.run(s.get(), o.get(), g.get()), gpu::cudaSuccess) << c.what;
    EXPECT_EQ(s.read(), c.expected) << c.what;
  }

  // ZR5: column 2 over column 0 in every row, then row 2 over row 0.
  std::vector<int16_t> frame(4 * 4);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = int16_t(i);
  DeviceArray<int16_t> f(frame);
  ASSERT_EQ(cuda_jdZR5QN3_edges(f.get(), 4, 4), gpu::cudaSuccess);
  EXPECT_EQ(f.read(), (std::vector<int16_t>{10, 9, 10, 11, 6, 5, 6, 7, 10, 9, 10, 11, 14, 13, 14, 15}));
}

TEST_F(ModelKernels, WkLineCorrectionAndCut) {
  // 6 rows of 70 samples with optical-black columns at the left; row 1 has no usable
  // optical-black sample among its first 64 columns.
  const int w = 70, h = 6;
  std::vector<int16_t> frame(size_t(w) * h);
  std::vector<uint16_t> gain(frame.size(), 512);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) frame[size_t(y) * w + x] = int16_t(x < 64 ? 60 + (x % 5) : 300 + x + y);
  for (int x = 0; x < 64; ++x) gain[size_t(1) * w + x] |= 0x8000;
  gain[3] |= 0x8000;  // row 0: column 3 skipped by the average
  DeviceArray<int16_t> dframe(frame);
  DeviceArray<uint16_t> dgain(gain);
  DeviceArray<int32_t> ob(std::vector<int32_t>(h, -1));
  ASSERT_EQ(cuda_wk1_row_black(dframe.get(), dgain.get(), w, h, ob.get()), gpu::cudaSuccess);
  const auto levels = ob.read();
  EXPECT_EQ(levels[0], 988 / 16);  // columns 0-2 and 4-16: column 3 is flagged
  EXPECT_EQ(levels[1], -1);        // none usable: left as it was
  EXPECT_EQ(levels[2], 990 / 16);  // columns 0-15, the scan stops after 16

  // The four-line correction: flagged samples 0, offsets added, the group correction from the
  // second to fourth rows (rows past the frame count 0), then the black level.
  std::vector<int16_t> offsets(frame.size(), 2);
  const std::vector<int16_t> record = {0, 16, 32, 64};
  const std::vector<int32_t> rows = {50, 60, 70, 80, 90, 100};
  DeviceArray<int16_t> d(frame), doff(offsets), drec(record);
  DeviceArray<int32_t> drows(rows);
  ASSERT_EQ(cuda_wk1_four_line(d.get(), doff.get(), dgain.get(), drec.get(), 5, drows.get(), w, h), gpu::cudaSuccess);
  const auto out = d.read();
  for (int x = 0; x < w; ++x) {
    int v[6];
    for (int y = 0; y < h; ++y) {
      const size_t i = size_t(y) * w + x;
      v[y] = (gain[i] & 0x8000) ? 0 : frame[i] + 2;
    }
    for (int top : {0, 4}) {
      const int p1 = top + 1 < h ? v[top + 1] : 0, p2 = top + 2 < h ? v[top + 2] : 0, p3 = top + 3 < h ? v[top + 3] : 0;
      const int c = (p1 * 16 + p2 * 32 + p3 * 64) / 128;
      for (int k = 0; k < 4 && top + k < h; ++k) v[top + k] -= c;
    }
    for (int y = 0; y < h; ++y) {
      const size_t i = size_t(y) * w + x;
      const int16_t scaled = int16_t(5 + ((gain[i] & 0x7FFF) * (v[y] - rows[y])) / 512);
      ASSERT_EQ(out[i], std::max<int16_t>(scaled, -128)) << x << "," << y;
    }
  }

  // The visible part: from column 6 of row 0, and 0 where the source has none.
  DeviceArray<int16_t> visible(size_t(64) * h);
  ASSERT_EQ(cuda_wk1_cut(visible.get(), 64, h, d.get(), w, h, 6, 0), gpu::cudaSuccess);
  const auto v = visible.read();
  EXPECT_EQ(v[0], out[6]);
  EXPECT_EQ(v[size_t(5) * 64 + 63], out[size_t(5) * w + 69]);
  DeviceArray<int16_t> shifted(size_t(64) * h);
  ASSERT_EQ(cuda_wk1_cut(shifted.get(), 64, h, d.get(), w, h, 10, 1), gpu::cudaSuccess);
  const auto sh = shifted.read();
  EXPECT_EQ(sh[59], out[size_t(1) * w + 69]);
  EXPECT_EQ(sh[60], 0);  // column 70 is past the source
}

}  // namespace
