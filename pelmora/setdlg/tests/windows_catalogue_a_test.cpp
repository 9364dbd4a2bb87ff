// The setting dialogs in the window catalogue (common/ui/testing/WindowCatalogue.h), each in
// English and in Japanese: the grid's pickers, the black-balance windows, the blocks and play
// range dialogs and the AE cycle, opened directly over test cameras as the grid and the camera
// frames open them. A camera's values (its setting texts in the user's language, as the camera
// documents give them) are fed from the string tables of the language in force.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/ui/DialogControls.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/setdlg/AECSelDlg.h"
#include "pelmora/setdlg/AECycleDlg.h"
#include "pelmora/setdlg/BBCalcDlg.h"
#include "pelmora/setdlg/BBDlg.h"
#include "pelmora/setdlg/BlockRangeDlg.h"
#include "pelmora/setdlg/CamSyncDlg.h"
#include "pelmora/setdlg/CommentDlg.h"
#include "pelmora/setdlg/CommentEdit.h"
#include "pelmora/setdlg/CustomAEAreaSetDlg.h"
#include "pelmora/setdlg/CustomLutDlg2.h"
#include "pelmora/setdlg/CustomShtDlg.h"
#include "pelmora/setdlg/CustomTrigDlg.h"
#include "pelmora/setdlg/ExpRadioBtnDlg.h"
#include "pelmora/setdlg/FramaStraddlingDlg.h"
#include "pelmora/setdlg/FrameSettingDlg.h"
#include "pelmora/setdlg/GateDlg.h"
#include "pelmora/setdlg/IICustomGainDlg.h"
#include "pelmora/setdlg/IIInfoDlg.h"
#include "pelmora/setdlg/IIPropertyDlg.h"
#include "pelmora/setdlg/IOParamDioDlg.h"
#include "pelmora/setdlg/IOParamEstDlg.h"
#include "pelmora/setdlg/IOParamFactory.h"
#include "pelmora/setdlg/IOParamTrigDlg.h"
#include "pelmora/setdlg/ImgTrgSelDlg.h"
#include "pelmora/setdlg/LowLightDlg.h"
#include "pelmora/setdlg/PickerDlgs.h"
#include "pelmora/setdlg/RangeInputDlg.h"
#include "pelmora/setdlg/RecTrigModeBlocksDlg.h"
#include "pelmora/setdlg/tests/CamCfgTestDoc.h"
#include "pelmora/setdlg/tests/CheckedPickerTestDoc.h"
#include "pelmora/setdlg/tests/CommentDlgTestDoc.h"
#include "pelmora/setdlg/tests/FrameSettingTestDoc.h"
#include "pelmora/setdlg/tests/IITestDoc.h"
#include "pelmora/setdlg/tests/IOParamTestDoc.h"
#include "pelmora/setdlg/tests/ParameterSetTestDoc.h"
#include "pelmora/setdlg/tests/PickerTestDoc.h"
#include "pelmora/setdlg/tests/QvParameterSetTestDoc.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"

