#pragma once
// The utility's start: one copy per user (a second one ends at once, without a window or a
// message), then the main dialog, run modally.

#include <string>
#include <vector>

namespace qvutility {

class CQvUtilityApp {
 public:
  // The program's arguments after its name; the first one that is not an option names the camera
  // table (enclosing quotes removed).
  explicit CQvUtilityApp(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}
  // False when another copy runs (nothing shown) or the main dialog ran and ended.
  bool InitInstance();
  std::string TablePath() const;
  static std::string UsageText();

 private:
  std::vector<std::string> arguments_;
};

}  // namespace qvutility
