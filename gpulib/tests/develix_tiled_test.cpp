// The tiled development kernels on the emulated device: every site of a plane (a padded 64 × 48
// frame, and a plane whose size is no multiple of the tiles) gets its per-site formula read over
// the whole plane, in place where the chain runs the kernel in place, whichever order the
// blocks run in.
#include <functional>
#include <string>

#include "gpulib/cuda_develix_kernel.h"
#include "gpulib/kernels/Colour.h"
#include "gpulib/kernels/Interpolation.h"
#include "gpulib/tests/GpuTestSupport.h"

namespace {

using namespace gpulib;
using namespace gpulib::kernels;
using gpulib::testing::bind;
using gpulib::testing::DeviceArray;
using gpulib::testing::EmulatedGpuTest;
using gpulib::testing::PlaneView;
using gpulib::testing::randomPlane;
namespace gpu = platform::gpu;

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{96, 80}, {70, 53}};
constexpr int16_t kSentinel = -7;

dim3 tiles(Size s) { return dim3(unsigned((s.w + 15) / 16), unsigned((s.h + 15) / 16)); }

// Input planes of one case: mosaic-like samples with the pedestal, and a few zeros.
std::vector<std::vector<int16_t>> inputs(int n, Size s, unsigned seed) {
  std::vector<std::vector<int16_t>> planes;
  for (int k = 0; k < n; ++k) {
    auto p = randomPlane(size_t(s.w) * s.h, 100, 2400, seed * 7 + k);
    for (size_t i = 0; i < p.size(); i += 97) p[i] = 0;
    planes.push_back(std::move(p));
  }
  return planes;
}

// The low-pass's formula in the shape the helper below reads.
struct H1Site {
  template <class V>
  static bool site(int, const V& p, int, int, int& out) {
    out = BlockH1::site(p);
    return true;
  }
};

class TiledKernels : public EmulatedGpuTest {
 protected:
  // Runs a kernel reading N planes (bound to refs) and writing one: into the input `inPlace`
  // names, or into a plane of sentinels; forward and with the blocks reversed.
  template <class K, int N>
  void check(const char* name, textureReference* const (&refs)[N], int inPlace, int p0, int p1,
             const std::function<cudaError_t(dim3, int16_t*, Size)>& launch) {
    for (const Size s : kSizes) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
      const auto in = inputs(N, s, unsigned(s.w * 31 + std::hash<std::string>{}(name)));
      std::vector<int16_t> expected = inPlace >= 0 ? in[inPlace] : std::vector<int16_t>(in[0].size(), kSentinel);
      for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
          int out = 0;
          bool written;
          auto v = [&](int k) { return PlaneView{in[k], s.w, s.h, x, y}; };
          if constexpr (N == 1) written = K::site(siteCode(x, y), v(0), p0, p1, out);
          else if constexpr (N == 2) written = K::site(siteCode(x, y), v(0), v(1), p0, p1, out);
          else written = K::site(siteCode(x, y), v(0), v(1), v(2), p0, p1, out);
          if (written) expected[size_t(y) * s.w + x] = static_cast<int16_t>(out);
        }
      for (bool reverse : {false, true}) {
        gpu::emulation::setReverseBlockOrder(reverse);
        std::vector<std::unique_ptr<DeviceArray<int16_t>>> planes;
        for (int k = 0; k < N; ++k) {
          planes.push_back(std::make_unique<DeviceArray<int16_t>>(in[k]));
          bind(*refs[k], *planes.back());
        }
        DeviceArray<int16_t> separate(std::vector<int16_t>(in[0].size(), kSentinel));
        int16_t* dst = inPlace >= 0 ? planes[inPlace]->get() : separate.get();
        ASSERT_EQ(launch(tiles(s), dst, s), gpu::cudaSuccess);
        const auto got = inPlace >= 0 ? planes[inPlace]->read() : separate.read();
        EXPECT_EQ(got, expected) << (reverse ? "blocks reversed" : "blocks in order");
        for (int k = 0; k < N; ++k) gpu::cudaUnbindTexture(refs[k]);
      }
    }
  }
};

TEST_F(TiledKernels, StandardInterpolation) {
  check<BlockD2, 1>("D2", {&tex_g}, 0, 0, 0, [](dim3 g, int16_t* d, Size s) {
    return cuda_sdc_blockD2_(g, d, s.w, s.h, 6, 6);
  });
  check<BlockD4, 1>("D4", {&tex_tmp}, -1, 0, 0, [](dim3 g, int16_t* d, Size s) {
    return cuda_sdc_blockD4_(g, d, s.w, s.h, 2, 2);
  });
  for (int thr : {16, 5000}) {  // 5000: larger than every gradient, the plain mean everywhere
    check<BlockD6R, 2>("D6R", {&tex_r, &tex_g}, -1, thr, 16, [thr](dim3 g, int16_t* d, Size s) {
      return cuda_sdc_blockD6R_(g, d, s.w, s.h, 2, 2, thr, 16);
    });
    check<BlockD6B, 2>("D6B", {&tex_b, &tex_g}, -1, 16, thr, [thr](dim3 g, int16_t* d, Size s) {
      return cuda_sdc_blockD6B_(g, d, s.w, s.h, 2, 2, 16, thr);
    });
  }
  check<BlockD7, 1>("D7", {&tex_tmp}, -1, 0, 0, [](dim3 g, int16_t* d, Size s) {
    return cuda_sdc_blockD7_(g, d, s.w, s.h, 2, 2);
  });
}

