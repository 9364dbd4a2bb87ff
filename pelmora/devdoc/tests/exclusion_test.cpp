// Auto exposure and image trigger are never on together: each asks before turning the other
// off. And what the camera document changes of the common document base.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/datetime.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "platform/gdi/Bitmap.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using platform::window::IDCANCEL;
using platform::window::IDOK;
using platform::window::MessageBoxScript;

class ExposureDoc : public testing::FakeCamDoc {
 public:
  std::string ae = "ON CENTER NORMAL";
  std::string trigger = "ON MID";
  std::vector<std::string> writes;
  std::string GetRecAutoExposureText() override { return ae; }
  std::string GetImageTriggerText() override { return trigger; }
  int SetAutoExposureText(const CAESettingParam& setting) override {
    writes.push_back("AE:" + setting.Format());
    return 1;
  }
  int SetImageTrigger(const std::string& text) override {
    writes.push_back("IT:" + text);
    return 1;
  }
};

TEST(DevCtlDocExclusion, AutoExposureAskedBeforeImageTrigger) {
  ExposureDoc doc;
  MessageBoxScript boxes;
  boxes.answer(IDCANCEL);
  EXPECT_EQ(doc.ResolveAEBeforeImageTrigger(), 2);
  EXPECT_TRUE(doc.writes.empty());
  boxes.answer(IDOK);
  EXPECT_EQ(doc.ResolveAEBeforeImageTrigger(), 1);
  ASSERT_EQ(doc.writes.size(), 1u);
  EXPECT_EQ(doc.writes[0].rfind("AE:OFF", 0), 0u) << doc.writes[0];
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[0].text,
            "Image Trigger cannot be used while using AE.\nTo use Image Trigger, do you turn off AE?\n\n"
            "[OK]: AE will be turned off and Image Trigger will be changed to the value that you "
            "specified.\n[Cancel]: Image Trigger will be kept as a state not used.");

  EXPECT_EQ(doc.ResolveImageTriggerBeforeAE(), 1);  // the script's default is OK
  EXPECT_EQ(doc.writes.back(), "IT:OFF");
  EXPECT_EQ(boxes.calls()[2].text.rfind("AE cannot be used while using Image Trigger.\nTo use AE, do you "
                                        "turn off Image Trigger?\n\n[OK]: Image Trigger will be turned off",
                                        0),
            0u);
  doc.ae = "OFF FULL";
  doc.trigger = "---";
  EXPECT_EQ(doc.ResolveAEBeforeImageTrigger(), 0);
  EXPECT_EQ(doc.ResolveImageTriggerBeforeAE(), 0);
  EXPECT_EQ(boxes.calls().size(), 3u);
}

class RateDoc : public testing::FakeCamDoc {
 public:
  bool ii = false;
  std::string GetModelCodeText() override { return "DA-8"; }
  bool IsRecSettingAvailable() override { return ii; }
};

TEST(DevCtlDocExclusion, CommonDocumentTextsFollowTheCamera) {
  RateDoc doc;
  doc.SetConnected(false);
  doc.Answer("GetRecRateText", std::string("---"));
  EXPECT_EQ(doc.GetFrameRate(), 1000);  // no rate from the camera: the document's own
  doc.Answer("GetRecRateText", std::string("2000"));
  EXPECT_EQ(doc.GetFrameRate(), 2000);
  doc.SetConnected(true);
  doc.SetMemoryEmpty(false);
  doc.Answer("GetPlayRecRateText", std::string("500*"));
  EXPECT_EQ(doc.GetFrameRate(), 500);

  EXPECT_EQ(doc.GetTypeText(), "DA-8");
  doc.ii = true;
  EXPECT_EQ(doc.GetTypeText(), "DA-8(I.I.)");

  // The date-time texts of the recording: the record (layout 2), the trigger (4) and the long
  // form (6) of the current block's trigger time.
  doc.blockList.blocks.resize(1);
  doc.blockList.blocks[0].t0Time = AbsTime("26/12/18 01:02:03 4 5 600", 0, 2, 1);
  const auto texts = [&doc] {
    std::string record, current;
    doc.GetRecordDateTime(&record);
    doc.GetCurrentBlockTimeText(current);
    return std::vector<std::string>{record, current, doc.GetTriggerTimeText(), doc.GetCurrentBlockTimeTextLong()};
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"26/12/18 01:02:03.004005", "26/12/18 01:02:03.004005",
                                               "26/12/18 01:02:03.004005600", "26/12/18 01:02:03.0040056"}));
  doc.SetMemoryEmpty(true);
  EXPECT_EQ(texts(), std::vector<std::string>(4, "**/**/** **:**:**.******"));
  doc.SetConnected(false);
  EXPECT_EQ(texts(), std::vector<std::string>(4, "---"));
}

TEST(DevCtlDocExclusion, StretchOntoAlternateLines) {
  using namespace platform::gdi;
  auto make = [](int w, int h, int bits) {
    return std::make_unique<Bitmap>(Dib(w, h, bits));
  };
  auto source = make(2, 2, 24);
  std::memset(source->bits(), 0xFF, source->dib().stride() * 2);
  auto target = make(4, 8, 24);
  ASSERT_TRUE(CDevCtlDoc::StretchIntoAlternateLines(*source, *target));
  // 2x2 fits 4 wide and 4 of the 8 lines: lines 0, 2, 4 and 6 drawn, the others untouched.
  for (int row = 0; row < 8; ++row) {
    const uint8_t* line = target->bits() + row * target->dib().stride();
    EXPECT_EQ(line[0], row % 2 == 0 ? 0xFF : 0x00) << "row " << row;
  }
  MessageBoxScript boxes;
  auto grey = make(2, 2, 8);
  EXPECT_FALSE(CDevCtlDoc::StretchIntoAlternateLines(*grey, *target));
  EXPECT_EQ(boxes.calls().size(), 1u);
}

}  // namespace
}  // namespace pelmora
