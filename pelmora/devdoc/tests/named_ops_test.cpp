// The document's named operations that do more than hand over to one interface operation:
// the VOKA Eye test, the custom frame write, the composite drawing and the save-type test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dib.h"

namespace pelmora {
namespace {

namespace gdi = platform::gdi;

class NamedDoc : public testing::FakeCamDoc {
 public:
  std::string deviceType = "---";
  int customSizeAnswer = 1;
  bool customMode = false;
  int modeAnswer = 1;
  std::vector<std::string> writes;

  std::string GetDeviceTypeText() override { return deviceType; }
  int SetCustomFrameSize(int32_t rate, int32_t width, int32_t height) override {
    writes.push_back("size " + std::to_string(rate) + " " + std::to_string(width) + "x" +
                     std::to_string(height));
    return customSizeAnswer;
  }
  bool IsCustomFrameSizeMode() override { return customMode; }
  int SetCustomFrameSizeMode(bool on) override {
    writes.push_back(on ? "mode on" : "mode off");
    return modeAnswer;
  }
};

TEST(DevCtlDocNamed, VokaCameraByDeviceType) {
  const struct {
    const char* type;
    bool voka;
  } cases[] = {{"voka", true}, {"VOKA-EYE", true}, {"xVoKa2", true}, {"qv8", false},
               {"vok", false}, {"---", false}, {"", false}};
  for (const auto& c : cases) {
    NamedDoc doc;
    doc.deviceType = c.type;
    EXPECT_EQ(doc.IsVokaCamera(), c.voka) << c.type;
  }
}

TEST(DevCtlDocNamed, CustomFrameSwitchesOnOnlyWhenAskedAndNeeded) {
  {  // asked, off: the size, then the switch; the switch's answer is the result
    NamedDoc doc;
    doc.modeAnswer = 0;
    EXPECT_FALSE(doc.SetCustomFrame(500, 640, 480, true));
    EXPECT_EQ(doc.writes, (std::vector<std::string>{"size 500 640x480", "mode on"}));
  }
  {  // asked, already on: no second write
    NamedDoc doc;
    doc.customMode = true;
    EXPECT_TRUE(doc.SetCustomFrame(500, 640, 480, true));
    EXPECT_EQ(doc.writes, (std::vector<std::string>{"size 500 640x480"}));
  }
  {  // not asked
    NamedDoc doc;
    EXPECT_TRUE(doc.SetCustomFrame(60, 320, 240, false));
    EXPECT_EQ(doc.writes, (std::vector<std::string>{"size 60 320x240"}));
  }
  {  // the size refused: nothing switched
    NamedDoc doc;
    doc.customSizeAnswer = 0;
    EXPECT_FALSE(doc.SetCustomFrame(60, 320, 240, true));
    EXPECT_EQ(doc.writes, (std::vector<std::string>{"size 60 320x240"}));
  }
}

// A white composite of 2 x 1 pixels drawn over a black 4 x 4 frame: fitted to the width it
// covers the top two rows, fitted to the height the whole frame (its width clipped).
TEST(DevCtlDocNamed, CompositeFitsWidthOrHeight) {
  for (int fit : {0, 1}) {
    gdi::Bitmap target(gdi::Dib(4, 4, 24));
    gdi::Bitmap composite(gdi::Dib(2, 1, 24));
    composite.dib().setPixel(0, 0, 0xFFFFFF);
    composite.dib().setPixel(1, 0, 0xFFFFFF);
    CDevCtlDoc::DrawComposite(target, composite, fit);
    const int covered = fit == 1 ? 4 : 2;
    for (int y = 0; y < 4; ++y)
      EXPECT_EQ(target.dib().pixel(3, y), y < covered ? 0xFFFFFFu : 0u) << "fit " << fit << " row " << y;
  }
  gdi::Bitmap target(gdi::Dib(4, 4, 24));
  gdi::Bitmap empty(gdi::Dib{});
  CDevCtlDoc::DrawComposite(target, empty, 0);  // nothing to draw
  EXPECT_EQ(target.dib().pixel(0, 0), 0u);
}

TEST(DevCtlDocNamed, CameraHeadsOfQvHeadsAndJdUnitModels) {
  const struct {
    const char* type;
    int headKind;
    bool heads;
  } cases[] = {{"qv5", 2, true},  {"QV8", 4, true},     {"qv5", 1, false}, {"qv5", 5, false},
               {"jdu5", 5, true}, {"jhq5 ", 5, true},   {"jd6 ", 5, false}, {"wk1", 3, false},
               {"voka", 2, false}};
  for (const auto& c : cases) {
    NamedDoc doc;
    doc.m_tableEntry.devType = c.type;
    doc.m_tableEntry.headKind = c.headKind;
    EXPECT_EQ(doc.HasCameraHeads(), c.heads) << c.type << " " << c.headKind;
  }
}

TEST(DevCtlDocNamed, GateUnitIsTheTimeUnitShown) {
  NamedDoc doc;
  for (const auto& [unit, text] : {std::pair{0, "ns"}, {1, "us"}, {2, "ms"}, {3, ""}}) {
    doc.SetIIGateUnit(unit);
    EXPECT_EQ(doc.GetTimeUnitText(), text) << unit;
  }
}

TEST(DevCtlDocNamed, SeveralSaveTypesMeansMoreThanOne) {
  NamedDoc doc;
  doc.m_fileFilters.clear();
  EXPECT_FALSE(doc.HasSeveralSaveTypes());
  doc.m_fileFilters.push_back({});
  EXPECT_FALSE(doc.HasSeveralSaveTypes());
  doc.m_fileFilters.push_back({});
  EXPECT_TRUE(doc.HasSeveralSaveTypes());
}

}  // namespace
}  // namespace pelmora
