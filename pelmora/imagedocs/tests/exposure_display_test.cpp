// Frames of still-image documents pass through the exposure view of the document's display
// mode: the installed converter gets every rendered frame in modes 1 and 2 and what it hands
// back is shown; mode 0 shows the frame as it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pelmora/docview/ExposureDisplay.h"
#include "pelmora/imagedocs/BmpDoc.h"
#include "platform/gdi/BmpFile.h"

namespace pelmora {
namespace {

namespace gdi = platform::gdi;

TEST(ExposureDisplayDocs, StillImageFramesPassThroughTheConverter) {
  char pattern[] = "/tmp/exposure_display_XXXXXX";
  const std::filesystem::path folder = ::mkdtemp(pattern);
  const std::string path = (folder / "still_1.bmp").string();
  gdi::Dib picture(8, 8, 24);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture.setPixel(x, y, gdi::RGB(10, 20, 30));
  ASSERT_EQ(gdi::writeBmpFile(path, picture), gdi::BmpStatus::Ok);

  std::vector<int> modes;
  CurrentExposureDisplayConverter() = [&modes](gdi::BitmapPtr bitmap, int mode) {
    modes.push_back(mode);
    // A copy of another size stands for a converted frame: the document shows what comes back.
    auto copy = std::make_unique<gdi::Bitmap>(gdi::Dib(4, 4, 24));
    copy->dib().setPixel(0, 0, mode == 1 ? gdi::RGB(255, 0, 0) : gdi::RGB(0, 0, 255));
    return copy;
  };
  CBmpDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path));
  EXPECT_TRUE(modes.empty());
  EXPECT_EQ(doc.GetFrameBitmapShared()->width(), 8);

  for (int mode : {1, 2}) {
    doc.SetExposureDisplay(mode);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back(), mode);
    const auto frame = doc.GetFrameBitmapShared();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 4);
    EXPECT_EQ(frame->dib().pixel(0, 0), mode == 1 ? gdi::RGB(255, 0, 0) : gdi::RGB(0, 0, 255));
  }
  const size_t calls = modes.size();
  doc.SetExposureDisplay(0);
  EXPECT_EQ(modes.size(), calls);
  EXPECT_EQ(doc.GetFrameBitmapShared()->dib().pixel(1, 1), gdi::RGB(10, 20, 30));

  CurrentExposureDisplayConverter() = nullptr;
  doc.SetExposureDisplay(2);  // no converter: the frame as it is
  EXPECT_EQ(doc.GetFrameBitmapShared()->dib().pixel(1, 1), gdi::RGB(10, 20, 30));
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace
}  // namespace pelmora
