// What the option sheets and the synchronous-recording dialogs ask of the running control bar:
// the jd exposure timing for every jd camera, the free-space check of a save folder, and the
// automatic sequence's space report, on a bar over fake controllers and documents.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <limits>
#include <memory>

#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/cambar/tests/CrossCameraDoc.h"
#include "pelmora/options/ZeloBarOptionCameras.h"
#include "pelmora/options/ZeloBarSyncRecBar.h"
#include "pelmora/shell/StringTable.h"

namespace options_binding_test {
namespace {

using namespace pelmora;
using cambar_test::CrossCameraDoc;

// A jd document whose exposure timing is its "ExpCaption" value; sets are recorded.
class ExpTimingDoc : public CrossCameraDoc {
 public:
  using CrossCameraDoc::CrossCameraDoc;
  std::string GetRecExposureModeCaption() override { return Text("ExpCaption"); }
  int SetExposureModeCaption(const std::string& text) override { return Record("ExpCaption", text); }
};

struct BindingFixture : cambar_test::BarFixture {
  ExpTimingDoc& Jd(uint16_t node, const std::string& state) {
    own.push_back(std::make_unique<ExpTimingDoc>(cambar::kDocTypeJd, node, "jdk4", "jd" + std::to_string(node)));
    own.back()->m_strState = state;
    bar->RegisterCameraDoc(own.back().get());
    return *own.back();
  }
  std::vector<std::unique_ptr<ExpTimingDoc>> own;
};

TEST(OptionsBarBinding, JdExposureTimingReachesEveryJdCameraInReadyOrView) {
  BindingFixture f;
  ExpTimingDoc& ready = f.Jd(1, "READY");
  ExpTimingDoc& view = f.Jd(2, "VIEW");
  ExpTimingDoc& armed = f.Jd(3, "ARM");
  view.values["ExpCaption"] = LoadString(893);  // already T4: nothing sent
  CZeloBarSyncRecBar bar(*f.bar);
  bar.SetJdExposureTiming(2);
  EXPECT_EQ(ready.sets, std::vector<std::string>{"ExpCaption=" + LoadString(893)});
  EXPECT_TRUE(view.sets.empty());
  EXPECT_TRUE(armed.sets.empty());
  // Codes other than 1 and 2 change nothing; a refusal answers 0.
  EXPECT_EQ(f.bar->SetJdExposureTiming(3), 0);
  ready.setAnswer = 0;
  EXPECT_EQ(f.bar->SetJdExposureTiming(1), 0);
  EXPECT_EQ(ready.sets.back(), "ExpCaption=" + LoadString(892));
}

TEST(OptionsBarBinding, FreeSpaceCheckOfAFolder) {
  BindingFixture f;
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  std::string message;
  EXPECT_NE(f.bar->CheckDiskSpace(folder, 0, message), 0);
  EXPECT_TRUE(message.empty());
  EXPECT_EQ(f.bar->CheckDiskSpace(folder, std::numeric_limits<std::int64_t>::max(), message), 0);
  EXPECT_NE(message.find("Required size : "), std::string::npos) << "[" << message << "]";
  EXPECT_NE(message.find(" MB"), std::string::npos) << message;
  message.clear();
  EXPECT_EQ(f.bar->CheckDiskSpace(folder + "/missing/deeper", 1, message), 0);
  EXPECT_EQ(message, LoadString(669) + "\n" + folder + "/missing/deeper");
}

TEST(OptionsBarBinding, AutoSequenceReportNamesAShortFolderOnly) {
  BindingFixture f;
  QTemporaryDir dir;
  CZeloBarOptionCameras cameras(*f.bar);
  std::string report;
  // No camera: the download margin alone fits on any test machine.
  cameras.AppendDiskSpaceReport(dir.path().toStdString(), 1, true, report);
  EXPECT_TRUE(report.empty()) << report;
  cameras.AppendDiskSpaceReport(dir.path().toStdString() + "/missing/deeper", 1, true, report);
  EXPECT_EQ(report.rfind(LoadString(669), 0), 0u) << report;
}

}  // namespace
}  // namespace options_binding_test
