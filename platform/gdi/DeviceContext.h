#pragma once
// The drawing surface: a device context with selected pen, brush, font and bitmap, text and
// background colours, drawing in device pixels over QtGui's raster painter. It needs no
// window: a memory context draws into the bitmap selected into it; a context can also draw
// into a QImage or through a QPainter that the caller owns (a widget's paint event).
//
// Geometry follows the usual rules: Rectangle and Ellipse cover left..right−1 and
// top..bottom−1 (one pixel less each way with a null pen); FillRect fills left..right−1 and
// top..bottom−1 with the brush; the background colour fills behind text in OPAQUE mode.
// Drawing into a bitmap of 8 bits or less (or 16) goes to a 32-bit working copy that is put
// back (nearest colour-table entry) at Flush, at deselection and when the context ends; read
// such a bitmap's bits only after one of those.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dib.h"

class QImage;
class QPainter;
class QRect;

namespace platform::gdi {

struct POINT {
  int32_t x = 0;
  int32_t y = 0;
};
struct SIZE {
  int32_t cx = 0;
  int32_t cy = 0;
};
struct RECT {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;

inline constexpr int BS_SOLID = 0;
inline constexpr int BS_NULL = 1;
inline constexpr int BS_HOLLOW = 1;
inline constexpr int BS_HATCHED = 2;
inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

inline constexpr uint32_t SRCCOPY = 0x00CC0020;
inline constexpr uint32_t BLACKNESS = 0x00000042;
inline constexpr uint32_t WHITENESS = 0x00FF0062;

inline constexpr uint32_t DT_TOP = 0x0000;
inline constexpr uint32_t DT_LEFT = 0x0000;
inline constexpr uint32_t DT_CENTER = 0x0001;
inline constexpr uint32_t DT_RIGHT = 0x0002;
inline constexpr uint32_t DT_VCENTER = 0x0004;
inline constexpr uint32_t DT_BOTTOM = 0x0008;
inline constexpr uint32_t DT_WORDBREAK = 0x0010;
inline constexpr uint32_t DT_SINGLELINE = 0x0020;
inline constexpr uint32_t DT_NOCLIP = 0x0100;
inline constexpr uint32_t DT_CALCRECT = 0x0400;
inline constexpr uint32_t DT_NOPREFIX = 0x0800;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_THIN = 100;
inline constexpr int FW_LIGHT = 300;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_MEDIUM = 500;
inline constexpr int FW_SEMIBOLD = 600;
inline constexpr int FW_BOLD = 700;
inline constexpr int FW_HEAVY = 900;
inline constexpr uint8_t ANSI_CHARSET = 0;
inline constexpr uint8_t DEFAULT_CHARSET = 1;
inline constexpr uint8_t SHIFTJIS_CHARSET = 128;

struct Pen {
  int style = PS_SOLID;
  int width = 1;  // 0 counts as 1
  COLORREF color = 0;
};

struct Brush {
  int style = BS_SOLID;
  COLORREF color = 0;
  int hatch = HS_HORIZONTAL;
};

// A font description. Height: negative = character height in pixels, positive = cell height
// (character plus internal leading), 0 = the default size. Width and escapement are kept but
// not applied.
struct LOGFONT {
  int32_t lfHeight = 0;
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = FW_NORMAL;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = ANSI_CHARSET;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  std::string lfFaceName;
};

struct Font {
  LOGFONT logFont;
};

Pen CreatePen(int style, int width, COLORREF color);
Brush CreateSolidBrush(COLORREF color);
Brush CreateHatchBrush(int hatch, COLORREF color);
Font CreateFont(int height, int width, int escapement, int orientation, int weight, bool italic,
                bool underline, bool strikeOut, uint8_t charSet, uint8_t outPrecision,
                uint8_t clipPrecision, uint8_t quality, uint8_t pitchAndFamily,
                const std::string& faceName);

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;
// Null for an id that is no brush (pen, font).
const Brush* GetStockBrush(int id);
const Pen* GetStockPen(int id);
const Font* GetStockFont(int id);

class DC : private BitmapObserver {
 public:
  // A memory context: draws into the bitmap selected into it, nothing before that.
  DC();
  // Draws into `image` (rows top-down), which must outlive the context and be a 24 or 32-bit
  // format.
  explicit DC(QImage& image);
  // Draws through an active painter that outlives the context.
  explicit DC(QPainter& painter);
  virtual ~DC();
  DC(const DC&) = delete;
  DC& operator=(const DC&) = delete;

