// The setting dialogs in the window catalogue (common/ui/testing/WindowCatalogue.h), second part,
// each in English and in Japanese: the grid's pickers (low light, PC lock, shutter, trigger,
// segment count, rotation, pixel bit depth, the plain picker), the I.I. multi-exposure setting,
// the Detail settings of the JD, DA-8 and VOKA Eye cameras, the custom trigger dialogs, the
// variable frame rate and the recording-parameter reset question, opened directly over scripted
// camera documents as the grid and the camera windows open them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FrameSettingTestDoc.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/setdlg/CamCfgDetailDlg.h"
#include "pelmora/setdlg/CamCfgSetDlg.h"
#include "pelmora/setdlg/CurFrmDlg.h"
#include "pelmora/setdlg/CustomFrameSelectDlg.h"
#include "pelmora/setdlg/CustomFrameSetDlg.h"
#include "pelmora/setdlg/CustomTrigDlg.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/RangeInputDlg.h"
#include "pelmora/setdlg/MultiExposureSettingDlg.h"
#include "pelmora/setdlg/ParameterSetDlg.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/PickerDlgs.h"
#include "pelmora/setdlg/PixelBitDepthDlg.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"
#include "pelmora/setdlg/RadioBtnDlg.h"
#include "pelmora/setdlg/RecRateVariableDlg.h"
#include "pelmora/setdlg/RecResetMsgDlg.h"
#include "pelmora/setdlg/SetBBSensorGainDlg.h"
#include "pelmora/setdlg/SyncDefaultSettingDlg.h"
#include "pelmora/setdlg/SyncRecSetDlg.h"
#include "pelmora/setdlg/UserCustomSettingDlg.h"
#include "pelmora/setdlg/VScrollSettingDlg.h"
#include "pelmora/setdlg/WarningSetDlg.h"
#include "pelmora/setdlg/tests/CommentDlgTestDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/setdlg/tests/CamCfgTestDoc.h"
#include "pelmora/setdlg/tests/CheckedPickerTestDoc.h"
#include "pelmora/setdlg/tests/IITestDoc.h"
#include "pelmora/setdlg/tests/ParameterSetTestDoc.h"
#include "pelmora/setdlg/tests/PickerTestDoc.h"
#include "pelmora/setdlg/tests/QvParameterSetTestDoc.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"

namespace setdlg_test {
// The DA-8 camera of the QV Detail settings' tests (qvparameterset_dlg_test.cpp).
void QvCamera(QvTestDoc& d);
}  // namespace setdlg_test

