#include "lkb/core/NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lkb {
namespace {

void useSeparator(std::string& text, NumberStyle style) {
  std::replace(text.begin(), text.end(), '.', style.decimalSeparator);
}

void dropTrailingZeros(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
}

std::string nonFinite(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

}  // namespace

std::string formatGeneral(double value, int precision, NumberStyle style) {
  if (!std::isfinite(value)) return nonFinite(value);
  if (value == 0) return "0";
  precision = std::clamp(precision, 1, 18);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
  std::string scientific = buffer;
  const auto e = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  std::string text;
  if (exponent >= precision || std::fabs(value) < 0.00001) {
    std::string mantissa = scientific.substr(0, e);
    dropTrailingZeros(mantissa);
    text = mantissa + "E" + std::to_string(exponent);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, precision - 1 - exponent), value);
    text = buffer;
    dropTrailingZeros(text);
    if (text == "-0") text = "0";
  }
  useSeparator(text, style);
  return text;
}

std::string formatFixed(double value, int precision, int decimals, NumberStyle style) {
  if (!std::isfinite(value)) return nonFinite(value);
  precision = std::clamp(precision, 1, 18);
  decimals = std::clamp(decimals, 0, 18);
  char buffer[512];
  // Round to the significant digits first, through the scientific text.
  std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
  const double rounded = std::strtod(buffer, nullptr);
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  std::string text = buffer;
  useSeparator(text, style);
  return text;
}

std::optional<double> parseNumber(std::string_view text, NumberStyle style) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty() || text.size() > 64) return std::nullopt;
  std::string plain(text);
  if (style.decimalSeparator != '.') {
    if (plain.find('.') != std::string::npos) return std::nullopt;
    std::replace(plain.begin(), plain.end(), style.decimalSeparator, '.');
  }
  const char* begin = plain.c_str();
  if (*begin == '+') ++begin;
  for (const char* c = begin; *c; ++c) {
    // Only digits, one sign, a separator and an exponent: no "inf", "nan" or hex forms.
    if (!(std::isdigit(static_cast<unsigned char>(*c)) || *c == '.' || *c == 'e' || *c == 'E' ||
          *c == '-' || *c == '+'))
      return std::nullopt;
  }
  double value = 0;
  const char* end = plain.c_str() + plain.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace lkb
