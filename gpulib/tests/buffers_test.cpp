// Device and host buffers: sizes, correction-set access, copies in every direction, and the
// runtime failures they raise.
#include <chrono>
#include <cstring>

#include "gpulib/CudaBuffers.h"
#include "gpulib/tests/GpuTestSupport.h"

namespace {

using namespace gpulib;
using gpulib::testing::EmulatedGpuTest;
namespace gpu = platform::gpu;

class Buffers : public EmulatedGpuTest {};

TEST_F(Buffers, SizesFollowTheLayouts) {
  struct Case {
    const char* what;
    uint32_t size;
    uint32_t expected;
  };
  const Case cases[] = {
      {"bayer", CCudaDevBayer(64, 48).get_size(), 64 * 48 * 2},
      {"offsets", CCudaDevFpn1(64, 48).get_size(), 64 * 48 * 2},
      {"gain and offset", CCudaDevFpn2(64, 48).get_size(), 64 * 48 * 4},
      {"three sets", CCudaDevFpn3(64, 48, 3).get_size(), 64 * 48 * 3 * 4},
      {"host offsets", CCudaHostFpn1(64, 48).get_size(), 64 * 48 * 2},
      {"host gain and offset", CCudaHostFpn2(64, 48).get_size(), 64 * 48 * 4},
      {"host sets", CCudaHostFpn3(64, 48, 2).get_size(), 64 * 48 * 2 * 4},
      {"10-bit frame", CCudaDevFrame(1280, 1024, 10).get_size(), 1638400},
      {"odd 12-bit frame", CCudaDevFrame(3, 3, 12).get_size(), 13},  // 3 x 12 x 3 / 8
      {"output", CCudaDevRGB(64, 48, 2).get_size(), 64 * 48 * 2 * 3},
      {"table", CCudaDevLUT(1024).get_size(), 2048},
      {"defects", CCudeDevDefect(5).get_size(), 20},
      {"defect codes", CCudeDevDfType(7).get_size(), 28},
      {"coefficients", CCudaDevEnhCoef(11, 1).get_size(), 44},
  };
  for (const Case& c : cases) EXPECT_EQ(c.size, c.expected) << c.what;
  EXPECT_EQ(CCudaDevFrame(64, 48, 12).GetBits(), 12);
  // Sizes beyond 32 bits are refused before the device is asked.
  try {
    CCudaDevFpn3 huge(65535, 65535, 2);
    FAIL() << "allocated";
  } catch (const CudaRuntimeException& e) {
    EXPECT_EQ(e.code, gpu::cudaErrorMemoryAllocation);
    EXPECT_STREQ(e.source, "gpulib\\cuda_fc");
  }
}

TEST_F(Buffers, CorrectionSetsAreAddressedBySelection) {
  const uint32_t w = 8, h = 4, plane = w * h * 2;
  CCudaDevFpn3 sets(w, h, 3);
  auto* base = static_cast<uint8_t*>(sets.get_ptr());
  EXPECT_EQ(sets.GetSelected(), 1u);  // set 1 from construction
  EXPECT_EQ(reinterpret_cast<uint8_t*>(sets.GetGainPlane()), base + 2 * plane);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(sets.GetGainPlane(2)), base + 4 * plane);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(sets.GetOffsetPlane(2)), base + 5 * plane);
  EXPECT_EQ(sets.SelectSet(3), 0u);  // the set count selects set 0
  EXPECT_EQ(reinterpret_cast<uint8_t*>(sets.GetGainPlane()), base);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(sets.GetOffsetPlane()), base + plane);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(sets.GetGainPlane(7)), base);

  // A single set: the stored selection stays 1, yet set 0 is served.
  CCudaHostFpn3 one(w, h, 1);
  EXPECT_EQ(one.GetSelected(), 1u);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(one.GetGainPlane(one.GetSelected())), static_cast<uint8_t*>(one.get_ptr()));
  EXPECT_EQ(reinterpret_cast<uint8_t*>(one.GetOffsetPlane(1)), static_cast<uint8_t*>(one.get_ptr()) + plane);

  CCudaDevFpn2 two(w, h);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(two.GetOffsetPlane()), static_cast<uint8_t*>(two.get_ptr()) + plane);
}