namespace setdlg_catalogue_b {
namespace {

using namespace pelmora;
using uitest::ExpectInCatalogue;
using uitest::TextLanguage;
using uitest::WindowCheckOptions;

// Builds and shows the window, as its DoModal does.
template <class Window>
void Show(Window& window) {
  window.EnsureInitialised();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// Controls by their ids ("id1296").
std::set<std::string> Ids(std::initializer_list<int> ids) {
  std::set<std::string> names;
  for (const int id : ids) names.insert("id" + std::to_string(id));
  return names;
}

// The value buttons of a picker show the camera's own values, "CUSTOM" among them, as the
// camera gives them in either language.
WindowCheckOptions PickerValues(int count) {
  WindowCheckOptions options;
  for (int i = 0; i < count; ++i) {
    options.valueControls.insert("id" + std::to_string(CRadioBtnDlg::kIdFirstValue + i));
    options.dataControls.insert("id" + std::to_string(CRadioBtnDlg::kIdFirstValue + i));
  }
  return options;
}

// A JD camera in READY with a recording of two blocks, as the JD Detail settings show it.
void JdCamera(setdlg_test::SetDlgTestDoc& d) {
  d.m_nDocType = 6;
  d.v = {{"ID", "3"},           {"Scene", "10"},        {"Comment", "rec"},     {"Rate", "1000"},
         {"Size", "512x512"},   {"Gain", "0db"},        {"Trigger", "START"},   {"Shutter", "1/1000"},
         {"Gamma", "1.0"},      {"WB", "5100K"},        {"Enhance", "OFF"},     {"Chroma", "NORMAL"},
         {"LowLight", "OFF"},   {"Knee", "OFF"},        {"Est", "OFF"},         {"Mode", "NORMAL"},
         {"Blocks", "1"},       {"PlayComment", "play"}, {"PlayKnee", "OFF"},   {"PlayGain", "0db"},
         {"PlayGamma", "1.0"},  {"PlayWB", "5100K"},    {"PlayEnhance", "OFF"}, {"PlayChroma", "NORMAL"},
         {"Colour", "COLOR"},   {"Event", "OFF"},       {"PlayAE", "ON FULL HIGH 250"}};
  d.lists = {{"Rate", {"500", "1000", "2000"}},  {"Size", {"512x512", "256x256"}},
             {"Gain", {"0db", "+6db", "+12db"}}, {"Trigger", {"START", "CENTER", "END", "CUSTOM"}},
             {"Shutter", {"1/1000", "1/2000"}},  {"Gamma", {"1.0", "0.45"}},
             {"WB", {"5100K", "3200K", "SET"}},  {"PlayWB", {"5100K", "3200K"}},
             {"Enhance", {"OFF", "ON"}},         {"Chroma", {"NORMAL", "HIGH"}},
             {"PlayChroma", {"NORMAL", "HIGH"}}, {"LowLight", {"OFF", "100pps", "200pps"}},
             {"Knee", {"OFF", "ON"}},            {"Event", {"OFF", "ON"}},
             {"BlockNo", {"1", "2"}},            {"AE", {"LOW", "NORMAL", "HIGH"}},
             {"AOI", {"FULL", "CENTER"}},        {"Segment", {"1", "2"}},
             {"SegmentCount", {"1", "2", "4"}}};
  d.m_aeSetting.Parse("ON FULL NORMAL 500");
  d.currentPos = {0, 10};
  d.rangeStart = {0, -100};
  d.rangeEnd = {1, 200};
  SBILIST& list = d.GetBlockList();
  list.kind = 2;
  list.declaredCount = 2;
  SBIITEM b0, b1;
  b0.blockNo = 0, b0.recStart = -500, b0.recEnd = 499;
  b1.blockNo = 1, b1.recStart = -300, b1.recEnd = 300;
  list.blocks = {b0, b1};
}

// The Detail settings' hooks of the program left out for one test.
struct NoParameterSetHosts {
  NoParameterSetHosts() : hosts(CurrentParameterSetHosts()), qvHosts(CurrentQvParameterSetHosts()) {
    CurrentParameterSetHosts() = ParameterSetHosts{};
    CurrentQvParameterSetHosts() = QvParameterSetHosts{};
  }
  ~NoParameterSetHosts() {
    CurrentParameterSetHosts() = hosts;
    CurrentQvParameterSetHosts() = qvHosts;
  }
  ParameterSetHosts hosts;
  QvParameterSetHosts qvHosts;
};

TEST(SetDlgWindowCatalogueB, GridPickersInEnglishAndInJapanese) {
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    picker_test::ScopedPickerHosts hosts;
    picker_test::GridDouble grid;
    const PickerGridLink link = grid.Link();
    {
      // The plain picker of a column without one of its own (chroma), for one camera.
      picker_test::PickerDoc doc;
      doc.lists[12] = {"NORMAL", "HIGH", "LOW"};
      doc.values[12] = "HIGH";
      CRadioBtnDlg picker(60, 12, {&doc}, 0, &link);
      Show(picker);
      ExpectInCatalogue<CRadioBtnDlg>("pelmora", picker, language, {}, PickerValues(3));
    }
    {
      // Low light of every camera: "OFF", the standard rates and "CUSTOM".
      picker_test::PickerDoc a, b;
      for (picker_test::PickerDoc* d : {&a, &b}) {
        d->lists[24] = {"OFF", "100pps", "200pps", "CUSTOM"};
        d->values[24] = "100pps";
        d->standardRates = {"100pps", "200pps"};
      }
      CLowLightDlg picker({&a, &b}, 1, &link);
      Show(picker);
      ExpectInCatalogue<CLowLightDlg>("pelmora", picker, language, {}, PickerValues(4));
    }
    {
      picker_test::PickerDoc doc;
      doc.lists[80] = {"OFF", "ON"};
      doc.values[80] = "OFF";
      CPcLockDlg picker(195, 80, {&doc}, 0, &link);
      Show(picker);
      ExpectInCatalogue<CPcLockDlg>("pelmora", picker, language, {}, PickerValues(2));
    }
    {
      picker_test::PickerDoc doc;
      doc.lists[CShutterDlg::kColumn] = {"1/1000", "1/2000", "1/5000", "CUSTOM"};
      doc.values[CShutterDlg::kColumn] = "1/2000";
      CShutterDlg picker({&doc}, 0, &link);
      Show(picker);
      ExpectInCatalogue<CShutterDlg>("pelmora", picker, language, {}, PickerValues(4));
    }
    {
      picker_test::PickerDoc doc;
      doc.Camera(1, "qv5");
      doc.lists[CTriggerDlg::kColumn] = {"START", "CENTER", "END", "CUSTOM"};
      doc.values[CTriggerDlg::kColumn] = "END";
      CTriggerDlg picker(58, {&doc}, 0, &link);
      Show(picker);
      ExpectInCatalogue<CTriggerDlg>("pelmora", picker, language, {}, PickerValues(4));
    }
    {
      picker_test::PickerDoc doc;
      doc.lists[CSegCountDlg::kColumn] = {"1", "2", "4", "8"};
      doc.values[CSegCountDlg::kColumn] = "2";
      CSegCountDlg picker({&doc}, 0, &link);
      Show(picker);
      ExpectInCatalogue<CSegCountDlg>("pelmora", picker, language, {}, PickerValues(4));
    }
    {
      picker_test::PickerDoc doc;
      doc.lists[56] = {"0", "90", "180", "270"};
      doc.values[56] = "0";
      CYCLiveRadioDlg picker(851, 56, {&doc}, 0, &link);
      Show(picker);
      ExpectInCatalogue<CYCLiveRadioDlg>("pelmora", picker, language, {}, PickerValues(4));
    }
    {
      pelmora::testing::CheckedPickerTestDoc doc("CamA");
      doc.lists[59] = {"8bit", "10bit", "12bit"};
      pelmora::testing::CheckedPickerTestGrid checkedGrid;
      CPixelBitDepthDlg picker(59, {&doc}, 0, &checkedGrid.link);
      Show(picker);
      ExpectInCatalogue<CPixelBitDepthDlg>("pelmora", picker, language, {}, PickerValues(3));
    }
  });
}

TEST(SetDlgWindowCatalogueB, MultiExposureAndTriggerDialogsInEnglishAndInJapanese) {
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    {
      setdlg_test::IITestDoc doc;
      doc.multi = true;
      doc.multiText = "5 2000";
      CMultiExposureSettingDlg2 dialog(0, {&doc});
      Show(dialog);
      ExpectInCatalogue<CMultiExposureSettingDlg2>("pelmora", dialog, language);
    }
    {
      setdlg_test::SetDlgTestDoc doc;
      doc.v["Rate"] = "1000*";
      doc.recordFrames = 1001;
      doc.triggerValue = 250;
      CQv8CustomTriggerDlg da8(&doc, 0);
      Show(da8);
      ExpectInCatalogue<CQv8CustomTriggerDlg>("pelmora", da8, language);
      CV4CustomTrgDlg voka(&doc, 0);
      Show(voka);
      ExpectInCatalogue<CV4CustomTrgDlg>("pelmora", voka, language);
    }
  });
}

