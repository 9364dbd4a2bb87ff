// Frame settings of camera documents, the DA-8 interlocks and the multi-camera frame checks,
// against documents that answer a table of parameter texts.

#include <gtest/gtest.h>

#include "pelmora/camparam/FrameLimits.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/devdoc/docparams/FszParams.h"
#include "pelmora/devdoc/docparams/QV8ExParams.h"
#include "pelmora/devdoc/docparams/tests/ParamDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

using testing::ParamDoc;

class FrameChecks : public ::testing::Test {
 protected:
  void SetUp() override { SetCamParamTextSource([](int id) { return LoadString(id, kLangEnglish); }); }
  void TearDown() override {
    SetCamParamTextSource(nullptr);
    SetFszQuestion(nullptr);
  }

  // A DA-8 on a standard frame with its custom registers, everything else off.
  static void Da8(ParamDoc& doc) {
    doc.values = {{"rate", "2000"},   {"size", "512x512"},  {"custom", "500 1024 1024"},
                  {"shutter", "1000"}, {"trecrate", "2 10"}, {"trecsw", "OFF"},
                  {"trigger", "5"},     {"wframe", "OFF"},    {"trigsync", "OFF"},
                  {"estmode", "OFF"},   {"recmethod", "STANDARD"}, {"estsync", "LINE"},
                  {"expmode", "STANDARD"}, {"syncmode", "INT"}, {"irig", "OFF"},
                  {"autoexp", "OFF FULL"}, {"imagetrig", "OFF 10"}, {"dres", "OFF"},
                  {"expphase", "0"},    {"timestamp", "OFF"},  {"depth", "10bit"},
                  {"type", "DA-8"},    {"mode", "FALSE"}};
  }
};

TEST_F(FrameChecks, InterlockRules) {
  ParamDoc doc("cam", "qv8", "1");
  Da8(doc);
  struct Case {
    std::map<std::string, std::string> set;
    std::vector<std::pair<int, int>> reasons;  // index, code
    std::map<std::string, std::string> effective;
  };
  const Case cases[] = {
      // EST with A-EST clock cancels trigger reset; rule 2 then stays off; rule 7 (code 8)
      // sets the legacy timing back.
      {{{"estmode", "EST1"}, {"trigsync", "ON"}, {"estsync", "CLK"}, {"expmode", "LEGACY1"}},
       {{1, 2}, {7, 8}},
       {{"trigSync", "OFF"}, {"expMode", "STANDARD"}, {"estSync", "CLK"}}},
      {{{"trigsync", "ON"}, {"wframe", "ON"}, {"expphase", "1"}},
       {{4, 3}, {13, 3}},
       {{"wFrame", "OFF"}, {"expPhase", "0"}}},
      {{{"recmethod", "xBURSTx"}, {"trecsw", "ON"}, {"wframe", "ON"}, {"dres", "ON"}},
       {{3, 4}, {5, 6}, {12, 6}},
       {{"trecSwitch", "OFF"}, {"wFrame", "ON"}, {"dres", "OFF"}, {"estSync", "CLK"}}},
      {{{"wframe", "ON"}, {"expphase", "0"}, {"estsync", "LINE"}},
       {{5, 6}},
       {{"estSync", "CLK"}, {"expPhase", "0"}}},
      {{{"syncmode", "INT"}, {"irig", "ON"}, {"autoexp", "ON CENTER"}, {"imagetrig", "ON 10"}},
       {{9, 11}, {11, 12}},
       {{"irigSync", "OFF"}, {"imageTrig", "OFF"}}},
      {{{"estsync", "CLK"}}, {{5, 7}}, {{"estSync", "LINE"}}},
  };
  for (const Case& c : cases) {
    Da8(doc);
    for (const auto& [k, v] : c.set) doc.values[k] = v;
    QV8ExCtrl ctrl(&doc);
    ASSERT_TRUE(ctrl.Check());
    std::array<int32_t, 15> expected{};
    for (auto [index, code] : c.reasons) expected[index] = code;
    EXPECT_EQ(ctrl.reasons, expected) << c.set.begin()->second;
    const QV8ExParam& e = ctrl.effective;
    const std::map<std::string, std::string> got = {
        {"trigSync", e.trigSync}, {"expMode", e.expMode}, {"estSync", e.estSync},
        {"wFrame", e.wFrame}, {"expPhase", e.expPhase}, {"trecSwitch", e.trecSwitch},
        {"dres", e.dres}, {"irigSync", e.irigSync}, {"imageTrig", e.imageTrig}};
    for (const auto& [k, v] : c.effective) EXPECT_EQ(got.at(k), v) << k;
  }

  // Trigger reset is read from DA-8 cameras only: another camera's "ON" does not count.
  ParamDoc other("cam", "qv5", "3");
  Da8(other);
  other.values["trigsync"] = "ON";
  other.values["expphase"] = "1";
  QV8ExCtrl otherCtrl(&other);
  otherCtrl.Check();
  EXPECT_EQ(otherCtrl.requested.trigSync, "");
  EXPECT_EQ(otherCtrl.reasons, (std::array<int32_t, 15>{}));

  // A camera that is not connected answers "---": nothing changes.
  ParamDoc offline("cam", "qv8", "2");
  QV8ExCtrl idle(&offline);
  idle.Check();
  EXPECT_EQ(idle.reasons, (std::array<int32_t, 15>{}));
  EXPECT_EQ(idle.requested.autoExp, "OFF");
  EXPECT_EQ(idle.requested.imageTrig, "");
}

