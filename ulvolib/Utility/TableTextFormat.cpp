#include "ulvolib/Utility/TableTextFormat.h"

#include <algorithm>

namespace ulvo {

std::string FormatTableText(const std::string& format, const std::vector<TableTextArg>& args) {
  constexpr size_t kMaxWidth = 256;
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    size_t j = i + 1;
    if (j < format.size() && format[j] == '%') {
      out += '%';
      i = j;
      continue;
    }
    bool left = false, zero = false;
    while (j < format.size() && (format[j] == '-' || format[j] == '0')) {
      (format[j] == '-' ? left : zero) = true;
      ++j;
    }
    size_t width = 0;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
      width = std::min(kMaxWidth, width * 10 + static_cast<size_t>(format[j++] - '0'));
    }
    while (j < format.size() && format[j] == 'l') ++j;
    if (j >= format.size()) break;
    std::string piece;
    if (next < args.size()) {
      const TableTextArg& arg = args[next];
      if (format[j] == 'd' && std::holds_alternative<int64_t>(arg)) {
        piece = std::to_string(std::get<int64_t>(arg));
      } else if (format[j] == 's' && std::holds_alternative<std::string>(arg)) {
        piece = std::get<std::string>(arg);
      }
    }
    ++next;
    if (piece.size() < width) {
      const size_t pad = width - piece.size();
      if (left) {
        piece += std::string(pad, ' ');
      } else if (zero) {
        const bool negative = !piece.empty() && piece[0] == '-' && format[j] == 'd';
        piece = negative ? "-" + std::string(pad, '0') + piece.substr(1) : std::string(pad, '0') + piece;
      } else {
        piece = std::string(pad, ' ') + piece;
      }
    }
    out += piece;
    i = j;
  }
  return out;
}

}  // namespace ulvo
