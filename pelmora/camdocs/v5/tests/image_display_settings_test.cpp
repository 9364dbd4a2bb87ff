// The QV document's image-format, black-balance and colour settings and its display, overlay
// and clock settings, against a controller whose camera is a table of texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/ScriptedV5Ctl.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using Sets = std::vector<std::pair<int, std::string>>;
using Texts = std::vector<std::string>;

class ImageDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.BindController(nullptr, &ctl);
    cam().values[1502] = "READY";
    cam().values[3501] = "0";  // a recording in memory
  }
  camdocs_test::ScriptedV5Manage& cam() { return *ctl.camera; }
  int Run(std::vector<std::pair<int, std::string>> values, const std::function<int()>& call) {
    for (auto& [id, text] : values) cam().values[id] = text;
    cam().sets.clear();
    return call();
  }

  camdocs_test::ScriptedV5Ctl ctl;
  CZeloV5Doc doc;
  platform::window::MessageBoxScript boxes;
};

TEST_F(ImageDoc, ExposurePhaseAcceptsZeroTo360) {
  struct Row {
    const char* text;
    int result;
    bool written;
  } rows[] = {{"360", 1, true}, {"361", 0, false}, {"-5", 0, false}, {"abc", 0, false},
              {"0", 1, true},   {"00", 0, false},  {"90", 1, false}, {"65896", 0, false}};
  for (const Row& r : rows) {
    EXPECT_EQ(Run({{2058, "90"}}, [&] { return doc.SetExposurePhase(r.text); }), r.result) << r.text;
    EXPECT_EQ(cam().sets.size(), r.written ? 1u : 0u) << r.text;
  }
}

TEST_F(ImageDoc, CustomFrameSizeAndTheFrameSizeList) {
  int32_t rate = -1, width = -1, height = -1;
  cam().values[2054] = "2000 2000 1024x512 1024 512 1024 512";
  EXPECT_TRUE(doc.GetCustomFrameSize(rate, width, height));
  EXPECT_EQ(rate, 2000);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 512);
  cam().values[2054] = "500";  // fields the text lacks stay 0
  EXPECT_TRUE(doc.GetCustomFrameSize(rate, width, height));
  EXPECT_EQ(rate, 500);
  EXPECT_EQ(width, 0);

  EXPECT_EQ(Run({{2514, "FALSE"}}, [&] { return doc.SetCustomFrameSize(2000, 1024, 512, true); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{2054, "2000 2000 1024x512 1024 512 1024 512"}, {2514, "TRUE"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetCustomFrameSize(250, 512, 256, true); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{2054, "250 250 512x256 512 256 512 256"}}));

  cam().values[4003] = "C 500 X 512x256,0 25 1 1280x1024,1 50 2 640x480";
  std::string rateText, sizeText;
  EXPECT_TRUE(doc.GetFirstListedRateAndSize(rateText, sizeText));
  EXPECT_EQ(rateText, "500*");
  EXPECT_EQ(sizeText, "512x256*");
  EXPECT_TRUE(doc.IsVideoRate25());
  cam().values[4003] = "C 500";
  EXPECT_TRUE(doc.GetFirstListedRateAndSize(rateText, sizeText));
  EXPECT_EQ(sizeText, "*");
  EXPECT_FALSE(doc.IsVideoRate25());
}

