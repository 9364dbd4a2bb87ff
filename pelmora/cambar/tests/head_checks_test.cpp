// Head configuration checks of multi-head cameras, the camera configuration dialog and the chip
// selections reset before the display split changes.
#include <gtest/gtest.h>

#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

namespace pw = platform::window;
namespace cb = pelmora::cambar;

// A head of a multi-head QV camera with its camera's port layout (L_POINFO) and chip selection.
class HeadDoc : public FakeBarDoc {
 public:
  HeadDoc(uint16_t node, const std::string& cid, const std::string& nickname, int head)
      : FakeBarDoc(cb::kDocTypeQv, node, "qv51") {
    m_tableEntry.cid = cid;
    m_tableEntry.name = nickname;
    m_tableEntry.SetHeadKind(4);
    m_tableEntry.camNo = head;
    m_tableEntry.camNoText = std::to_string(head);
  }
  std::string GetPoInfoText(bool) override {
    ++poInfoReads;
    return poInfo;
  }
  pelmora::CChpSelParam GetChipSelection() override { return selection; }
  bool SetChipSelectionParam(const pelmora::CChpSelParam& s) override {
    given.push_back(s);
    return true;
  }
  int ApplyCameraConfig() override { return ++resets, 1; }
  int SetCameraConfigEx(const std::string& text) override { return configs.push_back(text), 1; }
  std::string poInfo;
  int poInfoReads = 0, resets = 0;
  pelmora::CChpSelParam selection;
  std::vector<pelmora::CChpSelParam> given;
  std::vector<std::string> configs;
};

std::string HcPorts(std::initializer_list<int> ports, const char* kind, int id) {
  std::string text;
  for (int p : ports) text += std::to_string(p) + " " + kind + " " + std::to_string(id) + " 0,";
  return text;
}

TEST(CambarHeadChecks, FourPortHeadsOnEitherSidePassAndOthersAreListed) {
  struct Case {
    std::string poInfo;
    std::string line;  // empty: no report
  } cases[] = {
      {HcPorts({1, 2, 3, 4}, "B1S4", 9), ""},
      {HcPorts({5, 6, 7, 8}, "B1S4", 9), ""},
      {HcPorts({1, 2, 3, 4}, "B1S4", 9) + HcPorts({5, 6, 7, 8}, "B1S4", 3), ""},
      {HcPorts({1, 2, 5}, "B1S4", 9), "B1S4    9 ( Body Port No. 1 ,2 ,5  )"},
      {HcPorts({1, 2}, "P1V1", 9) + HcPorts({3}, "NONE", 0), ""},
  };
  for (const Case& c : cases) {
    BarFixture f;
    auto& first = static_cast<HeadDoc&>(*f.docs.emplace_back(std::make_unique<HeadDoc>(1, "0042", "Body", 1)));
    auto& second = static_cast<HeadDoc&>(*f.docs.emplace_back(std::make_unique<HeadDoc>(2, "0042", "Body", 2)));
    first.poInfo = second.poInfo = c.poInfo;
    pw::MessageBoxScript boxes;
    f.bar->CheckHeadPorts({&first, &second});
    EXPECT_EQ(second.poInfoReads, 0) << "a camera is examined once, through its first head";
    if (c.line.empty()) {
      EXPECT_TRUE(boxes.calls().empty()) << c.poInfo;
      continue;
    }
    ASSERT_EQ(boxes.calls().size(), 1u) << c.poInfo;
    EXPECT_EQ(boxes.calls()[0].text, pelmora::LoadString(4130) + "\n" + c.line);
    EXPECT_TRUE(boxes.calls()[0].style & pw::MB_ICONERROR);
  }
}

TEST(CambarHeadChecks, RepeatedHeadIdsAreReportedButNeverEmptyPorts) {
  BarFixture f;
  auto& a = static_cast<HeadDoc&>(*f.docs.emplace_back(std::make_unique<HeadDoc>(1, "0042", "Left", 1)));
  auto& b = static_cast<HeadDoc&>(*f.docs.emplace_back(std::make_unique<HeadDoc>(2, "0043", "Right", 1)));
  a.poInfo = HcPorts({1}, "P1V1", 5) + HcPorts({2}, "P1V1", 5) + HcPorts({3}, "P1V1", 6);
  b.poInfo = HcPorts({1, 2, 3}, "NONE", 0);
  pw::MessageBoxScript boxes;
  f.bar->CheckDuplicateHeadIds({&a, &b});
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, pelmora::LoadString(4109) + "\nP1V1 5 ( Left\tPort No.1 )\nP1V1 5 ( Left\tPort No.2 )");

  boxes.clear();
  f.bar->CheckDuplicateHeadIds({&b});
  EXPECT_TRUE(boxes.calls().empty());
}

