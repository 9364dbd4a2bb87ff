// LKB's windows in the window catalogue (common/ui/testing/WindowCatalogue.h), each in English
// and in Japanese: the main window and what its menu opens (Open, Preferences, About), a video
// window of an image sequence and its two calibration dialogs (by two picked points, and the
// direct value).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenuBar>
#include <QPushButton>

#include "common/ui/testing/WindowCatalogue.h"
#include "lkb/tests/ui/Fixtures.h"
#include "lkb/ui/CalForms.h"
#include "lkb/ui/Master.h"
#include "lkb/ui/Texts.h"
#include "lkb/ui/VideoForm.h"
#include "platform/window/MessageBox.h"

namespace lkb {
namespace {

using pelmora::uitest::ExpectInCatalogue;
using pelmora::uitest::TextLanguage;

QAction* MenuAction(QMenuBar& menu, const QString& text) {
  for (QAction* top : menu.actions())
    if (top->menu())
      for (QAction* item : top->menu()->actions())
        if (item->text() == text) return item;
  return nullptr;
}

TEST(LkbWindowCatalogue, EveryWindowInEnglishAndInJapanese) {
  testing::TempFolder folder;
  LkbProgram program;
  testing::isolate(program, folder.path());
  const auto sequence = testing::writeSequence(folder.path() / "media", "shot", 4, 320, 240);
  platform::window::MessageBoxScript boxes;
  const int before = textLanguage();
  pelmora::uitest::InBothLanguages([before](int language) { setTextLanguage(language == 0 ? before : language); },
                                   [&](TextLanguage language) {
    TMaster master(program);
    master.show();
    // The play time is a value.
    ExpectInCatalogue<TMaster>("lkb", master, language, {}, {.valueControls = {"Timelabel"}});
    std::vector<std::string> seen;
    for (const TextId item : {kTextMenuOpen, kTextMenuPreferences, kTextMenuAbout}) {
      QAction* action = MenuAction(*master.menuBar(), text(item));
      ASSERT_NE(action, nullptr) << text(item).toStdString();
      pelmora::uitest::OnNextModal([&](QWidget& w) {
        if (auto* files = qobject_cast<QFileDialog*>(&w)) ExpectInCatalogue<QFileDialog>("lkb", *files, language, "open");
        else if (dynamic_cast<TpreDialog*>(&w)) ExpectInCatalogue<TpreDialog>("lkb", w, language);
        else if (dynamic_cast<TAboutform*>(&w)) ExpectInCatalogue<TAboutform>("lkb", w, language);
        else ADD_FAILURE() << "a window outside the catalogue: " << typeid(w).name();
        seen.push_back(pelmora::uitest::ClassNameOf(typeid(w)));
        static_cast<QDialog&>(w).reject();
      });
      action->trigger();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"QFileDialog", "TpreDialog", "TAboutform"}));

    // A video window, and its calibrations.
    TVideoForm form(program, nullptr);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(form.load(TLKBInfo{sequence.string(), "", 0}));
    form.resize(1000, 700);
    form.show();
    // The frame number is a value; the calibration shows the user's unit ("pixel" until one is
    // chosen) as it stands.
    const pelmora::uitest::WindowCheckOptions values = {.valueControls = {"StatusPanel0"},
                                                        .dataControls = {"CalibrateLabel", "DistanceLabel", "AreaLabel"}};
    ExpectInCatalogue<TVideoForm>("lkb", form, language, {}, values);
    form.findChild<QPushButton*>("CalibrationButton")->click();
    form.clickMain({10, 10});
    form.clickMain({110, 10});
    int calibrations = 0;
    form.dialogHook = [&](QDialog& d) {
      if (dynamic_cast<TCalForm*>(&d)) ExpectInCatalogue<TCalForm>("lkb", d, language, {}, {.dataControls = {"calST"}});
      else if (dynamic_cast<TDirectCalValueForm*>(&d)) ExpectInCatalogue<TDirectCalValueForm>("lkb", d, language);
      ++calibrations;
      d.reject();
    };
    form.workOut();
    form.setDirect();
    EXPECT_EQ(calibrations, 2);
    form.close();
  });
}

}  // namespace
}  // namespace lkb
