#pragma once
// CTormavexJdTblCmpst: a camera's table entry with the composite picture its camera document
// shows together with the camera's image (a BMP, JPEG or TIFF file fitted to the view's height
// or width). The settings of every camera live in section "COMPOSITE_DISP" of the options file,
// one key per camera, "<image path>,Height" or "<image path>,Width".

#include <string>

#include "common/CameraTable.h"
#include "platform/gdi/Bitmap.h"

namespace pelmora {

inline constexpr const char* kCompositeSection = "COMPOSITE_DISP";

class CTormavexJdTblCmpst : public CTormavexJdtblParam {
 public:
  // An empty entry: texts empty, camera number -1, flag 1.
  CTormavexJdTblCmpst();
  explicit CTormavexJdTblCmpst(const CTormavexJdtblParam& entry);
  // Copies take the settings but load their own bitmap from the path.
  CTormavexJdTblCmpst(const CTormavexJdTblCmpst& other);
  CTormavexJdTblCmpst& operator=(const CTormavexJdTblCmpst& other);
  ~CTormavexJdTblCmpst() override;

  // The camera's key: device-type code padded with '_' to four characters, "%04d" of the CID,
  // "%d" of the camera number or "0" (jdr5, 12 and no number give "jdr500120").
  std::string GetCameraKey() const;
  // Reads the camera's value; true (path and fit stored) when it holds exactly two items, a
  // path longer than 2 characters and "Height" or "Width". Anything else changes nothing.
  bool LoadSettings(const std::string& iniPath);
  // Writes the camera's value when a path is set (false when the write failed); an empty path
  // writes nothing and answers true.
  bool SaveSettings(const std::string& iniPath) const;
  // Replaces the held bitmap by the picture of `path` (its last three characters, in any case,
  // "BMP", "JPG" or "TIF"); false, keeping the bitmap held before, otherwise.
  bool LoadBitmap(const std::string& path);
  // The held bitmap (the entry keeps it), or null.
  platform::gdi::HBITMAP GetBitmap() const { return bitmap_.get(); }

  bool displayOn = false;   // "Display Composite Image On/Off"
  bool fitByHeight = false; // false: fitted to the width
  std::string imagePath;

 private:
  void CopySettings(const CTormavexJdTblCmpst& other);
  platform::gdi::BitmapPtr bitmap_;
};

}  // namespace pelmora