  // True when `handle` is a device context that exists now (a context handed over as an
  // integer is checked with this before it is used).
  static bool isDeviceContext(const void* handle);

  // Selection returns what was selected before (restore it when done). The context keeps a
  // copy of a pen, brush or font, so the object may go away while selected. A bitmap stays
  // the caller's; it can be selected into one context at a time (null otherwise). Selecting
  // null changes nothing and returns null.
  Bitmap* SelectObject(Bitmap* bitmap);
  const Pen* SelectObject(const Pen* pen);
  const Brush* SelectObject(const Brush* brush);
  const Font* SelectObject(const Font* font);
  Bitmap* GetCurrentBitmap() const { return bitmap_; }
  const Pen& GetCurrentPen() const { return pen_; }
  const Brush& GetCurrentBrush() const { return brush_; }
  const LOGFONT& GetCurrentFont() const { return font_.logFont; }

  // Each returns the previous value.
  COLORREF SetTextColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  int SetBkMode(int mode);
  int SetStretchBltMode(int mode);
  COLORREF GetTextColor() const { return textColor_; }
  COLORREF GetBkColor() const { return bkColor_; }
  int GetBkMode() const { return bkMode_; }

  // Size of the surface (selected bitmap, image or painter device); 0 × 0 for an empty memory
  // context.
  SIZE GetSurfaceSize() const;

  POINT MoveTo(int x, int y);
  bool LineTo(int x, int y);
  bool Rectangle(int left, int top, int right, int bottom);
  bool Ellipse(int left, int top, int right, int bottom);
  bool Polygon(const POINT* points, int count);
  bool Polyline(const POINT* points, int count);
  bool FillRect(const RECT& rect, const Brush& brush);
  // Fills with the colour, which also becomes the background colour.
  void FillSolidRect(const RECT& rect, COLORREF color);
  bool FrameRect(const RECT& rect, const Brush& brush);
  // The colour set, or CLR_INVALID outside the surface.
  COLORREF SetPixel(int x, int y, COLORREF color);
  // CLR_INVALID outside the surface or on a painter context.
  COLORREF GetPixel(int x, int y) const;

  bool TextOut(int x, int y, const std::string& text);
  // Height of the text drawn, 0 on failure. DT_CALCRECT measures into `rect` without drawing.
  int DrawText(const std::string& text, RECT& rect, uint32_t format);
  SIZE GetTextExtent(const std::string& text) const;

  // Copies (SRCCOPY) or fills (BLACKNESS, WHITENESS) a block; other raster operations fail.
  bool BitBlt(int x, int y, int width, int height, const DC* source, int xSrc, int ySrc,
              uint32_t rop);
  // As BitBlt with scaling: COLORONCOLOR picks nearest pixels, HALFTONE smooths. A negative
  // width or height mirrors.
  bool StretchBlt(int x, int y, int width, int height, const DC* source, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, uint32_t rop);
  // Draws part of a DIB (the header followed by its colour table, and its pixel rows);
  // returns the number of source rows drawn, 0 on failure.
  int StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, const void* bits, const BITMAPINFO* info, uint32_t usage,
                    uint32_t rop);

  // Makes everything drawn so far visible in the target's memory.
  void Flush();

 private:
  struct Target;
  void bitmapDestroyed(Bitmap* bitmap) override;
  void bitmapRead(Bitmap* bitmap) override;
  void bitmapWritten(Bitmap* bitmap) override;
  void loadWorkingCopy();
  void attach(Bitmap* bitmap);
  void detach();
  QPainter* painter() const;
  // Runs one drawing operation that touches at most `bounds` (picture coordinates).
  void paint(const QRect& bounds, const std::function<void(QPainter&)>& draw);

  std::unique_ptr<Target> target_;
  Bitmap* bitmap_ = nullptr;
  Pen pen_;
  Brush brush_;
  Font font_;
  const Pen* penObject_;
  const Brush* brushObject_;
  const Font* fontObject_;
  COLORREF textColor_ = RGB(0, 0, 0);
  COLORREF bkColor_ = RGB(255, 255, 255);
  int bkMode_ = OPAQUE;
  int stretchMode_ = BLACKONWHITE;
  POINT position_;
};

}  // namespace platform::gdi
