#include "sliveron/src/SliderBitmaps.h"

namespace sliveron {
namespace {

// Colours of the sixteen-colour palette the marks were drawn with.
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kDarkRed = qRgb(128, 0, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kOlive = qRgb(128, 128, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kGrey = qRgb(128, 128, 128);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kPale = qRgb(255, 255, 255);

QImage Filled(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A bar mark: one colour with a darker bottom row.
QImage BarMark(QRgb body, QRgb bottom) {
  QImage image = Filled(2, 16, body);
  for (int x = 0; x < 2; ++x) image.setPixel(x, 15, bottom);
  return image;
}

QImage BlockEndMark() {
  QImage image = Filled(2, 8, kBlue);
  for (int y = 2; y < 8; ++y) image.setPixel(1, y, kGrey);
  return image;
}

// The sub-range begin thumb: a dark right triangle whose vertical edge is on the right, so it
// points at its position from the left; blue right and bottom edges.
QImage SubBeginThumb() {
  QImage image = Filled(8, 16, kPale);
  for (int y = 0; y < 15; ++y)
    for (int x = 7 - y / 2; x < 8; ++x) image.setPixel(x, y, kBlack);
  for (int y = 0; y < 16; ++y) image.setPixel(7, y, kBlue);
  for (int x = 0; x < 8; ++x) image.setPixel(x, 15, kBlue);
  return image;
}

}  // namespace

QImage LoadMarkBitmap(int resourceId) {
  switch (resourceId) {
    case kIdbTriggerMark:
      return BarMark(kRed, kDarkRed);
    case kIdbEventMark:
      return BarMark(kYellow, kOlive);
    case kIdbBlockEndMark:
      return BlockEndMark();
    case kIdbSubBeginThumb:
      return SubBeginThumb();
    case kIdbSubEndThumb:
      return SubBeginThumb().mirrored(true, false);
    default:
      return {};
  }
}

}  // namespace sliveron