TEST_F(FrameChecks, InterlockReasonTexts) {
  ParamDoc doc("cam", "qv8", "1");
  Da8(doc);
  doc.values["expmode"] = "LEGACY2";
  doc.values["wframe"] = "ON";
  doc.values["estsync"] = "LINE";
  doc.values["syncmode"] = "EXT";
  QV8ExCtrl ctrl(&doc);
  ctrl.Check();
  EXPECT_EQ(ctrl.GetReasonText(6, 6),
            "The setting of QV Exposure Timing : T4 Compatible is invalid because of The Frame "
            "Straddling function = ON Operates in DIZoziru\n");
  EXPECT_EQ(ctrl.GetReasonText(1, 13), "");
  EXPECT_EQ(ctrl.GetReasonText(1, 0), "");
  // estSync (index 5) changed but is not reported.
  EXPECT_EQ(ctrl.GetReason(5), 6);
  std::vector<std::string> texts;
  EXPECT_EQ(ctrl.GetReasonTexts(texts), 1);
  EXPECT_EQ(texts[0], ctrl.GetReasonText(6, 6));
}

TEST_F(FrameChecks, FrameValues) {
  CamFszParam a;
  a.SetValue(1, 500, 1024, 512, "1000");
  EXPECT_EQ(a.rateText, "500");
  EXPECT_EQ(a.sizeText, "1024x512");
  CamFszParam b;
  b.SetText(0, "2000", "640x480", "1000");
  EXPECT_EQ(b.rate, 2000);
  EXPECT_EQ(b.width, 640);
  EXPECT_EQ(b.height, 480);
  CamFszParam c = b;
  EXPECT_EQ(c, b);
  c.shutterText = "2000";
  EXPECT_NE(c, b);

  const struct {
    int32_t rate, w, h;
    int depth;
    int32_t outW, outH;
    bool changed;
  } cases[] = {
      {5000, 1000, 500, 10, 992, 496, true},   {5000, 1100, 500, 10, 1024, 496, true},
      {5000, 10, 500, 10, 32, 496, true},      {5000, 1024, 1000, 10, 1024, 1000, false},
      {5000, 1000, 500, 7, 1000, 500, false},
  };
  for (const auto& k : cases) {
    CamFszParam in(1, k.rate, k.w, k.h, "1000");
    CamFszParam out;
    EXPECT_EQ(in.AdjustCustom(k.depth, out), k.changed) << k.w << "x" << k.h;
    EXPECT_EQ(out.width, k.outW);
    EXPECT_EQ(out.height, k.outH);
    if (k.changed) {
      EXPECT_EQ(out.rate, std::min<int32_t>(k.rate, static_cast<int32_t>(RateQv8(
                                                        static_cast<uint16_t>(k.outW),
                                                        static_cast<uint16_t>(k.outH), false))));
    }
  }
  CamFszParam noX;
  noX.SetText(1, "500", "1000", "");
  CamFszParam out;
  EXPECT_FALSE(noX.AdjustCustom(10, out));
  int32_t rate = 5000, w = 1000, h = 500;
  EXPECT_TRUE(AdjustTrigSyncCustomFrame(rate, w, h, 10, "1000"));
  EXPECT_EQ(w, 992);
}