TEST(SetDlgWindowCatalogueB, DetailSettingsInEnglishAndInJapanese) {
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    NoParameterSetHosts hosts;
    // The trigger frames, the AE cycle and the first and last block and frame are the camera's.
    const WindowCheckOptions detailValues{.valueControls = Ids({1245, 1559, 1243, 1207, 1242, 1208}), .dataControls = {}};
    {
      setdlg_test::SetDlgTestDoc doc;
      JdCamera(doc);
      CDevCtlDoc* pdoc = &doc;
      CParameterSetDlg dialog(&pdoc, nullptr);
      dialog.featureBits = [](CDevCtlDoc*) { return CParameterSetDlg::kFeatureSegments | CParameterSetDlg::kFeatureKnee; };
      Show(dialog);
      ExpectInCatalogue<CParameterSetDlg>("pelmora", dialog, language, {}, detailValues);
    }
    {
      setdlg_test::QvTestDoc doc;
      setdlg_test::QvCamera(doc);
      CQv8ParameterSetDlg dialog(&doc, nullptr);
      Show(dialog);
      ExpectInCatalogue<CQv8ParameterSetDlg>("pelmora", dialog, language, {}, detailValues);
    }
    {
      setdlg_test::QvTestDoc doc;
      setdlg_test::QvCamera(doc);
      CV4ParameterSetDlg dialog(&doc, nullptr);
      Show(dialog);
      ExpectInCatalogue<CV4ParameterSetDlg>("pelmora", dialog, language, {}, detailValues);
    }
  });
}

