#pragma once
// The texts of the conversion server's error codes for the message that names a file the
// recorded-file document could not open: "<path>, FcErrNo:<code>, <text>" with the system's
// message for the operating-system error when there is one, and for a file that holds no
// recording header a line that says so.

#include <map>
#include <string>

namespace ulvo {
class ulvoException;
class ulvoExceptionEx;
}  // namespace ulvo

namespace pelmora {

class CConvFcOpenErr2Str {
 public:
  CConvFcOpenErr2Str() { BuildTable(); }

  // The string id of a server code; 0 when the code has no text.
  int StringIdOf(int code) const;
  std::string ErrorText(const std::string& path, const ulvo::ulvoException& e) const;
  // Library errors name the library (the first three characters of the record's source) and
  // its result code in the text.
  std::string ErrorTextEx(const std::string& path, const ulvo::ulvoExceptionEx& e) const;
  static std::string FormatText(const std::string& path, int code, const std::string& text, int osError);

 private:
  void BuildTable();
  std::map<int, int> ids_;
};

}  // namespace pelmora
