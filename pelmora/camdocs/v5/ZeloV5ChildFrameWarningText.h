#pragma once
// A camera warning text as the V5 camera server reports it: "number,name,value".

#include <string>
#include <string_view>

namespace pelmora::v5frame {

struct CameraWarningText {
  int number = 0;
  std::string name;
  std::string value;
};

// True for a text of exactly three comma-separated fields whose first starts with a decimal
// number (in int range); `out` is then filled.
bool ParseCameraWarning(std::string_view text, CameraWarningText& out);
// The bit of the application's warning display option for a warning number: 0 warning 1, 1
// warning 2, 2 warnings 10 to 13, 3 warning 16, 4 warnings 21, 44 and 45; -1 for others.
int WarningOptionBit(int number);

}  // namespace pelmora::v5frame
