// The control's About box in the window catalogue (common/ui/testing/WindowCatalogue.h), in
// English and in Japanese, opened as a container opens it: through the control's AboutBox member.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "common/ui/testing/WindowCatalogue.h"
#include "platform/com/dispatch_driver.h"
#include "ulvolib/Utility/StringTableText.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/Control/ZeloAx3Face.h"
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

}  // namespace
}  // namespace zeloax3