TEST_F(FrameChecks, AdjustStandardWalksTheTable) {
  ParamDoc doc("cam", "qv8", "1");
  Da8(doc);
  doc.values["trigsync"] = "ON";
  // Rate 2000: 1000x500 (not aligned at depth 10), 1024x512 (aligned); rate 1000: 1024x1024.
  doc.values["table"] =
      "0 500 500 1280x1024 0 1024 1280 0,1 1000 1000 1024x1024 0 1024 1024 0,"
      "2 2000 2000 1000x500 0 500 1000 0,3 2000 2000 1000x250 0 250 1000 0,"
      "4 2000 2000 1024x512 0 512 1024 0";
  CamFszParam present;
  present.SetText(0, "2000", "1000x500", "1000");
  CamFszParam out;
  EXPECT_TRUE(present.Adjust(&doc, 0, out));
  EXPECT_EQ(out.sizeText, "1024x512");
  EXPECT_EQ(out.rateText, "2000");
  // From the last record of the rate it walks back, then to lower rates.
  CamFszParam last;
  last.SetText(0, "2000", "1000x250", "1000");
  doc.values["table"] =
      "0 500 500 1280x1024 0 1024 1280 0,1 1000 1000 1024x1024 0 1024 1024 0,"
      "2 2000 2000 1000x500 0 500 1000 0,3 2000 2000 1000x250 0 250 1000 0";
  EXPECT_TRUE(last.Adjust(&doc, 10, out));
  EXPECT_EQ(out.rateText, "1000");
  EXPECT_EQ(out.sizeText, "1024x1024");
  // Without trigger reset nothing is proposed.
  doc.values["trigsync"] = "---";
  CamFszParam untouched;
  EXPECT_FALSE(present.Adjust(&doc, 10, untouched));
  EXPECT_EQ(untouched.sizeText, "");
}

TEST_F(FrameChecks, RestoreTouchesEachChangedCameraOnce) {
  ParamDoc a("A", "qv8", "7"), twin("A", "qv8", "7"), still("B", "qv8", "8");
  Da8(a);
  Da8(still);
  twin.values = a.values;
  QVCancelFszParam snapshot({&a, &twin, &still});
  ASSERT_EQ(snapshot.GetCount(), 3);
  EXPECT_TRUE(snapshot.IsUnchanged(0));

  a.values["rate"] = "4000";
  a.values["trecsw"] = "ON";
  twin.values["rate"] = "4000";
  EXPECT_FALSE(snapshot.IsUnchanged(0));
  EXPECT_TRUE(snapshot.Restore());
  // The custom registers go back first (which switches custom frame on), then the standard
  // frame and the variable frame rate.
  EXPECT_EQ(a.sets, (std::vector<std::string>{"SetCustomFrameSize 500 1024x1024",
                                              "SetCustomFrameSizeMode 1",
                                              "SetRecFrameRateAndSize 2000 512x512",
                                              "SetTrecSwitch OFF"}));
  EXPECT_TRUE(twin.sets.empty());
  EXPECT_TRUE(still.sets.empty());
  EXPECT_TRUE(snapshot.IsUnchanged(0));

  // A custom setting left on is put back as the custom registers and the standard frame.
  a.values["custom"] = "700 800 600";
  a.values["mode"] = "TRUE";
  a.sets.clear();
  EXPECT_FALSE(snapshot.IsUnchanged(0));
  EXPECT_TRUE(snapshot.Restore());
  EXPECT_EQ(a.sets, (std::vector<std::string>{"SetCustomFrameSize 500 1024x1024",
                                              "SetRecFrameRateAndSize 2000 512x512"}));

  // A camera that refuses does not stop the others; the answer tells.
  ParamDoc c("C", "qv8", "9"), d("D", "qv8", "10");
  Da8(c);
  Da8(d);
  QVCancelFszParam pair({&c, &d});
  c.values["rate"] = d.values["rate"] = "4000";
  c.refuse.insert("SetRecFrameRateAndSize");
  EXPECT_FALSE(pair.Restore());
  EXPECT_EQ(d.values["rate"], "2000");
}

