// Library context, handles and every way the board library can fail to come up.
#include "brelic/tests/BrelicTestSupport.h"

namespace {

using brelic_test::BoardHooks;
using brelic_test::BrelicTest;

TEST_F(BrelicTest, SharedContextEndsWithTheLastTerm) {
  EXPECT_EQ(pcb_init(0, &callerData, nullptr), SDP_ERR_ARG);
  EXPECT_EQ(pcb_init(4, nullptr, nullptr), SDP_ERR_ARG);
  EXPECT_EQ(pcb_init(4, &callerData, nullptr), context);  // the same context, count 2
  const int32_t h = pcb_open(context, 1);
  ASSERT_GT(h, 0);
  EXPECT_EQ(pcb_term(context), 0);  // count back to 1: still usable
  EXPECT_EQ(pcb_get_width(h), 1280);
  EXPECT_EQ(pcb_term(0), SDP_ERR_ARG);
  EXPECT_EQ(pcb_term(context), 0);  // the last one: handles closed, board released
  EXPECT_EQ(pcb_term(context), PCB_ERR_NO_CONTEXT);
  EXPECT_EQ(pcb_open(context, 1), PCB_ERR_NO_CONTEXT);
  EXPECT_EQ(pcb_close(h), PCB_ERR_NO_CONTEXT);
  EXPECT_EQ(pcb_get_width(h), SDP_ERR_ARG);
  context = 0;
}

TEST_F(BrelicTest, HandlesAndSlots) {
  EXPECT_EQ(pcb_open(0, 1), SDP_ERR_ARG);
  EXPECT_EQ(pcb_open(context, 9), SDP_ERR_DEVICE);  // Develix knows 9, the board does not
  std::vector<int32_t> handles;
  for (int i = 0; i < 16; ++i) handles.push_back(pcb_open(context, 7));
  for (int32_t h : handles) EXPECT_GT(h, 0);
  EXPECT_EQ(pcb_open(context, 7), SDP_ERR_NO_SLOT);
  EXPECT_EQ(pcb_close(handles[3]), 0);
  EXPECT_EQ(pcb_close(handles[3]), SDP_ERR_NOT_HELD);
  EXPECT_EQ(pcb_close(0), SDP_ERR_ARG);
  EXPECT_GT(pcb_open(context, 7), 0);  // the freed slot is taken again
  // Defaults of a code-5 handle: alignment 1, and of a code-4 handle: four-colour kind.
  const int32_t five = pcb_open(context, 5);
  EXPECT_EQ(five, SDP_ERR_NO_SLOT);
  EXPECT_EQ(pcb_close(handles[0]), 0);
  const int32_t h5 = pcb_open(context, 5);
  ASSERT_GT(h5, 0);
  EXPECT_EQ(pcb_get_alignment(h5), 1);
  EXPECT_EQ(pcb_get_gamma(h5), 2);
  EXPECT_EQ(pcb_get_knee(h5), 1);
  EXPECT_EQ(pcb_get_btype(h5), 2);
  EXPECT_EQ(pcb_get_enh(h5), 4);
}

struct BoardFailure {
  const char* what;
  const char* folder;      // board library folder, relative to the stub root, or null: the software board
  const char* failing;     // software board function made to fail
  int32_t expected;
};

TEST(BrelicBoardLibrary, EveryFailureToComeUpGivesItsCode) {
  BoardHooks hooks;
  const std::string stubs = BRELIC_TEST_STUB_DIR;
  const BoardFailure cases[] = {
      {"no board library in the folder", "missing", nullptr, PCB_ERR_BOARD_LIBRARY},
      {"board library without ktrbSetFPN", "incomplete", nullptr, PCB_ERR_BOARD_LIBRARY},
      {"ktrbOpen gives no board", nullptr, "ktrbOpen", PCB_ERR_BOARD_OPEN},
      {"revision query fails", nullptr, "ktrbGetRevision", PCB_ERR_BOARD_OPEN},
      {"board memory short", nullptr, "ktrbAllocateMemory", SDP_ERR_MEMORY},
  };
  int data = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    brelic::setBoardFolder(c.folder ? stubs + "/" + c.folder : std::string(BRELIC_TEST_BOARD_DIR));
    hooks.fail(c.failing, 0);
    EXPECT_EQ(pcb_init(4, &data, nullptr), c.expected);
    hooks.fail(nullptr, 0);
    // Nothing is left half made: the next init with a working board succeeds.
    brelic::setBoardFolder(BRELIC_TEST_BOARD_DIR);
    const int32_t ctx = pcb_init(4, &data, nullptr);
    ASSERT_GT(ctx, 0);
    EXPECT_EQ(pcb_term(ctx), 0);
  }
  // An alignment failure while opening a handle.
  const int32_t ctx = pcb_init(4, &data, nullptr);
  hooks.fail("ktrbSetAlignment", 0);
  EXPECT_EQ(pcb_open(ctx, 1), PCB_ERR_BOARD_SETUP);
  hooks.fail(nullptr, 0);
  EXPECT_GT(pcb_open(ctx, 1), 0);
  EXPECT_EQ(pcb_term(ctx), 0);
  brelic::setBoardFolder("");
}

TEST(BrelicBoardLibrary, OlderBoardWithoutAlignmentKeepsThePatternNumbering) {
  brelic::setBoardFolder(std::string(BRELIC_TEST_STUB_DIR) + "/old");
  int data = 1;
  const int32_t ctx = pcb_init(4, &data, nullptr);
  ASSERT_GT(ctx, 0);
  platform::dynlib::Library stub =
      platform::dynlib::loadFromFolder(std::string(BRELIC_TEST_STUB_DIR) + "/old", "KTRB.so");
  auto log = stub.function<const char* (*)()>("ktrbStubLog");
  stub.function<void (*)()>("ktrbStubClear")();
  const int32_t h = pcb_open(ctx, 1);  // no alignment call at level 256
  ASSERT_GT(h, 0);
  ASSERT_EQ(pcb_set_fsize(h, 32, 32), 0);
  ASSERT_EQ(pcb_set_brect(h, 0, 0, 32, 32), 0);
  EXPECT_EQ(pcb_set_alignment(h, 1), 0);
  std::vector<uint8_t> raw(32 * 32 * 10 / 8), bits(32 * 32 * 3);
  const auto hdr = brelic_test::bitmapHeader(32, 32);
  stub.function<void (*)()>("ktrbStubClear")();
  ASSERT_EQ(pcb_rd2dib(h, raw.data(), hdr.data(), bits.data()), 0);
  const std::string sent = log();
  EXPECT_EQ(sent.rfind("P0=32;P4=32;P12=3;", 0), 0u) << sent;  // pattern 3 sent as 3
  EXPECT_NE(sent.find("L;F1;F0;C;"), std::string::npos) << sent;
  EXPECT_EQ(pcb_term(ctx), 0);
  brelic::setBoardFolder("");
}

}  // namespace