TEST(SetDlgWindowCatalogueB, RecordingRateAndResetDialogsInEnglishAndInJapanese) {
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    {
      framedlg_test::FrameTestDoc doc{"1", "qv8"};
      doc.hasTrec = true;
      doc.trecRate = "4 100";
      CRecRateVariableDlg dialog(&doc, 1);
      Show(dialog);
      ExpectInCatalogue<CRecRateVariableDlg>("pelmora", dialog, language);
    }
    {
      setdlg_test::SetDlgTestDoc doc;
      CRecResetMsgDlg dialog(&doc);
      Show(dialog);
      ExpectInCatalogue<CRecResetMsgDlg>("pelmora", dialog, language);
    }
  });
}

// The synchronous-recording bar, doing nothing.
class NullSyncBar : public ISyncRecBar {
 public:
  std::vector<CDevCtlDoc*> GetCameraDocs() override { return {}; }
  void ApplyIoParam(const CIoParam&) override {}
  void SetVokaTrig1Input(const std::string&) override {}
  void SetVokaTrigDelay(const std::string&) override {}
  void ApplyQvSyncSettings(int, int, int) override {}
  void SetQv8SyncSource(int) override {}
  void SetQvExposureTiming(int) override {}
  void SetWkExposureTiming(int) override {}
  void ApplyJdSyncSettings(int, int) override {}
  void SetJdExposureTiming(int) override {}
  void SetQvFrameTime(int) override {}
  void SetWkFrameTime(int) override {}
  void SetJdFrameTime(int, int, int, std::string&) override {}
  void RequestRefresh(int) override {}
  void UpdateAllDocLists() override {}
};

class SyncDoc : public pelmora::testing::FakeCamDoc {
 public:
  SyncDoc(int type, std::string device) : device_(std::move(device)) { m_nDocType = type; }
  std::string GetDeviceTypeText() override { return device_; }

 private:
  std::string device_;
};

