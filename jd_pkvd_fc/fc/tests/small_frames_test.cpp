// Every converter of every family on small frames, frames of odd sizes and an empty conversion
// rectangle, in every orientation: the developed bitmap stays inside what its header describes
// and nothing is written outside the converter's own buffers (run under AddressSanitizer to see
// the latter).

#include <gtest/gtest.h>

#include <cstdio>

#include "jd_pkvd_fc/fc/tests/FamilyFrames.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

// What a step threw, for the failure message.
template <class Step>
std::string Outcome(Step step) {
  try {
    step();
    return "";
  } catch (const ulvo::ulvoException& e) {
    return std::string(e.file ? e.file : "") + ":" + std::to_string(e.line) + " code " + std::to_string(e.code) +
           " " + e.message;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception of another kind";
  }
}

// Develops the frame in every orientation into a buffer of exactly the bitmap's size followed
// by a guard, which must stay untouched.
void DevelopEveryWay(BaseFc& fc, std::span<const uint8_t> frame) {
  constexpr size_t kGuard = 64;
  for (int angle : {0, 90, 180, 270}) {
    SCOPED_TRACE(angle);
    ASSERT_TRUE(fc.SetRotate(angle));
    fc.SetImage(frame);
    const BitmapRows rows = RowsOf(fc);
    std::vector<uint8_t> bits(rows.Bytes() + kGuard, 0xA5);
    fc.conv(bits.data());
    for (size_t i = rows.Bytes(); i < bits.size(); ++i) ASSERT_EQ(bits[i], 0xA5) << "written past the bitmap at " << i;
  }
  ASSERT_TRUE(fc.SetRotate(0));
}

class SmallFrames : public AllFamiliesTest {};

TEST_F(SmallFrames, EveryConverterDevelopsSmallAndOddFramesInsideItsBuffers) {
  for (const FamilyCase& family : AllFamilies()) {
    for (const auto& size : {std::pair{8, 8}, {13, 7}, {6, 3}, {32, 5}}) {
      const int w = size.first;
      int h = size.second;
      if (w % family.widthStep != 0) continue;
      if (family.fixedHeight != 0) h = family.fixedHeight;
      SCOPED_TRACE(std::string(family.name) + " " + std::to_string(w) + " x " + std::to_string(h));
      std::unique_ptr<FamilyFrame> rec;
      ASSERT_EQ(Outcome([&] { rec = family.make(w, h); }), "");
      for (int cls : family.classes) {
        SCOPED_TRACE(cls);
        std::unique_ptr<BaseFc> fc;
        EXPECT_EQ(Outcome([&] {
                    fc = rec->Converter(cls);
                    DevelopEveryWay(*fc, rec->Frame());
                  }),
                  "");
      }
    }
  }
}

// A conversion rectangle without rows (a recording without a display height gives one, as does
// a client) develops nothing and writes nothing.
TEST_F(SmallFrames, EmptyRectangleDevelopsNothing) {
  for (const FamilyCase& family : AllFamilies()) {
    SCOPED_TRACE(family.name);
    const int w = family.widthStep == 32 ? 32 : 8;
    std::unique_ptr<FamilyFrame> rec;
    ASSERT_EQ(Outcome([&] { rec = family.make(w, family.fixedHeight != 0 ? family.fixedHeight : 8); }), "");
    for (int cls : family.classes) {
      SCOPED_TRACE(cls);
      std::unique_ptr<BaseFc> fc;
      ASSERT_EQ(Outcome([&] { fc = rec->Converter(cls); }), "");
      // A library back end may refuse the rectangle: that is a report, not a crash.
      const std::string refusal = Outcome([&] {
        fc->SetConvSize(w, 0);
        DevelopEveryWay(*fc, rec->Frame());
      });
      if (!refusal.empty()) std::printf("%s %d: %s\n", family.name, cls, refusal.c_str());
    }
  }
}

}  // namespace
