#include "pelmora/saveimage/SaveImage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/filedialogs/FileDialog.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/StringTable.h"
#include "platform/gdi/BmpFile.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/PathUtil.h"
#include "ulvolib/image/Jpeg.h"
#include "ulvolib/image/ReplacingFile.h"
#include "ulvolib/image/VeyTiffFile.h"

namespace pelmora {

namespace {

namespace pg = platform::gdi;
namespace pw = platform::window;

constexpr int kStringOpenFailed = 232;
constexpr int kStringNoImage = 566;
constexpr int kStringCaption = 120;
constexpr int kJpegOneImage = 1;
constexpr int kJpegDctFloat = 2;
constexpr int kJpegNoMemory = 1;

void Tell(const std::string& text, QWidget* parent) {
  pw::messageBox(text, LoadString(kStringCaption), pw::MB_OK | pw::MB_ICONWARNING, parent);
}

// The bitmap's pixels as a bottom-up 24-bit DIB.
bool ReadAs24Bit(pg::Bitmap* bitmap, pg::Dib& out) {
  if (!bitmap || !pg::Bitmap::isBitmap(bitmap) || bitmap->width() < 1 || bitmap->height() < 1) return false;
  try {
    pg::Dib dib(bitmap->width(), bitmap->height(), 24);
    pg::BITMAPINFO info{};
    info.bmiHeader = dib.header();
    if (pg::GetDIBits(bitmap, 0, static_cast<uint32_t>(dib.height()), dib.bits(), &info, pg::DIB_RGB_COLORS) == 0) {
      return false;
    }
    out = std::move(dib);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Writes the bytes under a temporary name and renames them into place.
bool WriteWhole(const std::string& path, const void* data, size_t size, int& error) {
  ulvo::ReplacingFile file(path);
  if (!file.IsOpen() || !file.Write(data, size) || !file.Commit()) {
    error = file.Error();
    return false;
  }
  return true;
}

std::string LowerExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

int JpegQualityOf(int option) { return option < 100 ? option : option / 100; }

bool SaveBitmapFile(const std::string& path, pg::Bitmap* bitmap, QWidget* parent) {
  pg::Dib dib;
  if (!ReadAs24Bit(bitmap, dib)) return false;
  const std::vector<uint8_t> bytes = pg::encodeBmp(dib);
  int error = 0;
  if (!WriteWhole(path, bytes.data(), bytes.size(), error)) {
    Tell(LoadString(kStringOpenFailed), parent);
    return false;
  }
  return true;
}

bool SaveJpegFile(const std::string& path, pg::Bitmap* bitmap, int quality, QWidget* parent) {
  pg::Dib dib;
  if (!ReadAs24Bit(bitmap, dib)) return false;
  ulvo::CJpeg coder;
  const int result = coder.Encode(dib.bits(), dib.width(), dib.height(), JpegQualityOf(quality),
                                  kJpegOneImage, kJpegDctFloat);
  if (result != 0) {
    Tell(result == kJpegNoMemory ? "Memory Allocation Failed" : "Save Failed", parent);
    return false;
  }
  int error = 0;
  if (!WriteWhole(path, coder.GetData(), coder.GetLength(), error)) {
    std::string text;
    ulvo::GetFileErrorText(error, text);
    Tell(text, parent);
    return false;
  }
  return true;
}

bool SaveTiffFile(const std::string& path, pg::Bitmap* bitmap, bool grey, QWidget* parent) {
  pg::Dib dib;
  if (!ReadAs24Bit(bitmap, dib)) return false;
  ulvo::VeyTiffFile tiff;
  bool made = false;
  if (grey) {
    const uint32_t width = static_cast<uint32_t>(dib.width());
    const uint32_t height = static_cast<uint32_t>(dib.height());
    std::vector<uint8_t> samples(size_t{width} * height);
    uint8_t* out = samples.data();
    for (uint32_t y = 0; y < height; ++y) {  // top row first
      const uint8_t* p = dib.scanLine(static_cast<int>(y));
      for (uint32_t x = 0; x < width; ++x, p += 3) {
        *out++ = static_cast<uint8_t>((19595u * p[2] + 38470u * p[1] + 7471u * p[0]) >> 16);
      }
    }
    made = tiff.WriteImage(width, height, 1, 8, samples.data());
  } else {
    made = tiff.WriteDib(dib.header(), dib.bits());
  }
  if (!made || tiff.Save(path) != 1) {
    Tell(LoadString(kStringOpenFailed), parent);
    return false;
  }
  return true;
}

bool SaveImageAs(CLuvexDoc& doc) {
  CDocManager* manager = CDocManager::Get();
  AppOptions* options = manager ? manager->Options() : nullptr;
  QWidget* parent = manager ? manager->FrameWindow() : nullptr;
  FileDialogRequest request;
  request.open = false;
  request.filter = kSaveImageFilter;
  request.defaultExt = "bmp";
  request.overwritePrompt = true;
  if (options && ulvo::IsFolderPath(options->option.snapRootFolder)) {
    request.initialFolder = options->option.snapRootFolder;
    request.fileName = ulvo::AddTrailingBackslash(options->option.snapRootFolder) + doc.GetBaseName();
  }
  if (!doc.GetFrameBitmapShared()) {
    Tell(LoadString(kStringNoImage), parent);
    return false;
  }
  std::string path;
  if (!RunFileDialog(request, path, parent) || path.empty()) return false;
  const std::shared_ptr<pg::Bitmap> frame = doc.GetFrameBitmapShared();
  const std::string extension = LowerExtension(path);
  if (extension == "bmp") return SaveBitmapFile(path, frame.get(), parent);
  if (extension == "jpg") return SaveJpegFile(path, frame.get(), options ? options->conversion.quality : 7500, parent);
  if (extension == "tif") return SaveTiffFile(path, frame.get(), false, parent);
  return false;
}

void InstallSaveImage() {
  CLuvexDoc::SaveImageHook() = [](CLuvexDoc& doc) { return SaveImageAs(doc); };
}

}  // namespace pelmora