TEST_F(TiledKernels, GradientAndDirectionalInterpolation) {
  for (int shv : {0, 1})
    check<BlockD2PreFilter, 1>("preFilter", {&tex_g}, -1, shv, 0, [shv](dim3 g, int16_t* d, Size s) {
      return cuda_sdc_blockD2_preFilter_(g, d, s.w, s.h, shv);
    });
  check<BlockD2Alexa, 3>("D2 ALEXA", {&tex_r, &tex_g, &tex_b}, 1, 0, 0, [](dim3 g, int16_t* d, Size s) {
    return cuda_sdc_blockD2_ALEXA_(g, d, s.w, s.h);
  });
  check<BlockD6RAlexa, 2>("D6R ALEXA", {&tex_r, &tex_g}, 0, 0, 0, [](dim3 g, int16_t* d, Size s) {
    return cuda_sdc_blockD6R_ALEXA_(g, d, s.w, s.h);
  });
  check<BlockD6BAlexa, 2>("D6B ALEXA", {&tex_b, &tex_g}, 0, 0, 0, [](dim3 g, int16_t* d, Size s) {
    return cuda_sdc_blockD6B_ALEXA_(g, d, s.w, s.h);
  });
  check<BlockD2Ldi, 3>("D2 LDI", {&tex_r, &tex_g, &tex_b}, 1, 0, 0, [](dim3 g, int16_t* d, Size s) {
    return cuda_sdc_blockD2_LDI_(g, d, s.w, s.h);
  });
  check<GLpf2, 1>("g_lpf2", {&tex_tmp}, -1, 0, 0, [](dim3 g, int16_t* d, Size s) {
    return cuda_sdc_g_lpf2_(g, d, s.w, s.h, 2, 2);
  });
}

// The two type-2 kernels that write red and blue in place.
TEST_F(TiledKernels, DirectionalRedAndBlue) {
  using Launch = cudaError_t (*)(dim3, int16_t*, int16_t*, int, int);
  struct Case {
    const char* name;
    Launch launch;
    int (*site)(int, const PlaneView&, const PlaneView&, const PlaneView&, int&, int&);
  };
  const Case cases[] = {
      {"D6RB1 LDI", cuda_sdc_blockD6RB1_LDI_, &BlockD6RB1Ldi::site<PlaneView>},
      {"D6RB2 LDI", cuda_sdc_blockD6RB2_LDI_, &BlockD6RB2Ldi::site<PlaneView>},
  };
  for (const Case& c : cases)
    for (const Size s : kSizes) {
      SCOPED_TRACE(c.name);
      const auto in = inputs(3, s, unsigned(s.h + 5));
      auto expR = in[0], expB = in[2];
      for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
          int outR = 0, outB = 0;
          const int written = c.site(siteCode(x, y), PlaneView{in[0], s.w, s.h, x, y},
                                     PlaneView{in[1], s.w, s.h, x, y}, PlaneView{in[2], s.w, s.h, x, y}, outR, outB);
          if (written & 1) expR[size_t(y) * s.w + x] = static_cast<int16_t>(outR);
          if (written & 2) expB[size_t(y) * s.w + x] = static_cast<int16_t>(outB);
        }
      for (bool reverse : {false, true}) {
        gpu::emulation::setReverseBlockOrder(reverse);
        DeviceArray<int16_t> r(in[0]), g(in[1]), b(in[2]);
        bind(tex_r, r);
        bind(tex_g, g);
        bind(tex_b, b);
        ASSERT_EQ(c.launch(tiles(s), r.get(), b.get(), s.w, s.h), gpu::cudaSuccess);
        EXPECT_EQ(r.read(), expR);
        EXPECT_EQ(b.read(), expB);
      }
    }
}

