#pragma once
// The control's string table (resources/strings/zeloax3_1033.txt and zeloax3_1041.txt, compiled
// in): English or Japanese by the user's locale.

#include <string>

namespace zeloax3 {

enum ZeloAx3StringId : int {
  IDS_ZELOAX3 = 1,                // the control's type name
  IDS_ZELOAX3_PPG = 2,            // the property page's name
  IDS_DEVICE_NOT_REGISTERED = 3,  // a connection type other than 0, 1 and 2
  IDS_CAMERA_NOT_REGISTERED = 4,  // the node file holds no node
  IDS_UNCOMPRESSED = 5,
  IDS_MJPEG = 6,
  IDS_ZELOAX3_PPG_CAPTION = 200,  // the property page's caption
  IDS_ABOUT_CAPTION = 201,        // the About box: its caption, the name and version, the line
  IDS_ABOUT_TITLE = 202,
  IDS_ABOUT_LINE = 203,
};

// The text of `id` in the locale's language (empty for an unknown id).
std::string LoadZeloAx3String(int id);
// The text of `id` in a language of the table (1033 English, 1041 Japanese).
std::string LoadZeloAx3String(int id, int language);

}  // namespace zeloax3
