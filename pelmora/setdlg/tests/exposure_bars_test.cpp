// The exposure bars: the colour scale's layout and tips, the threshold slider's positions,
// clicks and drags, the stored threshold, and the re-rendering while the handle is dragged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pelmora/docview/ExposureDisplay.h"
#include "pelmora/setdlg/ExposureBars.h"
#include "pelmora/setdlg/ExposureViews.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {
namespace {

namespace gdi = platform::gdi;

void SaveExposureSample(QWidget& widget, const char* name) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (out == nullptr) return;
  QDir().mkpath(QString::fromUtf8(out));
  widget.grab().save(QString::fromUtf8(out) + "/" + name);
}

void SaveExposureSample(const QImage& image, const char* name) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (out == nullptr) return;
  QDir().mkpath(QString::fromUtf8(out));
  image.save(QString::fromUtf8(out) + "/" + name);
}

void SendMouse(QWidget& w, QEvent::Type type, int x, Qt::MouseButtons buttons = Qt::LeftButton) {
  const QPointF p(x, w.height() / 2);
  QMouseEvent event(type, p, w.mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    buttons, Qt::NoModifier);
  QApplication::sendEvent(&w, &event);
}

class TempOptions {
 public:
  explicit TempOptions(const std::string& text) {
    path_ = (std::filesystem::temp_directory_path() /
             ("exposure_bars_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++) + ".ini"))
                .string();
    std::ofstream(path_) << text;
  }
  ~TempOptions() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::string path_;
};

struct LayoutCase {
  int width;
  int firstPosition;
  int lastPosition;
};

TEST(ExposureColourScale, LayoutFollowsWholePixelsPerLevel) {
  CExposureColorParam param;
  param.BuildColorTable();
  const LayoutCase cases[] = {{255, 15, 255}, {765, 45, 765}, {600, 30, 510}, {200, 0, 0}};
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.width);
    CExposureImageStatic scale;
    scale.setFixedSize(c.width, 15);
    scale.LayoutColorRanges(param);
    ASSERT_EQ(scale.Positions().size(), 16u);
    EXPECT_EQ(scale.Positions().front(), c.firstPosition);
    EXPECT_EQ(scale.Positions().back(), c.lastPosition);
    EXPECT_EQ(scale.RangeEnds().back(), 255);
    // The colours are the table's at each band's first level.
    EXPECT_EQ(scale.Colors()[4], param.ColorTable()[64]);
  }

  // A partition of 0 is the default 255 (it would divide by zero).
  TempOptions zero("[EXPOSURE_COLOR]\nBRIGHTNESS_PARTITION=0\n");
  CExposureColorParam zeroParam;
  zeroParam.Load(zero.path());
  EXPECT_EQ(zeroParam.BrightnessRange(), 0u);
  CExposureImageStatic scale;
  scale.setFixedSize(765, 15);
  scale.LayoutColorRanges(zeroParam);
  EXPECT_EQ(scale.Positions().back(), 765);

  // A single-level band leaves no entry: the next band starts where the last one ended.
  CExposureColorParam single;
  single.SetBands({10, 11, 255}, {1, 2, 3});
  scale.LayoutColorRanges(single);
  EXPECT_EQ(scale.RangeEnds(), (std::vector<int32_t>{10, 255}));
  EXPECT_EQ(scale.Colors(), (std::vector<gdi::COLORREF>{1, 3}));

  CExposureColorParam none;
  none.SetBands({}, {});
  scale.LayoutColorRanges(none);
  EXPECT_TRUE(scale.Positions().empty());
}

TEST(ExposureColourScale, TipGivesTheBandRange) {
  CExposureColorParam param;
  param.BuildColorTable();
  CExposureImageStatic scale;
  scale.setFixedSize(765, 15);
  scale.LayoutColorRanges(param);
  QString text;
  ASSERT_TRUE(scale.GetToolTipText(2, 5, text));
  EXPECT_EQ(text, "0 To 15");
  ASSERT_TRUE(scale.GetToolTipText(3 * 45 + 20, 5, text));  // the fourth box
  EXPECT_EQ(text, "48 To 63");
  scale.setFixedSize(800, 15);
  EXPECT_FALSE(scale.GetToolTipText(790, 5, text));  // right of every band

  scale.show();
  scale.UpdateToolTip(2, 5);
  EXPECT_TRUE(scale.IsTipShown());
  EXPECT_EQ(scale.TipText(), "0 To 15");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&scale, &leave);
  EXPECT_FALSE(scale.IsTipShown());
}

