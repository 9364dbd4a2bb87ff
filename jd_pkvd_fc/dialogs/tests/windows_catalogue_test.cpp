// The server's dialogs in the window catalogue (common/ui/testing/WindowCatalogue.h), each in
// English and in Japanese, opened as the server object opens them through the dialogs it installs,
// over the stand-in server: brightness and contrast, chroma, gamma, filter, the custom tone curve,
// the defect filter, the black level and the notice of a missing tone-curve selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "common/ui/testing/WindowCatalogue.h"
#include "jd_pkvd_fc/dialogs/CustomChromaDlg.h"
#include "jd_pkvd_fc/dialogs/CustomGainDlg.h"
#include "jd_pkvd_fc/dialogs/CustomGammaDlg.h"
#include "jd_pkvd_fc/dialogs/CustomLutDlg2.h"
#include "jd_pkvd_fc/dialogs/DefectFilterDlg.h"
#include "jd_pkvd_fc/dialogs/QtServerDialogs.h"
#include "jd_pkvd_fc/dialogs/tests/DialogTesting.h"
#include "jd_pkvd_fc/fc/Defect.h"

namespace jd_pkvd_fc::dialog_test {
namespace {

using pelmora::uitest::ExpectInCatalogue;
using pelmora::uitest::OnNextModal;
using pelmora::uitest::TextLanguage;

// A luminance plane with a gradient and a bright square.
std::vector<uint16_t> Plane(int w, int h) {
  std::vector<uint16_t> v(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      v[static_cast<size_t>(y) * w + x] =
          static_cast<uint16_t>(x > w / 3 && x < w / 2 && y > h / 3 && y < h / 2 ? 230 : 16 + (x * 150) / w);
  return v;
}

// The next dialog the server shows, checked by `check`, noted and closed.
void CheckNext(std::vector<std::string>& seen, std::function<void(QWidget&)> check) {
  OnNextModal([&seen, check = std::move(check)](QWidget& window) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    check(window);
    seen.push_back(pelmora::uitest::ClassNameOf(typeid(window)));
    window.close();
  });
}

// The dialogs' language is the application's locale.
void UseLocale(int language) {
  static const QLocale start;
  QLocale::setDefault(language == 1041 ? QLocale(QLocale::Japanese) : language == 1033 ? QLocale(QLocale::English) : start);
}

TEST(ServerDialogsWindowCatalogue, EveryDialogInEnglishAndInJapanese) {
  QtServerDialogs& dialogs = QtDialogs();
  pelmora::uitest::InBothLanguages(UseLocale, [&](TextLanguage language) {
    std::vector<std::string> seen;
    FakeOwner owner;
    {
      const std::vector<uint16_t> plane = Plane(320, 240);
      GainDialogData data;
      data.width = 320;
      data.height = 240;
      data.luma = plane;
      data.level = 10;
      data.contrast = 120;
      CheckNext(seen, [&](QWidget& w) { ExpectInCatalogue<CCustomGainDlg>("jd_pkvd_fc", w, language); });
      dialogs.Gain(owner, data);
    }
    {
      ChromaDialogData data;
      data.hue = -45;
      data.chroma = 1.25f;
      CheckNext(seen, [&](QWidget& w) { ExpectInCatalogue<CCustomChromaDlg>("jd_pkvd_fc", w, language); });
      dialogs.Chroma(owner, data);
    }
    CheckNext(seen, [&](QWidget& w) { ExpectInCatalogue<CCustomGammaDlg>("jd_pkvd_fc", w, language); });
    dialogs.Gamma();
    CheckNext(seen, [&](QWidget& w) { ExpectInCatalogue<CCustomFiletrDlg>("jd_pkvd_fc", w, language); });
    dialogs.Filter();
    {
      CustomLutDialogData data;
      data.upper = 3000;
      data.lower = 200;
      data.gamma = 70;
      data.depth = 12;
      CheckNext(seen, [&](QWidget& w) { ExpectInCatalogue<CCustomLutDlg2>("jd_pkvd_fc", w, language); });
      dialogs.CustomLut(owner, data);
    }
    {
      CDefect defect;
      defect.Resize(5, 1);
      defect.kernel[0].weights = {50, 0, 0, 0, 50};
      // The defect filter has one set of texts, shown as they are in both languages.
      CheckNext(seen, [&](QWidget& w) {
        ExpectInCatalogue<CDefectFilterDlg>("jd_pkvd_fc", w, language, {},
                                            {.sameInBothLanguages = {"Defect Filter", "ｷｬﾝｾﾙ", "Filter", "Filter Size"}});
      });
      dialogs.DefectFilter(defect);
    }
    {
      FpnOffsetDialogData data;
      data.base = 16;
      data.value = 6;
      data.width = 64;
      data.height = 48;
      data.frame = Plane(64, 48);
      CheckNext(seen, [&](QWidget& w) { ExpectInCatalogue<CFPNOffsDlg>("jd_pkvd_fc", w, language); });
      dialogs.FpnOffset(owner, data);
    }
    CheckNext(seen, [&](QWidget& w) { ExpectInCatalogue<CLutSelDlg>("jd_pkvd_fc", w, language); });
    dialogs.LutSelNotice();
    EXPECT_EQ(seen, (std::vector<std::string>{"CCustomGainDlg", "CCustomChromaDlg", "CCustomGammaDlg", "CCustomFiletrDlg",
                                              "CCustomLutDlg2", "CDefectFilterDlg", "CFPNOffsDlg", "CLutSelDlg"}));
  });
}

}  // namespace
}  // namespace jd_pkvd_fc::dialog_test
