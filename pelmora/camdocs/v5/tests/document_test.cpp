// The QV document on its own: what it answers before the control bar binds a controller, its
// server-version requirements, and what its closing tells the control bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/camctl/ZeloV5Ctl.h"
#include "pelmora/camdocs/v5/ServerVersion.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {
namespace {

// A document whose server reports a chosen version; counts the version reads.
class VersionedDoc : public CZeloV5Doc {
 public:
  std::string version;
  int versionReads = 0;
  std::string GetServerVersionText() override {
    ++versionReads;
    return version;
  }
};

TEST(ServerVersion, DottedFieldsCompareAsNumbers) {
  struct Row {
    const char* server;
    const char* required;
    bool reaches;
  } rows[] = {
      {"1.0.5.7", "1.0.5.8", false}, {"1.0.5.8", "1.0.5.8", true}, {"1.0.6.0", "1.0.5.8", true},
      {"1.0.10.0", "1.0.5.8", true},  // numbers, not texts
      {"0.9.9.9", "1.0.5.8", false},
      {"1.0.5", "1.0.5.8", true},  // a different number of fields cannot be compared
      {"", "1.0.5.8", true},
  };
  for (const Row& r : rows)
    EXPECT_EQ(VersionReaches(r.server, r.required), r.reaches) << r.server;
}

TEST(ZeloV5Doc, UnboundDocumentAnswersWithoutACamera) {
  CZeloV5Doc doc;
  doc.m_nNode = 1;
  EXPECT_FALSE(doc.IsCameraConnected());
  EXPECT_EQ(doc.GetParamText(1502), "");
  EXPECT_EQ(doc.GetParamLong(2020), 0);
  EXPECT_FALSE(doc.GetParamBool(1900));
  int32_t low = 7, high = 9;
  EXPECT_EQ(doc.GetParamRange(3012, low, high), 0);
  EXPECT_EQ(doc.SetParamText(2020, "5"), 0);
  EXPECT_EQ(doc.InquireParam(2020), 0);
  for (auto command : {&CZeloV5Doc::StopAndWait, &CZeloV5Doc::ViewAndWait, &CZeloV5Doc::ArmAndWait,
                       &CZeloV5Doc::RecAndWait, &CZeloV5Doc::PlayAndWait,
                       &CZeloV5Doc::LoopPlayAndWait, &CZeloV5Doc::ReadyAndWait,
                       &CZeloV5Doc::FCSaveStart})
    EXPECT_EQ((doc.*command)(), 0);
  EXPECT_EQ(doc.GetRecRateText(), "---");
  EXPECT_TRUE(doc.IsMemoryEmpty());
  std::vector<std::string> list;
  EXPECT_EQ(doc.GetOnOffChoicesOnFirst(list), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(doc.GetLastCommandStatus(), 0);
  EXPECT_EQ(doc.GetHeadParamText(1, 1502), "");
  EXPECT_FALSE(doc.SetHeadParamText(1, 1502, "VIEW"));
  EXPECT_EQ(doc.GetServerVersionText(), "");
  EXPECT_TRUE(doc.AcceptNumberText("no number"));
  int x = 0, y = 0;
  doc.GetFrameSizeStep(x, y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 16);
  doc.ReleaseHeldLiveData();
  EXPECT_EQ(doc.m_pHeldLiveData, nullptr);
  EXPECT_NE(doc.CreateFrameSizeTable(0), nullptr);
}

TEST(ZeloV5Doc, BoundToAControllerWithoutTheCameraStillSendsNothing) {
  CZeloV5Ctl ctl;  // no camera node: the document's node is not connected
  CZeloV5Doc doc;
  doc.m_nNode = 1;
  doc.BindController(nullptr, &ctl);
  EXPECT_EQ(doc.m_pCamCtl, &ctl);
  EXPECT_FALSE(doc.IsCameraConnected());
  EXPECT_EQ(doc.GetParamText(1502), "");
  EXPECT_EQ(doc.ViewAndWait(), 0);
  EXPECT_EQ(doc.SetParamText(2020, "5"), 0);
  EXPECT_EQ(doc.GetConnectedCameraCount(), 0);
  EXPECT_EQ(ctl.PendingCode(), 0);
  doc.SetCommandTimeout(1234);
  EXPECT_EQ(ctl.CommandTimeout(), 1234u);
  doc.SetInquireAllTimeout(4321);
  EXPECT_EQ(ctl.InqAllTimeout(), 4321u);
}

TEST(ZeloV5Doc, RangeTextsNeedServerVersion1058) {
  VersionedDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.m_nDocType, CZeloV5Doc::kDocTypeV5);
  struct Row {
    const char* version;
    bool supported;
  } rows[] = {{"1.0.5.7", false}, {"1.0.5.8", true}, {"1.0.6.0", true}, {"1.0.5", true}};
  for (const Row& r : rows) {
    doc.version = r.version;
    EXPECT_EQ(doc.IsParamSupported(v5id::kPlayRangesText), r.supported) << r.version;
    EXPECT_EQ(doc.IsParamSupported(v5id::kSaveRangesText), r.supported) << r.version;
  }
  const int reads = doc.versionReads;
  doc.version = "1.0.5.7";
  EXPECT_TRUE(doc.IsParamSupported(3012));  // no requirement: the version is not read
  EXPECT_EQ(doc.versionReads, reads);
  // Filling again keeps the first entries.
  doc.InitServerRequirements();
  EXPECT_EQ(doc.ServerRequirements().size(), 2u);
}

TEST(ZeloV5Doc, OpenedDocumentKnowsTheRequirementsToo) {
  VersionedDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument("camera"));
  EXPECT_EQ(doc.m_nDocType, CZeloV5Doc::kDocTypeV5);
  doc.version = "1.0.5.7";
  EXPECT_FALSE(doc.IsParamSupported(v5id::kPlayRangesText));
}

TEST(ZeloV5Doc, LastQvDocumentHidesTheBarsWarningWindow) {
  std::vector<CDevCtlDoc*> listed;
  int hidden = 0;
  ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  hosts.cameraDocuments = [&](std::vector<CDevCtlDoc*>& out) { out = listed; };
  hosts.hideWarningWindow = [&] { ++hidden; };
  auto first = std::make_unique<CZeloV5Doc>();
  auto second = std::make_unique<CZeloV5Doc>();
  ASSERT_TRUE(first->OnNewDocument());
  ASSERT_TRUE(second->OnNewDocument());
  listed = {first.get(), second.get()};
  first.reset();  // another QV document remains
  EXPECT_EQ(hidden, 0);
  listed = {second.get()};
  second.reset();
  EXPECT_EQ(hidden, 1);
  hosts = ZeloV5DocHosts{};
}

}  // namespace
}  // namespace pelmora
