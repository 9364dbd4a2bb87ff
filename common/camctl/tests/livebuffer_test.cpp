// The two-slot live-image buffer: what a reader takes after sequences of puts, takes and
// give-backs, images that do not fit, and the header check of the live bitmaps.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/camctl/LiveData.h"
#include "common/camctl/ZeloNode.h"

namespace pelmora {
namespace {

constexpr size_t kCapacity = 64;

std::vector<uint8_t> Image(uint8_t fill, size_t size = 16) { return std::vector<uint8_t>(size, fill); }

TEST(LiveDataBuff, Sequences) {
  CLiveDataBuff buffer("wk3 ", 5, kCapacity);
  int32_t ok = 7;
  EXPECT_EQ(buffer.TakeLatest(ok), nullptr);  // nothing put yet
  EXPECT_EQ(ok, 1);

  // Put, put, take: the second image; the first is gone.
  const auto a = Image(0xA1), b = Image(0xB2);
  buffer.Put("1,10", a.data(), a.size());
  buffer.Put("1,11", b.data(), b.size());
  CLiveData* first = buffer.TakeLatest(ok);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(first->text, "1,11");
  EXPECT_EQ(first->image[0], 0xB2);
  EXPECT_EQ(first->deviceText, "wk3 ");
  EXPECT_EQ(first->cameraId, 5);
  EXPECT_EQ(first->GetField(1), "11");
  EXPECT_EQ(first->GetField(2), "");

  // A second take before the give-back gets nothing; the writer keeps working on its slot.
  buffer.Put("1,12", a.data(), a.size());
  EXPECT_EQ(buffer.TakeLatest(ok), nullptr);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(first->image[0], 0xB2);  // the taken image is never written

  // Give back, take: the other slot with the newest image.
  buffer.GiveBack(first);
  CLiveData* second = buffer.TakeLatest(ok);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->text, "1,12");
  buffer.GiveBack(second);
  EXPECT_EQ(buffer.TakeLatest(ok), nullptr);  // nothing new since

  // A put without an image changes the text only, over what the block held.
  buffer.Put("1,13", nullptr, 0);
  CLiveData* third = buffer.TakeLatest(ok);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->text, "1,13");
  buffer.GiveBack(third);

  // An image larger than the block is dropped and counted; the newest stays what it was.
  const auto big = Image(0xCC, kCapacity + 1);
  buffer.Put("1,14", big.data(), big.size());
  EXPECT_EQ(buffer.DroppedCount(), 1u);
  EXPECT_EQ(buffer.TakeLatest(ok), nullptr);
  const auto exact = Image(0xDD, kCapacity);
  buffer.Put("1,15", exact.data(), exact.size());
  CLiveData* fourth = buffer.TakeLatest(ok);
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(fourth->image[kCapacity - 1], 0xDD);
  buffer.GiveBack(fourth);
}

// The writer on its own thread, the reader here: every image taken is whole (all its bytes from
// one put) and images only get newer.
TEST(LiveDataBuff, ATakenImageIsNeverHalfWritten) {
  constexpr size_t kSize = 64 * 1024;
  constexpr int kImages = 3000;
  CLiveDataBuff buffer("qv5 ", 1, kSize);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    std::vector<uint8_t> image(kSize);
    for (int i = 1; i <= kImages; ++i) {
      std::memset(image.data(), i & 0xFF, kSize);
      buffer.Put(std::to_string(i), image.data(), kSize);
    }
    done = true;
  });
  int last = 0, taken = 0, torn = 0, older = 0;
  while (!done || taken == 0) {
    int32_t ok = 0;
    CLiveData* live = buffer.TakeLatest(ok);
    if (!live) continue;
    const int number = std::stoi(live->text);
    const uint8_t fill = static_cast<uint8_t>(number & 0xFF);
    for (size_t b = 0; b < kSize; b += 997) torn += live->image[b] != fill ? 1 : 0;
    torn += live->image[kSize - 1] != fill ? 1 : 0;
    older += number <= last ? 1 : 0;
    last = number;
    ++taken;
    buffer.GiveBack(live);
  }
  writer.join();
  EXPECT_GT(taken, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(older, 0);
}

// A 40-byte information header followed by nothing: what the checks see.
std::vector<uint8_t> Header(uint32_t size, int32_t width, int32_t height, uint16_t bits,
                            uint32_t sizeImage = 0, uint32_t used = 0) {
  std::vector<uint8_t> h(40, 0);
  std::memcpy(&h[0], &size, 4);
  std::memcpy(&h[4], &width, 4);
  std::memcpy(&h[8], &height, 4);
  std::memcpy(&h[14], &bits, 2);
  std::memcpy(&h[20], &sizeImage, 4);
  std::memcpy(&h[32], &used, 4);
  return h;
}

TEST(LiveDataBuff, PackedBitmapSizes) {
  struct Row {
    const char* what;
    std::vector<uint8_t> header;
    size_t capacity;
    size_t size;
  };
  const Row rows[] = {
      {"24-bit", Header(40, 4, 2, 24), 1000, 40 + 24},
      {"8-bit with a full colour table", Header(40, 4, 2, 8), 2000, 40 + 8 + 1024},
      {"8-bit with 3 colours used", Header(40, 4, 2, 8, 0, 3), 2000, 40 + 8 + 12},
      {"24-bit rows padded to whole words", Header(40, 3, 2, 24), 1000, 40 + 24},
      {"8-bit rows padded to whole words", Header(40, 5, 2, 8), 2000, 40 + 16 + 1024},
      {"1-bit rows", Header(40, 8, 2, 1), 1000, 40 + 8 + 8},
      {"image size given", Header(40, 4, 2, 24, 32), 1000, 40 + 32},
      {"top-down rows", Header(40, 4, -2, 24), 1000, 40 + 24},
      {"exactly the capacity", Header(40, 4, 2, 24), 64, 64},
      {"one byte over", Header(40, 4, 2, 24), 63, 0},
      {"header size too small", Header(12, 4, 2, 24), 1000, 0},
      {"header size beyond the capacity", Header(0x7FFFFFFF, 4, 2, 24), 1000, 0},
      {"no width", Header(40, 0, 2, 24), 1000, 0},
      {"no height", Header(40, 4, 0, 24), 1000, 0},
      {"odd bit count", Header(40, 4, 2, 7), 1000, 0},
      {"huge size image", Header(40, 4, 2, 24, 0xFFFFFFFF), 1u << 20, 0},
      {"huge colour count", Header(40, 4, 2, 8, 0, 0xFFFFFFFF), 1u << 20, 0},
      {"huge frame", Header(40, 0x7FFFFFFF, 0x7FFFFFFF, 32), kZeloV6LiveCapacity, 0},
  };
  for (Row r : rows) {
    EXPECT_EQ(PackedDibSize(r.header.data(), r.capacity), r.size) << r.what;
    if (r.size) {
      uint16_t planes = 0;
      std::memcpy(&planes, &r.header[12], 2);
      EXPECT_EQ(planes, 1) << r.what;
    }
  }
}

}  // namespace
}  // namespace pelmora
