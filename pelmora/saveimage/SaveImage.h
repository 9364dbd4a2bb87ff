#pragma once
// Saving the frame a document shows as a BMP, JPEG or TIFF file. The writers take any bitmap
// (its pixels are read as 24-bit colour); every file is written under a temporary name and
// put in place only when complete, so a failed save leaves no partial file and keeps an older
// file of the same name. Failures are shown to the user and answered false.

#include <string>

#include "platform/gdi/Bitmap.h"

class QWidget;

namespace pelmora {

class CLuvexDoc;

inline constexpr const char* kSaveImageFilter =
    "Bitmap File (*.bmp)|*.bmp|JPEG Sequence (*.jpg)|*.jpg|TIFF Sequence (*.tif)|*.tif||";

// A 24-bit BMP file (54-byte headers, bottom-up rows padded to 4 bytes).
bool SaveBitmapFile(const std::string& path, platform::gdi::Bitmap* bitmap, QWidget* parent = nullptr);
// A JPEG file; the quality is QUALITY as the options hold it (below 100 as it is, else divided
// by 100).
bool SaveJpegFile(const std::string& path, platform::gdi::Bitmap* bitmap, int quality,
                  QWidget* parent = nullptr);
// A TIFF file in 24-bit colour, or 8-bit grey by the luma weights.
bool SaveTiffFile(const std::string& path, platform::gdi::Bitmap* bitmap, bool grey,
                  QWidget* parent = nullptr);
// The quality the JPEG coder gets for the option's value.
int JpegQualityOf(int option);

// Asks for a name (starting in SNAP_ROOT_FOLDER with the document's base name when that folder
// exists) and writes the document's frame in the format its extension names (bmp, jpg, tif in
// any case). False when cancelled, for another extension, or when writing failed.
bool SaveImageAs(CLuvexDoc& doc);

// Makes CLuvexDoc::SaveImageAs save through SaveImageAs.
void InstallSaveImage();

}  // namespace pelmora