// Cameras answering as a QV and a JD camera in step do, in the program's language.
class SyncCameras : public ISyncRecCameras {
 public:
  std::string SyncSource(CDevCtlDoc*) override { return "LINE"; }
  std::string EstViewText(CDevCtlDoc*) override { return LoadString(4265); }
  bool IsTriggerReset(CDevCtlDoc*) override { return false; }
  std::string CameraTimeText(CDevCtlDoc* doc) override { return doc->GetDocType() == 6 ? LoadString(210) : LoadString(211); }
  std::string ExposureTimingText(CDevCtlDoc*) override { return LoadString(892); }
  std::string ExposurePhaseText(CDevCtlDoc*) override { return "45"; }
  CIoParam Assignment(CDevCtlDoc*) override { return {}; }
  std::vector<std::string> ListOf(CDevCtlDoc* doc, List list) override {
    switch (list) {
      case List::SyncSignal: return {LoadString(4096)};
      case List::EstView: return {LoadString(4265), LoadString(4266)};
      case List::ExposureTiming:
        return doc->GetDocType() == 6 ? std::vector<std::string>{LoadString(892), LoadString(893)}
                                      : std::vector<std::string>{LoadString(892), LoadString(893), LoadString(899)};
      case List::CameraTime:
        return doc->GetDocType() == 6 ? std::vector<std::string>{LoadString(210), LoadString(212)}
                                      : std::vector<std::string>{LoadString(210), LoadString(211), LoadString(230)};
    }
    return {};
  }
  void Set(CDevCtlDoc*, Write, const std::string&) override {}
};

TEST(SetDlgWindowCatalogueB, SynchronousRecordingDialogsInEnglishAndInJapanese) {
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    NullSyncBar bar;
    SyncCameras cameras;
    SyncDoc qv(1, "qv5"), jd(6, "jd3");
    CQvIOSignalParam sets;
    sets.systemSet.triggerFilter = "20.0";
    sets.userSet.triggerFilter = "30.0";
    {
      CSyncRecSetExtDlg dialog(bar, cameras, {&qv, &jd}, &qv, sets);
      Show(dialog);
      ExpectInCatalogue<CSyncRecSetExtDlg>("pelmora", dialog, language);
    }
    {
      CSyncRecSetIRIGDlg dialog(bar, cameras, {&qv, &jd}, &qv, sets);
      Show(dialog);
      ExpectInCatalogue<CSyncRecSetIRIGDlg>("pelmora", dialog, language);
    }
    {
      CSyncRecSetQvHubDlg dialog(bar, cameras, {&qv}, &qv, sets);
      Show(dialog);
      ExpectInCatalogue<CSyncRecSetQvHubDlg>("pelmora", dialog, language);
    }
    {
      CSyncRecSetJdQvDlg dialog(bar, cameras, {&qv}, &qv, sets);
      Show(dialog);
      ExpectInCatalogue<CSyncRecSetJdQvDlg>("pelmora", dialog, language);
    }
    {
      QTemporaryDir dir;
      const std::string ini = dir.filePath("Pelmora.ini").toStdString();
      std::ofstream(ini) << "[SYNC_DEFAULT]\n";
      CSyncDefaultSettingDlg dialog(bar, ini);
      Show(dialog);
      ExpectInCatalogue<CSyncDefaultSettingDlg>("pelmora", dialog, language);
    }
    {
      UserCustomSetting records[3];
      const std::vector<UserCustomSetting*> list = {&records[0], &records[1], &records[2]};
      CUserCustomSettingDlg dialog(bar, {&qv}, list, CIoParamEx());
      Show(dialog);
      // The three setting numbers.
      ExpectInCatalogue<CUserCustomSettingDlg>("pelmora", dialog, language, {}, {.valueControls = Ids({1978, 1979, 1980}), .dataControls = {}});
    }
  });
}