TEST_F(TiledKernels, LowPassAndEnhancement) {
  check<H1Site, 1>("H1", {&tex_tmp}, -1, 0, 0, [](dim3 g, int16_t* d, Size s) {
    return cuda_sdc_blockH1_(g, d, s.w, s.h, 5, 1);
  });

  const float h[11] = {-0.05f, 0.0f, -0.1f, 0.0f, -0.35f, 1.0f, -0.35f, 0.0f, -0.1f, 0.0f, -0.05f};
  const float v[3] = {-0.25f, 0.5f, -0.25f};
  gpu::cudaArray *arrayH = nullptr, *arrayV = nullptr;
  const gpu::cudaChannelFormatDesc floats = gpu::cudaCreateChannelDesc<float>();
  ASSERT_EQ(gpu::cudaMallocArray(&arrayH, &floats, 11, 1), gpu::cudaSuccess);
  ASSERT_EQ(gpu::cudaMallocArray(&arrayV, &floats, 3, 1), gpu::cudaSuccess);
  gpu::cudaMemcpyToArray(arrayH, 0, 0, h, sizeof h, gpu::cudaMemcpyHostToDevice);
  gpu::cudaMemcpyToArray(arrayV, 0, 0, v, sizeof v, gpu::cudaMemcpyHostToDevice);
  ASSERT_EQ(gpu::cudaBindTextureToArray(&tex_EnhCoefH, arrayH, &floats), gpu::cudaSuccess);
  ASSERT_EQ(gpu::cudaBindTextureToArray(&tex_EnhCoefV, arrayV, &floats), gpu::cudaSuccess);
  const Tex<float> coefH{h, 11}, coefV{v, 3};
  for (const Size s : kSizes)
    for (int clip : {0, 4, 40}) {
      const auto y = randomPlane(size_t(s.w) * s.h, 100, 1200, unsigned(clip + s.w));
      std::vector<int16_t> expected(y.size());
      for (int yy = 0; yy < s.h; ++yy)
        for (int x = 0; x < s.w; ++x)
          expected[size_t(yy) * s.w + x] =
              static_cast<int16_t>(BlockG::site(PlaneView{y, s.w, s.h, x, yy}, coefH, coefV, clip, clip + 1));
      DeviceArray<int16_t> luma(y), out(y.size());
      bind(tex_y, luma);
      ASSERT_EQ(cuda_sdc_blockG_(tiles(s), out.get(), s.w, s.h, 5, 1, clip, clip + 1), gpu::cudaSuccess);
      EXPECT_EQ(out.read(), expected) << clip;
      gpu::cudaUnbindTexture(&tex_y);
    }
  gpu::cudaUnbindTexture(&tex_EnhCoefH);
  gpu::cudaUnbindTexture(&tex_EnhCoefV);
  gpu::cudaFreeArray(arrayH);
  gpu::cudaFreeArray(arrayV);
}

// The formulas themselves on hand-made neighbourhoods.
TEST(InterpolationFormulas, HandMadeNeighbourhoods) {
  // A flat plane stays flat through every interpolation and smoothing formula.
  const std::vector<int16_t> flat(13 * 13, 700);
  const PlaneView f{flat, 13, 13, 6, 6};
  int out = 0;
  for (int code = 0; code < 4; ++code) {
    SCOPED_TRACE(code);
    if (BlockD2::site(code, f, 0, 0, out)) {
      EXPECT_EQ(out, 700);
    }
    ASSERT_TRUE(BlockD4::site(code, f, 0, 0, out));
    EXPECT_EQ(out, 700);
    ASSERT_TRUE(GLpf2::site(code, f, 0, 0, out));
    EXPECT_EQ(out, 700);
    if (BlockD2PreFilter::site(code, f, 0, 0, out)) {
      EXPECT_EQ(out, 700);
    }
    if (BlockD2Ldi::site(code, f, f, f, 0, 0, out)) {
      EXPECT_EQ(out, 700);
    }
    if (BlockD6R::site(code, f, f, 16, 16, out)) {
      EXPECT_EQ(out, 700);
    }
    EXPECT_EQ(BlockH1::site(f), 700);
  }
  // Standard interpolation ends with the red and blue sites the mean of left and right.
  const std::vector<int16_t> ramp = {0, 0, 0, 0, 0, 10, 20, 31, 40, 50, 0, 0, 0, 0, 0};
  ASSERT_TRUE(BlockD7::site(0, PlaneView{ramp, 5, 3, 2, 1}, 0, 0, out));
  EXPECT_EQ(out, (20 + 40) >> 1);
  ASSERT_TRUE(BlockD7::site(1, PlaneView{ramp, 5, 3, 2, 1}, 0, 0, out));
  EXPECT_EQ(out, 31);
  // D6R at a green site of a red row: gradient weighting when both greens clear the
  // thresholds, else the plain mean (shifted right, rounding down).
  const std::vector<int16_t> red = {0, 0, 0, 0, 0, 0, 300, 999, 501, 0, 0, 0, 0, 0, 0};
  const std::vector<int16_t> green = {0, 0, 0, 0, 0, 0, 400, 428, 500, 0, 0, 0, 0, 0, 0};
  const PlaneView rv{red, 5, 3, 2, 1}, gv{green, 5, 3, 2, 1};
  ASSERT_TRUE(BlockD6R::site(1, rv, gv, 16, 16, out));
  // f1 = 28, f2 = 72: ((300 · 172 · 72 / 272) + (300 · 373 · 28 / 372)) / 100 + 128
  EXPECT_EQ(out, static_cast<int>((300.0f * 172 * 72 / 272 + 300.0f * 373 * 28 / 372) / 100 + 128));
  ASSERT_TRUE(BlockD6R::site(1, rv, gv, 101, 16, out));
  EXPECT_EQ(out, (300 + 501) >> 1);
  EXPECT_FALSE(BlockD6R::site(3, rv, gv, 16, 16, out));  // blue sites are not written
}

}  // namespace
