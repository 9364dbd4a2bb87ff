// The control's About box in the window catalogue (common/ui/testing/WindowCatalogue.h), and its
// property page checked beside it, in English and in Japanese, opened as a container opens them:
// the box through the control's AboutBox member, the page as a container's properties show it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "common/ui/testing/WindowCatalogue.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/qt/control_widget.h"
#include "ulvolib/Utility/StringTableText.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/Control/ZeloAx3Face.h"
#include "zeloax3/Control/ZeloAx3PropPage.h"
#include "zeloax3/tests/ControlSupport.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3 {
namespace {

using pelmora::uitest::ExpectInCatalogue;
using pelmora::uitest::TextLanguage;

TEST(ZeloAx3WindowCatalogue, TheAboutBoxInEnglishAndInJapanese) {
  testing::TestEnv::Get();
  testing::App();
  platform::com::ComPtr<CZeloAx3Ctrl> control = CZeloAx3Ctrl::Create();
  ASSERT_TRUE(control);
  platform::com::DispatchDriver driver;
  driver.attach(platform::com::ComPtr<platform::com::IDispatch>(static_cast<platform::com::IDispatch*>(control.get())));
  pelmora::uitest::InBothLanguages(ulvo::SetThreadLanguage, [&](TextLanguage language) {
    bool shown = false;
    pelmora::uitest::OnNextModal([&](QWidget& box) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
      ExpectInCatalogue<ZeloAx3AboutBox>("zeloax3", box, language);
      shown = true;
      static_cast<QDialog&>(box).accept();
    });
    driver.invoke("AboutBox", platform::com::DISPATCH_METHOD);
    EXPECT_TRUE(shown);
  });
}

// The page's caption "General" and its one placeholder line are the control's in both languages:
// its Japanese table gives the caption as the English one, and the page's template holds the line
// for either session.
TEST(ZeloAx3WindowCatalogue, ThePropertyPageInEnglishAndInJapanese) {
  testing::TestEnv::Get();
  testing::App();
  const pelmora::uitest::WindowCheckOptions options{
      .sameInBothLanguages = {"General", "TODO: ZeloAx3 Control のﾌﾟﾛﾊﾟﾃｨを処理するｺﾝﾄﾛｰﾙを配置"}};
  pelmora::uitest::InBothLanguages(ulvo::SetThreadLanguage, [&](TextLanguage language) {
    QWidget container;
    platform::com::ComPtr<CZeloAx3PropPage> page(new CZeloAx3PropPage());
    QWidget* window = platform::com::createControlWidget(
        static_cast<platform::com::IUnknown*>(static_cast<platform::com::IControlWindow*>(page.get())), &container);
    ASSERT_NE(window, nullptr);
    container.resize(window->size());
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
    EXPECT_EQ(window->windowTitle(), "General");
    // No dialog of its own (a container's properties show it in their frame): checked, not catalogued.
    pelmora::uitest::ExpectWindowWhole(*window, language, "zeloax3-property-page", options, "zeloax3");
  });
}

}  // namespace
}  // namespace zeloax3