TEST_F(ImageDoc, MonochromeCamerasHaveNoRgbMatrix) {
  cam().values[2061] = "ON";
  doc.m_strColourKind = "BW";
  Texts list;
  EXPECT_EQ(doc.GetRgbMatrixEnableText(), "---");
  EXPECT_EQ(Run({}, [&] { return doc.SetRgbMatrixEnable("OFF"); }), 1);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(doc.GetRgbMatrixEnableChoices(list), 0);
  doc.m_strColourKind = "RGB";
  EXPECT_EQ(doc.GetRgbMatrixEnableChoices(list), 1);
  EXPECT_EQ(list, (Texts{"ON", "OFF"}));
  EXPECT_EQ(Run({}, [&] { return doc.SetRgbMatrixEnable("OFF"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{2061, "OFF"}}));
}

TEST_F(ImageDoc, LutChoicesOfferCustomOnlyWithATable) {
  cam().values[2064] = "NORMAL";
  cam().values[2071] = "";
  Texts list;
  EXPECT_EQ(doc.GetLutSelectChoices(list), 1);
  EXPECT_EQ(list, (Texts{"NORMAL", "LINEAR"}));
  cam().values[2071] = "10 240 18";
  list.clear();
  EXPECT_EQ(doc.GetLutSelectChoices(list), 1);
  EXPECT_EQ(list, (Texts{"NORMAL", "LINEAR", "CUSTOM"}));
  CCustomLutParam lut(1);
  lut.value1 = 0;
  lut.value2 = 255;
  lut.value3 = 10;
  EXPECT_EQ(Run({}, [&] { return doc.SetCustomLut(lut); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{2071, lut.Format()}}));
  // Guarded setters write nothing over a setting the camera did not report.
  EXPECT_EQ(Run({{2068, ""}}, [&] { return doc.SetEstView("EST"); }), 1);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(Run({{2068, "INT"}}, [&] { return doc.SetEstView("ON"); }), 0);
  EXPECT_EQ(Run({}, [&] { return doc.SetEstView("EST"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{2068, "EST"}}));
}

TEST_F(ImageDoc, DepthAndPlaybackTexts) {
  cam().values[2055] = "10";
  cam().values[3055] = "8";
  cam().values[3038] = "BURST";
  EXPECT_EQ(doc.GetDepthText(), "10bit");
  EXPECT_EQ(doc.GetPlayDepthText(), "8bit");
  EXPECT_EQ(doc.GetPlayRecMethodText(), "BURST");
  EXPECT_EQ(Run({}, [&] { return doc.SetDepth("12bit"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{2055, "12"}}));
  cam().values[3501] = "1";  // empty memory: no record method of a recording
  EXPECT_EQ(doc.GetPlayRecMethodText(), "---");
  cam().connected = false;
  EXPECT_EQ(doc.GetDepthText(), "---");
}

TEST_F(ImageDoc, BlackBalanceIsBusyOnAnyDocumentOfTheSameCamera) {
  camdocs_test::ScriptedV5Ctl otherCtl;
  CZeloV5Doc sibling;
  sibling.m_nNode = 1;
  sibling.BindController(nullptr, &otherCtl);
  otherCtl.camera->values[1090] = "BUSY";
  doc.m_tableEntry.cid = sibling.m_tableEntry.cid = "0012";
  std::vector<CDevCtlDoc*> listed{&doc, &sibling};
  ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  const ZeloV5DocHosts saved = hosts;
  hosts.cameraDocuments = [&](std::vector<CDevCtlDoc*>& out) { out = listed; };
  cam().values[1090] = "VALID";
  EXPECT_TRUE(doc.IsBlackBalanceBusy());
  sibling.m_tableEntry.cid = "0013";
  EXPECT_FALSE(doc.IsBlackBalanceBusy());
  cam().values[1090] = "BUSY";
  EXPECT_TRUE(doc.IsBlackBalanceBusy());
  hosts = saved;
  // Starting it writes an empty text.
  EXPECT_EQ(Run({}, [&] { return doc.StartBlackBalance(); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1090, ""}}));
}

TEST_F(ImageDoc, VideoScrollKeepsTheOtherCoordinate) {
  EXPECT_EQ(Run({{1089, "120 40"}}, [&] { return doc.SetVideoScrollX("200"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1089, "200 40"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetVideoScrollY("x"); }), 1);  // no number counts as 0
  EXPECT_EQ(cam().sets, (Sets{{1089, "200 0"}}));
  cam().values[1089] = "120";
  EXPECT_EQ(doc.GetVideoScrollXText(), "");
  EXPECT_EQ(Run({}, [&] { return doc.SetVideoScrollX("200"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1089, "200 0"}}));
  // The magnification last written is kept for the label.
  EXPECT_EQ(Run({{1088, "x1"}}, [&] { return doc.SetVideoMag("x2"); }), 1);
  EXPECT_EQ(doc.m_strVideoMag, "x2");
  cam().refused = {1088};
  EXPECT_EQ(Run({}, [&] { return doc.SetVideoMag("x4"); }), 0);
  EXPECT_EQ(doc.m_strVideoMag, "x2");
}

TEST_F(ImageDoc, WarningDisplayKeepsTheCamerasUpperBits) {
  EXPECT_EQ(Run({{1087, "96"}}, [&] { return doc.SetWarningDisplay("3"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1087, "99"}}));
  EXPECT_EQ(Run({{1087, "96"}}, [&] { return doc.SetWarningDisplayFlags({0, 1}); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1087, "98"}}));
  EXPECT_EQ(Run({{1087, "99"}}, [&] { return doc.SetWarningDisplayFlags({0, 7, 0}); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1087, "98"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetWarningDisplayFlags(std::vector<int>(17, 1)); }), 0);
  EXPECT_EQ(Run({}, [&] { return doc.SetWarningDisplayFlags({}); }), 0);
  EXPECT_TRUE(cam().sets.empty());
  std::vector<int> flags;
  cam().values[1087] = "37";
  EXPECT_EQ(doc.GetWarningDisplayFlags(flags), 1);
  EXPECT_EQ(flags, (std::vector<int>{1, 0, 1, 0, 0}));
  cam().connected = false;
  EXPECT_EQ(doc.GetWarningDisplayText(), "---");
  EXPECT_EQ(doc.GetWarningDisplayFlags(flags), 0);
  EXPECT_TRUE(flags.empty());
}

TEST_F(ImageDoc, RotationInfoDisplayAndCameraNumber) {
  EXPECT_EQ(Run({{1107, "0"}}, [&] { return doc.SetRotation("90"); }), 0);
  EXPECT_EQ(Run({}, [&] { return doc.SetRotation("270 "); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1107, "270 "}}));
  EXPECT_EQ(Run({{1804, ""}}, [&] { return doc.SetInfoDisplay("ALWAYS"); }), 1);
  EXPECT_TRUE(cam().sets.empty());
  Texts list;
  EXPECT_EQ(doc.GetInfoDisplayChoices(list), 0);
  cam().values[1804] = "STOP";
  EXPECT_EQ(doc.GetInfoDisplayChoices(list), 1);
  EXPECT_EQ(list, (Texts{"ALWAYS", "STOP"}));

  cam().values[2018] = "7";
  cam().values[3018] = "3";
  doc.m_strState = "READY";
  EXPECT_EQ(doc.GetCameraNumberText(), "3");
  doc.m_strState = "ARM";
  EXPECT_EQ(doc.GetCameraNumberText(), "7");
  doc.m_strState = "PLAY";
  cam().values[3501] = "1";
  EXPECT_EQ(doc.GetCameraNumberText(), "---");
}

TEST_F(ImageDoc, CameraClockIsSetFromReadyOnly) {
  doc.m_strState = "VIEW";
  EXPECT_EQ(Run({}, [&] { return doc.SetCameraDateTime("2026/12/18 01:00:00"); }), 1);
  EXPECT_TRUE(cam().sets.empty());
  doc.m_strState = "READY";
  EXPECT_EQ(Run({}, [&] { return doc.SetCameraDateTime("2026/12/18 01:00:00"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1001, "2026/12/18 01:00:00"}}));
  // A camera that refuses as not ready gets the user told; the refusal counts as handled.
  cam().refused = {1001};
  EXPECT_EQ(Run({}, [&] { return doc.SetCameraDateTime("x"); }), 1);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].caption, "Failed to set Time stamp");
}

}  // namespace
}  // namespace pelmora
