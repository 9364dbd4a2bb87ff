// The shared controls reach the program through the hook the shell installs.
#include "pelmora/shell/CommonUiHooks.h"

#include <gtest/gtest.h>

#include "common/ui/UiHooks.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

TEST(CommonUiHooks, TextsFromTheStringTableAndNothingWithoutTheApplication) {
  const UiHooks before = GetUiHooks();
  InstallCommonUiHooks();
  SetCurrentLanguage(kLangJapanese);
  EXPECT_EQ(UiText(75), LoadString(75, kLangJapanese));  // the table's own text
  // The program font's face and character set in Japanese.
  EXPECT_EQ(UiText(4293), "ＭＳ Ｐゴシック");
  EXPECT_EQ(UiText(4292), "128");
  SetCurrentLanguage(kLangEnglish);
  EXPECT_EQ(UiText(75), "file '%s' already exists.\n Overwrite?.");
  EXPECT_EQ(UiText(4293), LoadString(4293).empty() ? "MS Sans Serif" : LoadString(4293));
  // No application object: no options file, frames, the plain time text, no command target.
  EXPECT_EQ(UiOptionsFilePath(), "");
  EXPECT_FALSE(UiTimesInSeconds());
  EXPECT_EQ(UiFormatSeconds(1.5), "+1.500000");
  UiMainFrameCommand(1394);
  SetUiHooks(before);
}

}  // namespace
}  // namespace pelmora