struct HcDialog : pelmora::ICameraConfigRun {
  bool NothingToChange() override { return nothing; }
  int DoModal() override { return answer; }
  int Choice() override { return choice; }
  std::map<std::string, std::string> NewConfigurations() override { return table; }
  bool nothing = false;
  int answer = 1, choice = 2;
  std::map<std::string, std::string> table;
};

TEST(CambarHeadChecks, ConfigurationDialogRewritesTheConnectionListAndReconnects) {
  BarFixture f;
  auto& a = static_cast<HeadDoc&>(*f.docs.emplace_back(std::make_unique<HeadDoc>(1, "0042", "Left", 1)));
  auto& a2 = static_cast<HeadDoc&>(*f.docs.emplace_back(std::make_unique<HeadDoc>(2, "0042", "Left", 2)));
  auto& b = static_cast<HeadDoc&>(*f.docs.emplace_back(std::make_unique<HeadDoc>(3, "0043", "Right", 1)));
  for (HeadDoc* d : {&a, &a2, &b}) f.bar->RegisterCameraDoc(d);
  HcDialog settings;
  f.bar->createCameraConfig = [&](const std::vector<CDevCtlDoc*>&) {
    return std::unique_ptr<pelmora::ICameraConfigRun>(new HcDialog(settings));
  };
  pw::MessageBoxScript boxes;
  settings.nothing = true;
  EXPECT_EQ(f.bar->RunCameraConfiguration({&a, &a2, &b}, false), 5);
  settings.nothing = false;
  settings.answer = 2;
  EXPECT_EQ(f.bar->RunCameraConfiguration({&a, &a2, &b}, true), 2);
  EXPECT_FALSE(f.bar->IsConfigChanged());

  settings.answer = 1;
  settings.table = {{"Right", "1 1 B1S4 4 0,"}};
  bool closeAll = false;
  f.bar->observer = [&](UINT m, WPARAM, LPARAM) { closeAll = closeAll || m == cb::kMsgCloseAllCameras; };
  EXPECT_EQ(f.bar->RunCameraConfiguration({&a, &a2, &b}, true), 1);
  EXPECT_EQ(b.configs, (std::vector<std::string>{"1 1 B1S4 4 0,"}));
  EXPECT_TRUE(a.configs.empty());
  EXPECT_TRUE(f.bar->IsConfigChanged());
  EXPECT_TRUE(f.bar->IsSearchRequested());
  ASSERT_EQ(f.bar->SavedConnectList().size(), 2u) << "one entry per camera";
  EXPECT_EQ(f.bar->SavedConnectList()[1],
            (pelmora::AutoConnectItems{"Right", "", "0043", "qv51", "1", "", "", "B1S4"}));
  EXPECT_EQ(f.bar->SavedConnectChanged(), (std::vector<int>{0, 1}));
  ASSERT_TRUE(PumpUntil([&] { return closeAll; }));

  settings.choice = 1;  // every camera back to its own configuration, each camera once
  EXPECT_EQ(f.bar->RunCameraConfiguration({&a, &a2, &b}, true), 1);
  EXPECT_EQ(a.resets + a2.resets + b.resets, 2);
  EXPECT_EQ(f.bar->SavedConnectChanged(), (std::vector<int>{1, 1}));
}

TEST(CambarHeadChecks, ChipSelectionsResetToEachCamerasOwnHead) {
  BarFixture f;
  auto& a = static_cast<HeadDoc&>(*f.docs.emplace_back(std::make_unique<HeadDoc>(1, "0042", "Left", 3)));
  auto& a2 = static_cast<HeadDoc&>(*f.docs.emplace_back(std::make_unique<HeadDoc>(2, "0042", "Left", 4)));
  auto& b = static_cast<HeadDoc&>(*f.docs.emplace_back(std::make_unique<HeadDoc>(3, "0043", "Right", 1)));
  a.selection.Parse("2 00001100");
  b.selection.Parse("1 00000001");  // already one head: left alone
  f.bar->ResetChipSelections({&a, &a2, &b});
  ASSERT_EQ(a.given.size(), 1u);
  EXPECT_EQ(a.given[0].Format(), "1 00000100");
  EXPECT_TRUE(a2.given.empty());
  EXPECT_TRUE(b.given.empty());
  EXPECT_EQ(f.bar->KeptChipSelectionCount(), 1u);
}

}  // namespace
}  // namespace cambar_test
