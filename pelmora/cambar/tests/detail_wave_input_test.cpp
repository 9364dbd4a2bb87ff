// The wave-input check of one parameter change and its warning text, with a fake acquisition
// add-in that offers one device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/common/AddinContract.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/cambar/tests/CrossCameraDoc.h"

namespace detail_wave_test {
namespace {

using namespace pelmora;
using cambar_test::CrossCameraDoc;

int DwInit() { return 1; }
int DwTerm() { return 0; }
int DwCount() { return 1; }
const char* DwName(int i) { return i == 0 ? "DT9836" : nullptr; }
int DwSettingsPath(const char*) { return 1; }
addin::AcqDevice DwOpen(const char*) { return reinterpret_cast<addin::AcqDevice>(1); }
int DwClose(addin::AcqDevice) { return 0; }
int DwLoad(addin::AcqDevice, const char*) { return 1; }

std::vector<addin::AIWord> DwTable() {
  std::vector<addin::AIWord> t(addin::kAcqEntryCount + 6, 0);
  t[0] = addin::kAcqEntryCount;
  auto put = [&](int i, auto fn) { t[static_cast<size_t>(i)] = reinterpret_cast<addin::AIWord>(fn); };
  put(addin::kAcqInitManager, &DwInit);
  put(addin::kAcqReleaseManager, &DwTerm);
  put(addin::kAcqGetDeviceTypeCount, &DwCount);
  put(addin::kAcqGetDeviceTypeName, &DwName);
  put(addin::kAcqSetSettingsPath, &DwSettingsPath);
  put(addin::kAcqOpenDevice, &DwOpen);
  put(addin::kAcqCloseDevice, &DwClose);
  put(addin::kAcqLoadDeviceSettings, &DwLoad);
  t[addin::kAcqEntryCount + 1] = addin::kAcqEntryCount;
  t[addin::kAcqEntryCount + 3] = 107;
  return t;
}

// The JD block count (2047) is the recording mode's block count text.
class BlocksDoc : public CrossCameraDoc {
 public:
  using CrossCameraDoc::CrossCameraDoc;
  std::string GetMultiBlockCountText() override { return Text("Blocks"); }
};

TEST(CambarDetailWaveInput, RefusesOnlyTheParametersThatRuleOutWaveInput) {
  std::vector<addin::AIWord> table = DwTable();
  ZeloBarHosts hosts;
  hosts.programFolder = [] { return std::string("/nonexistent/"); };
  CZeloBar bar(std::move(hosts), ZeloBarControllers{});
  BlocksDoc jd(cambar::kDocTypeJd, 1, "jdk4", "Top");
  BlocksDoc qv(cambar::kDocTypeQv, 2, "qv5", "Side");
  jd.values = {{"Blocks", "4"}, {"RecMethod", "NORMAL"}};
  EXPECT_TRUE(bar.CheckWaveInputParam(&jd, 2047)) << "wave input not in use";

  bar.SetAddinTables({table.data()});
  ASSERT_GT(bar.OpenAllAcqDevices(), 0);
  struct Row {
    const char* blocks;
    const char* mode;
    int param;
    bool jdAllowed;
    bool qvAllowed;
  } rows[] = {
      {"4", "NORMAL", 2047, false, true},    {"4", "NORMAL", 2020, false, true},
      {"1", "NORMAL", 2047, true, true},     {"1", "BURST(A)", 2020, false, true},
      {"1", "MULTI(C)", 2047, false, true},  {"4", "NORMAL", 2010, true, true},
      {"1", "BURST(A)", 2038, true, false},  {"1", "MULTI(A)", 2034, true, false},
      {"1", "NORMAL", 2038, true, true},     {"---", "NORMAL", 2047, true, true},
  };
  for (const Row& r : rows) {
    jd.values = {{"Blocks", r.blocks}, {"RecMethod", r.mode}};
    qv.values = jd.values;
    EXPECT_EQ(bar.CheckWaveInputParam(&jd, r.param), r.jdAllowed) << r.blocks << " " << r.mode << " " << r.param;
    EXPECT_EQ(bar.CheckWaveInputParam(&qv, r.param), r.qvAllowed) << r.blocks << " " << r.mode << " " << r.param;
  }
  BlocksDoc other(3, 3, "voka", "Other");
  other.values = {{"RecMethod", "BURST"}};
  EXPECT_TRUE(bar.CheckWaveInputParam(&other, 2038));
  EXPECT_TRUE(bar.CheckWaveInputParam(nullptr, 2047));
}

TEST(CambarDetailWaveInput, WarningTextNamesTheParameter) {
  const std::string tail =
      "There is a camera that is these settings.The wave input cannot be done. \nWhen recording, the wave input "
      "is not done. ";
  std::string text;
  EXPECT_EQ(CZeloBar::GetWaveInputWarningText(2047, text), 1);
  EXPECT_EQ(text, "The number of blocks is two or more. \n" + tail);
  text.clear();
  EXPECT_EQ(CZeloBar::GetWaveInputWarningText(2020, text), 1);
  EXPECT_EQ(text, "The BURST recording\n" + tail);
  text = "kept";
  EXPECT_EQ(CZeloBar::GetWaveInputWarningText(2010, text), 0);
  EXPECT_EQ(text, "kept");
}

}  // namespace
}  // namespace detail_wave_test