namespace setdlg_catalogue_test {
namespace {

using namespace pelmora;
using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

// The program's language, its texts through the toolkit and the camera documents' setting texts
// (0: English again, as the tests' main sets it).
void UseLanguage(int language) {
  uitest::UseProgramLanguage(language);
  if (language == 0) SetCamParamTextSource(nullptr);
  else SetCamParamTextSource([](int id) { return LoadString(id); });
}

// Shows a dialog as its DoModal would (initialised, then on screen).
void Open(CBaseDialog& dialog) {
  dialog.EnsureInitialised();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

// A grid for the pickers: online, nothing to redraw.
PickerGridLink Grid() {
  PickerGridLink link;
  link.isOnline = [] { return true; };
  link.updateCamera = [](CDevCtlDoc*) {};
  link.refreshPage = [] {};
  link.notifyParamChanged = [](bool) {};
  return link;
}

// A camera taking a custom LUT on either side.
class CustomLutCamera : public pelmora::testing::FakeCamDoc {
 public:
  int SetPlayCustomLut(const CCustomLutParam&) override { return 1; }
  int SetCustomLut(const CCustomLutParam&) override { return 1; }
};

std::vector<std::string> Texts(std::initializer_list<int> ids) {
  std::vector<std::string> out;
  for (int id : ids) out.push_back(LoadString(id));
  return out;
}

TEST(SettingWindowCatalogue, ExposurePickersInEnglishAndInJapanese) {
  uitest::InBothLanguages(UseLanguage, [](TextLanguage language) {
    const PickerGridLink grid = Grid();
    pelmora::testing::CheckedPickerTestDoc doc("CAM1");
    doc.lists[63] = {"OFF", "LOW", "NORMAL", "HIGH"};
    {
      CAECSelDlg dialog({&doc}, 0, &grid);
      Open(dialog);
      ExpectInCatalogue<CAECSelDlg>("pelmora", dialog, language);
    }
    {
      // Of a camera frame: the cycle in milliseconds.
      CAECycleDlg dialog;
      dialog.m_value = 500;
      Open(dialog);
      ExpectInCatalogue<CAECycleDlg>("pelmora", dialog, language, {},
                                     {.valueControls = {"id" + std::to_string(CAECycleDlg::kIdRange)}});
    }
    {
      // The AE area column of two cameras at once.
      picker_test::PickerDoc a, b;
      for (picker_test::PickerDoc* d : {&a, &b}) {
        d->Camera(1, "qv5");
        d->lists[65] = {"FULL", "CENTER", "CUSTOM"};
      }
      CAoiRadioDlg dialog({&a, &b}, 1, &grid);
      Open(dialog);
      // "CUSTOM" is the cameras' own word for the area they are given.
      ExpectInCatalogue<CAoiRadioDlg>("pelmora", dialog, language, "collective", {.dataControls = {"id1298"}});
    }
    {
      picker_test::PickerDoc view;
      view.lists[75] = {"OFF", "LOOP", "AUTO"};
      view.values[75] = "OFF";
      CAutoViewRadioBtnDlg dialog(169, 75, {&view}, 0, &grid);
      Open(dialog);
      ExpectInCatalogue<CAutoViewRadioBtnDlg>("pelmora", dialog, language);
    }
  });
}

TEST(SettingWindowCatalogue, BlackBalanceWindowsInEnglishAndInJapanese) {
  uitest::InBothLanguages(UseLanguage, [](TextLanguage language) {
    {
      // The grid's question before the calculation starts.
      CBBDlg dialog(FormatSetupModeText(true, true));
      Open(dialog);
      ExpectInCatalogue<CBBDlg>("pelmora", dialog, language);
    }
    {
      // Two heads of one camera and a second camera: a line each, the camera's names and states
      // are the cameras'.
      camcfg_test::CamCfgTestDoc a1("CAM-A", "0001", 1), a2("CAM-A", "0001", 2), b("CAM-B", "0002", 1);
      for (camcfg_test::CamCfgTestDoc* d : {&a1, &a2, &b}) d->poInfo = "1 P1V1 1 0,2 P1V1 2 0,";
      CBBCalcDlg dialog({&a1, &a2, &b}, 160000);
      Open(dialog);
      ExpectInCatalogue<CBBCalcDlg>("pelmora", dialog, language);
      dialog.reject();
    }
  });
}

TEST(SettingWindowCatalogue, BlocksAndPlayRangeInEnglishAndInJapanese) {
  uitest::InBothLanguages(UseLanguage, [](TextLanguage language) {
    {
      setdlg_test::SetDlgTestDoc doc;
      doc.lists["Mode"] = {"NORMAL", "BURST", "MULTI(A)", "MULTI(C)"};
      doc.lists["Blocks"] = {"1", "2", "4", "8"};
      doc.v["Mode"] = "MULTI(C)";
      doc.v["Blocks"] = "4";
      // As the camera bar's button opens it for the active camera.
      CBlockChgDlg dialog(&doc, nullptr, false);
      SetCaptionText(&dialog, LoadString(188));
      Open(dialog);
      ExpectInCatalogue<CBlockChgDlg>("pelmora", dialog, language);
    }
    {
      // One camera's two blocks in frames.
      setdlg_test::SetDlgTestDoc doc;
      doc.v["PlayRate"] = "1000";
      CBlockRange2Dlg dialog({{-50, 500}, {0, 300}}, 0, 10, 1, 200, true, FormatSetupModeText(false, true), {&doc}, true);
      Open(dialog);
      ExpectInCatalogue<CBlockRange2Dlg>("pelmora", dialog, language, {},
                                         {.valueControls = {"id" + std::to_string(CBlockRange2Dlg::kIdRecordedRange)}});
    }
  });
}

TEST(SettingWindowCatalogue, CameraSyncPickersInEnglishAndInJapanese) {
  uitest::InBothLanguages(UseLanguage, [](TextLanguage language) {
    const PickerGridLink grid = Grid();
    pelmora::testing::CheckedPickerTestDoc doc("CAM1");
    doc.lists[88] = Texts({210, 211, 230, 1934});
    doc.lists[86] = Texts({kIdsInternalSync, kIdsEstSync, 1935});
    doc.values["time"] = LoadString(210);
    doc.values["sync"] = LoadString(kIdsInternalSync);
    {
      CCamSyncTimeDlg dialog(CCamSyncTimeDlg::kParameterId, {&doc}, 0, &grid);
      Open(dialog);
      ExpectInCatalogue<CCamSyncTimeDlg>("pelmora", dialog, language);
    }
    {
      CCamSyncSignalDlg dialog(CCamSyncSignalDlg::kParameterId, {&doc}, 0, &grid);
      Open(dialog);
      ExpectInCatalogue<CCamSyncSignalDlg>("pelmora", dialog, language);
    }
  });
}

TEST(SettingWindowCatalogue, ImagePickersInEnglishAndInJapanese) {
  uitest::InBothLanguages(UseLanguage, [](TextLanguage language) {
    const PickerGridLink grid = Grid();
    {
      // The grid's Chroma column (header 60, cell 12).
      picker_test::PickerDoc doc;
      doc.lists[12] = {"10", "2", "1"};
      doc.values[12] = "2";
      CChromaRadioBtnDlg dialog(60, 12, {&doc}, 0, &grid);
      Open(dialog);
      // The chroma steps are numbers.
      std::set<std::string> values;
      for (int i = 0; i < dialog.ButtonCount(); ++i) values.insert("id" + std::to_string(CRadioBtnDlg::kIdFirstValue + i));
      ExpectInCatalogue<CChromaRadioBtnDlg>("pelmora", dialog, language, {}, {.valueControls = values});
    }
    {
      // The luminance encoding of one camera (cell 106); "CUSTOM" is the camera's word.
      picker_test::PickerDoc doc;
      doc.lists[106] = {"NORMAL", "LINEAR", "CUSTOM"};
      doc.values[106] = "NORMAL";
      CCustomLutRadioDlg dialog(106, {&doc}, 0, &grid);
      Open(dialog);
      ExpectInCatalogue<CCustomLutRadioDlg>("pelmora", dialog, language, {}, {.dataControls = {"id1298"}});
    }
    {
      pelmora::testing::CheckedPickerTestDoc doc("CAM1", "qv5", "8");
      doc.lists[78] = {"STANDARD", "LEGACY1", "LEGACY2"};
      CExpRadioBtnDlg dialog({&doc}, 0, &grid);
      Open(dialog);
      ExpectInCatalogue<CExpRadioBtnDlg>("pelmora", dialog, language);
    }
    {
      pelmora::testing::CheckedPickerTestDoc doc("CAM1");
      doc.lists[130] = {"ON", "OFF"};
      CFramaStraddlingDlg dialog(130, {&doc}, 0, &grid);
      Open(dialog);
      ExpectInCatalogue<CFramaStraddlingDlg>("pelmora", dialog, language);
      dialog.OnCancel();
    }
  });
}

TEST(SettingWindowCatalogue, CommentAndCustomValueDialogsInEnglishAndInJapanese) {
  uitest::InBothLanguages(UseLanguage, [](TextLanguage language) {
    {
      // The grid's Comment column of one camera; the comment is the user's.
      setdlg_test::CommentScrollTestDoc doc("CAM1", "qv5");
      doc.comment = "shot 12";
      CameraGridLink link;
      link.isOnline = [] { return true; };
      link.refreshPage = [] {};
      CCommentDlg dialog(23, {&doc}, &link);
      Open(dialog);
      ExpectInCatalogue<CCommentDlg>("pelmora", dialog, language);
    }
    {
      setdlg_test::QvTestDoc doc;
      doc.v = {{"Area", "10 20 300 200"}, {"Zoom", "x1"}, {"Size", "1024x1024"}};
      doc.lists = {{"Size", {"1280x1024", "1024x1024"}}};
      doc.SetState("VIEW");
      CCustomAEAreaSetDlg dialog(&doc);
      Open(dialog);
      ExpectInCatalogue<CCustomAEAreaSetDlg>("pelmora", dialog, language);
      dialog.OnCancel();
    }
    {
      // A camera counting its exposure in nanoseconds.
      setdlg_test::SetDlgTestDoc doc;
      doc.m_shutterValues.unit = 1000000000;
      doc.m_shutterValues.value = 1500;
      doc.m_shutterValues.limits = {{2, 10000}};
      doc.m_shutterValues.key = 2;
      doc.minExposure = 0.5;
      CCustomShtDlg dialog({&doc});
      Open(dialog);
      ExpectInCatalogue<CCustomShtDlg>("pelmora", dialog, language, {},
                                       {.valueControls = {"id" + std::to_string(CCustomShtDlg::kIdRange)}});
    }
    {
      setdlg_test::SetDlgTestDoc doc;
      doc.qv = true;
      doc.lowLight25 = true;
      doc.lowLightPeriod = 10000;
      doc.v["Rate"] = "1000";
      doc.m_shutterValues.unit = 1000000;
      doc.m_shutterValues.limits = {{0, 1000}};
      CCustomLowLightDlg dialog({&doc});
      Open(dialog);
      ExpectInCatalogue<CCustomLowLightDlg>("pelmora", dialog, language);
    }
    {
      setdlg_test::SetDlgTestDoc doc;
      doc.v["Rate"] = "1000*";
      doc.recordFrames = 1001;
      doc.triggerValue = 250;
      CCustomTriggerDlg dialog(&doc, 0);
      Open(dialog);
      ExpectInCatalogue<CCustomTriggerDlg>("pelmora", dialog, language);
    }
    {
      // The recording's table of a 10-bit camera.
      CustomLutCamera camera;
      CCustomLutDlg2 dialog(CCustomLutParam(std::string_view("0 4092 100")), 10, &camera, CCustomLutDlg2::kModeRecord);
      Open(dialog);
      ExpectInCatalogue<CCustomLutDlg2>("pelmora", dialog, language);
      dialog.OnCancel();
    }
  });
}

TEST(SettingWindowCatalogue, FrameSettingsInEnglishAndInJapanese) {
  uitest::InBothLanguages(UseLanguage, [](TextLanguage language) {
    // One camera's rate and size (rate priority), as its camera window opens them.
    framedlg_test::FrameTestDoc qv("1");
    qv.rateChoices = {"500", "1000", "2000", "CUSTOM"};
    qv.sizeChoices = {"1024x1024", "512x512", "CUSTOM"};
    // The rates and sizes are numbers and the cameras' words.
    const uitest::WindowCheckOptions values{.valueControls = {"id" + std::to_string(CFrameSettingDlg::kIdRate),
                                                              "id" + std::to_string(CFrameSettingDlg::kIdSize)}};
    {
      CFrameSettingDlg dialog(0, 1, {&qv});
      Open(dialog);
      ExpectInCatalogue<CFrameSettingDlg>("pelmora", dialog, language, {}, values);
      dialog.OnCancel();
    }
    {
      framedlg_test::FrameTestDoc wk("2", "wk1 ");
      wk.qv = false;
      wk.wk = true;
      wk.rateChoices = qv.rateChoices;
      wk.sizeChoices = qv.sizeChoices;
      CFrameSettingWKDlg dialog(0, 1, {&wk});
      Open(dialog);
      ExpectInCatalogue<CFrameSettingWKDlg>("pelmora", dialog, language, {}, values);
      dialog.OnCancel();
    }
    {
      framedlg_test::FrameTestDoc voka("3", "voka");
      voka.qv = false;
      voka.rateChoices = {"250", "500", "1000"};
      voka.sizeChoices = {"640x480", "320x240"};
      CFrameSettingV4Dlg dialog(0, 1, {&voka});
      Open(dialog);
      ExpectInCatalogue<CFrameSettingV4Dlg>("pelmora", dialog, language, {}, values);
      dialog.OnCancel();
    }
  });
}

TEST(SettingWindowCatalogue, IntensifierWindowsInEnglishAndInJapanese) {
  uitest::InBothLanguages(UseLanguage, [](TextLanguage language) {
    const PickerGridLink grid = Grid();
    setdlg_test::IITestDoc doc;
    {
      CGateDlg dialog(CGateDlg::kModeSingle, &doc);
      Open(dialog);
      ExpectInCatalogue<CGateDlg>("pelmora", dialog, language);
    }
    {
      CIICustomGainDlg dialog(CIICustomGainDlg::kModeSingle, &doc);
      Open(dialog);
      ExpectInCatalogue<CIICustomGainDlg>("pelmora", dialog, language);
    }
    {
      // The grid's I.I. gate and gain columns of a JD camera; the gains are numbers.
      picker_test::PickerDoc jd;
      jd.Camera(6, "jdr5");
      jd.lists[40] = {"100ns", "200ns", "350ns", "CUSTOM"};
      jd.values[40] = "200ns";
      jd.lists[41] = {"0", "50", "100", "CUSTOM"};
      jd.values[41] = "50";
      CIIGateRadioDlg gate({&jd}, 0, &grid);
      Open(gate);
      ExpectInCatalogue<CIIGateRadioDlg>("pelmora", gate, language, {}, {.dataControls = {"id1298"}});
      CIIGainRadioDlg gain({&jd}, 0, &grid);
      Open(gain);
      std::set<std::string> numbers;
      for (int i = 0; i + 1 < gain.ButtonCount(); ++i) numbers.insert("id" + std::to_string(CRadioBtnDlg::kIdFirstValue + i));
      ExpectInCatalogue<CIIGainRadioDlg>("pelmora", gain, language, {},
                                         {.valueControls = numbers, .dataControls = {"id" + std::to_string(CRadioBtnDlg::kIdFirstValue + gain.ButtonCount() - 1)}});
    }
    {
      CIIPropertyDlg dialog;
      dialog.m_fields = std::vector<std::string>(40, "0");
      Open(dialog);
      ExpectInCatalogue<CIIPropertyDlg>("pelmora", dialog, language);
    }
    {
      // The recording's gain, frequency and interval are numbers.
      CII_InfoDlg dialog(&doc, nullptr);
      Open(dialog);
      ExpectInCatalogue<CII_InfoDlg>("pelmora", dialog, language, {}, {.valueControls = {"id1508", "id1522", "id1523"}});
    }
  });
}

TEST(SettingWindowCatalogue, ImageTriggerPickerInEnglishAndInJapanese) {
  uitest::InBothLanguages(UseLanguage, [](TextLanguage language) {
    const PickerGridLink grid = Grid();
    pelmora::testing::CheckedPickerTestDoc doc("CAM1");
    doc.lists[128] = {"OFF", "LOW", "MID", "HIGH"};
    CImgTrgSelDlg dialog({&doc}, 0, &grid);
    Open(dialog);
    ExpectInCatalogue<CImgTrgSelDlg>("pelmora", dialog, language);
  });
}

// The signal dialogs' hooks for one test: no stored assignments, the cameras' common values
// unknown.
struct SignalHosts {
  SignalHosts() : saved(CurrentIOParamHosts()) {
    IOParamHosts& h = CurrentIOParamHosts();
    h.presets = [](CQvIOSignalParam& out) {
      out = CQvIOSignalParam();
      return true;
    };
    h.commonIoParam = [](CIoParamEx& out) {
      out.SetUnknown();
      return true;
    };
    h.notice = [](CDevCtlDoc*) {};
    h.estFrameCheck = [](const std::vector<CDevCtlDoc*>&, const std::string&, QWidget*) { return -1; };
  }
  ~SignalHosts() { CurrentIOParamHosts() = saved; }
  IOParamHosts saved;
};

TEST(SettingWindowCatalogue, SignalDialogsInEnglishAndInJapanese) {
  uitest::InBothLanguages(UseLanguage, [](TextLanguage language) {
    SignalHosts hosts;
    // Two QV cameras, a DA-8 and a VOKA Eye, and two QV-3 cameras.
    ioparam_test::IoTestDoc qv("qv5", "READY", 1), da8("qv8 ", "READY", 2), voka("voka1", "READY", 3);
    ioparam_test::IoTestDoc qv3a("qv3", "READY", 4), qv3b("qv3", "READY", 5);
    {
      CIOParamDioDlg dialog({&qv, &da8});
      Open(dialog);
      ExpectInCatalogue<CIOParamDioDlg>("pelmora", dialog, language);
    }
    {
      CIOParamEstDlg dialog({&qv, &da8});
      Open(dialog);
      ExpectInCatalogue<CIOParamEstDlg>("pelmora", dialog, language);
    }
    {
      CIOParamTrigDlg dialog({&qv, &da8});
      Open(dialog);
      ExpectInCatalogue<CIOParamTrigDlg>("pelmora", dialog, language);
    }
    {
      CIOParamTrigExDlg dialog({&qv, &voka});
      Open(dialog);
      ExpectInCatalogue<CIOParamTrigExDlg>("pelmora", dialog, language);
    }
    {
      CIOParamVokaTrigDlg dialog({&voka});
      Open(dialog);
      ExpectInCatalogue<CIOParamVokaTrigDlg>("pelmora", dialog, language);
    }
    {
      CIOParamQV3DioDlg dialog({&qv3a, &qv3b});
      Open(dialog);
      ExpectInCatalogue<CIOParamQV3DioDlg>("pelmora", dialog, language);
    }
    {
      CIOParamQV3EstDlg dialog({&qv3a, &qv3b});
      Open(dialog);
      ExpectInCatalogue<CIOParamQV3EstDlg>("pelmora", dialog, language);
    }
  });
}

}  // namespace
}  // namespace setdlg_catalogue_test