TEST(SetDlgWindowCatalogueB, ScrollWarningAndSensorGainDialogsInEnglishAndInJapanese) {
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    {
      setdlg_test::CommentScrollTestDoc qv("QV", "qv5");
      qv.x = "10";
      qv.y = "-4";
      CVScrollSettingDlg dialog({&qv}, FormatSetupModeText(false, true), nullptr);
      Show(dialog);
      ExpectInCatalogue<CVScrollSettingDlg>("pelmora", dialog, language);
    }
    {
      setdlg_test::CommentScrollTestDoc qv("QV", "qv5");
      qv.mask = "5";
      CameraGridLink link;
      CWarningSetDlg dialog({&qv}, &link);
      dialog.SetDefaultMask(28);
      dialog.SetInfoText(FormatSetupModeText(false, true));
      Show(dialog);
      ExpectInCatalogue<CWarningSetDlg>("pelmora", dialog, language);
    }
    {
      class GainDoc : public pelmora::testing::FakeCamDoc {
       public:
        GainDoc() { m_strState = "VIEW"; }
        std::string GetRecSensorGainCode() override { return "1"; }
        std::string GetPlaySensorGainCode() override { return "2"; }
        std::string GetBlackBalanceStateText() override { return "VALID"; }
      } doc;
      AppOptions options;
      CSetBBSensorGainDlg dialog(&doc, options, [](std::vector<CDevCtlDoc*>&) {});
      ASSERT_TRUE(dialog.CreateModeless());
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      ExpectInCatalogue<CSetBBSensorGainDlg>("pelmora", dialog, language);
    }
  });
}

TEST(SetDlgWindowCatalogueB, CameraConfigurationDialogsInEnglishAndInJapanese) {
  using camcfg_test::CamCfgTestDoc;
  using camcfg_test::CfgRecord;
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    // A DE-5 camera whose stored heads (a Q-HED on port 1) differ from those connecting now (a
    // YS-HED on port 2).
    CamCfgTestDoc doc("Cam", "0042");
    doc.camInfo = "1 1 P1V1 7 0,";
    doc.poInfo = "1 NONE 0 0,2 B1S4 9 0,";
    doc.cfgEx = CfgRecord(1, 1, "P1V1", 7, 1) + CfgRecord(2, 2, "NONE", 0, 0);
    {
      CamCfgSetDlg dialog({&doc});
      Show(dialog);
      ExpectInCatalogue<CamCfgSetDlg>("pelmora", dialog, language);
    }
    {
      CamCfgDetailDlg dialog({&doc});
      Show(dialog);
      ExpectInCatalogue<CamCfgDetailDlg>("pelmora", dialog, language);
    }
  });
}

TEST(SetDlgWindowCatalogueB, NumberAndFrameInputDialogsInEnglishAndInJapanese) {
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    setdlg_test::SetDlgTestDoc a;
    a.v["Item1"] = "42";
    a.v["PlayRate"] = "1000";
    a.GetBlockList().kind = 2;
    a.GetBlockList().declaredCount = 1;
    SBIITEM item;
    item.blockNo = 0, item.recStart = 0, item.recEnd = 100;
    a.GetBlockList().blocks = {item};
    CameraGridLink link;
    link.isOnline = [] { return true; };
    // The range of the number is a value.
    const WindowCheckOptions range{.valueControls = Ids({CRangeInputDlg::kIdRange}), .dataControls = {}};
    {
      RecSceneDlg dialog({&a}, &link);
      Show(dialog);
      ExpectInCatalogue<RecSceneDlg>("pelmora", dialog, language, {}, range);
    }
    {
      DevIdDlg dialog({&a}, &link);
      Show(dialog);
      ExpectInCatalogue<DevIdDlg>("pelmora", dialog, language, {}, range);
    }
    {
      CurSegmentDlg dialog({&a}, &link);
      Show(dialog);
      ExpectInCatalogue<CurSegmentDlg>("pelmora", dialog, language, {}, range);
    }
    {
      RecEXPPHSDlg dialog({&a}, &link);
      Show(dialog);
      ExpectInCatalogue<RecEXPPHSDlg>("pelmora", dialog, language, {}, range);
    }
    {
      CurFrmDlg dialog(0, {&a}, true, nullptr);
      Show(dialog);
      // The block's frame range ("0～100") is written with a full-width tilde in either language.
      ExpectInCatalogue<CurFrmDlg>("pelmora", dialog, language, {},
                                   {.valueControls = Ids({CBlockRangeDlg::kIdRangeText}), .dataControls = Ids({CBlockRangeDlg::kIdRangeText})});
    }
  });
}

