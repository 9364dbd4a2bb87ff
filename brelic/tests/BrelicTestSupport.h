#pragma once
// Shared pieces of the Brelic tests: the software board's test hooks, frame packing and
// bitmap headers.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brelic/Brelic.h"
#include "brelic/src/Internal.h"
#include "platform/board/ktrb.h"
#include "platform/board/tests/BoardTestSupport.h"
#include "platform/dynlib/dynlib.h"

namespace brelic_test {

// The software board's test hooks, reached through the same KTRB.so that Brelic loads.
struct BoardHooks {
  platform::dynlib::Library lib = platform::dynlib::loadFromFolder(BRELIC_TEST_BOARD_DIR, "KTRB.so");
  decltype(&ktrbTestFail) fail = lib.function<decltype(&ktrbTestFail)>("ktrbTestFail");
  decltype(&ktrbTestRecord) recordOn = lib.function<decltype(&ktrbTestRecord)>("ktrbTestRecord");
  decltype(&ktrbTestLog) logText = lib.function<decltype(&ktrbTestLog)>("ktrbTestLog");
  decltype(&ktrbTestClearLog) clear = lib.function<decltype(&ktrbTestClearLog)>("ktrbTestClearLog");
  decltype(&ktrbTestRegister) reg = lib.function<decltype(&ktrbTestRegister)>("ktrbTestRegister");

  std::string take() {
    std::string text(logText(nullptr, 0) + 1, '\0');
    logText(text.data(), static_cast<uint32_t>(text.size()));
    text.pop_back();
    clear();
    return text;
  }
};

inline std::vector<uint8_t> bitmapHeader(int w, int h) {
  std::vector<uint8_t> hdr(40, 0);
  const int32_t v[3] = {40, w, h};
  std::memcpy(hdr.data(), v, sizeof v);
  return hdr;
}

inline size_t stride(int w) { return (static_cast<size_t>(w) * 3 + 3) & ~size_t{3}; }

// A test fixture with the software board beside Brelic and a live context.
class BrelicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    brelic::setBoardFolder(BRELIC_TEST_BOARD_DIR);
    hooks.fail(nullptr, 0);
    hooks.recordOn(0);
    hooks.clear();
    context = pcb_init(16, &callerData, nullptr);
    ASSERT_GT(context, 0);
  }
  void TearDown() override {
    hooks.fail(nullptr, 0);
    hooks.recordOn(0);
    if (context > 0) {
      EXPECT_EQ(pcb_term(context), 0);
    }
    brelic::setBoardFolder("");
  }
  // Opens a handle with frame and rectangle w x h.
  int32_t open(int code, int w, int h) {
    const int32_t handle = pcb_open(context, code);
    EXPECT_GT(handle, 0);
    EXPECT_EQ(pcb_set_fsize(handle, w, h), 0);
    EXPECT_EQ(pcb_set_brect(handle, 0, 0, w, h), 0);
    return handle;
  }
  int32_t develop(int32_t handle, const std::vector<uint16_t>& samples, int rw, int rh,
                  std::vector<uint8_t>& bits) {
    const auto packed = board_test::pack10(samples);
    const auto hdr = bitmapHeader(rw, rh);
    bits.assign(stride(rw) * rh, 0xee);
    return pcb_rd2dib(handle, packed.data(), hdr.data(), bits.data());
  }

  BoardHooks hooks;
  int callerData = 1;
  int32_t context = 0;
};

}  // namespace brelic_test