TEST_F(Buffers, CopiesMoveTheWholeBufferInEveryDirection) {
  std::vector<int16_t> in(32 * 4);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<int16_t>(i * 3 - 100);
  CCudaDevBayer a(32, 4), b(32, 4);
  CCudaHostFpn1 host(32, 4);
  a.CopyFromHost(in.data());
  a.CopyToDevice(b.get_ptr());
  host.CopyFromDevice(b.get_ptr());
  EXPECT_EQ(std::memcmp(host.get_ptr(), in.data(), a.get_size()), 0);

  std::vector<int16_t> out(in.size(), 0);
  b.Clear();
  b.CopyFromDevice(a.get_ptr());
  b.CopyToHost(out.data());
  EXPECT_EQ(out, in);

  host.Clear();
  host.CopyToDevice(a.get_ptr());
  a.CopyToHost(out.data());
  EXPECT_EQ(out, std::vector<int16_t>(in.size(), 0));
  host.CopyFromHost(in.data());
  host.CopyToHost(out.data());
  EXPECT_EQ(out, in);

  // At most the buffer's size, whatever the length asked for.
  std::vector<int16_t> guarded(in.size() + 8, 7777);
  b.CopyToHostMax(guarded.data(), guarded.size() * 2);
  EXPECT_TRUE(std::equal(in.begin(), in.end(), guarded.begin()));
  EXPECT_EQ(guarded.back(), 7777);
  std::fill(guarded.begin(), guarded.end(), 7777);
  b.CopyToHostMax(guarded.data(), 6);
  EXPECT_EQ(guarded[2], in[2]);
  EXPECT_EQ(guarded[3], 7777);
}

TEST_F(Buffers, CoefficientsAndDefectsUpload) {
  CCudaDevEnhCoef coef(11, 1);
  const float values[11] = {-1, -2, 3, 4, 5, 6, 7, 8, 9, 10, 0.5f};
  coef.Upload(values);
  gpu::textureReference tex;
  ASSERT_EQ(gpu::cudaBindTextureToArray(&tex, coef.GetArray(), &coef.GetChannelDesc()), gpu::cudaSuccess);
  EXPECT_EQ(std::memcmp(tex.boundPointer, values, sizeof values), 0);
  gpu::cudaUnbindTexture(&tex);

  CCudeDevDefect list(3);
  list.Upload({0x00010002u, 0x00030004u, 0xFFFF0000u});
  std::vector<uint32_t> back(3);
  list.CopyToHost(back.data());
  EXPECT_EQ(back, (std::vector<uint32_t>{0x00010002u, 0x00030004u, 0xFFFF0000u}));
  EXPECT_EQ(list.m_num, 3u);
  try {
    list.Upload({1, 2});
    FAIL() << "a list of the wrong length was taken";
  } catch (const CudaRuntimeException& e) {
    EXPECT_EQ(e.code, gpu::cudaErrorInvalidValue);
  }
}

TEST_F(Buffers, TooLittleFreeMemoryFailsAfterAPauseWithoutAllocating) {
  ASSERT_TRUE(gpu::emulation::setDevices({gpu::emulation::device("Small Card", 2, 0, 64 * 1024)}));
  const auto start = std::chrono::steady_clock::now();
  try {
    CCudaDevBayer big(256, 256);  // 128 KiB
    FAIL() << "allocated";
  } catch (const CudaRuntimeException& e) {
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.lastError, 0);
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(gpu::emulation::stats().deviceBlocks, before.deviceBlocks);
  CCudaDevBayer fits(64, 64);  // 8 KiB
  EXPECT_NE(fits.get_ptr(), nullptr);
}

TEST_F(Buffers, RuntimeFailuresRaiseWithTheirCodes) {
  struct Case {
    const char* what;
    gpu::EmulatedFault fault;
    bool noDevice;
    int code;
  };
  const Case cases[] = {
      {"device memory", gpu::kFaultDeviceAlloc, false, gpu::cudaErrorMemoryAllocation},
      {"page-locked memory", gpu::kFaultHostAlloc, false, gpu::cudaErrorMemoryAllocation},
      {"no device", gpu::kFaultDeviceAlloc, true, gpu::cudaErrorNoDevice},
  };
  for (const Case& c : cases) {
    gpu::emulation::resetDevices();
    if (c.noDevice) {
      ASSERT_TRUE(gpu::emulation::setDevices({}));
    } else {
      ASSERT_TRUE(gpu::emulation::setFault(c.fault));
    }
    try {
      if (c.fault == gpu::kFaultHostAlloc) {
        CCudaHostFpn2 buffer(16, 16);
      } else {
        CCudaDevFpn2 buffer(16, 16);
      }
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const CudaRuntimeException& e) {
      EXPECT_EQ(e.code, c.code) << c.what;
      EXPECT_EQ(e.lastError, c.code) << c.what;
    }
  }
  gpu::emulation::resetDevices();
  EXPECT_EQ(gpu::emulation::stats().deviceBlocks, before.deviceBlocks);

  CCudaDevBayer plane(8, 8);
  std::vector<int16_t> host(64, 1);
  ASSERT_TRUE(gpu::emulation::setFault(gpu::kFaultCopy));
  try {
    plane.CopyFromHost(host.data());
    FAIL() << "copy did not fail";
  } catch (const CudaRuntimeException& e) {
    EXPECT_EQ(e.code, gpu::cudaErrorLaunchFailure);
    EXPECT_EQ(e.lastError, gpu::cudaErrorLaunchFailure);
    EXPECT_STREQ(e.source, "gpulib\\cuda_fc");  // the name clients show
  }
  plane.CopyFromHost(host.data());  // one failure only
}

}  // namespace
