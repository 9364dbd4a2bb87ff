// The camera grid's window in the window catalogue (common/ui/testing/WindowCatalogue.h), every
// page of both column sets in English and in Japanese, as the control bar makes it over two
// cameras.
#include <QApplication>
#include <QTabBar>

#include <filesystem>
#include <string>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/camdocs/camgrid/DlgDispSet.h"
#include "pelmora/camdocs/camgrid/tests/GridTestEnv.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"

namespace pelmora::grid_test {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

TEST_F(GridTest, WindowCatalogueEveryPageOfBothColumnSets) {
  uitest::ProgramTexts texts;
  GridFakeDoc jd(6, "jdr5", "CAM-A"), qv(1, "qv5 ", "CAM-B");
  jd.Answer("GetRecSceneText", "3");
  jd.Answer("GetRecGainText", "0dB");
  qv.Answer("GetRecSceneText", "4");
  qv.m_strState = "VIEW";
  bool jdScreen = false;
  CurrentCameraGridHosts().jdGuiCompatible = [&jdScreen] { return jdScreen; };
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    // A user new to the program in this language: no column widths stored yet.
    std::filesystem::remove(settings);
    for (bool jdSet : {false, true}) {
      jdScreen = jdSet;
      std::unique_ptr<ICameraGridWindow> made = MakeCameraGridWindow(nullptr);
      auto* window = dynamic_cast<CDlgDispSet*>(made.get());
      ASSERT_NE(window, nullptr);
      made->SetDocuments({&jd, &qv});
      made->SelectPage(kGridPageRec);
      made->ShowGrid();
      window->resize(1200, 400);
      CMultiCameraTabList* grid = window->Grid();
      for (int tab = 0; tab < grid->Tabs()->count(); ++tab) {
        window->ShowPageKind(grid->GetPageOfTab(tab));
        QApplication::processEvents();
        ExpectInCatalogue<CDlgDispSet>("pelmora", *window, language, (jdSet ? "jd-" : "all-") + std::to_string(tab + 1));
      }
      window->close();
    }
  });
}

}  // namespace
}  // namespace pelmora::grid_test
