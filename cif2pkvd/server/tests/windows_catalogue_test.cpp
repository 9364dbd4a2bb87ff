// The import server's windows in the window catalogue (common/ui/testing/WindowCatalogue.h), each
// in English and in Japanese, opened as the main program opens them through its driver: the scene
// list of a cartridge with the refusal of a scene the conversion cannot take, then the
// "Converting" window of the chosen scene's conversion.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <limits.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"
#include "cif2pkvd/convert/ConvProgressDlg.h"
#include "cif2pkvd/convert/Texts.h"
#include "cif2pkvd/ui/SceneSelectDlg.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/pkvdfiles/CifToJdPkvdDriver.h"
#include "platform/com/com.h"
#include "ulvolib/Utility/StringTableText.h"

namespace cif2pkvd {
namespace {

namespace fx = testing;
using pelmora::uitest::ClassNameOf;
using pelmora::uitest::ExpectInCatalogue;
using pelmora::uitest::TextLanguage;

std::string ServerLibrary() {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  const std::string path = std::string(bin ? bin : ".") + "/CifToJdPkvd.so";
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : path;
}

// The language as the main program hands it to the servers it loads, and this program's own
// copy of the texts with it.
void UseLanguage(int language) {
  ulvo::SetThreadLanguage(language);
  SetTextLanguage(language);
}

// Calls `step` with the modal window on top each time one is up, until it answers true.
class EachModal {
 public:
  explicit EachModal(std::function<bool(QWidget&)> step) : step_(std::move(step)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget(); modal && !done_) done_ = step_(*modal);
    });
    timer_.start();
  }

 private:
  std::function<bool(QWidget&)> step_;
  bool done_ = false;
  QTimer timer_;
};

TEST(ImportServerWindowCatalogue, EveryWindowInEnglishAndInJapanese) {
  char registry[] = "/tmp/tvx-cif2pkvd-catalogue-XXXXXX";
  ASSERT_NE(mkdtemp(registry), nullptr);
  setenv("TORMAVEX_REGISTRY_DIR", registry, 1);
  ASSERT_EQ(platform::com::registerServerLibrary(ServerLibrary()), platform::com::S_OK);
  fx::TempFolder folder("cif2pkvd-catalogue");
  fx::ViSpec vi;
  vi.first = vi.rangeA = 10;
  vi.last = vi.rangeB = 15;
  vi.refRowBytes = 8;
  const std::string cartridge = fx::WriteCartridge(folder.path(), {{"vi  ", fx::ViScene(vi)}, {"v2s ", fx::V2sScene({})}});

  pelmora::uitest::InBothLanguages(UseLanguage, [&](TextLanguage language) {
    pelmora::CCifToJdPkvdDriver driver;
    ASSERT_EQ(driver.CreateDispatch(), platform::com::S_OK);
    // The scene list: the v2s scene chosen first is refused, then the vi scene is taken.
    std::vector<std::string> seen;
    int stage = 0;
    EachModal scenes([&](QWidget& w) {
      if (stage == 0 && ClassNameOf(typeid(w)) == "CSceneSelectDlg") {
        auto& dialog = static_cast<CSceneSelectDlg&>(w);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The list's column titles are the same in both languages (the Japanese table gives
        // them as the English one does).
        const std::vector<std::string> titles = {"TYPE", "ID", "Scene No.", "Trigger Time", "Frame Rate", "Beg", "End"};
        std::vector<std::string> shownTitles;
        for (int column = 0; column < dialog.List()->columnCount(); ++column)
          shownTitles.push_back(dialog.List()->horizontalHeaderItem(column)->text().toStdString());
        EXPECT_EQ(shownTitles, titles);
        ExpectInCatalogue<CSceneSelectDlg>("cif2pkvd", dialog, language, {},
                                           {.sameInBothLanguages = {titles.begin(), titles.end()}});
        seen.push_back("scenes");
        dialog.List()->setCurrentCell(1, 0);
        dialog.List()->selectRow(1);
        QMetaObject::invokeMethod(dialog.OkButton(), "click", Qt::QueuedConnection);
        stage = 1;
      } else if (auto* box = qobject_cast<QMessageBox*>(&w); stage == 1 && box) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        ExpectInCatalogue<QMessageBox>("cif2pkvd", *box, language, "scene_refused");
        seen.push_back("refused");
        box->accept();
        stage = 2;
      } else if (stage == 2 && ClassNameOf(typeid(w)) == "CSceneSelectDlg") {
        auto& dialog = static_cast<CSceneSelectDlg&>(w);
        dialog.List()->setCurrentCell(0, 0);
        dialog.List()->selectRow(0);
        QMetaObject::invokeMethod(dialog.OkButton(), "click", Qt::QueuedConnection);
        return true;
      }
      return false;
    });
    EXPECT_EQ(driver.SceneSelectDlg(cartridge, "", ""), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"scenes", "refused"}));

    // The conversion's window after its first frame, which shows the frames remaining.
    bool checked = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (checked || !w->isVisible() || ClassNameOf(typeid(*w)) != "CConvProgressDlg") continue;
        auto& progress = static_cast<CConvProgressDlg&>(*w);
        if (progress.RemainLabel()->text().isEmpty()) continue;
        ExpectInCatalogue<CConvProgressDlg>("cif2pkvd", progress, language);
        checked = true;
        watch.stop();
      }
    });
    watch.start();
    EXPECT_EQ(driver.Cif2JdPkvdConv(cartridge, folder / "scene.pkv"), 1);
    EXPECT_TRUE(checked) << "the conversion showed no window";
  });
  std::filesystem::remove_all(registry);
}

}  // namespace
}  // namespace cif2pkvd