TEST(SetDlgWindowCatalogueB, CustomFrameDialogsInEnglishAndInJapanese) {
  const FrameSettingHosts saved = CurrentFrameSettingHosts();
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    // The view angle choice of each camera kind, over a live image of the whole sensor.
    for (const char* type : {"wk1", "qv5", "qv8"}) {
      SCOPED_TRACE(type);
      framedlg_test::FrameTestDoc camera{"100"};
      camera.m_tableEntry.devType = type;
      camera.qv5 = std::string(type) == "qv5";
      camera.table = "1 1000 1000 1024x1024 0 1024 1024 0,2 500 500 512x512 0 512 512 0";
      std::unique_ptr<CustomFrameSelectDlg> dialog(CreateCustomFrameSelectDlg(1, &camera, nullptr));
      dialog->rateList = {"500", "1000", "2000", "5000"};
      dialog->widthList = {"256", "512", "1024"};
      dialog->heightList = {"256", "512", "1024"};
      dialog->rate = 1000;
      dialog->width = 512;
      dialog->height = 512;
      QImage live(1024, 1024, QImage::Format_RGB32);
      live.fill(QColor(40, 60, 90));
      dialog->SetSourceImage(live);
      Show(*dialog);
      if (auto* qv8 = dynamic_cast<CustomFrameSelectDlg_QV8*>(dialog.get()))
        ExpectInCatalogue<CustomFrameSelectDlg_QV8>("pelmora", *qv8, language);
      else if (auto* qv5 = dynamic_cast<CustomFrameSelectDlg_QV5*>(dialog.get()))
        ExpectInCatalogue<CustomFrameSelectDlg_QV5>("pelmora", *qv5, language);
      else
        ExpectInCatalogue<CustomFrameSelectDlg>("pelmora", *dialog, language);
    }
    // The custom frame of two cameras.
    framedlg_test::FrameTestDoc a{"100"}, b{"200"};
    a.table = "1 1000 1000 1024x1024 0 1024 1024 0,2 2000 2000 512x512 0 512 512 0";
    b.table = "1 1000 1000 1024x512 0 512 1024 0,2 5000 5000 512x256 0 256 512 0";
    for (framedlg_test::FrameTestDoc* d : {&a, &b}) {
      d->customRate = 1000;
      d->customWidth = 512;
      d->customHeight = 512;
    }
    {
      CustomFrameSetDlg dialog(1, {&a, &b}, 0);
      dialog.SetCustomValues(1000, 512, 512, 0);
      dialog.SetOpeningState(0, 1000, 512, 512);
      Show(dialog);
      ExpectInCatalogue<CustomFrameSetDlg>("pelmora", dialog, language);
    }
    {
      framedlg_test::FrameTestDoc wk{"300", "wk1"};
      wk.wk = true;
      wk.qv = false;
      wk.table = a.table;
      wk.customRate = 1000;
      wk.customWidth = 512;
      wk.customHeight = 512;
      CustomFrmSetWKDlg dialog(1, {&wk}, 0);
      dialog.SetCustomValues(1000, 512, 512, 0);
      dialog.SetOpeningState(0, 1000, 512, 512);
      Show(dialog);
      ExpectInCatalogue<CustomFrmSetWKDlg>("pelmora", dialog, language);
    }
    CurrentFrameSettingHosts() = saved;
  });
}

}  // namespace
}  // namespace setdlg_catalogue_b
