#include "pelmora/pkvdinfo/src/InfoText.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/com/dispatch_driver.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora::pkvdinfo_detail {

std::string Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
  va_end(again);
  return out;
}

std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(separator, from);
    fields.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return fields;
    from = at + 1;
  }
}

std::vector<long> BlankSeparatedNumbers(std::string_view text) {
  std::vector<long> numbers;
  for (std::string_view word : SplitFields(text, ' '))
    if (!word.empty()) numbers.push_back(std::strtol(std::string(word).c_str(), nullptr, 10));
  return numbers;
}

void TraceDropped(const char* operation) {
  try {
    throw;
  } catch (const ulvo::ulvoException& e) {
    ulvo::DebugOutput("%s: server error %d (%s) passed over\n", operation, e.code, e.message.c_str());
  } catch (const std::exception& e) {
    ulvo::DebugOutput("%s: %s passed over\n", operation, e.what());
  } catch (...) {
    ulvo::DebugOutput("%s: failure passed over\n", operation);
  }
}

}  // namespace pelmora::pkvdinfo_detail