TEST_F(FrameChecks, StraddlingSnapshotFix) {
  ParamDoc doc("A", "qv8", "1");
  Da8(doc);
  doc.SetFrame("2000", "1024x1024");
  doc.values["wframe"] = "ON";
  QVCancelFszParam big({&doc});
  int32_t rate = 0, w = 0, h = 0;
  EXPECT_FALSE(big.FindStraddlingFix(rate, w, h));  // the registers are large enough

  doc.SetRegisters(501, 512, 1024);
  QVCancelFszParam snapshot({&doc});
  ASSERT_TRUE(snapshot.FindStraddlingFix(rate, w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 1024);
  EXPECT_EQ(rate, 500);
  EXPECT_TRUE(snapshot.FixForStraddling());
  EXPECT_EQ(doc.values["mode"], "TRUE");
  EXPECT_EQ(doc.values["custom"], "500 640 1024");
}

TEST_F(FrameChecks, TrigResetCheckMessage) {
  ParamDoc de5("Head", "qv5", "1"), first("Left", "qv8", "2"), second("Right", "qv8", "3");
  Da8(first);
  Da8(second);
  first.values["trigsync"] = second.values["trigsync"] = "OFF";
  first.SetFrame("2000", "1000x500");
  second.SetFrame("2000", "1024x512");
  const std::string table =
      "1 2000 2000 1000x500 0 500 1000 0,2 2000 2000 1024x512 0 512 1024 0";
  first.values["table"] = second.values["table"] = table;

  TrigResetFszCheck check({&de5, &first, &second}, 7);
  check.trigSyncOverride = "ON";
  EXPECT_FALSE(check.Run());
  EXPECT_EQ(check.message,
            "If Internal Sync is selected, the Trigger Reset function becomes effective.\n"
            "The Trigger Reset function cannot be selected by a present FrameSize setting.\n\n"
            "\tCamera1 Left                     \tType: DA-8 \tFrameRate:  2000->(2000) "
            "\tFrameSize: 1000x500->(1024x512)\n"
            "\tCamera2 Right                    \tType: DA-8 \tFrameRate:  2000\t "
            "\tFrameSize: 1024x512\t\n"
            "\nDo you want to change to the setting that can use the Trigger Reset function?");
  int asked = 0;
  SetFszQuestion([&](QWidget*, const std::string& title, const std::string& message,
                     const std::string& yes, const std::string& no) {
    ++asked;
    EXPECT_EQ(title, "Pelmora");
    EXPECT_EQ(message, check.message);
    EXPECT_EQ(yes, "YES");
    EXPECT_EQ(no, "NO");
    return asked;
  });
  EXPECT_EQ(check.Confirm(nullptr), 6);
  EXPECT_EQ(check.Confirm(nullptr), 7);
  EXPECT_TRUE(check.Apply());
  EXPECT_EQ(first.sets, (std::vector<std::string>{"SetRecFrameRateAndSize 2000 1024x512"}));
  EXPECT_TRUE(second.sets.empty());

  // Nothing to change: no message, no question.
  TrigResetFszCheck none({&de5}, 0);
  EXPECT_TRUE(none.Run());
  EXPECT_EQ(none.message, "");
  EXPECT_EQ(none.Confirm(nullptr), -1);
  EXPECT_EQ(asked, 2);
}

TEST_F(FrameChecks, StraddlingCheckProposals) {
  ParamDoc standard("Left", "qv8", "1"), custom("Right", "qv8", "2"), other("QV", "qv3", "3");
  Da8(standard);
  Da8(custom);
  standard.SetFrame("2000", "512x512");
  custom.SetRegisters(99, 512, 512);
  custom.values["mode"] = "TRUE";
  custom.values["wframe"] = standard.values["wframe"] = "OFF";

  StraddlingFszCheck check({&standard, &custom, &other}, 1);
  check.wFrameOverride = "ON";
  EXPECT_FALSE(check.Run());
  ASSERT_EQ(check.proposals.GetCount(), 2);
  EXPECT_EQ(check.message,
            "If Internal Sync Time is selected, the Frame Straddling function becomes effective.\n"
            "The Frame Straddling function is cannot be selected by a present setting.\n\n"
            "Do you want to change to the setting\n"
            "  Left : Rate: 2000, Size: 640x480\n"
            "  Right : Rate: 100, Size: 512x512\n"
            "\nthat can use the Frame Straddling function?\n\n"
            "*Please set the custom of Recording speed and size of the frame to \nThe recording "
            "speed is enlarged and The size of the frame is reduced. ");
  SetFszQuestion([](QWidget*, const std::string&, const std::string&, const std::string& ok,
                    const std::string& cancel) {
    EXPECT_EQ(ok, "OK");
    EXPECT_EQ(cancel, "Cancel");
    return 2;
  });
  EXPECT_EQ(check.Confirm(nullptr), 7);

  standard.refuse.insert("SetRecFrameRateAndSize");
  EXPECT_FALSE(check.Apply());
  EXPECT_EQ(standard.sets, (std::vector<std::string>{"SetRecFrameRateAndSize 2000 640x480"}));
  EXPECT_EQ(custom.sets, (std::vector<std::string>{"SetCustomFrameSize 100 512x512"}));

  // Frame straddling switched off by trigger reset: nothing proposed.
  StraddlingFszCheck off({&standard}, 1);
  off.wFrameOverride = "ON";
  off.trigSyncOverride = "ON";
  EXPECT_TRUE(off.Run());
  EXPECT_EQ(off.message, "");
}

}  // namespace
}  // namespace pelmora
