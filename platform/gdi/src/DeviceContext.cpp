// The drawing surface over QtGui's raster painter.

#include "platform/gdi/DeviceContext.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gdi/FontFaces.h"

namespace platform::gdi {
namespace {

QColor toQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF fromQRgb(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

constexpr bool kLittleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;

const std::string& defaultFace() {
  static const std::string face = "Arial";
  return face;
}

QFont toQFont(const LOGFONT& lf) {
  QFont font;
  ApplyFontMapping(font, lf.lfFaceName.empty() ? defaultFace() : lf.lfFaceName);
  int height = lf.lfHeight == 0 ? -16 : lf.lfHeight;
  if (height < 0) {
    font.setPixelSize(-height);
  } else {
    // A positive height is the cell height: scale the character size so that the line
    // height (ascent plus descent) comes out at that many pixels.
    font.setPixelSize(height);
    int cell = QFontMetrics(font).height();
    if (cell > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(double(height) * height / cell))));
  }
  int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min(lf.lfWeight, 1000);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  return font;
}

QPen toQPen(const Pen& p) {
  if (p.style == PS_NULL) return QPen(Qt::NoPen);
  QPen pen(toQColor(p.color));
  pen.setWidth(std::max(1, p.width));
  switch (p.style) {
    case PS_DASH: pen.setStyle(Qt::DashLine); break;
    case PS_DOT: pen.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: pen.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  // A thin line leaves out its end point (so that joined lines do not paint a pixel twice);
  // wide lines have round ends.
  pen.setCapStyle(p.width > 1 ? Qt::RoundCap : Qt::FlatCap);
  pen.setJoinStyle(p.width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
  return pen;
}

QBrush toQBrush(const Brush& b) {
  if (b.style == BS_NULL) return QBrush(Qt::NoBrush);
  if (b.style == BS_HATCHED) {
    static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    Qt::BrushStyle style = b.hatch >= 0 && b.hatch < 6 ? hatches[b.hatch] : Qt::HorPattern;
    return QBrush(toQColor(b.color), style);
  }
  return QBrush(toQColor(b.color));
}

QString toQString(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// ---- objects ----

Pen CreatePen(int style, int width, COLORREF color) { return Pen{style, width, color}; }
Brush CreateSolidBrush(COLORREF color) { return Brush{BS_SOLID, color, 0}; }
Brush CreateHatchBrush(int hatch, COLORREF color) { return Brush{BS_HATCHED, color, hatch}; }

Font CreateFont(int height, int width, int escapement, int orientation, int weight, bool italic,
                bool underline, bool strikeOut, uint8_t charSet, uint8_t outPrecision,
                uint8_t clipPrecision, uint8_t quality, uint8_t pitchAndFamily,
                const std::string& faceName) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  lf.lfFaceName = faceName;
  return Font{lf};
}

const Brush* GetStockBrush(int id) {
  static const Brush brushes[] = {CreateSolidBrush(RGB(255, 255, 255)), CreateSolidBrush(RGB(192, 192, 192)),
                                  CreateSolidBrush(RGB(128, 128, 128)), CreateSolidBrush(RGB(64, 64, 64)),
                                  CreateSolidBrush(RGB(0, 0, 0)),       Brush{BS_NULL, 0, 0}};
  return id >= WHITE_BRUSH && id <= NULL_BRUSH ? &brushes[id] : nullptr;
}

const Pen* GetStockPen(int id) {
  static const Pen pens[] = {Pen{PS_SOLID, 1, RGB(255, 255, 255)}, Pen{PS_SOLID, 1, RGB(0, 0, 0)},
                             Pen{PS_NULL, 1, 0}};
  return id >= WHITE_PEN && id <= NULL_PEN ? &pens[id - WHITE_PEN] : nullptr;
}

const Font* GetStockFont(int id) {
  static const Font system = CreateFont(-16, 0, 0, 0, FW_BOLD, false, false, false, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  static const Font gui = CreateFont(-12, 0, 0, 0, FW_NORMAL, false, false, false, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  if (id == SYSTEM_FONT) return &system;
  if (id == DEFAULT_GUI_FONT) return &gui;
  return nullptr;
}

// ---- live contexts ----

namespace {

std::mutex& liveMutex() {
  static std::mutex m;
  return m;
}
std::unordered_set<const void*>& liveContexts() {
  static std::unordered_set<const void*> set;
  return set;
}

}  // namespace

bool DC::isDeviceContext(const void* handle) {
  if (!handle) return false;
  std::lock_guard lock(liveMutex());
  return liveContexts().count(handle) != 0;
}

// ---- the target ----

struct DC::Target {
  enum class Kind { None, Bitmap, Image, Painter } kind = Kind::None;
  // The rows as they lie in memory (bitmap pixels, a working copy or the caller's image).
  QImage memory;
  bool flipped = false;          // memory rows run bottom-up
  bool working = false;          // memory is a working copy of the bitmap
  bool dirty = false;            // the working copy changed since it was put back
  uint8_t* bits = nullptr;       // bitmap memory drawn directly, with its row stride
  size_t stride = 0;
  int bytesPerPixel = 0;
  QImage* image = nullptr;       // Image target
  std::unique_ptr<QPainter> ownPainter;
  QPainter* painter = nullptr;
  int width = 0;
  int height = 0;

  // Memory rectangle of a picture rectangle.
  QRect toMemory(const QRect& r) const {
    return flipped ? QRect(r.x(), height - r.y() - r.height(), r.width(), r.height()) : r;
  }
  QImage* memoryImage() {
    if (kind == Kind::Bitmap) return &memory;
    if (kind == Kind::Image) return image;
    return nullptr;
  }
};

DC::DC()
    : target_(std::make_unique<Target>()),
      pen_(*GetStockPen(BLACK_PEN)),
      brush_(*GetStockBrush(WHITE_BRUSH)),
      font_(*GetStockFont(SYSTEM_FONT)),
      penObject_(GetStockPen(BLACK_PEN)),
      brushObject_(GetStockBrush(WHITE_BRUSH)),
      fontObject_(GetStockFont(SYSTEM_FONT)) {
  std::lock_guard lock(liveMutex());
  liveContexts().insert(this);
}

DC::DC(QImage& image) : DC() {
  target_->kind = Target::Kind::Image;
  target_->image = &image;
  target_->width = image.width();
  target_->height = image.height();
  if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
      image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB888 ||
      image.format() == QImage::Format_BGR888) {
    target_->ownPainter = std::make_unique<QPainter>(&image);
    target_->painter = target_->ownPainter.get();
  }
}

DC::DC(QPainter& painter) : DC() {
  target_->kind = Target::Kind::Painter;
  target_->painter = &painter;
  if (painter.device()) {
    target_->width = painter.device()->width();
    target_->height = painter.device()->height();
  }
}

DC::~DC() {
  {
    std::lock_guard lock(liveMutex());
    liveContexts().erase(this);
  }
  detach();
}

QPainter* DC::painter() const {
  QPainter* p = target_->painter;
  return p && p->isActive() ? p : nullptr;
}

void DC::attach(Bitmap* bitmap) {
  Target& t = *target_;
  Dib& dib = bitmap->dib();
  t.kind = Target::Kind::Bitmap;
  t.width = dib.width();
  t.height = dib.height();
  const bool direct = (dib.bitCount() == 32 && kLittleEndian) || dib.bitCount() == 24;
  if (direct) {
    t.memory = QImage(dib.bits(), t.width, t.height, static_cast<qsizetype>(dib.stride()),
                      dib.bitCount() == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888);
    t.flipped = dib.isBottomUp();
    t.working = false;
    t.bits = dib.bits();
    t.stride = dib.stride();
    t.bytesPerPixel = dib.bitCount() / 8;
  } else {
    t.memory = QImage(t.width, t.height, QImage::Format_RGB32);
    t.flipped = false;
    t.working = true;
  }
  bitmap_ = bitmap;
  bitmap->setObserver(this);
  if (t.working) loadWorkingCopy();
  t.dirty = false;
  t.ownPainter = std::make_unique<QPainter>(&t.memory);
  t.painter = t.ownPainter.get();
}

void DC::loadWorkingCopy() {
  Target& t = *target_;
  const Dib& dib = bitmap_->dib();
  for (int y = 0; y < t.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(t.memory.scanLine(y));
    for (int x = 0; x < t.width; ++x) {
      COLORREF c = dib.pixel(x, y);
      line[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    }
  }
}

void DC::bitmapRead(Bitmap* bitmap) {
  if (bitmap == bitmap_) Flush();
}

void DC::bitmapWritten(Bitmap* bitmap) {
  if (bitmap != bitmap_ || !target_->working) return;
  loadWorkingCopy();
  target_->dirty = false;
}

void DC::Flush() {
  Target& t = *target_;
  if (t.kind != Target::Kind::Bitmap || !t.working || !t.dirty || !bitmap_) return;
  // Put the working copy back; a palette bitmap takes the nearest table entry per colour.
  Dib& dib = bitmap_->dib();
  std::unordered_map<QRgb, uint8_t> nearest;
  const auto& table = dib.palette();
  for (int y = 0; y < t.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(t.memory.constScanLine(y));
    for (int x = 0; x < t.width; ++x) {
      QRgb c = line[x] | 0xFF000000u;
      if (dib.bitCount() == 8 && !table.empty()) {
        auto it = nearest.find(c);
        if (it == nearest.end()) {
          int best = 0, bestDistance = 1 << 30;
          for (size_t i = 0; i < table.size(); ++i) {
            int dr = table[i].rgbRed - qRed(c), dg = table[i].rgbGreen - qGreen(c), db = table[i].rgbBlue - qBlue(c);
            int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
          }
          it = nearest.emplace(c, static_cast<uint8_t>(best)).first;
        }
        dib.scanLine(y)[x] = it->second;
      } else {
        dib.setPixel(x, y, fromQRgb(c));
      }
    }
  }
  t.dirty = false;
}

void DC::detach() {
  Target& t = *target_;
  if (t.kind != Target::Kind::Bitmap) {
    if (t.ownPainter) t.ownPainter->end();
    return;
  }
  Flush();
  t.ownPainter.reset();
  t.painter = nullptr;
  t.memory = QImage();
  t.bits = nullptr;
  t.kind = Target::Kind::None;
  t.width = t.height = 0;
  if (bitmap_) bitmap_->setObserver(nullptr);
  bitmap_ = nullptr;
}

void DC::bitmapDestroyed(Bitmap* bitmap) {
  if (bitmap != bitmap_) return;
  // The pixels are going away: nothing may be put back into them.
  target_->dirty = false;
  bitmap_->setObserver(nullptr);
  bitmap_ = nullptr;
  detach();
}

// ---- selection and state ----

Bitmap* DC::SelectObject(Bitmap* bitmap) {
  if (!bitmap || target_->kind == Target::Kind::Image || target_->kind == Target::Kind::Painter) return nullptr;
  if (bitmap == bitmap_) return bitmap;
  if (bitmap->observer() != nullptr) return nullptr;  // selected elsewhere
  Bitmap* previous = bitmap_;
  detach();
  attach(bitmap);
  return previous;
}

const Pen* DC::SelectObject(const Pen* pen) {
  if (!pen) return nullptr;
  const Pen* previous = penObject_;
  pen_ = *pen;
  penObject_ = pen;
  return previous;
}

const Brush* DC::SelectObject(const Brush* brush) {
  if (!brush) return nullptr;
  const Brush* previous = brushObject_;
  brush_ = *brush;
  brushObject_ = brush;
  return previous;
}

const Font* DC::SelectObject(const Font* font) {
  if (!font) return nullptr;
  const Font* previous = fontObject_;
  font_ = *font;
  fontObject_ = font;
  return previous;
}

COLORREF DC::SetTextColor(COLORREF color) { return std::exchange(textColor_, color); }
COLORREF DC::SetBkColor(COLORREF color) { return std::exchange(bkColor_, color); }
int DC::SetBkMode(int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(bkMode_, mode);
}
int DC::SetStretchBltMode(int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(stretchMode_, mode);
}

SIZE DC::GetSurfaceSize() const { return SIZE{target_->width, target_->height}; }

// ---- drawing ----

namespace {

// Applies the context's pen, brush and background to a painter for one operation.
class Scope {
 public:
  Scope(QPainter& p, const QPen& pen, const QBrush& brush, int bkMode, COLORREF bk) : p_(p) {
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setPen(pen);
    p_.setBrush(brush);
    p_.setBackgroundMode(bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    p_.setBackground(toQColor(bk));
  }
  ~Scope() { p_.restore(); }

 private:
  QPainter& p_;
};

// Pixels a pen of this width may touch beyond a shape's box.
int penMargin(const Pen& pen) { return pen.style == PS_NULL ? 1 : std::max(1, pen.width) + 1; }

}  // namespace

void DC::paint(const QRect& bounds, const std::function<void(QPainter&)>& draw) {
  QPainter* p = painter();
  if (!p) return;
  Target& t = *target_;
  t.dirty = true;
  if (!t.flipped) {
    draw(*p);
    return;
  }
  // A bottom-up bitmap: the touched part is drawn upright in a small copy and put back, so
  // that every shape and glyph comes out exactly as on a top-down surface.
  QRect r = bounds.intersected(QRect(0, 0, t.width, t.height));
  if (r.isEmpty()) return;
  const size_t rowBytes = static_cast<size_t>(r.width()) * t.bytesPerPixel;
  const size_t xOffset = static_cast<size_t>(r.x()) * t.bytesPerPixel;
  QImage part(r.size(), t.memory.format());
  auto memoryRow = [&](int pictureY) { return t.bits + static_cast<size_t>(t.height - 1 - pictureY) * t.stride; };
  for (int i = 0; i < r.height(); ++i) std::memcpy(part.scanLine(i), memoryRow(r.y() + i) + xOffset, rowBytes);
  {
    QPainter q(&part);
    q.translate(-r.x(), -r.y());
    draw(q);
  }
  for (int i = 0; i < r.height(); ++i) std::memcpy(memoryRow(r.y() + i) + xOffset, part.constScanLine(i), rowBytes);
}

POINT DC::MoveTo(int x, int y) { return std::exchange(position_, POINT{x, y}); }

bool DC::LineTo(int x, int y) {
  if (!painter()) return false;
  QRect bounds = QRect(QPoint(position_.x, position_.y), QPoint(x, y)).normalized();
  int m = penMargin(pen_);
  POINT from = position_;
  paint(bounds.adjusted(-m, -m, m, m), [&](QPainter& p) {
    Scope s(p, toQPen(pen_), Qt::NoBrush, bkMode_, bkColor_);
    p.drawLine(from.x, from.y, x, y);
  });
  position_ = POINT{x, y};
  return true;
}

bool DC::Rectangle(int left, int top, int right, int bottom) {
  if (!painter()) return false;
  QRect r(QPoint(std::min(left, right), std::min(top, bottom)),
          QSize(std::abs(right - left) - 1, std::abs(bottom - top) - 1));
  if (r.width() < 0 || r.height() < 0) return true;
  int m = penMargin(pen_);
  paint(r.adjusted(-m, -m, m, m), [&](QPainter& p) {
    Scope s(p, toQPen(pen_), toQBrush(brush_), bkMode_, bkColor_);
    p.drawRect(r);
  });
  return true;
}

bool DC::Ellipse(int left, int top, int right, int bottom) {
  if (!painter()) return false;
  QRect r(QPoint(std::min(left, right), std::min(top, bottom)),
          QSize(std::abs(right - left) - 1, std::abs(bottom - top) - 1));
  if (r.width() < 0 || r.height() < 0) return true;
  int m = penMargin(pen_);
  paint(r.adjusted(-m, -m, m, m), [&](QPainter& p) {
    Scope s(p, toQPen(pen_), toQBrush(brush_), bkMode_, bkColor_);
    p.drawEllipse(r);
  });
  return true;
}

bool DC::Polygon(const POINT* points, int count) {
  if (!painter() || !points || count < 2) return false;
  QPolygon polygon(count);
  for (int i = 0; i < count; ++i) polygon.setPoint(i, points[i].x, points[i].y);
  int m = penMargin(pen_);
  paint(polygon.boundingRect().adjusted(-m, -m, m, m), [&](QPainter& p) {
    Scope s(p, toQPen(pen_), toQBrush(brush_), bkMode_, bkColor_);
    p.drawPolygon(polygon, Qt::OddEvenFill);
  });
  return true;
}

bool DC::Polyline(const POINT* points, int count) {
  if (!painter() || !points || count < 2) return false;
  QPolygon polygon(count);
  for (int i = 0; i < count; ++i) polygon.setPoint(i, points[i].x, points[i].y);
  int m = penMargin(pen_);
  paint(polygon.boundingRect().adjusted(-m, -m, m, m), [&](QPainter& p) {
    Scope s(p, toQPen(pen_), Qt::NoBrush, bkMode_, bkColor_);
    p.drawPolyline(polygon);
  });
  return true;
}

bool DC::FillRect(const RECT& rect, const Brush& brush) {
  if (!painter()) return false;
  if (rect.right <= rect.left || rect.bottom <= rect.top) return true;
  QRect r(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  if (target_->flipped && brush.style != BS_HATCHED) {
    // A plain area maps exactly onto bottom-up rows: no upright copy is needed, which keeps
    // filling a whole frame cheap.
    QPainter& p = *painter();
    Scope s(p, Qt::NoPen, Qt::NoBrush, bkMode_, bkColor_);
    p.setTransform(QTransform(1, 0, 0, -1, 0, target_->height));
    p.fillRect(r, toQBrush(brush));
    target_->dirty = true;
    return true;
  }
  paint(r, [&](QPainter& p) {
    Scope s(p, Qt::NoPen, Qt::NoBrush, bkMode_, bkColor_);
    p.fillRect(r, toQBrush(brush));
  });
  return true;
}

void DC::FillSolidRect(const RECT& rect, COLORREF color) {
  SetBkColor(color);
  FillRect(rect, CreateSolidBrush(color));
}

bool DC::FrameRect(const RECT& rect, const Brush& brush) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return painter() != nullptr;
  return FillRect(RECT{rect.left, rect.top, rect.right, rect.top + 1}, brush) &&
         FillRect(RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, brush) &&
         FillRect(RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, brush) &&
         FillRect(RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, brush);
}

COLORREF DC::SetPixel(int x, int y, COLORREF color) {
  Target& t = *target_;
  if (x < 0 || y < 0 || x >= t.width || y >= t.height) return CLR_INVALID;
  if (t.kind == Target::Kind::Bitmap && !t.working) {
    bitmap_->dib().setPixel(x, y, color);
    return color;
  }
  if (QImage* image = t.memoryImage()) {
    image->setPixel(x, y, qRgb(GetRValue(color), GetGValue(color), GetBValue(color)));
    t.dirty = true;
    return color;
  }
  QPainter* p = painter();
  if (!p) return CLR_INVALID;
  p->save();
  p->setPen(toQColor(color));
  p->drawPoint(x, y);
  p->restore();
  return color;
}

COLORREF DC::GetPixel(int x, int y) const {
  Target& t = *target_;
  if (x < 0 || y < 0 || x >= t.width || y >= t.height) return CLR_INVALID;
  if (t.kind == Target::Kind::Bitmap && !t.working) return bitmap_->dib().pixel(x, y);
  if (QImage* image = t.memoryImage()) return fromQRgb(image->pixel(x, y));
  return CLR_INVALID;
}

// ---- text ----

SIZE DC::GetTextExtent(const std::string& text) const {
  QFontMetrics metrics(toQFont(font_.logFont));
  return SIZE{metrics.horizontalAdvance(toQString(text)), metrics.height()};
}

bool DC::TextOut(int x, int y, const std::string& text) {
  if (!painter()) return false;
  QFont font = toQFont(font_.logFont);
  QFontMetrics metrics(font);
  QString s = toQString(text);
  QRect cell(x, y, metrics.horizontalAdvance(s), metrics.height());
  int slack = metrics.height();  // overhang of italic and wide glyphs
  paint(cell.adjusted(-slack, 0, slack, 0), [&](QPainter& p) {
    Scope scope(p, QPen(toQColor(textColor_)), Qt::NoBrush, TRANSPARENT, bkColor_);
    if (bkMode_ == OPAQUE) p.fillRect(cell, toQColor(bkColor_));
    p.setFont(font);
    p.drawText(QPoint(x, y + metrics.ascent()), s);
  });
  return true;
}

int DC::DrawText(const std::string& text, RECT& rect, uint32_t format) {
  QFont font = toQFont(font_.logFont);
  QFontMetrics metrics(font);
  QString s = toQString(text);
  int flags = 0;
  if (format & DT_CENTER) flags |= Qt::AlignHCenter;
  else if (format & DT_RIGHT) flags |= Qt::AlignRight;
  else flags |= Qt::AlignLeft;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) flags |= Qt::AlignVCenter;
    else if (format & DT_BOTTOM) flags |= Qt::AlignBottom;
    else flags |= Qt::AlignTop;
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.remove(QLatin1Char('\r'));
  } else {
    flags |= Qt::AlignTop;
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  }
  const int mnemonic = (format & DT_NOPREFIX) ? 0 : Qt::TextShowMnemonic;
  flags |= mnemonic;
  QRect box(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE))
    s = metrics.elidedText(s, Qt::ElideRight, std::max(0, box.width()), mnemonic);
  const QRect layoutBox = box.width() > 0 ? box : QRect(box.topLeft(), QSize(1 << 20, 1 << 20));
  QRect needed = metrics.boundingRect(layoutBox, flags, s);
  if (format & DT_CALCRECT) {
    rect.right = rect.left + needed.width();
    rect.bottom = rect.top + needed.height();
    return needed.height();
  }
  if (!painter()) return 0;
  const bool clip = !(format & DT_NOCLIP);
  int slack = metrics.height();
  paint(clip ? box : needed.adjusted(-slack, -slack, slack, slack), [&](QPainter& p) {
    Scope scope(p, QPen(toQColor(textColor_)), Qt::NoBrush, TRANSPARENT, bkColor_);
    if (clip) p.setClipRect(box, Qt::IntersectClip);
    if (bkMode_ == OPAQUE) p.fillRect(needed, toQColor(bkColor_));
    p.setFont(font);
    p.drawText(box, flags, s);
  });
  return needed.height();
}

// ---- blocks ----

namespace {

// Draws `source` (memory orientation `sourceFlipped`) into the picture rectangle `dest` of the
// target; the source is already cut to the wanted part.
void drawBlock(QPainter& p, const QImage& source, bool sourceFlipped, bool mirrorX, bool mirrorY,
               const QRect& destMemory, bool destFlipped, bool smooth) {
  bool flipY = (sourceFlipped != destFlipped) != mirrorY;
  QImage block = (mirrorX || flipY) ? source.mirrored(mirrorX, flipY) : source;
  p.save();
  p.resetTransform();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  p.drawImage(destMemory, block);
  p.restore();
}

}  // namespace

bool DC::BitBlt(int x, int y, int width, int height, const DC* source, int xSrc, int ySrc, uint32_t rop) {
  if (rop == BLACKNESS || rop == WHITENESS) {
    return FillRect(RECT{x, y, x + width, y + height},
                    CreateSolidBrush(rop == BLACKNESS ? RGB(0, 0, 0) : RGB(255, 255, 255)));
  }
  return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

bool DC::StretchBlt(int x, int y, int width, int height, const DC* source, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, uint32_t rop) {
  if (rop != SRCCOPY || !source || width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return false;
  QPainter* p = painter();
  Target& src = *source->target_;
  QImage* srcImage = src.memoryImage();
  if (!p || !srcImage) return false;
  bool mirrorX = (width < 0) != (srcWidth < 0);
  bool mirrorY = (height < 0) != (srcHeight < 0);
  QRect destRect = QRect(x, y, width, height).normalized();
  if (width < 0) destRect.translate(1, 0);
  if (height < 0) destRect.translate(0, 1);
  QRect srcRect = QRect(xSrc, ySrc, srcWidth, srcHeight).normalized();
  if (srcWidth < 0) srcRect.translate(1, 0);
  if (srcHeight < 0) srcRect.translate(0, 1);
  // Source pixels outside its surface are not copied.
  QRect clipped = srcRect.intersected(QRect(0, 0, src.width, src.height));
  if (clipped.isEmpty()) return true;
  if (clipped != srcRect) {
    double sx = double(destRect.width()) / srcRect.width(), sy = double(destRect.height()) / srcRect.height();
    int dx0 = mirrorX ? srcRect.right() - clipped.right() : clipped.left() - srcRect.left();
    int dy0 = mirrorY ? srcRect.bottom() - clipped.bottom() : clipped.top() - srcRect.top();
    destRect = QRect(destRect.left() + int(std::lround(dx0 * sx)), destRect.top() + int(std::lround(dy0 * sy)),
                     int(std::lround(clipped.width() * sx)), int(std::lround(clipped.height() * sy)));
    srcRect = clipped;
  }
  QImage part = srcImage->copy(src.toMemory(srcRect));
  drawBlock(*p, part, src.flipped, mirrorX, mirrorY, target_->toMemory(destRect), target_->flipped,
            stretchMode_ == HALFTONE);
  target_->dirty = true;
  return true;
}

int DC::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                      int srcHeight, const void* bits, const BITMAPINFO* info, uint32_t usage,
                      uint32_t rop) {
  if (!bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY || !isUsableHeader(info->bmiHeader)) return 0;
  Dib dib = Dib::fromHeader(info->bmiHeader, info->bmiColors, bits);
  Bitmap bitmap(dib.bitCount() == 24 || dib.bitCount() == 32 ? std::move(dib) : dib.convertTo(32));
  DC source;
  source.SelectObject(&bitmap);
  // Source coordinates of a DIB count from its lower-left corner.
  int top = bitmap.height() - (ySrc + srcHeight);
  if (!StretchBlt(x, y, width, height, &source, xSrc, top, srcWidth, srcHeight, SRCCOPY)) return 0;
  return std::abs(srcHeight);
}

}  // namespace platform::gdi
