#pragma once
// The superimpose picture (a logo, say) that documents and writers stamp onto frames: the
// application loads the file once, keeps the decoded picture and prepares two bitmaps at the
// configured width, one in colour and one in grey, which everyone asks for. The width comes
// from the options of section CONVERSION (SPI_IMG_SIZE and SPI_IMG_S/M/L_WIDTH), read when the
// bitmaps are made.
//
// Bitmaps handed out by GetSuperimposeBitmap stay the object's and live until the next rebuild;
// a caller that keeps one takes a copy (CopySuperimposeBitmap). All operations may be called
// from any thread.

#include <functional>
#include <mutex>
#include <string>

#include "pelmora/settings/GeneralOptions.h"
#include "pelmora/shell/ShellServices.h"
#include "platform/gdi/Bitmap.h"

namespace pelmora {

class CSuperimposeImage : public ISuperimposeImage {
 public:
  // `settings` (the application's section CONVERSION) outlives the object.
  explicit CSuperimposeImage(const ConversionSettings& settings);
  ~CSuperimposeImage() override;

  // Loads the picture and rebuilds both bitmaps; returns 0. A file that does not load leaves
  // the picture and bitmaps as they were and, with `report`, calls onLoadFailure.
  int LoadSuperimposeImage(const std::string& path, bool report);
  // Start-up's quiet load; true when this file's picture loaded.
  bool LoadQuietly(const std::string& path) override;
  // Rebuilds both bitmaps from the picture and returns the grey or the colour one (null
  // without a picture). Bitmaps already made from this picture at the size the options give
  // now are kept: a rebuild would make the same ones.
  platform::gdi::HBITMAP GetSuperimposeBitmap(bool grey);
  // The same, as a copy that belongs to the caller.
  platform::gdi::BitmapPtr CopySuperimposeBitmap(bool grey);
  // The picture's own bitmap, or null.
  platform::gdi::HBITMAP GetImageBitmap() const;
  bool HasImage() const;
  // Each deletes the bitmap held so far and keeps the new one.
  void SetColourBitmap(platform::gdi::BitmapPtr bitmap);
  void SetGreyBitmap(platform::gdi::BitmapPtr bitmap);
  // Applies the size option to a picture size: the configured width and the height scaled
  // with it; SPI_IMG_SIZE 3 (or any other value) keeps both.
  void GetSuperimposeTargetSize(int& width, int& height) const;
  // A new bitmap of the source at the target size, stretched with half-tones; the source stays.
  platform::gdi::BitmapPtr ScaleSuperimposeBitmap(platform::gdi::Bitmap& source) const;
  // A new 24-bit grey bitmap of the source's size; the source is consumed.
  static platform::gdi::BitmapPtr MakeGreyBitmap(platform::gdi::BitmapPtr source);

  // What a reported load failure does (the program shows its message for it).
  std::function<void()> onLoadFailure;

 private:
  bool Load(const std::string& path, bool report);
  void RebuildLocked();

  const ConversionSettings& settings_;
  mutable std::mutex lock_;
  platform::gdi::BitmapPtr image_;
  platform::gdi::BitmapPtr colour_;
  platform::gdi::BitmapPtr grey_;
  bool builtFromImage_ = false;  // both bitmaps were made from image_ (not handed in)
};

// The application's superimpose picture (the object start-up made), or null.
CSuperimposeImage* TheSuperimposeImage();
void SetTheSuperimposeImage(CSuperimposeImage* image);

}  // namespace pelmora
