// The camera parameter value: kinds, accessors by type with their reported lines, shared
// texts, ranges and copies.
#include "zeloax3/IF2TT/ZeloFParam.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace zeloax3 {
namespace {

// The line of the ZeloParamError `f` throws, or 0.
template <class F>
int ErrorLine(F&& f) {
  try {
    f();
  } catch (const ZeloParamError& e) {
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.message, "ZeloParamError");
    return e.line;
  }
  return 0;
}

TEST(ParamValue, KindsAndTheirFields) {
  const std::uint32_t before = GetTickCount();
  const ZeloFuncParamL value(3010, 500, -1, -1);
  EXPECT_EQ(value.type, ZFP_LONG);
  EXPECT_EQ(value.status, -1);
  EXPECT_EQ(value.sequence, -1);
  EXPECT_EQ(value.index, 0);
  EXPECT_EQ(value.boolValue, 0);
  EXPECT_EQ(value.longValue, 500);
  EXPECT_EQ(value.shortValue, -1);
  EXPECT_TRUE(value.text.empty() && value.text2.empty());
  EXPECT_EQ(value.quadValue, -1);
  EXPECT_EQ(value.range, RangeL(0, 0));
  EXPECT_GE(value.timeStamp - before, 0u);
  EXPECT_LE(value.timeStamp - before, 1000u);

  EXPECT_EQ(ZeloFuncParamW(1001, 70000, -1, -1).shortValue, 4464);
  ZeloFuncParamB flag(1022, 0, -1, -1);
  flag.SetBool(2);
  EXPECT_EQ(flag.boolValue, 2);
  EXPECT_EQ(flag.GetBool(), 2);  // the number as stored, not folded to 1
  EXPECT_EQ(ZeloFuncParamS(1008, static_cast<const char*>(nullptr), -1, -1).GetString(), "");
  EXPECT_EQ(ZeloFuncParamQ(1049, 0x89abcdefu, 0x1u, -1, -1).GetQuad(), 0x189abcdefLL);
  EXPECT_EQ(ZeloFuncParamN(1074).type, ZFP_NONE);
  const ZeloFuncParamError error(3, 77, "lens");
  EXPECT_EQ(error.status, 10016);
  EXPECT_EQ(error.shortValue, 3);
  EXPECT_EQ(error.longValue, 77);
  EXPECT_EQ(error.text.str(), "lens");
}

TEST(ParamValue, AccessorsRefuseOtherTypesWithTheirLines) {
  ZeloFuncParamL value(3010, 500, -1, -1);
  EXPECT_EQ(ErrorLine([&] { value.GetShort(); }), 179);
  EXPECT_EQ(ErrorLine([&] { value.GetBool(); }), 169);
  EXPECT_EQ(ErrorLine([&] { value.GetString(); }), 184);
  EXPECT_EQ(ErrorLine([&] { value.GetQuad(); }), 189);
  EXPECT_EQ(ErrorLine([&] { value.GetRange(); }), 194);
  EXPECT_EQ(ErrorLine([&] { value.SetBool(1); }), 205);
  EXPECT_EQ(ErrorLine([&] { value.SetShort(1); }), 215);
  EXPECT_EQ(ErrorLine([&] { value.SetString(ZeloText("a")); }), 220);
  EXPECT_EQ(ErrorLine([&] { value.SetString("a"); }), 225);
  EXPECT_EQ(ErrorLine([&] { value.SetQuad(1); }), 230);
  EXPECT_EQ(ErrorLine([&] { value.SetRange(1, 2); }), 235);
  EXPECT_EQ(value.longValue, 500);
  EXPECT_EQ(ErrorLine([] { ZeloFuncParamW(1, 1, -1, -1).GetLong(); }), 174);
  EXPECT_EQ(ErrorLine([] { ZeloFuncParamW(1, 1, -1, -1).SetLong(1); }), 210);

  // A read copies the entry over the caller's value, which takes the entry's type.
  ZeloFuncParamW asShort(3010, 0, -1, -1);
  asShort.CopyFrom(value);
  EXPECT_EQ(asShort.GetLong(), 500);
  EXPECT_EQ(ErrorLine([&] { asShort.GetShort(); }), 179);

  // AssignValue goes through the target's setter of the source's type.
  EXPECT_EQ(ErrorLine([&] { value.AssignValue(ZeloFuncParamS(1, "x", -1, -1)); }), 220);
  value.AssignValue(ZeloFuncParamN(1));
  EXPECT_EQ(value.longValue, 500);
  value.AssignValue(ZeloFuncParamL(9, 7, 0, 3));
  EXPECT_EQ(value.longValue, 7);
  EXPECT_EQ(value.funcId, 3010);  // the bookkeeping stays
}

TEST(ParamValue, RangesAreCheckedWhenCopyConstructed) {
  ZeloFuncParamRange inverted(3037, 5, 3, -1, -1);  // stored without the test
  ZeloFuncParam target;
  target.CopyFrom(inverted);
  EXPECT_EQ(target.range, inverted.range);
  EXPECT_THROW(ZeloFuncParam copy(inverted), RangeL::illegal);
  EXPECT_NO_THROW(ZeloFuncParam copy(ZeloFuncParamRange(3037, 0, -1, -1, -1)));
  EXPECT_NO_THROW(ZeloFuncParam copy(ZeloFuncParamRange(3037, 3, 3, -1, -1)));
  EXPECT_THROW(RangeL(2, 1), RangeL::illegal);
}

TEST(ParamValue, TextsAreSharedBetweenCopies) {
  const ZeloFuncParamS value(1008, std::string("2024/01/02"), 0, -1);
  const ZeloFuncParam copy(value);
  EXPECT_TRUE(copy.text.SharesStorageWith(value.text));
  ZeloFuncParam written(copy);
  written.SetString("other");
  EXPECT_FALSE(written.text.SharesStorageWith(value.text));
  EXPECT_EQ(value.GetString(), "2024/01/02");
  // Copies live on other threads and go away there.
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([value] {
      for (int n = 0; n < 1000; ++n) {
        ZeloFuncParam c(value);
        EXPECT_EQ(c.GetString(), "2024/01/02");
      }
    });
  for (auto& t : threads) t.join();
}

}  // namespace
}  // namespace zeloax3