TEST(ThresholdSlider, PositionsOnAnyWidth) {
  COverExpoImageStatic slider;
  for (int width : {782, 255, 100, 1}) {
    SCOPED_TRACE(width);
    slider.setFixedSize(width, 16);
    EXPECT_EQ(slider.PositionOf(0), 0);
    EXPECT_EQ(slider.PositionOf(255), width);
    EXPECT_EQ(slider.ValueAt(-50), 0);
    EXPECT_EQ(slider.ValueAt(width * 3), 255);
    if (width >= 255) {
      EXPECT_EQ(slider.ValueAt(slider.PositionOf(128)), 128);
    }
  }
  // A narrow slider (fewer pixels than levels) still maps the middle to the middle.
  slider.setFixedSize(100, 16);
  EXPECT_EQ(slider.ValueAt(50), 128);
  slider.setFixedSize(0, 16);
  EXPECT_EQ(slider.PositionOf(200), 0);
  EXPECT_EQ(slider.ValueAt(10), 0);
}

TEST(ThresholdSlider, HandleNumberAndClicks) {
  COverExposureBar bar({});
  ASSERT_EQ(bar.Create(), 0);
  COverExpoImageStatic& slider = *bar.Slider();
  slider.setFixedSize(255, 16);
  EXPECT_EQ(slider.Value(), 240);

  slider.SetValue(14);
  EXPECT_EQ(slider.NumberLeft(), 14 + 20);
  slider.SetValue(15);
  EXPECT_EQ(slider.NumberLeft(), 15 - 30);

  slider.SetValue(0);
  EXPECT_EQ(slider.HitTest(0, 5), COverExpoImageStatic::kHitHandle);
  EXPECT_EQ(slider.HitTest(2, 5), COverExpoImageStatic::kHitHandle);
  EXPECT_EQ(slider.HitTest(3, 5), COverExpoImageStatic::kHitRight);
  EXPECT_EQ(slider.HitTest(-1, 5), COverExpoImageStatic::kHitLeft);
  SendMouse(slider, QEvent::MouseButtonPress, -1);  // left of the handle at 0: nothing
  SendMouse(slider, QEvent::MouseButtonRelease, -1, Qt::NoButton);
  EXPECT_EQ(slider.Value(), 0);

  slider.SetValue(255);
  SendMouse(slider, QEvent::MouseButtonPress, 255 + 10);  // right of it at 255: stays
  EXPECT_TRUE(slider.IsStepping());
  SendMouse(slider, QEvent::MouseButtonRelease, 265, Qt::NoButton);
  EXPECT_FALSE(slider.IsStepping());
  EXPECT_EQ(slider.Value(), 255);
  SendMouse(slider, QEvent::MouseButtonPress, 100);  // left of it: one step down
  SendMouse(slider, QEvent::MouseButtonRelease, 100, Qt::NoButton);
  EXPECT_EQ(slider.Value(), 254);
}

// Dragging re-renders the active document once per turn of the event loop however many moves
// arrive; the release re-renders every over-exposed document once. Dragging past either end
// gives 0 or 255. While adjusting is refused nothing moves.
TEST(ThresholdSlider, DragRendersOncePerTurn) {
  int active = 0, all = 0;
  bool allowed = true;
  std::atomic<int> threshold{240};
  ExposureBarHosts hosts;
  hosts.threshold = &threshold;
  hosts.canAdjust = [&] { return allowed; };
  hosts.refreshActive = [&] { ++active; };
  hosts.refreshAll = [&] { ++all; };
  COverExposureBar bar(hosts);
  ASSERT_EQ(bar.Create(), 0);
  COverExpoImageStatic& slider = *bar.Slider();
  slider.setFixedSize(510, 16);  // two pixels per level
  slider.SetValue(100);
  SendMouse(slider, QEvent::MouseButtonPress, 200);
  ASSERT_TRUE(slider.IsDragging());
  for (int x = 202; x < 260; x += 2) SendMouse(slider, QEvent::MouseMove, x);
  EXPECT_EQ(slider.Value(), 129);
  EXPECT_EQ(threshold.load(), 129);  // what renderers read
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(active, 1);
  SendMouse(slider, QEvent::MouseMove, -40);
  EXPECT_EQ(slider.Value(), 0);
  SendMouse(slider, QEvent::MouseMove, 4000);
  EXPECT_EQ(slider.Value(), 255);
  SendMouse(slider, QEvent::MouseButtonRelease, 4000, Qt::NoButton);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(all, 1);
  EXPECT_EQ(active, 1);  // the full refresh took the pending one's place

  allowed = false;
  slider.SetValue(100);
  SendMouse(slider, QEvent::MouseButtonPress, 200);
  EXPECT_FALSE(slider.IsDragging());
  SendMouse(slider, QEvent::MouseButtonPress, 400);
  EXPECT_EQ(slider.Value(), 100);
  SendMouse(slider, QEvent::MouseButtonRelease, 400, Qt::NoButton);
  QApplication::processEvents();
  EXPECT_EQ(all, 1);
}

