// The Recording Status window as the main frame shows it, drawn offscreen: its word fills the
// window and shrinks with it, down to the smallest height in a window too narrow for any.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>

#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StateDispDlg.h"

namespace {

// The share of the window's pixels in a colour (0x00BBGGRR).
double StateDispShare(const QImage& image, std::uint32_t colour) {
  const QColor want(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  int hits = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) hits += image.pixelColor(x, y) == want ? 1 : 0;
  return static_cast<double>(hits) / (image.width() * image.height());
}

TEST(CStateDispDlg, TheWordFillsTheWindowAndShrinksWithIt) {
  pelmora::AppOptions options;
  options.statusWindowRect = pelmora::RectI{60, 50, 572, 314};
  pelmora::CStateDispDlg window("no-such-folder/RecStatusStr.ini", options);
  window.CreateModeless();
  window.SetState(0x18);
  ASSERT_EQ(window.Text(), "WAITING TRIGGER");
  window.ShowDialogWindow();
  const QImage wide = window.grab().toImage();
  ASSERT_FALSE(wide.isNull());
  const double text = StateDispShare(wide, window.TextColour());
  EXPECT_GT(text, 0.02) << "a large word";
  EXPECT_GT(StateDispShare(wide, window.Background()), 0.5) << "on the state's background";
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    wide.save(QString::fromStdString(std::string(out) + "/recording_status.png"));
  }
  // So narrow that no height fits: the word is still drawn, at the smallest height.
  window.resize(40, 264);
  const QImage narrow = window.grab().toImage();
  const double small = 1.0 - StateDispShare(narrow, window.Background());
  EXPECT_GT(small, 0.0) << "drawn (smoothed, so counted as what is not background)";
  EXPECT_LT(small, 1.0 - StateDispShare(wide, window.Background()));
  window.HideDialogWindow();
}

}  // namespace
