// The setting dialogs in the window catalogue (common/ui/testing/WindowCatalogue.h), each in
// English and in Japanese: the grid's pickers, the black-balance windows, the blocks and play
// range dialogs and the AE cycle, opened directly over test cameras as the grid and the camera
// frames open them. A camera's values (its setting texts in the user's language, as the camera
// documents give them) are fed from the string tables of the language in force.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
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
#include "pelmora/setdlg/CommentEdit.h"
#include "pelmora/setdlg/PickerDlgs.h"
#include "pelmora/setdlg/RangeInputDlg.h"
#include "pelmora/setdlg/RecTrigModeBlocksDlg.h"
#include "pelmora/setdlg/tests/CamCfgTestDoc.h"
#include "pelmora/setdlg/tests/CheckedPickerTestDoc.h"
#include "pelmora/setdlg/tests/ParameterSetTestDoc.h"
#include "pelmora/setdlg/tests/PickerTestDoc.h"
#include "pelmora/shell/StringTable.h"

namespace setdlg_catalogue_test {
namespace {

using namespace pelmora;
using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

// The program's language, its texts through the toolkit and the camera documents' setting texts
// (0: English again, as the tests' main sets it).
void UseLanguage(int language) {
  const LangId lang = language == 0 ? kLangEnglish : static_cast<LangId>(language);
  SetCurrentLanguage(lang);
  InstallToolkitTranslation(*QApplication::instance(), lang);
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

}  // namespace
}  // namespace setdlg_catalogue_test