TEST(OverExposureBar, StoredThreshold) {
  struct Case {
    const char* stored;
    int expected;
  } cases[] = {{"100", 100}, {"0", 0}, {"300", 240}, {"-1", 240}, {nullptr, 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    TempOptions options(c.stored ? std::string("[OPTION]\nEXPOSURE_COLOR=") + c.stored + "\n" : "[OPTION]\n");
    {
      ExposureBarHosts hosts;
      hosts.optionsPath = options.path();
      COverExposureBar bar(hosts);
      ASSERT_EQ(bar.Create(), 0);
      EXPECT_EQ(bar.Slider()->Value(), c.expected);
    }
    EXPECT_EQ(ulvo::RIniFile(options.path()).GetInt("OPTION", "EXPOSURE_COLOR", -5), c.expected);
  }
}

// The program's wiring: the colour bar publishes its parameters, the documents' converter uses
// them, and a frame comes out in each view (samples of both bars and both views).
TEST(ExposureBars, ProgramWiringAndSamples) {
  TempOptions options("[OPTION]\nEXPOSURE_COLOR=128\n");
  ExposureBarHosts hosts;
  hosts.optionsPath = options.path();
  hosts.threshold = &OverExposureThreshold();
  COverExposureBar over(hosts);
  CExposureColorBar colour(hosts);
  ASSERT_EQ(over.Create(), 0);
  ASSERT_EQ(colour.Create(), 0);
  EXPECT_EQ(OverExposureThreshold().load(), 128);
  ASSERT_TRUE(colour.Param().IsTableValid());
  ASSERT_EQ(colour.Scale()->Positions().size(), 16u);
  over.show();
  colour.show();
  SaveExposureSample(over, "over-exposure-bar.png");
  SaveExposureSample(colour, "exposure-colour-bar.png");

  InstallExposureConverters();
  SetCurrentExposureColorParam(&colour.Param());
  // A horizontal grey ramp with a colour stripe.
  auto frame = [] {
    auto bitmap = std::make_unique<gdi::Bitmap>(gdi::Dib(256, 64, 24));
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 256; ++x) {
        const auto v = static_cast<uint8_t>(x);
        bitmap->dib().setPixel(x, y, y < 48 ? gdi::RGB(v, v, v) : gdi::RGB(v, 255 - v, 128));
      }
    }
    return bitmap;
  };
  const ExposureDisplayConverter& convert = CurrentExposureDisplayConverter();
  ASSERT_TRUE(convert);
  gdi::BitmapPtr coloured = convert(frame(), 2);
  EXPECT_EQ(coloured->dib().pixel(76, 0), gdi::RGB(8, 8, 131));
  gdi::BitmapPtr marked = convert(frame(), 1);
  EXPECT_EQ(marked->dib().pixel(127, 0), gdi::RGB(127, 127, 127));
  EXPECT_EQ(marked->dib().pixel(128, 0), gdi::RGB(255, 0, 0));
  EXPECT_EQ(convert(frame(), 0)->dib().pixel(200, 0), gdi::RGB(200, 200, 200));
  auto toImage = [](const gdi::Bitmap& b) {
    QImage image(b.width(), b.height(), QImage::Format_RGB888);
    for (int y = 0; y < b.height(); ++y) {
      for (int x = 0; x < b.width(); ++x) {
        const gdi::COLORREF c = b.dib().pixel(x, y);
        image.setPixel(x, y, qRgb(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c)));
      }
    }
    return image;
  };
  SaveExposureSample(toImage(*coloured), "frame-exposure-colour.png");
  SaveExposureSample(toImage(*marked), "frame-over-exposure.png");

  SetCurrentExposureColorParam(nullptr);
  EXPECT_EQ(convert(frame(), 2)->dib().pixel(76, 0), gdi::RGB(76, 76, 76));  // no parameters: as it is
  CurrentExposureDisplayConverter() = nullptr;
  OverExposureThreshold() = kOverExposureDefaultThreshold;
}

}  // namespace
}  // namespace pelmora
